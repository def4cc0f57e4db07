#pragma once

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

// A modal window that nobody answers holds the test in its event loop until the suite's time
// limit kills the program, and the log then says nothing of it. Made once by a test program's
// main, after its QApplication, this guard watches the active modal window: one that stays on top
// through Pazienza turns of the guard's timer fails the running test, named, and is closed, so that
// the test goes on past the step that left it open.
//
// The turns are counted only while an event loop runs: a test busy in a long call between
// two turns does not use up the window's patience.
class GuardiaFinestre {
public:
    static constexpr int Giro = 100;  // milliseconds between two looks
    static inline int Pazienza = 100; // looks at the same window before it fails

    GuardiaFinestre() {
        timer.setInterval(Giro);
        QObject::connect(&timer, &QTimer::timeout, [this] { Guarda(); });
        timer.start();
    }

    // What the failure says of a window: its class, name, title and, for a box, its text.
    static std::string Descrizione(QWidget* w) {
        QString d = QString::fromLatin1(w->metaObject()->className());
        if (!w->objectName().isEmpty())
            d += QStringLiteral(" %1").arg(w->objectName());
        d += QStringLiteral(" \"%1\"").arg(w->windowTitle());
        if (auto* box = qobject_cast<QMessageBox*>(w))
            d += QStringLiteral(": %1").arg(box->text());
        return d.toStdString();
    }

private:
    void Guarda() {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) {
            aperta = nullptr;
            return;
        }
        if (w != aperta) {
            aperta = w;
            giri = 0;
            chiusa = false;
            return;
        }
        if (++giri < Pazienza)
            return;
        giri = 0;
        ADD_FAILURE() << "a modal window was left open with nobody to answer it: "
                      << Descrizione(w);
        // Closed from the event loop, not from this timer's call: a window that asks
        // something as it closes opens a box this guard must see too. A window that refused
        // to close the first time is hidden.
        const bool nascondi = chiusa;
        chiusa = true;
        QMetaObject::invokeMethod(
            w,
            [w, nascondi] {
                auto* d = qobject_cast<QDialog*>(w);
                if (nascondi)
                    w->hide();
                else if (d)
                    d->reject();
                else
                    w->close();
            },
            Qt::QueuedConnection);
    }

    QTimer timer;
    QPointer<QWidget> aperta; // a window at the address of a closed one is a new window
    int giri = 0;
    bool chiusa = false;
};
