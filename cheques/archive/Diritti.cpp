/*
 * Sets what a server role may do on the archive's tables and key sequences. All checks come first
 * and the GRANT statements are only collected as text, so a refusal leaves the role's rights
 * untouched. The old rights are then revoked and the collected statements run, in one transaction,
 * and the same texts are returned to the caller.
 */
#include "archive/Diritti.h"

#include "archive/Aggiornamento.h"
#include "archive/Connessione.h"
#include "archive/ErroreArchivio.h"
#include "archive/Indirizzi.h"
#include "archive/Registro.h"
#include "archive/Schema.h"
#include "archive/Transazione.h"
#include "base/Testi.h"

namespace {

// The archive's tables, as the server names them, and the sequences of their keys.
struct Oggetti {
    // Both lists hold names already quoted, ready to be joined with commas into a statement.
    QStringList tabelle;
    QStringList sequenze;
};

Oggetti OggettiDellArchivio(const Connessione& db) {
    Oggetti o;
    QList<DefinizioneTabella> definizioni = TabelleArchivio();
    definizioni << DefinizioneRegistro();
    for (const DefinizioneTabella& t : definizioni) {
        // The server parses the first argument of pg_get_serial_sequence as an identifier, so the
        // table goes in quoted, but takes the second literally as a column name, so its quotes are
        // removed.
        const QString tabella = db.Identificatore(t.nome);
        o.tabelle << tabella;
        // pg_get_serial_sequence gives the name quoted, as SQL writes it.
        const Cursore c =
            db.Query(QStringLiteral("SELECT pg_get_serial_sequence(?, ?) AS Sequenza"),
                     {tabella, db.Identificatore(t.indice.campo).remove(u'"')});
        // The answer is Null for a key with no sequence; such a table adds none, and the callers
        // skip the sequence statements when the list is empty.
        if (!c.Vuoto() && !c.Null(QStringLiteral("Sequenza")))
            o.sequenze << c.Testo(QStringLiteral("Sequenza"));
    }
    return o;
}

} // namespace

