#pragma once

#include "base/Lingua.h"

// Qt's own texts (the buttons of message boxes, the file and printer dialogs) in the
// program's language: Italian loads Qt's Italian translation, English goes back to Qt's own
// words. Windows already open are told through Qt's language-change event. False when Qt's
// translation for the language is not installed; Qt's words then stay in English.
bool CaricaTraduzioniQt(Lingua lingua);
