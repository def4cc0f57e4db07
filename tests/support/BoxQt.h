#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

// Stands in for the person in front of real QMessageBoxes: while it lives, every message box
// that becomes the active modal window is recorded and answered with the next scripted
// gesture, the way a user would (a mouse click on a button, or a key).
class BoxQt {
public:
    // How the box is answered.
    struct Gesto {
        enum Tipo { Clic, Tasto } tipo = Clic;
        QMessageBox::StandardButton pulsante = QMessageBox::Ok; // for a click
        Qt::Key tasto = Qt::Key_Return;                         // for a key
    };
    static Gesto Clic(QMessageBox::StandardButton p) { return {Gesto::Clic, p, Qt::Key_Return}; }
    static Gesto Tasto(Qt::Key t) { return {Gesto::Tasto, QMessageBox::NoButton, t}; }

    struct Visto {
        QString testo;
        QString titolo;
        QMessageBox::Icon icona;
        QMessageBox::StandardButtons pulsanti;
        QMessageBox::StandardButton predefinito;
        QStringList testiPulsanti; // captions as shown, in the order of the standard buttons
    };

    BoxQt() {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] { Guarda(); });
        timer.start();
    }

    void Rispondi(Gesto g) { gesti.append(g); }
    QList<Visto> visti;
    int Rimasti() const { return int(gesti.size()); }

private:
    void Guarda() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box == ultimo || !box->isVisible())
            return;
        ultimo = box;
        QList<QAbstractButton*> pulsanti = box->buttons();
        std::sort(pulsanti.begin(), pulsanti.end(), [box](QAbstractButton* a, QAbstractButton* b) {
            return box->standardButton(a) < box->standardButton(b);
        });
        QStringList testi;
        for (QAbstractButton* p : pulsanti)
            testi << p->text();
        visti.append({box->text(), box->windowTitle(), box->icon(), box->standardButtons(),
                      box->standardButton(box->defaultButton()), testi});
        // With no script left the box is closed the cautious way, so that a test fails
        // instead of hanging.
        const Gesto g = gesti.isEmpty() ? Tasto(Qt::Key_Escape) : gesti.takeFirst();
        if (g.tipo == Gesto::Clic && box->button(g.pulsante))
            QTest::mouseClick(box->button(g.pulsante), Qt::LeftButton);
        else
            QTest::keyClick(box, g.tipo == Gesto::Tasto ? g.tasto : Qt::Key_Escape);
    }

    QTimer timer;
    QList<Gesto> gesti;
    QPointer<QMessageBox> ultimo; // a box at the address of a closed one is a new box
};
