#pragma once

#include "archive/LavoroInCorso.h"

#include <QString>

class QWidget;

// Waits for work on its own thread (see LavoroInCorso) while a dialog over `genitore` shows
// how far it is, `massimo` being the end of its gauge, with a Cancel that asks it to stop. The
// dialog comes up only once the work has run a little, so that short work shows none.
LavoroInCorso::Fine AttendiConAvanzamento(LavoroInCorso& lavoro, QWidget* genitore,
                                          const QString& titolo, const QString& testo, int massimo);

// How long work runs before its dialog comes up, in milliseconds; tests shorten it.
void ImpostaAttesaAvanzamento(int millisecondi);
