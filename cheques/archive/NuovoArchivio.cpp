#include "archive/NuovoArchivio.h"

#include "archive/ErroreArchivio.h"
#include "base/FileSicuri.h"
#include "base/NomiFile.h"
#include "base/Testi.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Anything there, a link to nowhere included.
bool Occupato(const QString& percorso) {
    struct stat s {};
    return ::lstat(ByteNome(percorso).constData(), &s) == 0;
}

// Gives the file the name, never replacing what has it: 0 or the errno.
int Rinomina(const QString& da, const QString& a) {
    const QByteArray origine = ByteNome(da);
    const QByteArray destinazione = ByteNome(a);
    if (::renameat2(AT_FDCWD, origine.constData(), AT_FDCWD, destinazione.constData(),
                    RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without it: a second name, which fails when the name is taken.
    if (::link(origine.constData(), destinazione.constData()) != 0)
        return errno;
    ::unlink(origine.constData());
    return 0;
}

} // namespace

NuovoArchivio::NuovoArchivio(const QString& destinazione_) : destinazione(destinazione_) {
    if (destinazione.isEmpty())
        throw ErroreArchivio(QStringLiteral("no file named for the new archive"));
    if (Occupato(destinazione))
        throw ErroreArchivio(Testo(T::EsisteGia).arg(destinazione));
    // A held mark beside the destination; the archive is made under a name after it, so that
    // what a run killed midway leaves is removed by the next.
    RimuoviProvvisoriAbbandonati(CartellaDi(destinazione));
    const Provvisorio marca = CreaProvvisorio(destinazione, 0600);
    if (marca.fd < 0)
        throw ErroreArchivio(
            Testo(T::ErroreArchivio),
            QStringLiteral("%1: %2").arg(destinazione, qt_error_string(marca.errore)));
    fdMarca = marca.fd;
    nomeMarca = marca.nome;
    provvisorio = nomeMarca + QStringLiteral("-archivio");
    try {
        db = Connessione::Crea(provvisorio);
    } catch (...) {
        // No destructor runs for an object whose constructor failed.
        Rimuovi();
        throw;
    }
}

NuovoArchivio::~NuovoArchivio() {
    if (!concluso)
        Rimuovi();
}

void NuovoArchivio::Rimuovi() {
    db.Chiudi();
    for (const char* coda : {"", "-journal", "-wal", "-shm"})
        ::unlink(ByteNome(provvisorio + QLatin1String(coda)).constData());
    LasciaMarca();
}

void NuovoArchivio::LasciaMarca() {
    if (fdMarca < 0)
        return;
    ::unlink(ByteNome(nomeMarca).constData());
    ::close(fdMarca);
    fdMarca = -1;
}

void NuovoArchivio::Concludi() {
    db.Chiudi();
    concluso = true;
    if (Occupato(destinazione)) {
        Rimuovi();
        throw ErroreArchivio(Testo(T::EsisteGia).arg(destinazione));
    }
    if (const int codice = Rinomina(provvisorio, destinazione)) {
        const QString errore = qt_error_string(codice);
        Rimuovi();
        throw ErroreArchivio(Testo(T::ErroreArchivio),
                             QStringLiteral("%1: %2").arg(destinazione, errore));
    }
    LasciaMarca();
}
