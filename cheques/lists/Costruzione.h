#pragma once

#include "widgets/Costruzione.h"
#include "widgets/Geometria.h"

#include <QColor>
#include <QFont>

// Small helpers the list windows build their controls with.

inline const QColor Verde(0, 128, 0);
