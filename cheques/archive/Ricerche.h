#pragma once

#include <QString>
#include <QStringList>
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

// The description of every model, in the order the store gives them (none is asked for).
QStringList DescrizioniModelli(const Connessione& db);

// The Indice of every model with this description (trimmed, letter case ignored), in the
// order the store gives them.
QList<qint32> IndiciModelli(const Connessione& db, const QString& descrizione);

// The description of the model with this Indice; nothing when there is none.
std::optional<QString> DescrizioneModello(const Connessione& db, qint32 indice);
