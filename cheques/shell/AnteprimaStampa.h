#pragma once

#include "printing/SuperficieFogli.h"

#include <QList>
#include <functional>

class QWidget;

// Shows sheets drawn ahead in Qt's print preview, one page each. Its print button prints
// those very sheets through the program's print surface, each its own job with the new-sheet
// question between two, only the pages its printer dialog asks for, each moved by the
// calibration of the printer that dialog chose. With `stampa`, the print button runs it
// instead, once the preview has closed, on the printer and pages its dialog chose: cheques
// print through their print run, which the register records.
void MostraAnteprima(const QList<SuperficieFogli::Foglio>& fogli, QWidget* genitore,
                     const std::function<void()>& stampa = {});
