#include "archive/AvvisiModifiche.h"

#include "Motore.h"
#include "archive/Connessione.h"
#include "archive/Indirizzi.h"
#include "archive/Schema.h"
#include "archive/Transazione.h"

namespace {

// The function and every table's trigger share this name: the archive's own.
const QString NomeAvvisi = QStringLiteral("AvvisaModifiche");

} // namespace

void CreaAvvisiModifiche(const Connessione& db, const QStringList& tabelle) {
    if (!IndirizzoServer(db.Percorso()))
        return;
    const QString funzione = db.Identificatore(NomeAvvisi);
    Transazione transazione(db);
    // In the archive's schema; the server's own functions only, whatever the caller's
    // search_path holds.
    db.Esegui(QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql "
                             "SET search_path = pg_catalog AS $avvisi$\n"
                             "BEGIN\n"
                             "  PERFORM pg_notify(%2, TG_TABLE_NAME);\n"
                             "  RETURN NULL;\n"
                             "END\n"
                             "$avvisi$")
                  .arg(funzione, motore::CanaleAvvisi(QStringLiteral("TG_TABLE_SCHEMA"))));
    for (const QString& tabella : tabelle) {
        const QString t = db.Identificatore(tabella);
        // Made again rather than replaced: a server before version 14 has no CREATE OR
        // REPLACE TRIGGER.
        db.Esegui(QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(funzione, t));
        db.Esegui(QStringLiteral("CREATE TRIGGER %1 AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE "
                                 "ON %2 FOR EACH STATEMENT EXECUTE FUNCTION %1()")
                      .arg(funzione, t));
    }
    transazione.Conferma();
}

void CreaAvvisiModifiche(const Connessione& db) {
    if (!IndirizzoServer(db.Percorso()))
        return;
    QStringList nomi;
    for (const DefinizioneTabella& t : TabelleArchivio())
        nomi << t.nome;
    nomi << QStringLiteral("RegistroStampe");
    // The catalogue spells a name the server folded as it keeps it.
    const QStringList presenti = db.Tabelle();
    QStringList tabelle;
    for (const QString& nome : nomi)
        if (presenti.contains(nome, Qt::CaseInsensitive))
            tabelle << nome;
    CreaAvvisiModifiche(db, tabelle);
}
