#pragma once

#include <QColor>

// How well a text reads on its background, measured as the desktops' accessibility guides
// measure it: the ratio of the two colours' relative luminances (each plus 0.05), from 1:1
// (the same colour) to 21:1 (black on white).
double Luminanza(const QColor& colore);
double RapportoContrasto(const QColor& a, const QColor& b);

// The least ratio at which a caption of the usual size reads.
inline constexpr double ContrastoMinimo = 4.5;

// The program's own colour for a caption when it reads on that background; otherwise the
// same colour mixed, step by step, toward black or white (whichever stands out more on the
// background) until it does.
QColor ColoreLeggibile(const QColor& colore, const QColor& fondo);
