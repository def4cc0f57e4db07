/*
 * Keeps in memory what a print run draws. Pen, size and unit calls set the state stored with each
 * text, and the count of ended documents numbers texts and lines alike. Operations also go into
 * one log in call order, while measuring only raises a counter.
 */
#include "printing/SuperficieRegistrata.h"

void SuperficieRegistrata::UnitaMillimetri() {
    millimetri = true;
    registro << QStringLiteral("Millimetri");
}

void SuperficieRegistrata::DimensioneCarattere(int p) {
    punti = p;
    registro << QStringLiteral("Carattere %1").arg(p);
}

double SuperficieRegistrata::LarghezzaTesto(const QString& testo) {
    ++misure;
    // Counts UTF-16 units: 10 plain letters at 8 points give 10 × 8 × 0.25 = 20 mm, and 0 before a
    // size is set.
    return double(testo.size()) * punti * MillimetriPerPunto;
}

void SuperficieRegistrata::PennaX(double mm) {
    x = mm;
    registro << QStringLiteral("X %1").arg(mm);
}

void SuperficieRegistrata::PennaY(double mm) {
    y = mm;
    registro << QStringLiteral("Y %1").arg(mm);
}

void SuperficieRegistrata::StampaRiga(const QString& testo) {
    testi.append({documentiChiusi, x, y, punti, millimetri, testo});
    registro << QStringLiteral("Riga ") + testo;
    // The pen goes to the left edge of the next line; 8 points are about 4 mm with spacing.
    x = 0;
    y += punti * 0.5;
}

void SuperficieRegistrata::TracciaLinea(double x1, double y1, double x2, double y2) {
    linee.append({documentiChiusi, x1, y1, x2, y2});
    registro << QStringLiteral("Linea %1 %2 %3 %4").arg(x1).arg(y1).arg(x2).arg(y2);
}

void SuperficieRegistrata::FineDocumento() {
    // Counts even when nothing was drawn, so an empty document still takes a number.
    ++documentiChiusi;
    registro << QStringLiteral("Fine");
}

void SuperficieRegistrata::AnnullaDocumento() {
    // Texts already recorded stay and the count does not move, so what is drawn next shares their
    // document number.
    registro << QStringLiteral("Annulla");
}

bool SuperficieRegistrata::DialogoStampante(bool annullaSegnalato) {
    ++dialoghi;
    // A scripted Cancel gives false only when annullaSegnalato is true.
    const bool ok = rispostaDialogo || !annullaSegnalato;
    registro << QStringLiteral("Dialogo annulla=%1 ok=%2").arg(int(annullaSegnalato)).arg(int(ok));
    return ok;
}

void SuperficieRegistrata::Clessidra(bool attiva) {
    clessidra = attiva;
    registro << QStringLiteral("Clessidra %1").arg(int(attiva));
}

QList<SuperficieRegistrata::TestoStampato>
SuperficieRegistrata::TestiDocumento(int documento, bool ancheVuoti) const {
    QList<TestoStampato> r;
    for (const auto& t : testi)
        if (t.documento == documento && (ancheVuoti || !t.testo.trimmed().isEmpty()))
            r << t;
    return r;
}

// The first match wins; the pointer is into testi, so use it before more text is drawn.
const SuperficieRegistrata::TestoStampato* SuperficieRegistrata::Trova(int documento,
                                                                       const QString& testo) const {
    for (const auto& t : testi)
        if (t.documento == documento && t.testo == testo)
            return &t;
    return nullptr;
}
