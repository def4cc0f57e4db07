/*
 * Computes the contrast ratio of two colours and, when a caption's colour falls short of
 * ContrastoMinimo on its background, finds a replacement. Lineare feeds Luminanza,
 * RapportoContrasto compares two luminances, and ColoreLeggibile tries mixes from Misto until one
 * passes. Nothing is kept between calls.
 */
#include "widgets/Contrasto.h"

#include <algorithm>
#include <cmath>

namespace {

// Undoes the sRGB curve for a channel from 0 to 1: 0.5 becomes about 0.214.
double Lineare(double canale) {
    return canale <= 0.04045 ? canale / 12.92 : std::pow((canale + 0.055) / 1.055, 2.4);
}

QColor Misto(const QColor& da, const QColor& verso, double quota) {
    // Rounds to the nearest step: from 0 toward 255 at 0.05 is 12.75, hence 13.
    const auto canale = [quota](int a, int b) { return int(std::lround(a + (b - a) * quota)); };
    return QColor(canale(da.red(), verso.red()), canale(da.green(), verso.green()),
                  canale(da.blue(), verso.blue()));
}

} // namespace

double Luminanza(const QColor& colore) {
    return 0.2126 * Lineare(colore.redF()) + 0.7152 * Lineare(colore.greenF()) +
           0.0722 * Lineare(colore.blueF());
}

double RapportoContrasto(const QColor& a, const QColor& b) {
    const double la = Luminanza(a);
    const double lb = Luminanza(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ColoreLeggibile(const QColor& colore, const QColor& fondo) {
    if (RapportoContrasto(colore, fondo) >= ContrastoMinimo)
        return colore;
    // One of the two always reaches the least ratio: black or white on any background
    // gives at least 4.58:1.
    const QColor nero(Qt::black);
    const QColor bianco(Qt::white);
    const QColor estremo =
        RapportoContrasto(nero, fondo) >= RapportoContrasto(bianco, fondo) ? nero : bianco;
    constexpr int Passi = 20;
    // Starts at 1 because the colour itself has failed, and stops at 19/20 because the extreme is
    // returned below; the first mix that passes is the one nearest the original colour.
    for (int passo = 1; passo < Passi; ++passo) {
        const QColor misto = Misto(colore, estremo, double(passo) / Passi);
        if (RapportoContrasto(misto, fondo) >= ContrastoMinimo)
            return misto;
    }
    return estremo;
}
