#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The widget-free part of the code lookup window.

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
