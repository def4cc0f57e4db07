#pragma once

#include "printing/SuperficieStampa.h"

#include <QList>
#include <QStringList>

// A print surface for tests: records every operation and measures text by a fixed rule, so
// that fitting and cutting do not depend on the fonts installed.
//
// Measure: every character is MillimetriPerPunto × size millimetres wide (2 mm at 8 points,
// 2.5 mm at 10 points).
class SuperficieRegistrata : public SuperficieStampa {
public:
    static constexpr double MillimetriPerPunto = 0.25;

    // One text drawn, with the surface state when it was drawn.
    struct TestoStampato {
        int documento = 0; // 0 for the first document, counting every end of document
        double x = 0;
        double y = 0;
        int punti = 0;
        bool millimetri = false;
        QString testo;
    };

    void UnitaMillimetri() override;
    void DimensioneCarattere(int punti) override;
    double LarghezzaTesto(const QString& testo) override;
    void PennaX(double millimetri) override;
    void PennaY(double millimetri) override;
    void StampaRiga(const QString& testo) override;
    void TracciaLinea(double x1, double y1, double x2, double y2) override;
    void FineDocumento() override;
    void AnnullaDocumento() override;
    // Noted, so that a test sees a run go as one job ("Lavoro unico" … "Lavoro inviato").
    void LavoroUnico() override { registro << QStringLiteral("Lavoro unico"); }
    void ChiudiLavoroUnico() override { registro << QStringLiteral("Lavoro inviato"); }
    bool DialogoStampante(bool annullaSegnalato) override;
    void Clessidra(bool attiva) override;
    QString NomeStampante() const override { return nomeStampante; }
    QStringList Stampanti() const override { return stampanti; }
    std::optional<IntervalloFogli> FogliScelti() const override { return fogliScelti; }
    QString Destinazione() const override {
        return destinazione.isEmpty() ? nomeStampante : destinazione;
    }

    // A marker in the log, so a test can see where something else happened.
    void Nota(const QString& testo) { registro << testo; }

    // The texts drawn on one document, in order; blank-only texts are left out unless asked.
    QList<TestoStampato> TestiDocumento(int documento, bool ancheVuoti = false) const;
    // The text drawn on a document that equals the given one; nullptr when none.
    const TestoStampato* Trova(int documento, const QString& testo) const;

    // One line drawn.
    struct LineaTracciata {
        int documento = 0;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    };

    // Scripted answer of the printer dialog: false is Cancel.
    bool rispostaDialogo = true;
    // The printer the dialog chose; empty is a file.
    QString nomeStampante;
    // The printers the system has.
    QStringList stampanti;
    // Where the documents go, when not to the printer named (a file's path).
    QString destinazione;
    // The pages the dialog asked for; nothing is every page.
    std::optional<IntervalloFogli> fogliScelti;

    // Log lines: "Millimetri", "Carattere 8", "X 10", "Y 50", "Riga <text>", "Fine",
    // "Annulla", "Dialogo annulla=1 ok=1", "Clessidra 1", "Linea 0 0 10 0".
    QStringList registro;
    QList<TestoStampato> testi;
    QList<LineaTracciata> linee;
    int documentiChiusi = 0;
    int misure = 0;         // calls of LarghezzaTesto
    bool clessidra = false; // the pointer now
    int dialoghi = 0;

private:
    bool millimetri = false;
    int punti = 0;
    double x = 0;
    double y = 0;
};
