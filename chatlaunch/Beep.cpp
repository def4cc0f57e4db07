/*
 * Counts each beep as it asks Qt to sound it.
 */
#include "Beep.h"

#include <QApplication>

namespace velquor {
namespace {
int beeps = 0;
}

void Beep() {
    ++beeps;
    QApplication::beep();
}

int BeepCount() {
    return beeps;
}

} // namespace velquor
