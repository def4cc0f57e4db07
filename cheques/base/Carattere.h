#pragma once

#include <QFont>
#include <QString>

// The face the program lays everything out in: the windows, the cheques, the mask and the
// report. Liberation Sans has the widths of the classic desktop sans serif the layouts were
// measured in, and the package depends on the one that ships it (fonts-liberation). It is
// named, so that a machine's own default sans never decides how wide a payee prints or
// where it is cut.
inline QString FacciaProgramma() {
    return QStringLiteral("Liberation Sans");
}

// The face at a size in points; where it is missing, the system's sans serif stands in.
inline QFont CarattereProgramma(double punti) {
    QFont carattere(FacciaProgramma());
    carattere.setStyleHint(QFont::SansSerif);
    carattere.setPointSizeF(punti);
    return carattere;
}
