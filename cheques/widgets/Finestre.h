#pragma once

#include <QIcon>
#include <QKeySequence>
#include <QList>

// What every window of the program has, set once for the whole application when it starts:
// the program's icon, and Enter on a focused push button pressing it (Qt presses only a
// dialog's default buttons, and no button outside a dialog).
void ImpostaFinestre();

// The program's icon, as the desktop installs it.
QIcon IconaProgramma();

class QMenuBar;

// Gives every menu of the bar and every item of each menu an access key, none twice in one
// menu (ConTastiAccesso); run again whenever the texts are set.
void AssegnaTastiAccesso(QMenuBar* barra);

// The desktop's keys for a standard command, or these when the desktop has none for it (a
// platform without Ctrl+Q for Quit still quits on it).
QList<QKeySequence> TastiDelDesktop(QKeySequence::StandardKey comando, const QKeySequence& riserva);
