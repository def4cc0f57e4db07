#pragma once

#include "HelperDialog.h"

namespace velquor {

struct LinkRequest;

// LINK_DLG: asks before connecting. exec() gives 1 for Proceed, 0 for Cancel or Close.
class LinkDialog : public HelperDialog {
    Q_OBJECT
public:
    LinkDialog(QWidget* parent, const LinkRequest& request, bool oldLook);
};

} // namespace velquor
