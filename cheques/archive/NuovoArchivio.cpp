#include "archive/NuovoArchivio.h"

#include "archive/ErroreArchivio.h"
#include "archive/Schema.h"
#include "base/Testi.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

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
        throw ErroreArchivio(
            QStringLiteral("%1 already exists; it is left as it is").arg(destinazione));
    const QFileInfo info(destinazione);
    {
        // Reserves a free name beside the destination; the archive is then made under it.
        QTemporaryFile riserva(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                               QStringLiteral(".XXXXXX"));
        if (!riserva.open())
            throw ErroreArchivio(Testo(891),
                                 QStringLiteral("%1: %2").arg(destinazione, riserva.errorString()));
        provvisorio = riserva.fileName();
    }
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
}

void NuovoArchivio::Concludi() {
    db.Chiudi();
    concluso = true;
    if (Occupato(destinazione)) {
        Rimuovi();
        throw ErroreArchivio(
            QStringLiteral("%1 already exists; it is left as it is").arg(destinazione));
    }
    // QFile::rename never replaces an existing file.
    QFile file(provvisorio);
    if (!file.rename(destinazione)) {
        const QString errore = file.errorString();
        Rimuovi();
        throw ErroreArchivio(Testo(891), QStringLiteral("%1: %2").arg(destinazione, errore));
    }
}
