#pragma once

#include "models/RegoleModello.h"

#include <optional>

class Connessione;

// The rows of TipiAssegni as models: read, add, change, rename and delete, every value bound.

// The row with this Indice, as every reader of a model reads it; nothing when there is none.
std::optional<Modello> LeggiModello(const Connessione& db, qint32 indice);

// Writes every field but Descrizione into the row with this Indice; false when there is none.
bool AggiornaModello(const Connessione& db, qint32 indice, const Modello& modello);

// Adds the model as a new row, description included; gives its Indice.
qint32 AggiungiModello(const Connessione& db, const Modello& modello);

// The same, unless a model with its description (trimmed, letter case ignored) is there
// already: then nothing is added. The look and the add are one transaction, so that no other
// program can store the description in between. Gives the new Indice, or nothing.
std::optional<qint32> AggiungiModelloNuovo(const Connessione& db, const Modello& modello);

// Sets the description of the row with this Indice; false when there is none.
bool RinominaModello(const Connessione& db, qint32 indice, const QString& descrizione);

// What a rename that keeps descriptions unique did.
enum class EsitoRinomina { Fatto, Doppione, Mancante };

// Renames the row with this Indice unless another model holds the description (trimmed, letter
// case ignored; the model's own name in other letter case does not count). The look and the
// change are one transaction, so that no other program can store the description in between.
EsitoRinomina RinominaModelloUnico(const Connessione& db, qint32 indice,
                                   const QString& descrizione);

// Deletes every model with this description (trimmed, letter case ignored); gives how many.
int CancellaModelli(const Connessione& db, const QString& descrizione);
