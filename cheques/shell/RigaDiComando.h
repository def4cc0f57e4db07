#pragma once

#include <QStringList>

// The program's tasks from the command line, with no window and no question: create-archive,
// --demo, print-cheques, print-mask, export-models, import-models, print-report, import-list,
// copy-archive, create-list, upgrade-archive, grant-clerk. Each declares its options once, in
// its own file; the program's --help (the table of tasks) and the bash completion are made
// from those declarations.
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

// The bash completion of the tasks: each task's options, and for their values files,
// folders or the words the task takes; made from the same parsers as the tasks' help.
QString CompletamentoBash();

// Whether the task of that name prints (and so needs a QGuiApplication).
bool CompitoCheStampa(const QString& compito);
