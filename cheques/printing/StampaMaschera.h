#pragma once

#include "archive/Connessione.h"
#include "base/Impostazioni.h"
#include "printing/FuocoStampa.h"

#include <QString>
#include <QtGlobal>
#include <optional>

class SuperficieStampa;
struct LayoutAssegno;

// What the main window holds when "Stampa maschera" is clicked.
struct RichiestaMaschera {
    QString modello;          // text of cmbModuloAssegno
    qint32 indiceModello = 0; // IndiceModello
    Connessione archivio;     // the archive in use, open
    // Given on the command line; otherwise the one stored for the printer chosen.
    std::optional<Calibrazione> calibrazione;
    bool righello = false; // the calibration print: rulers along both axes
};

// The longest run of "x" that fits the width in the current font size.
QString RigaDiX(SuperficieStampa& superficie, double larghezza);

// Rulers along the top and the left edge of the sheet, moved by the layout's calibration: a
// tick each millimetre, longer ones each 5 and 10, numbered each 10, as long as the mask's
// fields reach. Laid over the form they measure how far off the printer puts the sheet.
void StampaRighello(SuperficieStampa& superficie, const LayoutAssegno& layout);

// Prints the test mask of the model: one cheque of runs of "x", one job, no question; with
// the rulers when asked.
FuocoStampa StampaMaschera(const RichiestaMaschera& richiesta, SuperficieStampa& superficie);
