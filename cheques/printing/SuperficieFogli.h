#pragma once

#include "base/Impostazioni.h"
#include "printing/SuperficieStampa.h"

#include <QList>

// The sheets of a print run drawn ahead of printing: what a preview shows and what printing
// from it prints. Every drawing is kept, sheet by sheet, and text is measured on another
// surface (the printer that will print), so the cuts are the printer's. Asks nothing: the
// printer dialog reports OK.
//
// The sheets are for no printer yet (a preview may send them to another): a run draws them
// without calibration, and each is moved by the calibration of the printer it goes to when it
// is drawn again.
class SuperficieFogli : public SuperficieStampa {
public:
    explicit SuperficieFogli(SuperficieStampa& misura) : misura(misura) {}

    // One drawing step, as the surface was asked for it.
    struct Passo {
        enum Tipo { Millimetri, Carattere, PennaX, PennaY, Riga, Linea } tipo;
        double a = 0, b = 0, c = 0, d = 0; // size, X, Y, or the two ends of a line
        QString testo;
    };
    using Foglio = QList<Passo>;

    void UnitaMillimetri() override;
    void DimensioneCarattere(int punti) override;
    double LarghezzaTesto(const QString& testo) override { return misura.LarghezzaTesto(testo); }
    void PennaX(double millimetri) override;
    void PennaY(double millimetri) override;
    void StampaRiga(const QString& testo) override;
    void TracciaLinea(double x1, double y1, double x2, double y2) override;
    void FineDocumento() override;
    void AnnullaDocumento() override;
    bool DialogoStampante(bool) override { return true; }
    void Clessidra(bool attiva) override { misura.Clessidra(attiva); }
    QString NomeStampante() const override { return {}; }

    // Every sheet ended so far; a run that was refused or failed ends none.
    const QList<Foglio>& Fogli() const { return fogli; }

    // Whether nothing is drawn on the sheet (it may still have measured).
    static bool Vuoto(const Foglio& foglio);
    // Draws one sheet again on a surface, without ending it, every position moved by the
    // calibration given (that of the surface's printer).
    static void Ridisegna(const Foglio& foglio, SuperficieStampa& superficie,
                          const Calibrazione& calibrazione);

private:
    SuperficieStampa& misura;
    QList<Foglio> fogli;
    Foglio corrente;
};
