#pragma once

#include <QFont>
#include <QMargins>
#include <QRect>

class QPushButton;
class QWidget;

// Positions and sizes of the windows are given in twips: 15 twips make one logical pixel.
constexpr int DaTwips(int twips) {
    return (twips + 7) / 15;
}
// The room the style keeps between a window's edge and its controls; the windows placed in
// twips keep it too (DimensioniEsterneTwips moves their controls inside it).
QMargins MarginiFinestra(const QWidget* finestra);
// How far that moved the control from where its twips place it.
QPoint ScartoMargini(const QWidget* controllo);
QRect RettangoloTwips(int sinistra, int alto, int larghezza, int altezza);
void PosizionaTwips(QWidget* controllo, int sinistra, int alto, int larghezza, int altezza);

// The window's outer frame gets about the given size, the client area what remains; the
// window grows where a control would be cut off. Its controls move together inside the
// style's margins, and a button, box or label grows where its caption would touch its edge,
// again when the window is shown with its texts. Call it once the controls are placed.
void DimensioniEsterneTwips(QWidget* finestra, int larghezza, int altezza);

// What a push button's frame and margins take of its width, both sides.
int BordiPulsante(const QPushButton* pulsante);
// A button in a layout at least as wide as its caption, clear of its edges: call it with the
// captions set.
void LargoPerDidascalia(QPushButton* pulsante);

// Centres a window on its screen, its outer frame included; a window larger than the
// screen gets a negative position. A window not yet shown is centred when it is shown,
// with the size it then has.
void CentraFinestra(QWidget* finestra);
QPoint PosizioneCentrata(const QSize& schermo, const QSize& finestra);

// A window with tool bars (a print preview) opens wide enough for every button of its bars
// as far as the screen allows, none of them hidden behind the bar's extension, three quarters
// of the screen high, and centred. Call it before the window is shown.
void ApriConBarreIntere(QWidget* finestra);

// The face and size the windows were laid out for; `punti` as given for a control.
QFont CarattereFinestre(double punti = 8.25);
