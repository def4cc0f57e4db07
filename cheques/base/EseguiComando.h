#pragma once

#include <functional>

// Runs one command of a window (a button, a menu item, a check on leaving a box) so that no
// error escapes into the event loop: an error of the program, of the engine or of any other
// kind ends the command with the stop-icon message (title T::TitoloMessaggi), with the normal
// pointer, and the program goes on. What the command wrote before the failure stays written. Gives
// false when the command ended in an error.
bool EseguiComando(const std::function<void()>& comando);
