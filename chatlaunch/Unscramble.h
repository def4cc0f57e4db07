#pragma once

#include <QByteArray>
#include <QString>

namespace velquor {

// Undoes the scrambling of the set-up window's texts: swap neighbouring bytes, reverse the
// text (both twice when twice is set), then take away a running key byte.
void Unscramble(QByteArray& text, bool twice);

// The inverse of Unscramble(text, true); kept for checking the stored texts.
void Scramble(QByteArray& text);

// The set-up window's texts for controls 103 to 108, unscrambled.
QString SetupText(int control);

} // namespace velquor
