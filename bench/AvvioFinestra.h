#pragma once

// Shows a window and ends the application once the window is on the screen and painted: the
// first paint the window system asks for, which start-up pays, and nothing after it.
// With BENCH_AVVIO_IMMAGINE=FILE the window is saved there as a PNG once painted, so that
// bench_avvio can check that two programs show the same window.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPixmap>
#include <QWidget>

inline int FinoAlDisegno(QWidget& finestra) {
    // Notes the window's paint; its children are painted in the same pass, before the events
    // in hand are done.
    class Disegno : public QObject {
    public:
        bool eventFilter(QObject*, QEvent* evento) override {
            dipinta = dipinta || evento->type() == QEvent::Paint;
            return false;
        }
        bool dipinta = false;
    } disegno;
    finestra.installEventFilter(&disegno);
    finestra.show();
    while (!disegno.dipinta)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    finestra.removeEventFilter(&disegno);
    const QString immagine = qEnvironmentVariable("BENCH_AVVIO_IMMAGINE");
    if (!immagine.isEmpty() && !finestra.grab().save(immagine, "PNG"))
        return 1;
    return 0;
}
