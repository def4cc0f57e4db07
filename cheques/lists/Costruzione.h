#pragma once

#include "widgets/Costruzione.h"
#include "widgets/Geometria.h"

#include <QColor>
#include <QFont>

// Small helpers the list windows build their controls with.

inline QFont CarattereTitolo(double punti, bool grassetto) {
    QFont f = CarattereFinestre(punti);
    f.setBold(grassetto);
    return f;
}

inline const QColor RossoScuro(128, 0, 0);
inline const QColor Verde(0, 128, 0);
