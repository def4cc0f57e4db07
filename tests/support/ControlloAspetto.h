#pragma once

// How a window looks, checked as a person would see it: every named control inside the window
// and every caption within its control.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

// `nome` names the window in the messages. A word-wrapped label may spread its text over
// several lines; with `ancheEtichetteACapo` its text must still fit on one.
inline void NienteTagliato(QWidget* finestra, const QString& nome = {},
                           bool ancheEtichetteACapo = false) {
    const std::string dove =
        nome.isEmpty() ? finestra->objectName().toStdString() : nome.toStdString();
    const QRect area = finestra->rect();
    for (QWidget* c : finestra->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(finestra) || c->objectName().isEmpty())
            continue;
        const QRect posto(c->mapTo(finestra, QPoint(0, 0)), c->size());
        EXPECT_TRUE(area.contains(posto))
            << dove << ": " << c->objectName().toStdString() << " is cut off";
        QString testo;
        int spazio = c->width();
        if (auto* l = qobject_cast<QLabel*>(c); l && (ancheEtichetteACapo || !l->wordWrap())) {
            testo = l->text();
        } else if (auto* b = qobject_cast<QAbstractButton*>(c)) {
            testo = b->text();
            // The frame of a push button; the indicator of a check box or an option button.
            spazio -= c->inherits("QCheckBox") || c->inherits("QRadioButton") ? 20 : 4;
        } else if (auto* g = qobject_cast<QGroupBox*>(c)) {
            testo = g->title();
            spazio -= 12;
        }
        if (testo.isEmpty())
            continue;
        EXPECT_LE(c->fontMetrics().horizontalAdvance(testo), spazio)
            << dove << ": the caption of " << c->objectName().toStdString() << " does not fit";
    }
}
