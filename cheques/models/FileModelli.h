#pragma once

#include "base/Errore.h"

#include <QByteArray>
#include <QString>
#include <optional>

class Connessione;

// Model files: the layouts of an archive as JSON, so that an office can share them. A file is
// an array of objects, one a model, whose keys are the field names of TipiAssegni but Indice:
// numbers for the numeric fields, texts for Descrizione and UnitàMisura.

// A model file refused, in the user's language, naming the model and the field.
class ErroreFileModelli : public Errore {
public:
    using Errore::Errore;
};

// Every model of the archive, or those with this description (trimmed, letter case ignored:
// none is refused with T::ModelloInesistente), as the JSON text of a model file.
QByteArray EsportaModelli(const Connessione& db, const std::optional<QString>& descrizione = {});

// Adds the models of a model file (one object or an array) in one transaction, after the
// checks of the editor's save: a needed field missing or empty, a value that is not a whole
// number from 0 to 32767, a count of 0 cheques a sheet, a TipoAnno other than 2 or 4, a
// UnitàMisura other than "0" or "1", a description holding a control character (the model is
// then named by its place in the file alone), already in the archive or twice in the file, an
// unknown field, a field given twice in one model. Any of them
// refuses the whole file and nothing is stored. Optional fields left out are 0, TipoAnno 4.
// Gives how many models were added.
int ImportaModelli(const Connessione& db, const QByteArray& json);
