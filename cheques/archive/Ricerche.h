#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>
#include <optional>

#include "archive/LettoreRighe.h"

class Connessione;
class Cursore;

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
// The rows of `tabella` (its `campi`, in order) in which any text field among `campi` holds
// `radice` anywhere: the root is a bound value and matches literally (its %, _, * and \ match
// themselves), letter case ignored as the store's LIKE does. An empty root selects every row.
// `filtro` is a further condition written by the calling code (never by the user), added to
// every search. The table and the fields must be the archive's; anything else raises
// ErroreArchivio. Rows come in the order the store gives them, read as they are asked for.
LettoreRighe CercaCodici(const Connessione& db, const QString& tabella, const QStringList& campi,
                         const QString& radice, const QString& filtro = {});

// The rows of `tabella` whose `campo` equals `valore` (bound), sorted by `ordine` and then by
// the row's Indice. The table and the two fields must be the archive's; anything else raises
// ErroreArchivio. The rows are read as they are asked for.
LettoreRighe RigheDove(const Connessione& db, const QString& tabella, const QString& campo,
                       const QVariant& valore, const QString& ordine);
// The query RigheDove runs, its one ? mark standing for the value. Raises as RigheDove does.
QString SqlRigheDove(const Connessione& db, const QString& tabella, const QString& campo,
                     const QString& ordine);
