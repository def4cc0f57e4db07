#include "archive/NuovoArchivio.h"

#include "archive/ErroreArchivio.h"
#include "archive/Schema.h"
#include "base/FileSicuri.h"
#include "base/Testi.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

bool Occupato(const QString& percorso) {
    const QFileInfo info(percorso);
    return info.exists() || info.isSymLink();
}

} // namespace

NuovoArchivio::NuovoArchivio(const QString& destinazione_) : destinazione(destinazione_) {
    if (destinazione.isEmpty())
        throw ErroreArchivio(QStringLiteral("no file named for the new archive"));
    if (Occupato(destinazione))
        throw ErroreArchivio(Testo(T::EsisteGiaLasciato).arg(destinazione));
    // A held mark beside the destination; the archive is made under a name after it, so that
    // what a run killed midway leaves is removed by the next.
    RimuoviProvvisoriAbbandonati(QFileInfo(destinazione).absolutePath());
    const Provvisorio marca = CreaProvvisorio(destinazione, 0600);
    if (marca.fd < 0)
        throw ErroreArchivio(
            Testo(T::ErroreArchivio),
            QStringLiteral("%1: %2").arg(destinazione, qt_error_string(marca.errore)));
    fdMarca = marca.fd;
    nomeMarca = marca.nome;
    provvisorio = nomeMarca + QStringLiteral("-archivio");
    try {
        db = Connessione::Crea(provvisorio, QLatin1String(LocaleArchivio));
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
        QFile::remove(provvisorio + QLatin1String(coda));
    LasciaMarca();
}

void NuovoArchivio::LasciaMarca() {
    if (fdMarca < 0)
        return;
    ::unlink(QFile::encodeName(nomeMarca).constData());
    ::close(fdMarca);
    fdMarca = -1;
}

void NuovoArchivio::Concludi() {
    db.Chiudi();
    concluso = true;
    if (Occupato(destinazione)) {
        Rimuovi();
        throw ErroreArchivio(Testo(T::EsisteGiaLasciato).arg(destinazione));
    }
    // QFile::rename never replaces an existing file.
    QFile file(provvisorio);
    if (!file.rename(destinazione)) {
        const QString errore = file.errorString();
        Rimuovi();
        throw ErroreArchivio(Testo(T::ErroreArchivio),
                             QStringLiteral("%1: %2").arg(destinazione, errore));
    }
    LasciaMarca();
}
