/*
 * Compares, reads and syncs files, and manages the temporaries that stand in for a file until it
 * is complete. Creation and cleanup of temporaries work together through flock: a temporary is in
 * use while its descriptor holds the lock, and cleanup removes only those it can lock itself. Both
 * then check that the name still leads to the file they opened, since another run may act between
 * the two steps. Names must therefore keep the exact form the cleanup pattern expects.
 */
#include "base/FileSicuri.h"

#include "base/NomiFile.h"

#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Follows links, so the answer describes the target; a dangling link counts as nothing there.
std::optional<struct stat> Stato(const QString& percorso) {
    struct stat s {};
    if (percorso.isEmpty() || ::stat(ByteNome(percorso).constData(), &s) != 0)
        return std::nullopt;
    return s;
}

QByteArray Nome(const QString& percorso) {
    return ByteNome(percorso);
}

// The mark of this program's temporaries: ".NAME.assegni-XXXXXXXX.tmp".
const QString Marca = QStringLiteral(".assegni-");
const QString Coda = QStringLiteral(".tmp");

// An inode number is unique only within its device, so both are compared.
bool StessoInode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

bool StessoFile(const QString& primo, const QString& secondo) {
    const auto a = Stato(primo);
    const auto b = Stato(secondo);
    if (a && b)
        return a->st_dev == b->st_dev && a->st_ino == b->st_ino;
    // A file that exists cannot be one that does not. When neither exists there is no inode to
    // compare, and the cleaned absolute paths decide.
    if (a || b)
        return false;
    return QDir::cleanPath(PercorsoAssoluto(primo)) == QDir::cleanPath(PercorsoAssoluto(secondo));
}

bool FileRegolare(const QString& percorso) {
    const auto s = Stato(percorso);
    return s && S_ISREG(s->st_mode);
}

// Returns at most `massimo` bytes, fewer when the file is shorter. A read error discards what was
// already read, so a partial result is never mistaken for a short file.
std::optional<QByteArray> LeggiInizioFile(const QString& percorso, qint64 massimo) {
    if (!FileRegolare(percorso))
        return std::nullopt;
    const int fd = ::open(Nome(percorso).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    QByteArray dati;
    bool letto = true;
    for (;;) {
        const qsizetype prima = dati.size();
        // Grows by at most 1 MiB a turn, so a large limit costs no memory on a small file. With a
        // limit of 3000000 the steps are 1048576, 1048576 and 902848.
        const qsizetype quanti = std::min<qint64>(massimo - prima, 1 << 20);
        if (quanti <= 0)
            break;
        dati.resize(prima + quanti);
        const ssize_t n = ::read(fd, dati.data() + prima, size_t(quanti));
        if (n < 0 && errno == EINTR) {
            dati.resize(prima);
            continue;
        }
        dati.resize(prima + std::max<ssize_t>(n, 0));
        if (n <= 0) {
            letto = n == 0;
            break;
        }
    }
    ::close(fd);
    if (!letto)
        return std::nullopt;
    return dati;
}

bool UscitaAmmessa(const QString& percorso) {
    struct stat s {};
    // Nothing seen there: the write itself says why it cannot be made, if it cannot.
    if (percorso.isEmpty() || ::lstat(Nome(percorso).constData(), &s) != 0)
        return true;
    // Folders, pipes and devices such as /dev/null are refused: only a regular file may be
    // replaced.
    if (!S_ISLNK(s.st_mode))
        return S_ISREG(s.st_mode);
    // A link to nowhere is refused: the rename would put a file in the link's place, and the
    // file it is meant to name is not there to be written through it.
    return ::stat(Nome(percorso).constData(), &s) == 0 && S_ISREG(s.st_mode);
}

// The temporary sits in the destination's own folder, because a rename cannot cross file systems.
// For "/dati/a.csv" it may be "/dati/.a.csv.assegni-0000beef.tmp"; the zero padding keeps the
// eight digits that cleanup looks for.
QString NomeProvvisorio(const QString& destinazione) {
    const QString assoluto = PercorsoAssoluto(destinazione);
    return CartellaDi(assoluto) + QStringLiteral("/.") +
           assoluto.sliced(assoluto.lastIndexOf(u'/') + 1) + Marca +
           QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16,
                                    QLatin1Char('0')) +
           Coda;
}

// On success the caller owns the open descriptor, and closing it releases the lock. Success is
// told by `fd`, not by `errore`, which may still hold EEXIST from an earlier attempt.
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
        // Lets a last attempt lost this way be reported as a failure too.
        p.errore = EEXIST;
    }
    p.nome.clear();
    return p;
}

void RimuoviProvvisoriAbbandonati(const QString& cartella) {
    static const QRegularExpression forma(QStringLiteral("^\\..+\\.assegni-[0-9a-f]{8}\\.tmp$"));
    // The temporaries and the files named after them.
    QStringList nomi = NomiNellaCartella(cartella);
    // The looser test also keeps companions such as ".a.csv.assegni-0000beef.tmp-journal", which
    // the full pattern rejects.
    nomi.removeIf(
        [](const QString& nome) { return !nome.startsWith(u'.') || !nome.contains(Marca); });
    const auto dentro = [&](const QString& nome) { return cartella + u'/' + nome; };
    for (const QString& nome : nomi) {
        if (!forma.match(nome).hasMatch())
            continue;
        const QString percorso = dentro(nome);
        // A link fails to open instead of leading elsewhere, and a pipe bearing such a name cannot
        // block the run.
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
            // Companions go first: they are found only through the main name, so an interruption
            // after removing that one would strand them.
            for (const QString& compagno : nomi)
                if (compagno.startsWith(nome + u'-'))
                    ::unlink(Nome(dentro(compagno)).constData());
            ::unlink(Nome(percorso).constData());
        }
        ::close(fd);
    }
}

// Flushing moves Qt's buffer to the system, and only then can fsync put it on disk. After a false
// result errno is not zero.
bool Sincronizza(QFileDevice& file) {
    if (!file.flush()) {
        if (errno == 0)
            errno = EIO;
        return false;
    }
    return ::fsync(file.handle()) == 0;
}
