#pragma once

#include "archive/Cursore.h"
#include "archive/InserimentoRighe.h"
#include "archive/LettoreRighe.h"

#include <QString>
#include <QtGlobal>
#include <optional>

class Connessione;

// The statements that lists, models and printing run on the archive, so that no SQL text
// lives outside it. Every value is bound.

// Whether `tabella` (one of the archive's, never the user's words) holds the row with this
// Indice; false when the table is not there.
bool EsisteRiga(const Connessione& db, const QString& tabella, qint32 indice);

// Whether the list holds at least one cheque.
bool ElencoHaAssegni(const Connessione& db, qint32 elenco);

// The number the next cheque added at the end of the list takes: 1 for an empty list.
qint64 ProssimoOrdinale(const Connessione& db, qint32 elenco);

// How many cheques of the list are numbered `ordinale` or after.
qint64 AssegniDaOrdinale(const Connessione& db, qint32 elenco, qint64 ordinale);

// Writes new cheques: each row's cells are given in this order: Elenco, Ordinale, Importo,
// Data, Città, Intestazione, Firma, Causa.
InserimentoRighe InserimentoAssegni(const Connessione& db);

// The cheques of the list as the grid shows them, in their order: Indice, Ordinale, Città,
// Data, Intestazione, Importo, Causa, Firma.
LettoreRighe AssegniGriglia(const Connessione& db, qint32 elenco);

// The query a print run reads the list's cheques with, every field, in their order; its one
// ? mark stands for the list's number.
QString SqlRigheStampa();

// Every field of the models with this description (trimmed, letter case ignored), or of every
// model when none is given, in the order the store gives them.
Cursore RigheModelli(const Connessione& db, const std::optional<QString>& descrizione);
