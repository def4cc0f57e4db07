/*
 * Adds the print register, its indexes and its append-only triggers to an archive, and records the
 * version reached. AggiornaArchivio does the work in one transaction, with separate branches for a
 * server and a file because triggers and version are kept differently there. AggiornaSePuoi is the
 * quiet way in, used as an archive is opened: it checks first whether an upgrade applies and
 * swallows an archive error. The remaining functions answer what the archive holds, its version
 * and who owns it.
 */
#include "archive/Aggiornamento.h"

#include "archive/AvvisiModifiche.h"
#include "archive/Connessione.h"
#include "archive/ErroreArchivio.h"
#include "archive/Indirizzi.h"
#include "archive/Registro.h"
#include "archive/Schema.h"
#include "archive/Transazione.h"
#include "base/Testi.h"

#include <QRegularExpression>

namespace {

// VersioneDi reads this text back with its own pattern, so the two must change together: version 3
// is stored as "Assegni archive version 3" and read as 3.
const QString CommentoVersione = QStringLiteral("Assegni archive version %1");

bool SuServer(const Connessione& db) {
    return IndirizzoServer(db.Percorso());
}

// The register's own indexes: what the window's filters, the double-print check and the
// chain's walk look rows up by. All on numbers, which any tool orders alike.
const char* const IndiciRegistro[][2] = {
    {"RegistroStampe_Elenco", "Elenco"},         {"RegistroStampe_ChiaveAssegno", "ChiaveAssegno"},
    {"RegistroStampe_Seriale", "Seriale"},       {"RegistroStampe_Riferimento", "Riferimento"},
    {"RegistroStampe_Esecuzione", "Esecuzione"},
};

// IF NOT EXISTS lets this run again over an archive that already has some of the indexes.
void CreaIndici(const Connessione& db) {
    // A list's cheques are found by their list and number, whatever the archive's size.
    db.Esegui(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3, %4)")
                  .arg(db.Identificatore(QStringLiteral("DettaglioElenco_ElencoOrdinale")),
                       db.Identificatore(QStringLiteral("DettaglioElenco")),
                       db.Identificatore(QStringLiteral("Elenco")),
                       db.Identificatore(QStringLiteral("Ordinale"))));
    for (const auto& [nome, campo] : IndiciRegistro)
        db.Esegui(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                      .arg(db.Identificatore(QString::fromLatin1(nome)),
                           db.Identificatore(TabellaRegistro),
                           db.Identificatore(QString::fromLatin1(campo))));
}

void SoloAggiunteFile(const Connessione& db) {
    // The message stands inside a quoted SQL literal, so each apostrophe is doubled; a single one
    // would end the literal early.
    const QString messaggio = Testo(T::RegistroSoloAggiunte).replace(u'\'', QStringLiteral("''"));
    for (const char* evento : {"UPDATE", "DELETE"})
        db.Esegui(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 BEFORE %2 ON %3 BEGIN SELECT "
                                 "RAISE(ABORT, '%4'); END")
                      .arg(db.Identificatore(QStringLiteral("RegistroStampe_") +
                                             QString::fromLatin1(evento).toLower()),
                           QString::fromLatin1(evento), db.Identificatore(TabellaRegistro),
                           messaggio));
}

// The function is replaced and the triggers are dropped and made again, so a repeated upgrade ends
// with the same set. The lone % in the message is plpgsql's placeholder for TG_OP; this string
// must not go through arg().
void SoloAggiunteServer(const Connessione& db) {
    // For every role, the owner's included: the engine itself refuses to change the rows.
    db.Esegui(QStringLiteral(
        "CREATE OR REPLACE FUNCTION registrostampe_solo_aggiunte() RETURNS trigger LANGUAGE "
        "plpgsql AS $$ BEGIN RAISE EXCEPTION 'RegistroStampe: the print register is "
        "append-only (% refused)', TG_OP USING ERRCODE = 'insufficient_privilege'; END $$"));
    const QString tabella = db.Identificatore(TabellaRegistro);
    db.Esegui(QStringLiteral("DROP TRIGGER IF EXISTS registrostampe_righe ON %1").arg(tabella));
    db.Esegui(QStringLiteral("CREATE TRIGGER registrostampe_righe BEFORE UPDATE OR DELETE ON %1 "
                             "FOR EACH ROW EXECUTE FUNCTION registrostampe_solo_aggiunte()")
                  .arg(tabella));
    // Row triggers do not fire on TRUNCATE, so emptying the table needs this statement trigger of
    // its own.
    db.Esegui(QStringLiteral("DROP TRIGGER IF EXISTS registrostampe_svuota ON %1").arg(tabella));
    db.Esegui(QStringLiteral("CREATE TRIGGER registrostampe_svuota BEFORE TRUNCATE ON %1 FOR EACH "
                             "STATEMENT EXECUTE FUNCTION registrostampe_solo_aggiunte()")
                  .arg(tabella));
}

