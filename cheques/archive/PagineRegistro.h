#pragma once

#include "archive/Registro.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

class Connessione;

// The register as its window shows it: the rows a filter shows are counted, and read a block
// at a time in the order asked for, by the engine, so that a register of a million rows opens
// as fast as one of a thousand and nothing holds more than the blocks in view.

// The order of the rows: by one of the register's fields (its name as ColonneRegistro lists it),
// the entry breaking ties; an absent value before every other going up, after going down, on
// both engines.
struct OrdinamentoRegistro {
    QString campo = QStringLiteral("Voce");
    bool discendente = false;
    bool operator==(const OrdinamentoRegistro&) const = default;
};

// Which rows of that order a block holds.
struct PassoRegistro {
    qint64 salta = 0; // the rows before the block, in the order (from the last, `indietro`)
    int quanti = 0;
    // Read from the last row back, the rows skipped counted from there; the block still comes
    // in the order: the end of a long register costs what its start costs.
    bool indietro = false;
    // Ordered by entry only: the rows beyond this entry in the direction read, `salta` ignored.
    // A block read after (or before) the one beside it costs the block alone.
    std::optional<qint64> oltre;
};

// One row with the run it belongs to and how that run ended.
struct RigaVistaRegistro {
    VoceRegistro voce;
    // Its own run, or for a void the run of the print it cancels; none for a row of no run.
    std::optional<qint64> esecuzione;
    EsitoEsecuzione stato; // of that run
};

// The rows the filter shows. An archive without the register has none.
qint64 ContaRegistro(const Connessione& db, const FiltroRegistro& filtro);
// A block of those rows in the order, each with its run's state. `noti` keeps the states of
// the runs already looked up, so that a run's state is read once for all its blocks (a caller
// drops them when it reads the register again). A field that is not the register's raises
// ErroreArchivio, as do the store's errors.
QList<RigaVistaRegistro> BloccoRegistro(const Connessione& db, const FiltroRegistro& filtro,
                                        const OrdinamentoRegistro& ordine,
                                        const PassoRegistro& passo,
                                        QHash<qint64, EsitoEsecuzione>* noti = nullptr);
