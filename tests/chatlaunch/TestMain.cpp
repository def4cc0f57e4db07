// Runs the helper's tests inside a QApplication on the offscreen platform, with the user's
// configuration folder moved into a scratch folder.
#include "GuardiaFinestre.h"

#include <QApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <unistd.h>

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString config = QStringLiteral("/tmp/velquor-test-config-%1").arg(getpid());
    QDir(config).removeRecursively();
    QDir().mkpath(config);
    qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());

    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    GuardiaFinestre guardia;
    testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    QDir(config).removeRecursively();
    return status;
}
