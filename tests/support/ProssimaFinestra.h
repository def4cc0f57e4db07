#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// Runs the action on the dialog that opens next, and closes it if the action left it open, so
// that a failed expectation cannot hang the test.
inline void AllaProssimaFinestra(std::function<void(QDialog*)> azione) {
    QTimer::singleShot(0, [azione] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d) {
            ADD_FAILURE() << "no dialog opened";
            return;
        }
        azione(d);
        if (d->isVisible())
            d->reject();
    });
}
