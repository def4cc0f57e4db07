#pragma once

#include <QtGlobal>

// The language of every caption, message and printed word. Its value is the language base
// of the text table: text N + base is text N in that language.
enum class Lingua : qint16 { Italiano = 0, Inglese = 1000 };

constexpr int BaseTesti(Lingua lingua) {
    return static_cast<int>(lingua);
}
