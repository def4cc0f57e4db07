#include "models/ArchivioModelli.h"

#include "archive/Connessione.h"
#include "archive/Ricerche.h"
#include "archive/RigaModello.h"
#include "archive/Transazione.h"

namespace {

const QString Tabella = QStringLiteral("TipiAssegni");
const QString CampoUnita = QString::fromUtf8("UnitàMisura");

void ImpostaLayout(Cursore& c, const Modello& m) {
    for (int i = 0; i < NumeroCaselle; ++i)
        c.Imposta(QString::fromUtf8(CaselleModello[i].campo), m.valori[i]);
    c.Imposta(QStringLiteral("TipoAnno"), m.tipoAnno);
    c.Imposta(CampoUnita, CodiceUnita(m.unita));
}

} // namespace

std::optional<Modello> LeggiModello(const Connessione& db, qint32 indice) {
    const std::optional<RigaModello> riga = LeggiRigaModello(db, indice);
    if (!riga)
        return std::nullopt;
    Modello m;
    m.descrizione = riga->descrizione;
    for (int i = 0; i < NumeroCaselle; ++i)
        m.valori[i] = qint32(riga->Valore(QString::fromUtf8(CaselleModello[i].campo)));
    m.tipoAnno = riga->tipoAnno;
    m.unita = riga->inLinee ? Unita::Linee : Unita::Millimetri;
    return m;
}

bool AggiornaModello(const Connessione& db, qint32 indice, const Modello& modello) {
    Cursore c = db.ApriTabella(Tabella, QStringLiteral("WHERE Indice = ?"), {indice});
    if (c.Vuoto())
        return false;
    c.Edit();
    ImpostaLayout(c, modello);
    c.Update();
    return true;
}

qint32 AggiungiModello(const Connessione& db, const Modello& modello) {
    Cursore c = db.ApriTabella(Tabella, QStringLiteral("WHERE 0"));
    c.AddNew();
    c.Imposta(QStringLiteral("Descrizione"), modello.descrizione.trimmed());
    ImpostaLayout(c, modello);
    return qint32(c.Update());
}

std::optional<qint32> AggiungiModelloNuovo(const Connessione& db, const Modello& modello) {
    Transazione transazione(db);
    if (CercaModello(db, modello.descrizione))
        return std::nullopt;
    const qint32 indice = AggiungiModello(db, modello);
    transazione.Conferma();
    return indice;
}

bool RinominaModello(const Connessione& db, qint32 indice, const QString& descrizione) {
    return db.Esegui(QStringLiteral("UPDATE TipiAssegni SET Descrizione = ? WHERE Indice = ?"),
                     {descrizione.trimmed(), indice}) > 0;
}

EsitoRinomina RinominaModelloUnico(const Connessione& db, qint32 indice,
                                   const QString& descrizione) {
    Transazione transazione(db);
    for (qint32 altro : IndiciModelli(db, descrizione))
        if (altro != indice)
            return EsitoRinomina::Doppione;
    if (!RinominaModello(db, indice, descrizione))
        return EsitoRinomina::Mancante;
    transazione.Conferma();
    return EsitoRinomina::Fatto;
}

int CancellaModelli(const Connessione& db, const QString& descrizione) {
    return db.Esegui(QStringLiteral("DELETE FROM TipiAssegni WHERE Descrizione = ?"),
                     {descrizione.trimmed()});
}
