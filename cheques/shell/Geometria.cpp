/*
 * Turns measures in twips into pixels and places controls and windows with them. Window sizes are
 * given with the frame included, and are reduced to the inner area that Qt's resize expects.
 * Centring uses the window's current size, so it must come after sizing.
 */
#include "Geometria.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QRect RettangoloTwips(int sinistra, int alto, int larghezza, int altezza) {
    return QRect(DaTwips(sinistra), DaTwips(alto), DaTwips(larghezza), DaTwips(altezza));
}

void PosizionaTwips(QWidget* controllo, int sinistra, int alto, int larghezza, int altezza) {
    controllo->setGeometry(RettangoloTwips(sinistra, alto, larghezza, altezza));
}

void DimensioniEsterneTwips(QWidget* finestra, int larghezza, int altezza) {
    // Title bar and borders of a typical desktop frame; offscreen there is none.
    const bool senzaCornice = QGuiApplication::platformName() == QLatin1String("offscreen");
    const int bordo = senzaCornice ? 0 : 4;
    const int titolo = senzaCornice ? 0 : 26;
    // With a border of 4 and a title bar of 26, the inner area is 8 pixels narrower and 34 pixels
    // lower than the outer size.
    finestra->resize(DaTwips(larghezza) - 2 * bordo, DaTwips(altezza) - 2 * bordo - titolo);
}

QPoint PosizioneCentrata(const QSize& schermo, const QSize& finestra) {
    return QPoint((schermo.width() - finestra.width()) / 2,
                  (schermo.height() - finestra.height()) / 2);
}

void CentraFinestra(QWidget* finestra) {
    QScreen* schermo = finestra->screen() ? finestra->screen() : QGuiApplication::primaryScreen();
    if (!schermo)
        return;
    const QRect area = schermo->geometry();
    const QSize esterna = finestra->frameGeometry().size();
    // The screen's own origin is added because a second screen need not start at 0. On one 1920
    // wide starting at x = 1920, a window 400 wide goes to 1920 + 760 = 2680.
    finestra->move(area.topLeft() + PosizioneCentrata(area.size(), esterna));
}
