#include "archive/Elenchi.h"

#include "archive/Connessione.h"
#include "archive/ErroreArchivio.h"
#include "archive/Transazione.h"
#include "archive/Valori.h"
#include "base/Testi.h"

namespace {

QVariant Facoltativo(const std::optional<QString>& testo) {
    return testo ? QVariant(*testo) : QVariant();
}

std::optional<QString> Leggi(const Cursore& c, const QString& campo) {
    if (c.Null(campo))
        return std::nullopt;
    return c.Testo(campo);
}

} // namespace

bool EsisteElenco(const Connessione& db, qint32 elenco) {
    return !db.Query(QStringLiteral("SELECT Indice FROM Elenchi WHERE Indice = ?"), {elenco})
                .Vuoto();
}

qint32 InserisciElenco(const Connessione& db, const QString& descrizione) {
    Cursore c = db.ApriTabella(QStringLiteral("Elenchi"), QStringLiteral("WHERE 1 = 0"));
    c.AddNew();
    c.Imposta(QStringLiteral("Descrizione"), descrizione);
    return qint32(c.Update());
}

bool DescrizioneUsata(const Connessione& db, const QString& descrizione,
                      std::optional<qint32> proprio) {
    for (Cursore c = db.Query(QStringLiteral("SELECT Indice FROM Elenchi WHERE Descrizione = ?"),
                              {descrizione});
         !c.EOF_(); c.MoveNext())
        if (!proprio || c.Valore(QStringLiteral("Indice")).toLongLong() != *proprio)
            return true;
    return false;
}

EsitoElenco RinominaElenco(const Connessione& db, qint32 elenco, const QString& descrizione) {
    Transazione t(db);
    if (DescrizioneUsata(db, descrizione, elenco))
        return EsitoElenco::DescrizioneUsata;
    if (db.Esegui(QStringLiteral("UPDATE Elenchi SET Descrizione = ? WHERE Indice = ?"),
                  {descrizione, elenco}) == 0)
        return EsitoElenco::Inesistente;
    t.Conferma();
    return EsitoElenco::Fatto;
}

Duplicato DuplicaElenco(const Connessione& db, qint32 origine, const QString& descrizione) {
    Transazione t(db);
    if (!EsisteElenco(db, origine))
        return {EsitoElenco::Inesistente};
    if (DescrizioneUsata(db, descrizione))
        return {EsitoElenco::DescrizioneUsata};
    const qint32 nuovo = InserisciElenco(db, descrizione);
    db.Esegui(QString::fromUtf8(
                  "INSERT INTO DettaglioElenco (Elenco, Ordinale, Data, Città, Importo, "
                  "Intestazione, Firma, Causa) SELECT ?, Ordinale, Data, Città, Importo, "
                  "Intestazione, Firma, Causa FROM DettaglioElenco WHERE Elenco = ? ORDER BY "
                  "Ordinale"),
              {nuovo, origine});
    t.Conferma();
    return {EsitoElenco::Fatto, nuovo};
}

bool EliminaElenco(const Connessione& db, qint32 elenco) {
    Transazione t(db);
    if (!EsisteElenco(db, elenco))
        return false;
    db.Esegui(QStringLiteral("DELETE FROM DettaglioElenco WHERE Elenco = ?"), {elenco});
    db.Esegui(QStringLiteral("DELETE FROM Elenchi WHERE Indice = ?"), {elenco});
    t.Conferma();
    return true;
}

QList<Assegno> AssegniElenco(const Connessione& db, qint32 elenco) {
    QList<Assegno> assegni;
    for (Cursore c = db.Query(
             QStringLiteral("SELECT * FROM DettaglioElenco WHERE Elenco = ? ORDER BY Ordinale"),
             {elenco});
         !c.EOF_(); c.MoveNext()) {
        Assegno a;
        a.indice = qint32(c.Valore(QStringLiteral("Indice")).toLongLong());
        a.elenco = elenco;
        a.ordinale = qint32(c.Valore(QStringLiteral("Ordinale")).toLongLong());
        a.importo = c.Valore(QStringLiteral("Importo")).toLongLong();
        a.data = DataArchivio::Data(c.Valore(QStringLiteral("Data")));
        a.citta = c.Testo(QString::fromUtf8("Città"));
        a.intestazione = c.Testo(QStringLiteral("Intestazione"));
        a.firma = Leggi(c, QStringLiteral("Firma"));
        a.causa = Leggi(c, QStringLiteral("Causa"));
        assegni << a;
    }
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
    if (assegno.firma)
        c.Imposta(QStringLiteral("Firma"), *assegno.firma);
    if (assegno.causa)
        c.Imposta(QStringLiteral("Causa"), *assegno.causa);
    const qint64 indice = c.Update();
    t.Conferma();
    assegno.ordinale = qint32(ordinale);
    assegno.indice = qint32(indice);
}

bool ModificaAssegno(const Connessione& db, const Assegno& assegno) {
    return db.Esegui(QString::fromUtf8("UPDATE DettaglioElenco SET Città = ?, Intestazione = ?, "
                                       "Causa = ?, Firma = ?, Data = ?, Importo = ? WHERE "
                                       "Indice = ? AND Elenco = ?"),
                     {assegno.citta, assegno.intestazione, Facoltativo(assegno.causa),
                      Facoltativo(assegno.firma), DataArchivio::Testo(assegno.data),
                      assegno.importo, assegno.indice, assegno.elenco}) > 0;
}

std::optional<qint32> EliminaAssegno(const Connessione& db, qint32 elenco, qint32 indice) {
    Transazione t(db);
    const Cursore riga = db.Query(
        QStringLiteral("SELECT Ordinale FROM DettaglioElenco WHERE Indice = ? AND Elenco = ?"),
        {indice, elenco});
    if (riga.Vuoto())
        return std::nullopt;
    const qint32 ordinale = qint32(riga.Valore(QStringLiteral("Ordinale")).toLongLong());
    db.Esegui(QStringLiteral("DELETE FROM DettaglioElenco WHERE Indice = ?"), {indice});
    db.Esegui(QStringLiteral("UPDATE DettaglioElenco SET Ordinale = Ordinale - 1 WHERE Elenco = ? "
                             "AND Ordinale > ?"),
              {elenco, ordinale});
    t.Conferma();
    return ordinale;
}
