#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

class Connessione;

// The lookups behind the main window's boxes, shared with the command line.

// The Indice of the model with this description: trimmed, letter case ignored as the store's
// text equality does; nothing for a blank text or no such model.
std::optional<qint32> CercaModello(const Connessione& db, const QString& descrizione);

// The description of the list with this number (trimmed); nothing when the text is not a
// whole number or names no list.
std::optional<QString> DescrizioneElenco(const Connessione& db, const QString& numero);
