#pragma once

#include <QStringList>

// Printing from the command line, through the same code as the main window's buttons, with
// no dialog and no question:
//   print-cheques --database FILE --list N --model DESCRIPTION --pdf OUT [--first-sheet N]
//                 [--no-header-first-sheet] [--print-date] [--language it|en]
//   print-mask --database FILE --model DESCRIPTION --pdf OUT [--language it|en]
// `argomenti` starts with the sub-command. Each sheet is one page of OUT. A refusal prints
// the program's message on standard error and gives 1; success prints nothing and gives 0.
// Needs a QGuiApplication; when none exists, one is made on the offscreen platform.
int ComandoStampa(const QStringList& argomenti);
