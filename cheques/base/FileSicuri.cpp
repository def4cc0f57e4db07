#include "base/FileSicuri.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::optional<struct stat> Stato(const QString& percorso) {
    struct stat s {};
    if (percorso.isEmpty() || ::stat(QFile::encodeName(percorso).constData(), &s) != 0)
        return std::nullopt;
    return s;
}

} // namespace

bool StessoFile(const QString& primo, const QString& secondo) {
    const auto a = Stato(primo);
    const auto b = Stato(secondo);
    if (a && b)
        return a->st_dev == b->st_dev && a->st_ino == b->st_ino;
    if (a || b)
        return false;
    return QDir::cleanPath(QFileInfo(primo).absoluteFilePath()) ==
           QDir::cleanPath(QFileInfo(secondo).absoluteFilePath());
}

bool FileRegolare(const QString& percorso) {
    const auto s = Stato(percorso);
    return s && S_ISREG(s->st_mode);
}

std::optional<QByteArray> LeggiInizioFile(const QString& percorso, qint64 massimo) {
    if (!FileRegolare(percorso))
        return std::nullopt;
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray dati = file.read(massimo);
    if (dati.isNull() && file.error() != QFileDevice::NoError)
        return std::nullopt;
    return dati;
}

bool Sincronizza(QFileDevice& file) {
    if (!file.flush()) {
        if (errno == 0)
            errno = EIO;
        return false;
    }
    return ::fsync(file.handle()) == 0;
}
