#pragma once

#include <QIcon>

namespace velquor {

// The program's icon, drawn from the same picture the desktop shows for it (velquor.svg): a
// speech bubble with a channel sign.
QIcon ProgramIcon();

} // namespace velquor
