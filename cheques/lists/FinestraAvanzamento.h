#pragma once

#include "archive/LavoroInCorso.h"

#include <QString>
#include <memory>

class QProgressDialog;

class QWidget;

// Waits for work on its own thread (see LavoroInCorso) while a dialog over `genitore` shows
// how far it is, `massimo` being the end of its gauge, with a Cancel that asks it to stop. The
// dialog comes up only once the work has run a little, so that short work shows none.
LavoroInCorso::Fine AttendiConAvanzamento(LavoroInCorso& lavoro, QWidget* genitore,
                                          const QString& titolo, const QString& testo, int massimo);

// How long work runs before its dialog comes up, in milliseconds; tests shorten it.
void ImpostaAttesaAvanzamento(int millisecondi);

// The gauge of a print run, drawn on the window's thread between its sheets: "sheet k of n",
// with a Cancel that stops the run once the sheet going out has gone. It comes up once the
// run has gone on a little.
class AvanzamentoStampa {
public:
    AvanzamentoStampa(QWidget* genitore, const QString& titolo);
    ~AvanzamentoStampa();
    // Before the run's sheet `foglio` of its last, `ultimo`: false once Cancel was clicked.
    bool Foglio(int foglio, int ultimo);

private:
    QWidget* genitore;
    QString titolo;
    std::unique_ptr<QProgressDialog> finestra;
};
