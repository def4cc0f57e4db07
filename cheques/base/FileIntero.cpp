#include "base/FileIntero.h"

#include "base/FileSicuri.h"
#include "base/NomiFile.h"
#include "base/Testi.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Nome(const QString& percorso) {
    return ByteNome(percorso);
}

} // namespace

FileIntero::FileIntero(const QString& destinazione) : destinazione(destinazione) {}

FileIntero::~FileIntero() {
    Scarta();
}

int FileIntero::Fallisci(int codice) {
    Scarta();
    return codice;
}

int FileIntero::Apri() {
    Scarta();
    reale = PercorsoReale(destinazione).value_or(PercorsoAssoluto(destinazione));
    const QString cartella = CartellaDi(reale);
    RimuoviProvvisoriAbbandonati(cartella);

    struct stat esistente {};
    const bool esiste = ::stat(Nome(reale).constData(), &esistente) == 0;
    // Created private when it is to replace a file, so that no one reads it before it takes
    // that file's permissions; otherwise as any new file (the umask applies).
    const mode_t modo = esiste ? 0600 : 0666;
    // An unnamed file is given its name through /proc; without it, a named temporary.
    if (::access("/proc/self/fd", X_OK) == 0)
        fd = ::open(Nome(cartella).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, modo);
    senzaNome = fd >= 0;
    if (senzaNome) {
        // Held like a named temporary, for the moment it has a name.
        ::flock(fd, LOCK_EX);
    } else {
        const Provvisorio p = CreaProvvisorio(reale, modo);
        if (p.fd < 0)
            return Fallisci(p.errore);
        fd = p.fd;
        provvisorio = p.nome;
    }
    if (esiste)
        ::fchmod(fd, esistente.st_mode & 07777); // at worst the file stays private
    return 0;
}

int FileIntero::Scrivi(const char* dati, qsizetype lunghezza) {
    if (fd < 0)
        return EBADF;
    qsizetype scritti = 0;
    while (scritti < lunghezza) {
        const ssize_t n = ::write(fd, dati + scritti, size_t(lunghezza - scritti));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        scritti += n;
    }
    return 0;
}

int FileIntero::Conferma() {
    if (fd < 0)
        return EBADF;
    if (::fsync(fd) != 0)
        return Fallisci(errno);
    // A link never replaces a file: the whole file gets a temporary name, which the rename
    // then puts in the destination's place at once.
    for (int tentativo = 0; senzaNome && provvisorio.isEmpty(); ++tentativo) {
        const QString nome = NomeProvvisorio(reale);
        const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
        if (::linkat(AT_FDCWD, proc.constData(), AT_FDCWD, Nome(nome).constData(),
                     AT_SYMLINK_FOLLOW) == 0)
            provvisorio = nome;
        else if (errno != EEXIST || tentativo == 64)
            return Fallisci(errno);
    }
    // Held until it has its place: another run writing in this folder removes the
    // temporaries that no one holds, and one closed but not yet renamed would be one.
    const int tenuto = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (tenuto < 0)
        return Fallisci(errno);
    const int chiuso = ::close(fd);
    fd = -1;
    if (chiuso != 0) {
        ::close(tenuto);
        return Fallisci(errno);
    }
    const bool rinominato =
        std::rename(Nome(provvisorio).constData(), Nome(reale).constData()) == 0;
    const int errore = errno;
    ::close(tenuto);
    if (!rinominato)
        return Fallisci(errore);
    provvisorio.clear();
    // The new name reaches the disk with the folder; a failure here loses nothing written.
    const int cartella = ::open(Nome(CartellaDi(reale)).constData(), O_RDONLY | O_CLOEXEC);
    if (cartella >= 0) {
        ::fsync(cartella);
        ::close(cartella);
    }
    return 0;
}

void FileIntero::Scarta() {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
    if (!provvisorio.isEmpty()) {
        ::unlink(Nome(provvisorio).constData());
        provvisorio.clear();
    }
}

QString DettaglioScrittura(int codice) {
    return codice == ENOSPC || codice == EDQUOT ? Testo(T::DiscoPieno) : qt_error_string(codice);
}
