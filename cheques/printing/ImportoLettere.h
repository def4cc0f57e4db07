#pragma once

#include <QString>

// Amounts written in words, as cheques write them in letters. Pure functions.

// Italian words run together: 1234567 gives
// "unmilioneduecentotrentaquattromilacinquecentosessantasette". 0, negative amounts and
// amounts of 1 000 000 000 000 or more give the empty text. An amount with a fractional
// part gives the words of its whole part, "/" and the fraction's digits, at least two
// (1234.5 gives "milleduecentotrentaquattro/50", 1234.0567 "…/0567").
QString LettereItaliano(double importo);
// The words of one group of one to three digits ("007" keeps its zeros).
QString GruppoItaliano(const QString& cifre);

// English words with the cents in figures, blanks kept as built:
// 1234.56 gives "  One Thousand Two Hundred Thirty Four AND 56". Negative amounts and
// amounts of 1 000 000 000 000 or more give the empty text.
QString LettereInglese(double importo);
QString GruppoInglese(const QString& cifre);

// The pieces the shortened forms are built from.
namespace ParolaImporto {
// The whole part of a non-negative amount, cut towards zero.
qint64 ParteIntera(double importo);
// The cents as cheques write them: the digits after the point of the shortest plain decimal
// form, a single digit padded with "0"; empty for a whole amount.
QString Centesimi(double importo);
// The words of a whole number alone: Italian without any cents mark, English without
// " AND " and the cents. Empty when out of range.
QString ItalianoIntero(qint64 valore);
QString IngleseIntero(qint64 valore);
} // namespace ParolaImporto
