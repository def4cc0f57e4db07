#pragma once

#include <QFont>
#include <QList>
#include <QMargins>
#include <QRect>
#include <utility>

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

// A window whose content cannot grow: its size is fixed (at its layout's size, or at the size
// it has) and it has no maximise button. Call it once its controls are placed.
void FinestraFissa(QWidget* finestra);

// How far each edge of a control follows the window when the window grows beyond the size it
// was laid out at: 0 stays where it is, 1 keeps its distance from the window's edge on that
// side, ½ goes half as far (two buttons that share a row).
struct Ancora {
    double sinistra = 0;
    double destra = 0;
    double alto = 0;
    double basso = 0;
};
inline constexpr Ancora Riempie{0, 1, 0, 1};        // the grid: it takes the room
inline constexpr Ancora Allarga{0, 1, 0, 0};        // a title or a box across the window
inline constexpr Ancora Scende{0, 0, 1, 1};         // below the grid, at its left
inline constexpr Ancora ADestra{1, 1, 0, 0};        // beside the grid's right edge, above it
inline constexpr Ancora InBassoADestra{1, 1, 1, 1}; // below the grid, at its right

// A window that grows where its content can: a layout holds the controls of `area` where
// they were placed, each following the window's edges as its anchor says (a control not named
// stays), the window gets a maximise button and cannot get smaller than the area is now (so
// nothing is ever cut off). The window's size is kept in the settings, under its name, when
// it is closed; RipristinaDimensione gives it back. Call it once the controls are placed (after
// DimensioniEsterneTwips); the area keeps growing captions fitted when it is shown.
void FinestraCrescente(QWidget* area, const QList<std::pair<QWidget*, Ancora>>& ancore);
// Keeps the window's size in the settings, under its name, when it is closed: for a window that
// grows by a layout of its own.
void TieniDimensione(QWidget* finestra);
// The size the window had when it was last closed, within the screen and at least its least;
// the size it has now when none is kept. Call it before the window is centred and shown.
void RipristinaDimensione(QWidget* finestra);
