#pragma once

#include "base/Impostazioni.h"
#include "base/Lingua.h"
#include "printing/ImportoLettere.h"
#include "printing/LayoutAssegno.h"

struct RigaModello;
class SuperficieStampa;

// A stored layout length in whole millimetres: unchanged for unit 0, else lines of 2.12 mm
// rounded to the nearest millimetre.
qint32 InMillimetri(qint64 valore, int unitaMisura);

// The model's layout in millimetres. The cheque height is read only when asked: the mask does
// not use it.
LayoutAssegno LeggiLayout(const RigaModello& modello, bool conAltezza = true);

// The printer's calibration on the layout: every position moves by it.
void ApplicaCalibrazione(LayoutAssegno& layout, const Calibrazione& calibrazione);

// The text cut at its end until it fits the width at 8 points.
QString AdattaTesto(SuperficieStampa& superficie, const QString& testo, double larghezza);

// The amount in words of the language, shortened until it fits the width: the full
// words, then the forms that keep the words of the hundreds, thousands and ten thousands and
// put the rest in figures. Cents always follow ("/50" in Italian, " AND 50" in English).
// Empty for an amount the words cannot state (negative, above MassimoInLettere).
QString ImportoInLettere(SuperficieStampa& superficie, Decimillesimi importo, double larghezza,
                         Lingua lingua);
// The same for a real amount, rounded to ten-thousandths first.
QString ImportoInLettere(SuperficieStampa& superficie, double importo, double larghezza,
                         Lingua lingua);

// The longest run of the character that fits the width in the current font size.
QString RigaDi(SuperficieStampa& superficie, QChar carattere, double larghezza);

// Draws one cheque at the layout's position on the sheet, moved by the layout's calibration;
// optional fields at 0,0 are left out. With the amounts protected, asterisks follow each
// amount to the end of its field.
void StampaAssegno(SuperficieStampa& superficie, const LayoutAssegno& layout,
                   const TestiAssegno& testi);

// The shortened form with step s of a whole amount with cents in the language given;
// exposed for tests.
QString FormaRidotta(qint64 intera, const QString& centesimi, qint64 passo, Lingua lingua);
