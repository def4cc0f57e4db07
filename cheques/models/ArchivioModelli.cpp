/*
 * Translates between Modello, whose values stand in box order, and RigaModello, whose values go by
 * field name, and leaves the reading and writing to the archive's row functions. Both directions
 * walk CaselleModello, so an index in `valori` means the same field when read as when written.
 */
#include "models/ArchivioModelli.h"

#include "archive/RigaModello.h"

namespace {

// A model as the archive writes it: each box's value under its field's name.
RigaModello Riga(const Modello& m) {
    RigaModello riga;
    riga.descrizione = m.descrizione;
    riga.tipoAnno = m.tipoAnno;
    // The unit is kept in the row as a yes or no; LeggiModello turns it back, with false meaning
    // millimetres.
    riga.inLinee = m.unita == Unita::Linee;
    for (int i = 0; i < NumeroCaselle; ++i)
        riga.valori.insert(QString::fromUtf8(CaselleModello[i].campo), m.valori[i]);
    return riga;
}

} // namespace

std::optional<Modello> LeggiModello(const Connessione& db, qint32 indice) {
    const std::optional<RigaModello> riga = LeggiRigaModello(db, indice);
    // A missing row is passed on as nothing, so that a caller cannot take it for a model of zeros.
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

EsitoModello AggiornaModello(const Connessione& db, qint32 indice, const Modello& letto,
                             const Modello& modello) {
    // The model as read and the new one pass through the same conversion, so any difference
    // between the two rows is one of values, not of field names.
    return AggiornaRigaModello(db, indice, Riga(letto), Riga(modello));
}

qint32 AggiungiModello(const Connessione& db, const Modello& modello) {
    return AggiungiRigaModello(db, Riga(modello));
}

std::optional<qint32> AggiungiModelloNuovo(const Connessione& db, const Modello& modello) {
    return AggiungiRigaModelloNuova(db, Riga(modello));
}

EsitoModello RinominaModelloUnico(const Connessione& db, qint32 indice, const QString& letta,
                                  const QString& descrizione) {
    return RinominaRigaModello(db, indice, letta, descrizione);
}

EsitoModello CancellaModelli(const Connessione& db, const QString& descrizione,
                             const QList<qint32>& lette) {
    return CancellaRigheModello(db, descrizione, lette);
}
