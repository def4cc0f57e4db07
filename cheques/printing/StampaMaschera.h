#pragma once

#include "printing/FuocoStampa.h"

#include <QString>
#include <QtGlobal>

class SuperficieStampa;

// What the main window holds when "Stampa maschera" is clicked.
struct RichiestaMaschera {
    QString modello;          // text of cmbModuloAssegno
    qint32 indiceModello = 0; // IndiceModello
    QString database;         // PercorsoDatabase
};

// The longest run of "x" that fits the width in the current font size.
QString RigaDiX(SuperficieStampa& superficie, double larghezza);

// Prints the test mask of the model: one cheque of runs of "x", one job, no question.
FuocoStampa StampaMaschera(const RichiestaMaschera& richiesta, SuperficieStampa& superficie);
