#pragma once

#include "widgets/Geometria.h"

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QString>
#include <QWidget>

// Small helpers the model windows build their controls with.
namespace controlli {

inline void Colora(QWidget* controllo, const QColor& colore) {
    QPalette p = controllo->palette();
    p.setColor(QPalette::WindowText, colore);
    controllo->setPalette(p);
}

// A control named as the windows' tables name it, placed in twips.
template <class Controllo>
Controllo* Crea(QWidget* genitore, const char* nome, int x, int y, int w, int h) {
    auto* c = new Controllo(genitore);
    c->setObjectName(QString::fromUtf8(nome));
    PosizionaTwips(c, x, y, w, h);
    return c;
}

// A label whose text is shown as it is (a description may hold "<" or "&").
inline QLabel* Etichetta(QWidget* genitore, const char* nome, int x, int y, int w, int h) {
    auto* l = Crea<QLabel>(genitore, nome, x, y, w, h);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

} // namespace controlli
