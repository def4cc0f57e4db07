#pragma once

namespace velquor {

// The default beep. Counted, so that a test can tell a refusal from a silent end.
void Beep();
int BeepCount();

} // namespace velquor
