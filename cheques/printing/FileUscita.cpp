#include "printing/FileUscita.h"

#include "base/FileSicuri.h"
#include "base/Testi.h"
#include "printing/ErroreStampa.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How much is gathered before it goes to the file.
constexpr qsizetype Raccolta = 64 * 1024;

QByteArray Nome(const QString& percorso) {
    return QFile::encodeName(percorso);
}

} // namespace

FileUscita::FileUscita(const QString& destinazione) : destinazione(destinazione) {}

FileUscita::~FileUscita() {
    Scarta();
}

void FileUscita::Fallisci(int numeroTesto, int codice) {
    Scarta();
    throw ErroreStampa(Testo(numeroTesto) + QStringLiteral(" \"%1\"").arg(destinazione),
                       qt_error_string(codice));
}

void FileUscita::Apri() {
    Scarta();
    const QFileInfo info(destinazione);
    if (info.exists() && !FileRegolare(destinazione))
        throw ErroreStampa(Testo(904) + QStringLiteral(" \"%1\"").arg(destinazione));
    reale = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();

    struct stat esistente {};
    const bool esiste = ::stat(Nome(reale).constData(), &esistente) == 0;
    const QFileInfo vero(reale);
    // Created private when it is to replace a file, so that no one reads it before it takes
    // that file's permissions; otherwise as any new file (the umask applies).
    const mode_t modo = esiste ? 0600 : 0666;
    for (int tentativo = 0; tentativo < 64 && fd < 0; ++tentativo) {
        provvisorio = vero.absolutePath() +
                      QStringLiteral("/.%1.%2.tmp")
                          .arg(vero.fileName())
                          .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        fd = ::open(Nome(provvisorio).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, modo);
        if (fd < 0 && errno != EEXIST) {
            const int codice = errno;
            provvisorio.clear();
            Fallisci(893, codice);
        }
    }
    if (fd < 0) {
        provvisorio.clear();
        Fallisci(893, EEXIST);
    }
    if (esiste)
        ::fchmod(fd, esistente.st_mode & 07777); // at worst the file stays private
    erroreScrittura = 0;
    raccolti.reserve(Raccolta + 4096);
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 FileUscita::writeData(const char* dati, qint64 lunghezza) {
    if (fd < 0 || erroreScrittura)
        return -1;
    raccolti.append(dati, qsizetype(lunghezza));
    if (raccolti.size() >= Raccolta)
        Svuota();
    return erroreScrittura ? -1 : lunghezza;
}

void FileUscita::Svuota() {
    qsizetype scritti = 0;
    while (scritti < raccolti.size() && !erroreScrittura) {
        const ssize_t n =
            ::write(fd, raccolti.constData() + scritti, size_t(raccolti.size() - scritti));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            erroreScrittura = n < 0 ? errno : ENOSPC;
        else
            scritti += n;
    }
    raccolti.truncate(0); // the room stays for the next ones
}

void FileUscita::Conferma() {
    if (fd < 0)
        Fallisci(895, EBADF);
    if (!erroreScrittura)
        Svuota();
    if (erroreScrittura)
        Fallisci(895, erroreScrittura);
    if (::fsync(fd) != 0)
        Fallisci(895, errno);
    const int chiuso = ::close(fd);
    fd = -1;
    if (chiuso != 0)
        Fallisci(895, errno);
    if (std::rename(Nome(provvisorio).constData(), Nome(reale).constData()) != 0)
        Fallisci(895, errno);
    provvisorio.clear();
    QIODevice::close();
    // The new name reaches the disk with the folder; a failure here loses nothing written.
    const int cartella =
        ::open(Nome(QFileInfo(reale).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
    if (cartella >= 0) {
        ::fsync(cartella);
        ::close(cartella);
    }
}

void FileUscita::Scarta() {
    raccolti.clear();
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
    if (!provvisorio.isEmpty()) {
        ::unlink(Nome(provvisorio).constData());
        provvisorio.clear();
    }
    if (isOpen())
        QIODevice::close();
}
