#pragma once

#include <QByteArrayView>
#include <QStringView>

// The characters no stored text may hold: they print as nothing, or move what stands around
// them. Unicode's format characters (the marks that turn or embed the direction of writing,
// the zero-width ones, the byte-order mark inside a text, the soft hyphen) and its line and
// paragraph separators. A payee stored as U+202E followed by "ossoR oiraM" prints as "Mario
// Rosso", and a search for "Mario" does not find it.
bool CarattereNascosto(char32_t codice);

// Whether the text holds such a character, read by code points (those past U+FFFF count too).
bool TestoConCaratteriNascosti(QStringView testo);
// The same for a text in UTF-8.
bool TestoConCaratteriNascosti(QByteArrayView utf8);
