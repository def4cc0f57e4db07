#pragma once

#include "base/Lingua.h"

#include <QString>

// Input and formatting helpers shared by the windows. Amount and date rules follow the
// language given: Italian groups thousands with "." and puts the day first;
// English groups with ",", uses "." before the decimals and puts the month first.

// True when every character is an ASCII digit; an empty text is true.
bool SoloCifre(const QString& testo);

// The amount text with every thousands separator of the current language removed.
QString TogliSeparatoreMigliaia(const QString& importo, Lingua lingua);

// The amount text with thousands separators. The part from the first decimal mark ("," in
// Italian, "." in English) is kept as typed; a leading minus stays in front of the digits.
QString FormattaImporto(const QString& importo, Lingua lingua);

// Checks a typed date (dd/mm/yy, dd/mm/yyyy, ddmmyy or ddmmyyyy; month first in English,
// any character as separator). When it is right, rewrites it with "/" separators and
// gives true; otherwise gives false and leaves the text as typed.
bool ControlloData(QString& data, Lingua lingua);
