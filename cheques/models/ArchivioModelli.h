#pragma once

#include "archive/Modelli.h"
#include "models/RegoleModello.h"

#include <QList>
#include <optional>

class Connessione;

// The rows of TipiAssegni as models: read, add, change, rename and delete.

// The row with this Indice, as every reader of a model reads it; nothing when there is none.
std::optional<Modello> LeggiModello(const Connessione& db, qint32 indice);

// Writes every field but Descrizione into the row with this Indice, unless another program
// changed the row (description included) or deleted it since it was read as `letto`.
EsitoModello AggiornaModello(const Connessione& db, qint32 indice, const Modello& letto,
                             const Modello& modello);

// Adds the model as a new row, description included; gives its Indice.
qint32 AggiungiModello(const Connessione& db, const Modello& modello);

// The same, unless a model with its description (trimmed, letter case ignored) is there
// already: then nothing is added. The look and the add are one transaction, so that no other
// program can store the description in between. Gives the new Indice, or nothing.
std::optional<qint32> AggiungiModelloNuovo(const Connessione& db, const Modello& modello);

// Renames the row with this Indice, read with the description `letta`, unless another model
// holds the new description (Doppione; trimmed, letter case ignored; the model's own name in
// other letter case does not count), or another program renamed (Cambiato) or deleted
// (Eliminato) the model since. The look and the change are one transaction.
EsitoModello RinominaModelloUnico(const Connessione& db, qint32 indice, const QString& letta,
                                  const QString& descrizione);

// Deletes the models with this description (trimmed, letter case ignored), `lette` when the
// user was asked; nothing when the description now names other rows (Cambiato) or none
// (Eliminato).
EsitoModello CancellaModelli(const Connessione& db, const QString& descrizione,
                             const QList<qint32>& lette);
