#pragma once

#include "HelperDialog.h"

namespace velquor {

// WARN_DLG: the client is older than the versions we speak with.
class WarnDialog : public HelperDialog {
    Q_OBJECT
public:
    WarnDialog(QWidget* parent, const QString& versionReply);
};

} // namespace velquor
