#pragma once

#include "printing/FuocoStampa.h"
#include "printing/SuperficieFogli.h"

#include <QList>
#include <QString>
#include <optional>

// How the cheques of a print run lie on its sheets: the first sheet holds the first-sheet
// count, every later one the model's cheques per sheet, and one at least, since a sheet is
// only begun for a cheque.
struct PianoFogli {
    int primoFoglio = 0;
    int perFoglio = 0;

    // The sheet, from 1, of the cheque, from 1.
    int FoglioDi(int assegno) const;
    // The sheets a run of that many cheques fills; with no cheque on the first sheet, that
    // empty sheet counts too.
    int Fogli(int assegni) const;
};

// The message refusing sheets that the run does not fill; nothing when they are all there.
std::optional<QString> RifiutoIntervallo(const IntervalloFogli& intervallo, int fogli);

// Prints sheets drawn ahead (a preview's), each its own job moved by the calibration of the
// surface's printer, asking for a new sheet between two; only those of the range when one is given,
// a range past the last sheet refused before anything prints. A failure of the printer ends with
// the stop-icon message.
void StampaFogli(const QList<SuperficieFogli::Foglio>& fogli, SuperficieStampa& superficie,
                 std::optional<IntervalloFogli> intervallo);

// The question between two sheets fed by hand: which sheet comes next, of how many.
QString DomandaNuovoFoglio(int foglio, int fogli);
