/*
 * Walks a window's child widgets and checks their geometry and caption width with non-fatal
 * expectations, so one call can report several failures.
 */
#pragma once

// Every named control inside its window and every caption within its control.
#include <QAbstractButton>
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

inline void NienteTagliato(QWidget* finestra) {
    const QRect area = finestra->rect();
    for (QWidget* c : finestra->findChildren<QWidget*>()) {
        // isVisibleTo ignores whether the window itself is shown, so a window never put on screen
        // can be checked.
        if (!c->isVisibleTo(finestra) || c->objectName().isEmpty() ||
            c->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const QRect dove(c->mapTo(finestra, QPoint(0, 0)), c->size());
        EXPECT_TRUE(area.contains(dove)) << c->objectName().toStdString() << " is cut off";
        QString testo;
        int spazio = c->width();
        // A word-wrapped label matches neither branch, leaves testo empty and so skips the width
        // check.
        if (auto* l = qobject_cast<QLabel*>(c); l && !l->wordWrap())
            testo = l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(c)) {
            testo = b->text();
            spazio -= 4;
        }
        if (!testo.isEmpty()) {
            EXPECT_LE(c->fontMetrics().horizontalAdvance(testo), spazio)
                << "the caption of " << c->objectName().toStdString() << " does not fit";
        }
    }
}
