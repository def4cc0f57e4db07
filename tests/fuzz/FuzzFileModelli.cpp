// Model files: any text is refused with a message or stored whole; what was stored exports to a
// file that imports into another archive and exports again to the same text.
#include "Fuzz.h"
#include "archive/Connessione.h"
#include "archive/Dimostrazione.h"
#include "base/Programma.h"
#include "models/FileModelli.h"

#include <QTemporaryDir>

namespace {

// Each input goes into archive a; when it is accepted, a's export is imported into b, and b's
// export must match it byte for byte. Both archives are created at the first input and kept for
// the whole run, so each input has to start from empty model tables. The deletes at the end see to
// that, and the checks rely on it by comparing whole row counts.
struct Archivi {
    Archivi() {
        Stato().LinguaCorrente = Lingua::Italiano;
        for (Connessione* db : {&a, &b}) {
            const QString percorso =
                cartella.filePath(db == &a ? QStringLiteral("a.mdb") : QStringLiteral("b.mdb"));
            CreaArchivioVuoto(percorso);
            *db = Connessione::Apri(percorso);
            db->Esegui(QStringLiteral("PRAGMA synchronous = OFF"));
            db->Query(QStringLiteral("PRAGMA journal_mode = MEMORY"));
        }
    }
    // Declared before the connections, so it is built first and destroyed after them: the folder
    // outlasts the files open in it.
    QTemporaryDir cartella;
    Connessione a, b;
};

int Modelli(const Connessione& db) {
    return db.Query(QStringLiteral("SELECT count(*) AS n FROM TipiAssegni"))
        .Valore(QStringLiteral("n"))
        .toInt();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
    static Archivi archivi;
    const QByteArray json(reinterpret_cast<const char*>(dati), qsizetype(n));
    const QString caso = QString::fromUtf8(json);
    int aggiunti = 0;
    try {
        aggiunti = ImportaModelli(archivi.a, json);
    } catch (const ErroreFileModelli& e) {
        VERIFICA(!e.Messaggio().isEmpty(), caso);
        // The table was empty before this import, so a single row here means a refused file was
        // stored in part.
        VERIFICA(Modelli(archivi.a) == 0, caso);
        return 0;
    }
    VERIFICA(Modelli(archivi.a) == aggiunti, caso);
    const QByteArray esportato = EsportaModelli(archivi.a);
    int riletti = -1;
    try {
        riletti = ImportaModelli(archivi.b, esportato);
    } catch (const ErroreFileModelli& e) {
        VERIFICA(false, caso + u'\n' + QString::fromUtf8(esportato) + u'\n' + e.Messaggio());
    }
    VERIFICA(riletti == aggiunti, caso);
    VERIFICA(EsportaModelli(archivi.b) == esportato,
             caso + u'\n' + QString::fromUtf8(esportato) + u'\n' +
                 QString::fromUtf8(EsportaModelli(archivi.b)));
    for (const Connessione* db : {&archivi.a, &archivi.b})
        db->Esegui(QStringLiteral("DELETE FROM TipiAssegni"));
    return 0;
}
