/*
 * Reads and changes the lists of cheques and the cheques in them. Each writing function opens a
 * transaction, checks the state it depends on inside it, writes, and confirms last, so an early
 * return or an exception leaves without confirming. Changes to something a window has shown
 * compare the stored row with what the window read, and report it as changed or gone instead of
 * overwriting it. Functions call one another inside an open transaction, so the outer check and
 * the inner write belong together.
 */
#include "archive/Elenchi.h"

#include "archive/Connessione.h"
#include "archive/ErroreArchivio.h"
#include "archive/Transazione.h"
#include "archive/Valori.h"
#include "base/Testi.h"

namespace {

// No text becomes an invalid QVariant, which is stored as Null; an empty text stays an empty text.
// Leggi makes the same distinction when reading.
QVariant Facoltativo(const std::optional<QString>& testo) {
    return testo ? QVariant(*testo) : QVariant();
}

std::optional<QString> Leggi(const Cursore& c, const QString& campo) {
    if (c.Null(campo))
        return std::nullopt;
    return c.Testo(campo);
}

// The cursor must stand on a row with all the columns of DettaglioElenco, hence the SELECT * of
// its callers. The amount stays in ten-thousandths: 385.50 is 3855000.
Assegno LeggiAssegno(const Cursore& c) {
    Assegno a;
    a.indice = qint32(c.Valore(QStringLiteral("Indice")).toLongLong());
    a.elenco = qint32(c.Valore(QStringLiteral("Elenco")).toLongLong());
    a.ordinale = qint32(c.Valore(QStringLiteral("Ordinale")).toLongLong());
    a.importo = c.Valore(QStringLiteral("Importo")).toLongLong();
    a.data = DataArchivio::Data(c.Valore(QStringLiteral("Data")));
    a.citta = c.Testo(QString::fromUtf8("Città"));
    a.intestazione = c.Testo(QStringLiteral("Intestazione"));
    a.firma = Leggi(c, QStringLiteral("Firma"));
    a.causa = Leggi(c, QStringLiteral("Causa"));
    return a;
}

// Every stored field, texts compared as they are: a change of letter case is a change,
// though the store's equality would not see it.
bool Uguali(const Assegno& a, const Assegno& b) {
    // For the signature and the reason, Null and an empty text count as different.
    return a.indice == b.indice && a.elenco == b.elenco && a.ordinale == b.ordinale &&
           a.importo == b.importo && a.data == b.data && a.citta == b.citta &&
           a.intestazione == b.intestazione && a.firma == b.firma && a.causa == b.causa;
}

// Whether cheque `atteso.indice` is still as the window read it; run inside the transaction
// that then writes, so that nobody changes it in between.
EsitoAssegno Confronta(const Connessione& db, const Assegno& atteso) {
    // Fatto here means only that the cheque is unchanged and the caller may go on; nothing has
    // been written yet.
    const Cursore c =
        db.Query(QStringLiteral("SELECT * FROM DettaglioElenco WHERE Indice = ?"), {atteso.indice});
    if (c.Vuoto())
        return EsitoAssegno::Eliminato;
    return Uguali(LeggiAssegno(c), atteso) ? EsitoAssegno::Fatto : EsitoAssegno::Cambiato;
}

// Whether list `elenco` still has exactly the description `letta`.
EsitoElenco ConfrontaElenco(const Connessione& db, qint32 elenco, const QString& letta) {
    const Cursore c =
        db.Query(QStringLiteral("SELECT Descrizione FROM Elenchi WHERE Indice = ?"), {elenco});
    if (c.Vuoto())
        return EsitoElenco::Inesistente;
    // Compared in memory and not in SQL, so that a change of letter case alone, "Fornitori" to
    // "FORNITORI", counts as a change.
    return c.Testo(QStringLiteral("Descrizione")) == letta ? EsitoElenco::Fatto
                                                           : EsitoElenco::Cambiato;
}

} // namespace

bool EsisteElenco(const Connessione& db, qint32 elenco) {
    return !db.Query(QStringLiteral("SELECT Indice FROM Elenchi WHERE Indice = ?"), {elenco})
                .Vuoto();
}

qint32 InserisciElenco(const Connessione& db, const QString& descrizione) {
    // The number is the one a clerk types: the next after the highest, taken under the write
    // lock as a cheque's Ordinale is, never one a crash or a rolled back list skipped.
    Transazione t(db);
    // The condition matches no row: the cursor knows the columns and can write, without reading
    // the whole table.
    Cursore c = db.ApriTabella(QStringLiteral("Elenchi"), QStringLiteral("WHERE 1 = 0"));
    c.AddNew();
    // Where the store's own counter already gives the next number, nothing comes back and Indice
    // is left for the store to fill.
    if (const std::optional<qint64> numero = db.ProssimaChiave(QStringLiteral("Elenchi")))
        c.Imposta(QStringLiteral("Indice"), *numero);
    c.Imposta(QStringLiteral("Descrizione"), descrizione);
    const qint32 elenco = qint32(c.Update());
    t.Conferma();
    return elenco;
}

