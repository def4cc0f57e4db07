/*
 * Keeps an off-screen top-level widget alive as a parent for dialogs and runs the set-up callback
 * from the event loop. A posted request calls showSetup with the window as its argument, then
 * schedules the window's deletion.
 */
#include "HelperWindow.h"

#include "ProgramIcon.h"

#include <QMetaObject>

namespace velquor {

const char* const kHelperWindowTitle = "Velquor32 v4.6";

HelperWindow::HelperWindow(std::function<void(QWidget*)> showSetup)
    : QWidget(nullptr), showSetup(std::move(showSetup)) {
    setObjectName(QLatin1String(kHelperWindowTitle));
    setWindowTitle(QLatin1String(kHelperWindowTitle));
    setWindowIcon(ProgramIcon());
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    setCursor(Qt::ArrowCursor);
    // Off the screen and without size, so it is never seen.
    setGeometry(-50, -50, 0, 0);
}

void HelperWindow::PostSetupRequest() {
    QMetaObject::invokeMethod(this, &HelperWindow::OnSetupRequest, Qt::QueuedConnection);
}

void HelperWindow::OnSetupRequest() {
    if (showSetup)
        showSetup(this);
    // Deletion waits for the event loop, since this member function is still running on the
    // object; pointers to the window must not be used after that.
    deleteLater();
}

HelperWindow* CreateHelperWindow(std::function<void(QWidget*)> showSetup) {
    auto* window = new HelperWindow(std::move(showSetup));
    window->show();
    window->update();
    return window;
}

} // namespace velquor
