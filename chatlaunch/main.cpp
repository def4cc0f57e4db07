#include "ProgramIcon.h"
#include "Velquor.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velquor"));
    QApplication::setWindowIcon(velquor::ProgramIcon());
    // The helper ends when its hidden window goes, not when a dialog closes.
    QApplication::setQuitOnLastWindowClosed(false);

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    velquor::Velquor helper(QApplication::applicationDirPath());
    return helper.Run(arguments);
}
