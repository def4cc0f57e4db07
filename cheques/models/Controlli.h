#pragma once

#include "widgets/Costruzione.h"

#include <QLabel>

// Small helpers the model windows build their controls with.
namespace controlli {

// A label whose text is shown as it is (a description may hold "<" or "&").
inline QLabel* Etichetta(QWidget* genitore, const char* nome, int x, int y, int w, int h) {
    auto* l = CreaControllo<QLabel>(genitore, nome, x, y, w, h);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

} // namespace controlli