// The check and the insertion share one transaction, so that no other writer can take the
// description between them. Returns nothing when it is already used.
std::optional<qint32> InserisciElencoNuovo(const Connessione& db, const QString& descrizione) {
    Transazione t(db);
    if (DescrizioneUsata(db, descrizione))
        return std::nullopt;
    const qint32 elenco = InserisciElenco(db, descrizione);
    t.Conferma();
    return elenco;
}

bool DescrizioneUsata(const Connessione& db, const QString& descrizione,
                      std::optional<qint32> proprio) {
    // The store's equality ignores letter case, so "fornitori" finds "Fornitori". `proprio` leaves
    // out the list being renamed: changing only the case of its own description finds just itself
    // and is allowed.
    for (Cursore c = db.Query(QStringLiteral("SELECT Indice FROM Elenchi WHERE Descrizione = ?"),
                              {descrizione});
         !c.EOF_(); c.MoveNext())
        if (!proprio || c.Valore(QStringLiteral("Indice")).toLongLong() != *proprio)
            return true;
    return false;
}

EsitoElenco RinominaElenco(const Connessione& db, qint32 elenco, const QString& letta,
                           const QString& descrizione) {
    Transazione t(db);
    // The list is checked before the new description, so a list that is gone or changed is
    // reported as such even when the description is also taken.
    if (const EsitoElenco comEra = ConfrontaElenco(db, elenco, letta); comEra != EsitoElenco::Fatto)
        return comEra;
    if (DescrizioneUsata(db, descrizione, elenco))
        return EsitoElenco::DescrizioneUsata;
    db.Esegui(QStringLiteral("UPDATE Elenchi SET Descrizione = ? WHERE Indice = ?"),
              {descrizione, elenco});
    t.Conferma();
    return EsitoElenco::Fatto;
}

Duplicato DuplicaElenco(const Connessione& db, qint32 origine, const QString& descrizione,
                        const std::function<void(qint64 fatti, qint64 totale)>& avanzamento) {
    Transazione t(db);
    if (!EsisteElenco(db, origine))
        return {EsitoElenco::Inesistente};
    if (DescrizioneUsata(db, descrizione))
        return {EsitoElenco::DescrizioneUsata};
    const qint32 nuovo = InserisciElenco(db, descrizione);
    // An aggregate returns one row even for a list with no cheques: the count is 0 and the Null
    // bounds read as 0. The loop's test on `totale` then keeps it from running once for the block
    // starting at 0.
    const Cursore quanti = db.Query(
        QStringLiteral("SELECT count(*) AS Quanti, min(Ordinale) AS Primo, max(Ordinale) AS "
                       "Ultimo FROM DettaglioElenco WHERE Elenco = ?"),
        {origine});
    const qint64 totale = quanti.Valore(QStringLiteral("Quanti")).toLongLong();
    const qint64 ultimo = quanti.Valore(QStringLiteral("Ultimo")).toLongLong();
    // A block of numbers at a time, in one transaction: the copy can say how far it is, and
    // is still whole or nothing.
    constexpr qint64 Blocco = 2000;
    qint64 fatti = 0;
    for (qint64 da = quanti.Valore(QStringLiteral("Primo")).toLongLong();
         totale > 0 && da <= ultimo; da += Blocco) {
        if (avanzamento)
            avanzamento(fatti, totale);
        // BETWEEN includes both ends, hence the - 1: from 1 to 4500 the blocks are 1-2000,
        // 2001-4000 and 4001-6000. Gaps in the numbers only make a block smaller, since the rows
        // really inserted are counted. Ordinale is kept, while Indice is not named, so the copies
        // get keys of their own.
        fatti +=
            db.Esegui(QString::fromUtf8(
                          "INSERT INTO DettaglioElenco (Elenco, Ordinale, Data, Città, Importo, "
                          "Intestazione, Firma, Causa) SELECT ?, Ordinale, Data, Città, Importo, "
                          "Intestazione, Firma, Causa FROM DettaglioElenco WHERE Elenco = ? AND "
                          "Ordinale BETWEEN ? AND ? ORDER BY Ordinale, Indice"),
                      {nuovo, origine, da, da + Blocco - 1});
    }
    // Reports the end as well, since the loop speaks only before each block. An empty list gives a
    // single call with 0 of 0, so the callback must not divide by the total unchecked.
    if (avanzamento)
        avanzamento(fatti, totale);
    t.Conferma();
    return {EsitoElenco::Fatto, nuovo};
}

bool EliminaElenco(const Connessione& db, qint32 elenco) {
    Transazione t(db);
    if (!EsisteElenco(db, elenco))
        return false;
    // The cheques go first, so that no moment leaves them pointing to a list that is gone.
    db.Esegui(QStringLiteral("DELETE FROM DettaglioElenco WHERE Elenco = ?"), {elenco});
    db.Esegui(QStringLiteral("DELETE FROM Elenchi WHERE Indice = ?"), {elenco});
    t.Conferma();
    return true;
}

