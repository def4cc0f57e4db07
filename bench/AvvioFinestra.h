#pragma once

// Shows a window and ends the application once the window is on the screen and painted.
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

inline int FinoAlDisegno(QWidget& finestra) {
    finestra.show();
    while (!finestra.windowHandle() || !finestra.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    finestra.repaint();
    QCoreApplication::processEvents();
    return 0;
}