QStringList DaiDiritti(const Connessione& db, const QString& ruolo, Incarico incarico) {
    if (!IndirizzoServer(db.Percorso()))
        throw ErroreArchivio(Testo(T::DirittiSoloSuServer));
    // Every name is quoted by the server itself: a role's name may hold any character.
    const Cursore chi = db.Query(
        QStringLiteral(
            "SELECT current_user::text AS Io, quote_ident(?) AS Ruolo, "
            "quote_ident(current_database()) AS Db, quote_ident(current_schema()) AS Schema, "
            "EXISTS (SELECT 1 FROM pg_roles WHERE rolname = ?) AS Esiste"),
        {ruolo, ruolo});
    // Asked after the query above because the refusal names the connected user, which that query
    // returns. The query gives one row even when the role does not exist.
    if (!DelProprietario(db))
        throw ErroreArchivio(
            Testo(T::DirittiSoloDalProprietario).arg(chi.Testo(QStringLiteral("Io"))));
    if (!chi.Valore(QStringLiteral("Esiste")).toBool())
        throw ErroreArchivio(Testo(T::RuoloInesistente).arg(ruolo));
    // Comes after the existence check, since pg_has_role raises an error on an unknown role name.
    // It also catches a role that inherits the owner's rights through membership, which grants
    // could not narrow. The cheques' table stands for all of them.
    const Cursore suo = db.Query(
        QStringLiteral("SELECT pg_has_role(?, c.relowner, 'USAGE') AS Suo FROM pg_class c JOIN "
                       "pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = "
                       "current_schema() AND c.relname = 'dettaglioelenco'"),
        {ruolo});
    if (!suo.Vuoto() && suo.Valore(QStringLiteral("Suo")).toBool())
        throw ErroreArchivio(Testo(T::RuoloProprietario).arg(ruolo));
    RichiediRegistro(db);

    const QString r = chi.Testo(QStringLiteral("Ruolo"));
    const Oggetti o = OggettiDellArchivio(db);
    const QString tabelle = o.tabelle.join(QStringLiteral(", "));
    const QString registro = db.Identificatore(TabellaRegistro);
    QStringList tabelleElenchi = o.tabelle;
    // Matches because both texts come from Identificatore; a bare name would remove nothing and
    // give clerks full rights on the register.
    tabelleElenchi.removeAll(registro);

    // CONNECT and TEMPORARY on the database and USAGE on the schema are PUBLIC's by default,
    // and only their owners can grant them: granted where the role lacks them.
    const struct {
        QString diritto;
        QString oggetto;
        // Two SQL conditions: `ha` asks whether the role already has the right, `puo` whether the
        // connected user has the rights of the object's owner.
        const char* ha;
        const char* puo;
    } basi[] = {
        {QStringLiteral("CONNECT, TEMPORARY"),
         QStringLiteral("DATABASE ") + chi.Testo(QStringLiteral("Db")),
         "has_database_privilege(r.oid, current_database(), 'CONNECT') AND "
         "has_database_privilege(r.oid, current_database(), 'TEMPORARY')",
         "(SELECT pg_has_role(datdba, 'USAGE') FROM pg_database WHERE datname = "
         "current_database())"},
        {QStringLiteral("USAGE"), QStringLiteral("SCHEMA ") + chi.Testo(QStringLiteral("Schema")),
         "has_schema_privilege(r.oid, current_schema(), 'USAGE')",
         "(SELECT pg_has_role(nspowner, 'USAGE') FROM pg_namespace WHERE nspname = "
         "current_schema())"},
    };
    QStringList concessi;
    for (const auto& b : basi) {
        const Cursore c = db.Query(
            QStringLiteral("SELECT %1 AS Ha, %2 AS Puo FROM pg_roles r WHERE r.rolname = ?")
                .arg(QString::fromLatin1(b.ha), QString::fromLatin1(b.puo)),
            {ruolo});
        if (c.Valore(QStringLiteral("Ha")).toBool())
            continue;
        // Filled in one pass, so a role name that itself contains "%1" is not expanded again. When
        // the user cannot run the statement, its text goes into the error for someone who can.
        const QString grant = QStringLiteral("GRANT %1 ON %2 TO %3").arg(b.diritto, b.oggetto, r);
        if (!c.Valore(QStringLiteral("Puo")).toBool())
            throw ErroreArchivio(
                Testo(T::DirittoDelProprietarioDatabase).arg(ruolo, b.diritto, grant));
        concessi << grant;
    }

    if (incarico == Incarico::Impiegato) {
        concessi << QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON TABLE %1 TO %2")
                        .arg(tabelleElenchi.join(QStringLiteral(", ")), r)
                 << QStringLiteral("GRANT SELECT, INSERT ON TABLE %1 TO %2").arg(registro, r);
        // A clerk's inserts draw keys from the sequences, which takes USAGE on them; a reader gets
        // none.
        if (!o.sequenze.isEmpty())
            concessi << QStringLiteral("GRANT USAGE ON SEQUENCE %1 TO %2")
                            .arg(o.sequenze.join(QStringLiteral(", ")), r);
    } else {
        concessi << QStringLiteral("GRANT SELECT ON TABLE %1 TO %2").arg(tabelle, r);
    }
    Transazione transazione(db);
    // Revoking must precede the grants, or it would take them away again. A clerk turned reader
    // thus loses INSERT, UPDATE, DELETE and the sequences, and keeps only the SELECT granted
    // after.
    db.Esegui(QStringLiteral("REVOKE ALL ON TABLE %1 FROM %2").arg(tabelle, r));
    if (!o.sequenze.isEmpty())
        db.Esegui(QStringLiteral("REVOKE ALL ON SEQUENCE %1 FROM %2")
                      .arg(o.sequenze.join(QStringLiteral(", ")), r));
    for (const QString& grant : concessi)
        db.Esegui(grant);
    transazione.Conferma();
    return concessi;
}
