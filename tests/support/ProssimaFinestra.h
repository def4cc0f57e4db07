#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

// Runs the action on the modal window that opens next, made the active window as a user's
// click makes it. A dialog the action leaves open on top is closed, so that a failed
// expectation cannot hold the test; no window at all fails the test.
inline void AllaProssimaFinestra(std::function<void(QWidget*)> azione) {
    QTimer::singleShot(0, [azione] {
        QPointer<QWidget> w = QApplication::activeModalWidget();
        if (!w) {
            ADD_FAILURE() << "no modal window opened";
            return;
        }
        QApplication::setActiveWindow(w);
        azione(w);
        if (w && w->isVisible() && QApplication::activeModalWidget() == w) {
            if (auto* d = qobject_cast<QDialog*>(w.data()))
                d->reject();
        }
    });
}
