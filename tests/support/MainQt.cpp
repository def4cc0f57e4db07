// Entry point of the cheque program's tests: one QApplication for all of them.
#include "GuardiaFinestre.h"
#include "widgets/Finestre.h"

#include <QApplication>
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
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("AssegniTest"));
    QCoreApplication::setApplicationName(QStringLiteral("Assegni"));
    ImpostaFinestre(); // as the program does
    GuardiaFinestre guardia;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
