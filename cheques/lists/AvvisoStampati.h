#pragma once

#include "base/Lingua.h"
#include "base/TabellaTesti.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

class Connessione;
struct Assegno;
struct VoceRegistro;

// What a clerk is asked before changing cheques that the print register holds as printed and
// still on paper: the register keeps its rows whatever happens to the list, so the clerk must
// know that the archive and the paper will then differ.

// One line a print, "no. N, printed on DATE TIME with serial S" (or without one), in the order
// printed; past `massimo` lines, one more that says how many are left out.
QString RigheStampe(const QList<VoceRegistro>& stampe, Lingua lingua, int massimo = 10);

// Before cheque `assegno` is modified (T::StampatoModifica) or deleted (T::StampatoElimina):
// the question, or nothing when the register holds no print of it.
std::optional<QString> DomandaAssegnoStampato(const Connessione& db, const Assegno& assegno,
                                              T domanda, Lingua lingua);

// Before list `elenco` (described `descrizione`) is deleted: the question, or nothing when the
// register holds no print of a cheque the list holds.
std::optional<QString> DomandaElencoStampato(const Connessione& db, qint32 elenco,
                                             const QString& descrizione, Lingua lingua);
