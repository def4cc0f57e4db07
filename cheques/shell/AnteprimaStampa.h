#pragma once

#include "printing/SuperficieFogli.h"

#include <QList>

class QWidget;

// Shows sheets drawn ahead in Qt's print preview, one page each. Its print button prints
// those very sheets through the program's print surface, each its own job with the new-sheet
// question between two, only the pages its printer dialog asks for, each moved by the
// calibration of the printer that dialog chose.
void MostraAnteprima(const QList<SuperficieFogli::Foglio>& fogli, QWidget* genitore);
