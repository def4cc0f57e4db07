#pragma once

#include "base/Lingua.h"

#include <optional>

// The per-user setting LinguaCorrente (application "Assegni", section "Parametri"), stored as
// "0" or "1000". Nothing stored, or any other value, reads as no choice made yet.
std::optional<Lingua> LeggiLinguaCorrente();
// False when the setting could not be written.
bool ScriviLinguaCorrente(Lingua lingua);
