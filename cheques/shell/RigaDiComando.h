#pragma once

#include <QStringList>

// The program's tasks from the command line, with no window and no question:
//   create-archive FILE|URI
//   --demo DIR
//   print-cheques --database FILE --list N --model DESCRIPTION --pdf OUT [--first-sheet N]
//                 [--no-header-first-sheet] [--print-date] [--sheets K[-M]] [--protect-amounts]
//                 [--offset-x MM] [--offset-y MM] [--language it|en]
//   print-mask --database FILE --model DESCRIPTION --pdf OUT [--ruler] [--offset-x MM]
//              [--offset-y MM] [--language it|en]
//   export-models --database FILE [--model DESCRIPTION] --out OUT.json [--language it|en]
//   import-models --database FILE IN.json [--language it|en]
//   print-report --database FILE --list N --pdf OUT [--language it|en]
//   copy-archive --from SOURCE --to TARGET [--language it|en]
//   create-list --database FILE --description TEXT [--language it|en]
// Every FILE of an archive may be a server address instead (a postgresql:// URI or libpq's
// key=value form), never one with a password.
//   --help, --version, and TASK --help for each task
// `argomenti` are the program's arguments without its name, the task first. The tasks run the
// same code as the main window's commands; each printed sheet is one page of OUT. Help and
// results go to standard output; a refusal prints its message on standard error, after
// "assegni: ", in the task's language, and gives 2 for arguments the task cannot take, 1 for a
// task that failed; success gives 0. The printing tasks need a QGuiApplication (fonts, the
// printer; the offscreen platform serves, no display is needed); the others run on a
// QCoreApplication.
int RigaDiComando(const QStringList& argomenti);

// Whether the task of that name prints (and so needs a QGuiApplication).
bool CompitoCheStampa(const QString& compito);
