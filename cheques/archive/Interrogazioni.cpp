/*
 * Holds the SQL for looking up, counting, adding and reading cheques and models. Small questions
 * are answered at once from a cursor, while the grid gets a forward reader and bulk writing an
 * inserter, both left for the caller to drive. Values travel as bound parameters, apart from the
 * table name, which has to be part of the text.
 */
#include "archive/Interrogazioni.h"

#include "archive/Connessione.h"

bool EsisteRiga(const Connessione& db, const QString& tabella, qint32 indice) {
    if (!db.Tabelle().contains(tabella))
        return false;
    // A ? mark cannot stand for a table name, so it goes through Identificatore into the text.
    return !db.Query(QStringLiteral("SELECT 1 FROM %1 WHERE Indice = ?")
                         .arg(db.Identificatore(tabella)),
                     {indice})
                .Vuoto();
}

bool ElencoHaAssegni(const Connessione& db, qint32 elenco) {
    // One row settles the question, so LIMIT 1 stops the search there.
    return !db.Query(QStringLiteral("SELECT 1 FROM DettaglioElenco WHERE Elenco = ? LIMIT 1"),
                     {elenco})
                .Vuoto();
}

// One past the highest number, so gaps are not filled: a list numbered 1, 2, 5 gives 6.
qint64 ProssimoOrdinale(const Connessione& db, qint32 elenco) {
    // An empty list has no highest number: read as 0.
    return db.Query(QStringLiteral(
                        "SELECT max(Ordinale) AS Ultimo FROM DettaglioElenco WHERE Elenco = ?"),
                    {elenco})
               .Valore(QStringLiteral("Ultimo"))
               .toLongLong() +
           1;
}

// The bound is inclusive: in a list numbered 1, 2, 3, 5, asking from 3 gives 2.
qint64 AssegniDaOrdinale(const Connessione& db, qint32 elenco, qint64 ordinale) {
    return db
        .Query(QStringLiteral("SELECT count(*) AS Quanti FROM DettaglioElenco WHERE "
                              "Elenco = ? AND Ordinale >= ?"),
               {elenco, ordinale})
        .Valore(QStringLiteral("Quanti"))
        .toLongLong();
}

InserimentoRighe InserimentoAssegni(const Connessione& db) {
    // Cells are matched to columns by position alone, so a change of order here must be made in
    // every caller too.
    return InserimentoRighe(db, QStringLiteral("DettaglioElenco"),
                            {QStringLiteral("Elenco"), QStringLiteral("Ordinale"),
                             QStringLiteral("Importo"), QStringLiteral("Data"),
                             QString::fromUtf8("Città"), QStringLiteral("Intestazione"),
                             QStringLiteral("Firma"), QStringLiteral("Causa")});
}

LettoreRighe AssegniGriglia(const Connessione& db, qint32 elenco) {
    return LettoreRighe(db,
                        QString::fromUtf8("SELECT Indice, Ordinale, Città, Data, Intestazione, "
                                          "Importo, Causa, Firma FROM DettaglioElenco WHERE "
                                          "Elenco = ? ORDER BY Ordinale"),
                        {elenco});
}

QString SqlRigheStampa() {
    // Indice breaks ties, so cheques sharing an Ordinale print in the same order on every run.
    return QStringLiteral(
        "SELECT * FROM DettaglioElenco WHERE Elenco = ? ORDER BY Ordinale, Indice");
}

Cursore RigheModelli(const Connessione& db, const std::optional<QString>& descrizione) {
    // Nothing asks for every model; an empty description is still a filter.
    if (descrizione)
        return db.Query(QStringLiteral("SELECT * FROM TipiAssegni WHERE Descrizione = ?"),
                        {descrizione->trimmed()});
    return db.Query(QStringLiteral("SELECT * FROM TipiAssegni"));
}
