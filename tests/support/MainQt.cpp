// Entry point of the cheque program's tests: one QApplication for all of them.
#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Settings written by tests go to a throw-away location, never the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("AssegniTest"));
    QCoreApplication::setApplicationName(QStringLiteral("Assegni"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
