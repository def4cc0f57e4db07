#pragma once

#include "base/Lingua.h"

#include <QDate>
#include <QString>

class Dialoghi;

// State shared by the whole cheque program, created at start and kept until exit.
struct StatoProgramma {
    Lingua LinguaCorrente = Lingua::Italiano;
    // The archive in use as the main window names it (its title, the About window); empty when
    // none is. What the window starts is handed the open archive, never this path.
    QString PercorsoDatabase;
    QString CartellaLavoro; // the current directory as it was at start-up
    // The folder whose "Assegni.ini" names the archive in use, settled at start-up; empty
    // until then, which is the current directory.
    QString CartellaIni;
};

StatoProgramma& Stato();

// The dialogs every window goes through; tests install a scripted one.
Dialoghi& Ui();
void ImpostaDialoghi(Dialoghi* dialoghi); // nullptr: none (messages to standard error)

// "Today" for every window; tests can fix it.
QDate Oggi();
void ImpostaOggi(const QDate& data); // an invalid date restores the system clock
