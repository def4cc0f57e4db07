/*
 * Runs SELECT queries on an archive through a Connessione: short lookups in TipiAssegni and
 * Elenchi, and two general searches over a table chosen by the caller. The lookups turn an empty
 * cursor into nullopt or an empty list. The general searches put the caller's table and column
 * names into the SQL text, where a bound value cannot stand, so they first check each name against
 * the archive and then quote it. They hand back a LettoreRighe built on the finished query;
 * SqlRigheDove gives the bare text that RigheDove runs with its one value.
 */
#include "archive/Ricerche.h"

#include "archive/Connessione.h"
#include "archive/ErroreArchivio.h"
#include "base/Testi.h"

std::optional<qint32> CercaModello(const Connessione& db, const QString& descrizione) {
    const QString testo = descrizione.trimmed();
    // A blank text names no model, so the query is spared.
    if (testo.isEmpty())
        return std::nullopt;
    const Cursore c =
        db.Query(QStringLiteral("SELECT Indice FROM TipiAssegni WHERE Descrizione = ?"), {testo});
    if (c.Vuoto())
        return std::nullopt;
    return qint32(c.Valore(QStringLiteral("Indice")).toLongLong());
}

std::optional<QString> DescrizioneElenco(const Connessione& db, const QString& numero) {
    bool intero = false;
    // toInt clears intero for an empty text, for letters and for a number outside 32 bits: " 12 "
    // gives 12, while "12a" and "3000000000" end with nothing.
    const qint32 elenco = numero.trimmed().toInt(&intero);
    if (!intero)
        return std::nullopt;
    const Cursore c =
        db.Query(QStringLiteral("SELECT Descrizione FROM Elenchi WHERE Indice = ?"), {elenco});
    if (c.Vuoto())
        return std::nullopt;
    return c.Testo(QStringLiteral("Descrizione"));
}

QStringList DescrizioniModelli(const Connessione& db) {
    QStringList descrizioni;
    for (Cursore c = db.Query(QStringLiteral("SELECT Descrizione FROM TipiAssegni")); !c.EOF_();
         c.MoveNext())
        descrizioni << c.Testo(QStringLiteral("Descrizione"));
    return descrizioni;
}

QList<qint32> IndiciModelli(const Connessione& db, const QString& descrizione) {
    QList<qint32> indici;
    // Unlike CercaModello, this keeps every match and searches for a blank text like any other; no
    // match leaves the list empty.
    for (Cursore c =
             db.Query(QStringLiteral("SELECT Indice FROM TipiAssegni WHERE Descrizione = ?"),
                      {descrizione.trimmed()});
         !c.EOF_(); c.MoveNext())
        indici << qint32(c.Valore(QStringLiteral("Indice")).toLongLong());
    return indici;
}

std::optional<QString> DescrizioneModello(const Connessione& db, qint32 indice) {
    const Cursore c =
        db.Query(QStringLiteral("SELECT Descrizione FROM TipiAssegni WHERE Indice = ?"), {indice});
    if (c.Vuoto())
        return std::nullopt;
    return c.Testo(QStringLiteral("Descrizione"));
}

LettoreRighe CercaCodici(const Connessione& db, const QString& tabella, const QStringList& campi,
                         const QString& radice, const QString& filtro) {
    if (!db.Aperta())
        throw ErroreArchivio(Testo(T::DatabaseNonAperto));
    if (campi.isEmpty())
        throw ErroreArchivio(QStringLiteral("%1: no field to show").arg(tabella));
    if (!db.Tabelle().contains(tabella))
        throw ErroreArchivio(QStringLiteral("%1: no such table").arg(tabella));
    const QStringList colonne = db.Colonne(tabella);
    QStringList scelti;
    QStringList condizioni;
    QVariantList valori;
    // The root is written with \ before each of its own %, _ and \, so LIKE takes it
    // literally; * has no meaning to the store's LIKE.
    QString modello = radice;
    // The backslash goes first, or those put before % and _ would be doubled in turn. The root 5%_
    // becomes 5\%\_ and then, between the two open wildcards, %5\%\_%.
    modello.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'%', QStringLiteral("\\%"))
        .replace(u'_', QStringLiteral("\\_"));
    modello = u'%' + modello + u'%';
    for (const QString& campo : campi) {
        if (!colonne.contains(campo))
            throw ErroreArchivio(QStringLiteral("%1.%2: no such column").arg(tabella, campo));
        scelti << db.Identificatore(campo);
        // Every field is selected, but only text columns are searched. Each condition brings one ?
        // mark and one copy of the pattern, which keeps marks and values equal in number.
        if (!radice.isEmpty() && db.ColonnaTesto(tabella, campo)) {
            condizioni << db.Like(db.Identificatore(campo));
            valori << modello;
        }
    }
    QString sql = QStringLiteral("SELECT ") + scelti.join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM ") + db.Identificatore(tabella);
    if (!condizioni.isEmpty())
        sql += QStringLiteral(" WHERE (") + condizioni.join(QStringLiteral(" OR ")) + u')';
    // AND binds tighter than OR, so without the brackets round the OR group filtro would limit
    // only the last field. It must hold no ? mark, since valori has values for the LIKE conditions
    // alone.
    if (!filtro.trimmed().isEmpty())
        sql += (condizioni.isEmpty() ? QStringLiteral(" WHERE (") : QStringLiteral(" AND (")) +
               filtro + u')';
    return LettoreRighe(db, sql, valori);
}

QString SqlRigheDove(const Connessione& db, const QString& tabella, const QString& campo,
                     const QString& ordine) {
    if (!db.Tabelle().contains(tabella))
        throw ErroreArchivio(QStringLiteral("%1: no such table").arg(tabella));
    const QStringList colonne = db.Colonne(tabella);
    for (const QString& c : {campo, ordine})
        if (!colonne.contains(c))
            throw ErroreArchivio(QStringLiteral("%1.%2: no such column").arg(tabella, c));
    // The three names are filled in by one arg call, so a name that itself contains %2 is not
    // filled a second time.
    QString sql =
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY %3")
            .arg(db.Identificatore(tabella), db.Identificatore(campo), db.Identificatore(ordine));
    // Rows equal in ordine would otherwise come in no fixed order; a table without an Indice
    // column goes without this second key.
    if (colonne.contains(QStringLiteral("Indice")) && ordine != QLatin1String("Indice"))
        sql += QStringLiteral(", Indice");
    return sql;
}

LettoreRighe RigheDove(const Connessione& db, const QString& tabella, const QString& campo,
                       const QVariant& valore, const QString& ordine) {
    return LettoreRighe(db, SqlRigheDove(db, tabella, campo, ordine), {valore});
}
