#pragma once

#include "widgets/Geometria.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

// Small helpers the list windows build their controls with.

template <class Controllo, class... Argomenti>
Controllo* CreaControllo(QWidget* genitore, const char* nome, int x, int y, int w, int h,
                         Argomenti&&... argomenti) {
    auto* c = new Controllo(std::forward<Argomenti>(argomenti)..., genitore);
    c->setObjectName(QLatin1String(nome));
    PosizionaTwips(c, x, y, w, h);
    return c;
}

inline void ColoraTesto(QWidget* controllo, const QColor& colore) {
    QPalette p = controllo->palette();
    p.setColor(QPalette::WindowText, colore);
    controllo->setPalette(p);
}

inline QFont CarattereTitolo(double punti, bool grassetto) {
    QFont f = CarattereFinestre(punti);
    f.setBold(grassetto);
    return f;
}

inline const QColor RossoScuro(128, 0, 0);
inline const QColor Verde(0, 128, 0);
