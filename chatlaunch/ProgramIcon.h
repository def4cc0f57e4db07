#pragma once

#include <QIcon>
#include <QPixmap>

namespace velquor {

// The program's icon: a speech bubble with a channel sign.
QPixmap ProgramIconPixmap();
QIcon ProgramIcon();

} // namespace velquor
