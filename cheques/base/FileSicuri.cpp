#include "base/FileSicuri.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::optional<struct stat> Stato(const QString& percorso) {
    struct stat s {};
    if (percorso.isEmpty() || ::stat(QFile::encodeName(percorso).constData(), &s) != 0)
        return std::nullopt;
    return s;
}

QByteArray Nome(const QString& percorso) {
    return QFile::encodeName(percorso);
}

// The mark of this program's temporaries: ".NAME.assegni-XXXXXXXX.tmp".
const QString Marca = QStringLiteral(".assegni-");
const QString Coda = QStringLiteral(".tmp");

bool StessoInode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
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

bool UscitaAmmessa(const QString& percorso) {
    struct stat s {};
    // Nothing seen there: the write itself says why it cannot be made, if it cannot.
    if (percorso.isEmpty() || ::lstat(Nome(percorso).constData(), &s) != 0)
        return true;
    if (!S_ISLNK(s.st_mode))
        return S_ISREG(s.st_mode);
    // A link to nowhere is refused: the rename would put a file in the link's place, and the
    // file it is meant to name is not there to be written through it.
    return ::stat(Nome(percorso).constData(), &s) == 0 && S_ISREG(s.st_mode);
}

QString NomeProvvisorio(const QString& destinazione) {
    const QFileInfo info(destinazione);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + Marca +
           QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16,
                                    QLatin1Char('0')) +
           Coda;
}

Provvisorio CreaProvvisorio(const QString& destinazione, unsigned modo) {
    Provvisorio p;
    for (int tentativo = 0; tentativo < 64; ++tentativo) {
        p.nome = NomeProvvisorio(destinazione);
        p.fd =
            ::open(Nome(p.nome).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode_t(modo));
        if (p.fd < 0) {
            p.errore = errno;
            if (p.errore == EEXIST)
                continue;
            break;
        }
        // Another run may have found it unheld and removed it before it was held: then
        // another name.
        struct stat aperto {};
        struct stat nominato {};
        if (::flock(p.fd, LOCK_EX) == 0 && ::fstat(p.fd, &aperto) == 0 &&
            ::lstat(Nome(p.nome).constData(), &nominato) == 0 && StessoInode(aperto, nominato))
            return p;
        ::close(p.fd);
        p.fd = -1;
        p.errore = EEXIST;
    }
    p.nome.clear();
    return p;
}

void RimuoviProvvisoriAbbandonati(const QString& cartella) {
    static const QRegularExpression forma(QStringLiteral("^\\..+\\.assegni-[0-9a-f]{8}\\.tmp$"));
    const QDir dir(cartella);
    // The temporaries and the files named after them.
    const QStringList nomi = dir.entryList({QStringLiteral(".*") + Marca + u'*'},
                                           QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& nome : nomi) {
        if (!forma.match(nome).hasMatch())
            continue;
        const QString percorso = dir.filePath(nome);
        const int fd = ::open(Nome(percorso).constData(),
                              O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
        if (fd < 0)
            continue;
        struct stat aperto {};
        struct stat nominato {};
        // Held while it is removed, so that a run taking the name meanwhile sees it gone.
        if (::fstat(fd, &aperto) == 0 && S_ISREG(aperto.st_mode) && aperto.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::lstat(Nome(percorso).constData(), &nominato) == 0 && StessoInode(aperto, nominato)) {
            for (const QString& compagno : nomi)
                if (compagno.startsWith(nome + u'-'))
                    ::unlink(Nome(dir.filePath(compagno)).constData());
            ::unlink(Nome(percorso).constData());
        }
        ::close(fd);
    }
}

bool Sincronizza(QFileDevice& file) {
    if (!file.flush()) {
        if (errno == 0)
            errno = EIO;
        return false;
    }
    return ::fsync(file.handle()) == 0;
}
