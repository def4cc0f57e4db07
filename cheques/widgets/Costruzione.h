#pragma once

#include "widgets/Contrasto.h"
#include "widgets/Geometria.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <QWidget>
#include <utility>

// How every window builds its controls: each named as the window's table names it (its
// objectName, which tests find it by) and placed in twips.
template <class Controllo, class... Argomenti>
Controllo* CreaControllo(QWidget* genitore, const char* nome, int x, int y, int w, int h,
                         Argomenti&&... argomenti) {
    auto* c = new Controllo(std::forward<Argomenti>(argomenti)..., genitore);
    c->setObjectName(QString::fromUtf8(nome));
    PosizionaTwips(c, x, y, w, h);
    return c;
}

// The colour of a label's or a frame's text, on the background it is drawn on: the
// program's own colour where it reads there, one that reads where it would not (a dark blue
// under a dark palette turns light).
inline void ColoraTesto(QWidget* controllo, const QColor& colore, const QColor& fondo) {
    QPalette p = controllo->palette();
    p.setColor(QPalette::WindowText, ColoreLeggibile(colore, fondo));
    controllo->setPalette(p);
}

// The same on the control's own background, the palette's.
inline void ColoraTesto(QWidget* controllo, const QColor& colore) {
    ColoraTesto(controllo, colore, controllo->palette().color(controllo->backgroundRole()));
}

// The face of a title: the windows' own, at the given size.
inline QFont CarattereTitolo(double punti, bool grassetto) {
    QFont f = CarattereFinestre(punti);
    f.setBold(grassetto);
    return f;
}

// The dark red of the titles over the windows.
inline const QColor RossoScuro(128, 0, 0);

// The name a screen reader reads a control by: the caption beside it, without the & of its
// mnemonic and the colon after it. Set with the captions, so that a new language renames it.
inline void NomeAccessibile(QWidget* controllo, QString didascalia) {
    didascalia.remove(u'&');
    didascalia = didascalia.trimmed();
    if (didascalia.endsWith(u':'))
        didascalia.chop(1);
    controllo->setAccessibleName(didascalia.trimmed());
}
