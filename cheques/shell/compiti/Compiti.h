#pragma once

// The command-line tasks, a file each. Each takes the arguments after its name, prints its
// help or its result on standard output and gives 0, or raises its refusal.
#include <QStringList>

int CreaArchivioCompito(const QStringList& argomenti);   // create-archive FILE
int DimostrazioneCompito(const QStringList& argomenti);  // --demo DIR
int StampaAssegniCompito(const QStringList& argomenti);  // print-cheques
int StampaMascheraCompito(const QStringList& argomenti); // print-mask
int StampaReportCompito(const QStringList& argomenti);   // print-report
int EsportaModelliCompito(const QStringList& argomenti); // export-models
int ImportaModelliCompito(const QStringList& argomenti); // import-models
int ImportaElencoCompito(const QStringList& argomenti);  // import-list
int CopiaArchivioCompito(const QStringList& argomenti);  // copy-archive
int CreaElencoCompito(const QStringList& argomenti);     // create-list