bool Completo(const Connessione& db) {
    return !CosaManca(db);
}

} // namespace

bool DelProprietario(const Connessione& db) {
    if (!SuServer(db))
        return true;
    // USAGE also holds for a role that inherits the owner's rights, not just the owner itself.
    // With no such table in the current schema the result is empty and the answer is false.
    const Cursore c = db.Query(QStringLiteral(
        "SELECT pg_has_role(c.relowner, 'USAGE') AS Puo FROM pg_class c JOIN pg_namespace n ON "
        "n.oid = c.relnamespace WHERE n.nspname = current_schema() AND c.relname = "
        "'dettaglioelenco'"));
    return !c.Vuoto() && c.Valore(QStringLiteral("Puo")).toBool();
}

bool HaRegistro(const Connessione& db) {
    return db.Tabelle().contains(TabellaRegistro);
}

int VersioneDi(const Connessione& db) {
    if (!SuServer(db))
        return int(db.Query(QStringLiteral("PRAGMA user_version"))
                       .Valore(QStringLiteral("user_version"))
                       .toLongLong());
    const Cursore c = db.Query(QStringLiteral(
        "SELECT obj_description(c.oid, 'pg_class') AS Commento FROM pg_class c JOIN "
        "pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = current_schema() AND "
        "c.relname = 'registrostampe'"));
    // No row means there is no register table, which is what marks version 1.
    if (c.Vuoto())
        return 1;
    static const QRegularExpression numero(QStringLiteral("^Assegni archive version (\\d+)$"));
    const QRegularExpressionMatch m = numero.match(c.Testo(QStringLiteral("Commento")));
    // A register whose comment is absent or worded otherwise counts as the current version, so it
    // is not taken for a newer archive.
    return m.hasMatch() ? m.captured(1).toInt() : VersioneArchivio;
}

void AggiornaArchivio(const Connessione& db) {
    // Asked before the transaction starts, so that another role gets the message about the upgrade
    // rather than the server's own error.
    if (!DelProprietario(db))
        throw ErroreArchivio(Testo(T::RegistroMancante));
    Transazione transazione(db);
    if (!HaRegistro(db)) {
        // CreaTabella is not const, hence the copy. It shares the engine connection, so the table
        // is made inside the transaction above.
        Connessione scrittura = db; // the same connection
        scrittura.CreaTabella(DefinizioneRegistro());
    }
    // Indexes and triggers name the register, so they can only follow its creation.
    CreaIndici(db);
    if (SuServer(db)) {
        SoloAggiunteServer(db);
        // Other programs' windows hear of every change, the register's included.
        CreaAvvisiModifiche(db);
        db.Esegui(
            QStringLiteral("COMMENT ON TABLE %1 IS '%2'")
                .arg(db.Identificatore(TabellaRegistro), CommentoVersione.arg(VersioneArchivio)));
    } else {
        SoloAggiunteFile(db);
        db.Esegui(QStringLiteral("PRAGMA user_version = %1").arg(VersioneArchivio));
    }
    transazione.Conferma();
}

void AggiornaSePuoi(const Connessione& db) {
    // An archive with the register is left alone, and one whose three tables are not whole is not
    // touched either.
    if (HaRegistro(db) || !Completo(db))
        return;
    if (!DelProprietario(db))
        return;
    try {
        AggiornaArchivio(db);
    } catch (const ErroreArchivio&) {
        // A file that cannot be written (read-only, on a full disk) stays as it was and works
        // as before; what needs the register says so when it is asked for.
    }
}

void RichiediRegistro(const Connessione& db) {
    if (!HaRegistro(db))
        throw ErroreArchivio(Testo(T::RegistroMancante));
}
