#pragma once

#include "archive/RigaModello.h"

#include <QList>
#include <QString>
#include <optional>

class Connessione;

// The writes of TipiAssegni, every value bound. A write that depends on what a window read
// looks at the row again inside the transaction that writes, so that no other program can
// change it in between; descriptions stay unique the same way.

// What a write that checks the row first found.
enum class EsitoModello { Fatto, Cambiato, Eliminato, Doppione };

// Adds the row, description included; gives its Indice.
qint32 AggiungiRigaModello(const Connessione& db, const RigaModello& riga);

// The same, unless a model with its description (trimmed, letter case ignored) is there
// already: then nothing is added. Gives the new Indice, or nothing.
std::optional<qint32> AggiungiRigaModelloNuova(const Connessione& db, const RigaModello& riga);

// Writes every field of `nuova` but Descrizione into the row with this Indice, unless the row
// is no longer exactly `letta` (its description, letter case counting, and every field `letta`
// holds): Cambiato, or Eliminato when it is gone.
EsitoModello AggiornaRigaModello(const Connessione& db, qint32 indice, const RigaModello& letta,
                                 const RigaModello& nuova);

// Sets the description of the row with this Indice (trimmed), unless its description is no
// longer exactly `letta` (Cambiato), the row is gone (Eliminato) or another model holds the
// description (Doppione; the model's own name in other letter case does not count).
EsitoModello RinominaRigaModello(const Connessione& db, qint32 indice, const QString& letta,
                                 const QString& descrizione);

// Deletes the models with this description (trimmed, letter case ignored), which were `lette`
// when the user was asked: when the description now names other rows (a model renamed, added
// or deleted meanwhile), nothing is deleted: Cambiato, or Eliminato when it names none.
EsitoModello CancellaRigheModello(const Connessione& db, const QString& descrizione,
                                  const QList<qint32>& lette);
