/*
 * Adds, changes, renames and deletes rows of cheque models. Changes to existing rows follow one
 * pattern: open a transaction, read the rows again, compare them with what the caller had read,
 * and write only if they still agree. The outcome tells the caller whether the rows had gone or
 * changed meanwhile; those exits come before any write and without Conferma.
 */
#include "archive/Modelli.h"

#include "archive/Connessione.h"
#include "archive/Cursore.h"
#include "archive/Ricerche.h"
#include "archive/Transazione.h"

#include <algorithm>

namespace {

const QString Tabella = QStringLiteral("TipiAssegni");

// Leaves Descrizione alone: an update of the layout never renames the model, which is
// RinominaRigaModello's work.
void ImpostaLayout(Cursore& c, const RigaModello& riga) {
    for (auto v = riga.valori.cbegin(); v != riga.valori.cend(); ++v)
        c.Imposta(v.key(), v.value());
    c.Imposta(QStringLiteral("TipoAnno"), riga.tipoAnno);
    c.Imposta(QString::fromUtf8("UnitàMisura"),
              riga.inLinee ? QStringLiteral("1") : QStringLiteral("0"));
}

// Whether the row is as `letta` says, texts compared as they are: a change of letter case is
// a change, though the store's equality would not see it.
EsitoModello Confronta(const Connessione& db, qint32 indice, const RigaModello& letta) {
    const std::optional<RigaModello> ora = LeggiRigaModello(db, indice);
    if (!ora)
        return EsitoModello::Eliminato;
    bool uguale = ora->descrizione == letta.descrizione && ora->tipoAnno == letta.tipoAnno &&
                  ora->inLinee == letta.inLinee;
    // Only the fields the caller had read are compared: one now missing counts as a change, an
    // additional one does not.
    for (auto v = letta.valori.cbegin(); uguale && v != letta.valori.cend(); ++v)
        uguale = ora->valori.contains(v.key()) && ora->Valore(v.key()) == v.value();
    return uguale ? EsitoModello::Fatto : EsitoModello::Cambiato;
}

} // namespace

qint32 AggiungiRigaModello(const Connessione& db, const RigaModello& riga) {
    // The condition matches no row, so the table is opened for adding without reading the models
    // already there.
    Cursore c = db.ApriTabella(Tabella, QStringLiteral("WHERE 1 = 0"));
    c.AddNew();
    c.Imposta(QStringLiteral("Descrizione"), riga.descrizione.trimmed());
    ImpostaLayout(c, riga);
    return qint32(c.Update());
}

std::optional<qint32> AggiungiRigaModelloNuova(const Connessione& db, const RigaModello& riga) {
    // The search and the insertion share one transaction, so the check for an existing description
    // belongs to the same unit of work as the row it allows.
    Transazione transazione(db);
    if (CercaModello(db, riga.descrizione))
        return std::nullopt;
    const qint32 indice = AggiungiRigaModello(db, riga);
    transazione.Conferma();
    return indice;
}

EsitoModello AggiornaRigaModello(const Connessione& db, qint32 indice, const RigaModello& letta,
                                 const RigaModello& nuova) {
    Transazione transazione(db);
    // Compared inside the transaction that writes, so the answer concerns the row about to be
    // changed.
    if (const EsitoModello esito = Confronta(db, indice, letta); esito != EsitoModello::Fatto)
        return esito;
    Cursore c = db.ApriTabella(Tabella, QStringLiteral("WHERE Indice = ?"), {indice});
    c.Edit();
    ImpostaLayout(c, nuova);
    c.Update();
    transazione.Conferma();
    return EsitoModello::Fatto;
}

EsitoModello RinominaRigaModello(const Connessione& db, qint32 indice, const QString& letta,
                                 const QString& descrizione) {
    Transazione transazione(db);
    const std::optional<QString> ora = DescrizioneModello(db, indice);
    if (!ora)
        return EsitoModello::Eliminato;
    if (*ora != letta)
        return EsitoModello::Cambiato;
    for (qint32 altro : IndiciModelli(db, descrizione))
        if (altro != indice)
            return EsitoModello::Doppione;
    db.Esegui(QStringLiteral("UPDATE TipiAssegni SET Descrizione = ? WHERE Indice = ?"),
              {descrizione.trimmed(), indice});
    transazione.Conferma();
    return EsitoModello::Fatto;
}

EsitoModello CancellaRigheModello(const Connessione& db, const QString& descrizione,
                                  const QList<qint32>& lette) {
    Transazione transazione(db);
    QList<qint32> ora = IndiciModelli(db, descrizione);
    if (ora.isEmpty())
        return EsitoModello::Eliminato;
    QList<qint32> attese = lette;
    // Both lists are sorted because only membership matters: 7, 3 read earlier equals 3, 7 now,
    // while 3, 7, 9 now gives Cambiato and nothing is deleted.
    std::sort(ora.begin(), ora.end());
    std::sort(attese.begin(), attese.end());
    if (ora != attese)
        return EsitoModello::Cambiato;
    // Deletes by Indice rather than by description, so exactly the rows just compared go.
    for (qint32 indice : ora)
        db.Esegui(QStringLiteral("DELETE FROM TipiAssegni WHERE Indice = ?"), {indice});
    transazione.Conferma();
    return EsitoModello::Fatto;
}
