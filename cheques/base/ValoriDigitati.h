#pragma once

#include "base/Lingua.h"

#include <QDate>
#include <QString>
#include <optional>

// Amounts and dates as a person types and reads them in the windows, in the language given:
// Italian groups thousands with "." and writes the decimals after ","; English groups with ","
// and writes the decimals after ".". Italian puts the day first, English the month.

// "." in Italian, "," in English.
QChar SeparatoreMigliaia(Lingua lingua);
// "," in Italian, "." in English.
QChar SeparatoreDecimali(Lingua lingua);

// True when every character is an ASCII digit; an empty text is true.
bool SoloCifre(const QString& testo);

// The amount text with every thousands separator of the language removed.
QString TogliSeparatoreMigliaia(const QString& importo, Lingua lingua);

// The amount text with thousands separators. The part from the first decimal mark ("," in
// Italian, "." in English) is kept as typed; a leading minus stays in front of the digits.
QString FormattaImporto(const QString& importo, Lingua lingua);

// Checks a typed date (dd/mm/yy, dd/mm/yyyy, ddmmyy or ddmmyyyy; month first in English,
// any character as separator). When it is right, rewrites it with "/" separators and
// gives true; otherwise gives false and leaves the text as typed.
bool ControlloData(QString& data, Lingua lingua);

// The largest amount a cheque can state, in ten-thousandths: 999 999 999 999.9999.
inline constexpr qint64 ImportoMassimo = 9'999'999'999'999'999;

// The amount in ten-thousandths. Digits, either not grouped at all or grouped in threes by
// the thousands mark (a first group of one to three digits), then optionally the decimal mark
// and one to four decimals; blanks around it are ignored. No sign, nothing above
// ImportoMassimo. Nothing for any other text: "12.50" is no Italian amount.
std::optional<qint64> LeggiImporto(const QString& testo, Lingua lingua);

// An amount that LeggiImporto reads but no cheque may state. Zero is refused wherever a
// negative amount is (the grid, the import, the print run), each with a message of its own.
inline constexpr bool ImportoNullo(qint64 decimillesimi) {
    return decimillesimi == 0;
}

// Whether an amount text has more than two decimals after the language's decimal mark. No
// cheque states a fraction of a cent, and "1,234" (or "1.234" in English) is far more likely
// a thousand mistyped: wherever an amount is typed or imported it is refused with a message of
// its own, though LeggiImporto reads it. Amounts stored with finer decimals show and print as
// they are.
bool OltreCentesimi(const QString& testo, Lingua lingua);

// The amount as the windows show it: thousands marks, the decimal mark and two to four
// decimals ("385,50", "1.000,00", "0,1234"). LeggiImporto reads it back.
QString MostraImporto(qint64 decimillesimi, Lingua lingua);
// The same, appended to `testo`.
void AggiungiImporto(qint64 decimillesimi, Lingua lingua, QString& testo);

// A date as ControlloData accepts it, read as a calendar date: day and month in the language's
// order; a two-digit year takes the century that puts the date nearest `oggi`. Nothing for a
// text ControlloData refuses, a date the calendar does not have (29/02/1900) or a year before
// 100.
std::optional<QDate> LeggiData(const QString& testo, Lingua lingua, const QDate& oggi);

// dd/mm/yyyy, or mm/dd/yyyy in English: what LeggiData reads back to the same date; the
// windows, the report and the printed cheques all write a date so. Empty for an invalid date.
QString MostraData(const QDate& data, Lingua lingua);
// A moment stored as ISO 8601 with its offset, as the clock that wrote it saw it: its date as
// MostraData writes it and its time "HH:mm:ss". A text that is no such moment, as it is.
QString MostraMomento(const QString& momento, Lingua lingua);
// The same, appended to `testo` (nothing for an invalid date).
void AggiungiData(const QDate& data, Lingua lingua, QString& testo);
