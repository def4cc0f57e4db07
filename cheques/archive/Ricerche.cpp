#include "archive/Ricerche.h"

#include "archive/Connessione.h"

std::optional<qint32> CercaModello(const Connessione& db, const QString& descrizione) {
    const QString testo = descrizione.trimmed();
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