EsitoElenco EliminaElenco(const Connessione& db, qint32 elenco, const QString& letta) {
    Transazione t(db);
    if (const EsitoElenco comEra = ConfrontaElenco(db, elenco, letta); comEra != EsitoElenco::Fatto)
        return comEra;
    // Two arguments choose the overload above, which deletes without comparing. Its result can be
    // ignored: the comparison has just found the list in this same transaction.
    EliminaElenco(db, elenco);
    t.Conferma();
    return EsitoElenco::Fatto;
}

// A list that does not exist gives the same empty result as one without cheques.
QList<Assegno> AssegniElenco(const Connessione& db, qint32 elenco) {
    QList<Assegno> assegni;
    for (Cursore c = db.Query(
             QStringLiteral("SELECT * FROM DettaglioElenco WHERE Elenco = ? ORDER BY Ordinale"),
             {elenco});
         !c.EOF_(); c.MoveNext())
        assegni << LeggiAssegno(c);
    return assegni;
}

void AggiungiAssegno(const Connessione& db, Assegno& assegno) {
    Transazione t(db);
    if (!EsisteElenco(db, assegno.elenco))
        throw ErroreArchivio(Testo(T::CodiceInesistente));
    const Cursore ultimo =
        db.Query(QStringLiteral("SELECT max(Ordinale) AS Ultimo FROM DettaglioElenco WHERE "
                                "Elenco = ?"),
                 {assegno.elenco});
    // In a list without cheques the maximum is Null and reads as 0, so the first cheque gets 1.
    // The limit below is the highest signed 16-bit number.
    const qint64 ordinale = ultimo.Valore(QStringLiteral("Ultimo")).toLongLong() + 1;
    if (ordinale > 32767)
        throw ErroreArchivio(Testo(T::ElencoPieno));
    Cursore c = db.ApriTabella(QStringLiteral("DettaglioElenco"), QStringLiteral("WHERE 1 = 0"));
    c.AddNew();
    c.Imposta(QStringLiteral("Elenco"), assegno.elenco);
    c.Imposta(QStringLiteral("Ordinale"), ordinale);
    c.Imposta(QStringLiteral("Importo"), assegno.importo);
    c.Imposta(QStringLiteral("Data"), DataArchivio::Testo(assegno.data));
    c.Imposta(QString::fromUtf8("Città"), assegno.citta);
    c.Imposta(QStringLiteral("Intestazione"), assegno.intestazione);
    // An absent signature or reason is simply not set on the new row.
    if (assegno.firma)
        c.Imposta(QStringLiteral("Firma"), *assegno.firma);
    if (assegno.causa)
        c.Imposta(QStringLiteral("Causa"), *assegno.causa);
    const qint64 indice = c.Update();
    t.Conferma();
    // The caller's cheque gets its number and key only after the confirmation, so a failure leaves
    // it as it was passed.
    assegno.ordinale = qint32(ordinale);
    assegno.indice = qint32(indice);
}

EsitoAssegno ModificaAssegno(const Connessione& db, const Assegno& primo, const Assegno& nuovo) {
    Transazione t(db);
    if (const EsitoAssegno esito = Confronta(db, primo); esito != EsitoAssegno::Fatto)
        return esito;
    // The row is found by the key of `primo`; the list, the number and the key in `nuovo` are not
    // used, so an edit cannot move a cheque. Absent texts are bound as Null explicitly, to clear
    // what was stored before.
    db.Esegui(
        QString::fromUtf8("UPDATE DettaglioElenco SET Città = ?, Intestazione = ?, Causa = ?, "
                          "Firma = ?, Data = ?, Importo = ? WHERE Indice = ?"),
        {nuovo.citta, nuovo.intestazione, Facoltativo(nuovo.causa), Facoltativo(nuovo.firma),
         DataArchivio::Testo(nuovo.data), nuovo.importo, primo.indice});
    t.Conferma();
    return EsitoAssegno::Fatto;
}

EsitoAssegno EliminaAssegno(const Connessione& db, const Assegno& atteso) {
    Transazione t(db);
    if (const EsitoAssegno esito = Confronta(db, atteso); esito != EsitoAssegno::Fatto)
        return esito;
    db.Esegui(QStringLiteral("DELETE FROM DettaglioElenco WHERE Indice = ?"), {atteso.indice});
    // Closes the gap so the numbers stay consecutive: with cheques 1 to 5, deleting 3 turns 4 into
    // 3 and 5 into 4. The list and number in `atteso` can be used because Confronta has just found
    // them equal to the stored ones.
    db.Esegui(QStringLiteral("UPDATE DettaglioElenco SET Ordinale = Ordinale - 1 WHERE Elenco = ? "
                             "AND Ordinale > ?"),
              {atteso.elenco, atteso.ordinale});
    t.Conferma();
    return EsitoAssegno::Fatto;
}
