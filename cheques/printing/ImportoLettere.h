#pragma once

#include <QString>
#include <QtGlobal>

// Amounts written in words, as cheques write them in letters. Pure functions.
//
// An amount is taken exactly as the archive keeps it, a whole count of ten-thousandths, so
// that the words and the figures agree to the last decimal; the forms that take a real number
// round it to ten-thousandths first.
struct Decimillesimi {
    qint64 valore = 0;
};

// The largest amount the words can state: twelve digits of whole part (the largest group word
// is the billions one), four decimals. 999 999 999 999.9999.
inline constexpr qint64 MassimoInLettere = 9999999999999999LL;

// Italian words run together: 1234567 gives
// "unmilioneduecentotrentaquattromilacinquecentosessantasette". 0, negative amounts and
// amounts above MassimoInLettere give the empty text. An amount with a fractional part gives
// the words of its whole part, "/" and the fraction's digits, at least two (1234.5 gives
// "milleduecentotrentaquattro/50", 1234.0567 "…/0567"); a whole part of 0 is then "zero"
// ("zero/50"), so that the cents never stand alone.
QString LettereItaliano(Decimillesimi importo);
QString LettereItaliano(double importo);
// The words of one group of one to three digits ("007" keeps its zeros).
QString GruppoItaliano(const QString& cifre);

// English words with the cents in figures, blanks kept as built:
// 1234.56 gives "  One Thousand Two Hundred Thirty Four AND 56". Negative amounts and
// amounts above MassimoInLettere give the empty text.
QString LettereInglese(Decimillesimi importo);
QString LettereInglese(double importo);
QString GruppoInglese(const QString& cifre);

// The pieces the shortened forms are built from.
namespace ParolaImporto {
// A real amount rounded to ten-thousandths; -1 when negative, not a number or too large.
Decimillesimi DaReale(double importo);
// The whole part of an amount the words can state; -1 for any other amount.
qint64 ParteIntera(Decimillesimi importo);
// The cents as cheques write them: the fraction's digits without the zeros at its end, a single
// digit padded with "0"; empty for a whole amount.
QString Centesimi(Decimillesimi importo);
// The words of a whole number alone: Italian without any cents mark, English without
// " AND " and the cents. Empty when out of range.
QString ItalianoIntero(qint64 valore);
QString IngleseIntero(qint64 valore);
// The Italian words of a whole part followed by the cents: "zero" stands for a whole part of
// no words, so that "/50" never appears alone.
QString ItalianoConCentesimi(const QString& parole, const QString& centesimi);
} // namespace ParolaImporto
