#pragma once

#include "archive/LettoreRighe.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The widget-free part of the code lookup window.

// The rows found, as texts, cell after cell, row after row, in one text: one allocation for
// any number of rows.
struct RigheTesto {
    int colonne = 0;
    QString testo;
    QList<qsizetype> fini; // where each cell ends in `testo`

    int Righe() const { return colonne ? int(fini.size() / colonne) : 0; }
    bool Vuote() const { return fini.isEmpty(); }
    QStringView Cella(int riga, int colonna) const {
        const qsizetype i = qsizetype(riga) * colonne + colonna;
        const qsizetype inizio = i == 0 ? 0 : fini[i - 1];
        return QStringView(testo).mid(inizio, fini[i] - inizio);
    }
    // Appends one cell.
    void Aggiungi(QStringView cella) {
        testo += cella;
        fini << testo.size();
    }
};

// The rows the reader has still to give, every value as its text (a Null as an empty text).
// Raises ErroreArchivio as the reader does.
RigheTesto LeggiTesti(LettoreRighe righe);

// Splits at the separator: each separator ends a piece (so two in a row give an empty piece
// and one at the start an empty first piece); the characters after the last separator are a
// last piece only when there is at least one. An empty text gives no piece.
QStringList SpezzaStringa(const QString& stringa, QChar separatore);

// The widths in twips of the lookup grid's columns for a grid `larghezza` twips wide and
// `titoli` result columns (at least 1): column 0 (the row numbers) a tenth, column 1 the rest
// when alone, else three tenths, the others sharing the remaining six tenths. Each width is
// the exact fraction rounded to whole twips, halves to the even neighbour.
QList<int> ImpostaGriglia(int larghezza, int titoli);

// The exact a/b (b > 0) rounded to the nearest whole number, halves to the even one.
qint64 ArrotondaPari(qint64 a, qint64 b);

// The count label after a search that found `righe` rows.
QString ResocontoRicerca(int righe);
