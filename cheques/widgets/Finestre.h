#pragma once

#include <QIcon>

// What every window of the program has, set once for the whole application when it starts:
// the program's icon, and Enter on a focused push button pressing it (Qt presses only a
// dialog's default buttons, and no button outside a dialog).
void ImpostaFinestre();

// The program's icon, as the desktop installs it.
QIcon IconaProgramma();
