/*
 * Records drawing calls as a list of steps instead of printing them, and replays them later on
 * another surface. Steps gather in the current sheet until the document ends, which moves them to
 * the finished sheets. Unit and font size also go to misura, so that it follows the same settings
 * as the recording.
 */
#include "printing/SuperficieFogli.h"

#include <algorithm>

void SuperficieFogli::UnitaMillimetri() {
    misura.UnitaMillimetri();
    corrente.append(Passo{Passo::Millimetri, 0, 0, 0, 0, {}});
}

void SuperficieFogli::DimensioneCarattere(int punti) {
    misura.DimensioneCarattere(punti);
    corrente.append(Passo{Passo::Carattere, double(punti), 0, 0, 0, {}});
}

void SuperficieFogli::PennaX(double mm) {
    corrente.append(Passo{Passo::PennaX, mm, 0, 0, 0, {}});
}

void SuperficieFogli::PennaY(double mm) {
    corrente.append(Passo{Passo::PennaY, mm, 0, 0, 0, {}});
}

// The step holds no position: on replay the text falls where the pen steps recorded before it
// leave the pen, so their order must be kept.
void SuperficieFogli::StampaRiga(const QString& testo) {
    corrente.append(Passo{Passo::Riga, 0, 0, 0, 0, testo});
}

void SuperficieFogli::TracciaLinea(double x1, double y1, double x2, double y2) {
    corrente.append(Passo{Passo::Linea, x1, y1, x2, y2, {}});
}

void SuperficieFogli::FineDocumento() {
    fogli.append(corrente);
    corrente.clear();
}

void SuperficieFogli::AnnullaDocumento() {
    // A failed run shows nothing, not even the sheets it had ended.
    fogli.clear();
    corrente.clear();
}

// Unit, font and pen steps leave no mark, so a sheet holding just those still counts as empty.
bool SuperficieFogli::Vuoto(const Foglio& foglio) {
    return std::none_of(foglio.begin(), foglio.end(), [](const Passo& p) {
        return p.tipo == Passo::Riga || p.tipo == Passo::Linea;
    });
}

void SuperficieFogli::Ridisegna(const Foglio& foglio, SuperficieStampa& s,
                                const Calibrazione& calibrazione) {
    // Tenths of a millimetre to millimetres: 15 moves the sheet by 1.5. The shift is added to the
    // recorded positions, on top of any they already hold.
    const double dx = calibrazione.decimiX / 10.0;
    const double dy = calibrazione.decimiY / 10.0;
    for (const Passo& p : foglio) {
        switch (p.tipo) {
        case Passo::Millimetri:
            s.UnitaMillimetri();
            break;
        case Passo::Carattere:
            s.DimensioneCarattere(int(p.a));
            break;
        case Passo::PennaX:
            s.PennaX(p.a + dx);
            break;
        case Passo::PennaY:
            s.PennaY(p.a + dy);
            break;
        case Passo::Riga:
            s.StampaRiga(p.testo);
            break;
        case Passo::Linea:
            s.TracciaLinea(p.a + dx, p.b + dy, p.c + dx, p.d + dy);
            break;
        }
    }
}
