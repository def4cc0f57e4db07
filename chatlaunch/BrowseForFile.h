#pragma once

#include <QString>

class QWidget;

namespace velquor {

enum class BrowseMode { Program, Settings };

// The open-file dialog for the client's program or settings file, starting in the folder of
// fieldText. On a choice fieldText becomes the chosen path and the result is true.
bool BrowseForFile(QWidget* owner, BrowseMode mode, QString& fieldText);

// The folder the dialog starts in for a field text; empty when there is none.
QString BrowseStartFolder(const QString& fieldText);

} // namespace velquor
