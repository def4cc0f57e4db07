// Entry point of the cheque program's tests: one QApplication for all of them.
#include "GuardiaFinestre.h"
#include "widgets/Finestre.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Settings written by tests go to a throw-away folder of this process alone: never the
    // user's own, and never those of another test program running at the same time (a
    // language cleared by one would make the other's main window ask for it and wait).
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir impostazioni;
    if (!impostazioni.isValid())
        return 2;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, impostazioni.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, impostazioni.path());
    // The configuration folder too ("Assegni.ini" of a program started outside a folder of
    // its own), for this process and the programs it starts.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(impostazioni.path()));
    // The printers of the machine are not the tests': a printer dialog offers the same on any
    // machine (print to a file), and no job of a test ever reaches a printer. The printing
    // system is looked for where nothing answers, and no default printer is named.
    qputenv("CUPS_SERVER", QFile::encodeName(impostazioni.filePath(QStringLiteral("nessuno"))));
    for (const char* variabile : {"LPDEST", "PRINTER"})
        qunsetenv(variabile);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("AssegniTest"));
    QCoreApplication::setApplicationName(QStringLiteral("Assegni"));
    ImpostaFinestre(); // as the program does
    GuardiaFinestre guardia;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
