#pragma once

#include "HelperDialog.h"

class QRadioButton;

namespace velquor {

struct LinkRequest;

// ASK_DLG (the request has a channel) and ASK2_DLG (it has none): the client is connected to
// another server. exec() gives 1 change servers, 2 join on the current server, 3 run another
// copy, 0 Cancel or Close.
class AskDialog : public HelperDialog {
    Q_OBJECT
public:
    AskDialog(QWidget* parent, const QString& currentServerPort, const LinkRequest& request);

private:
    int Choice() const;

    QRadioButton* change;
    QRadioButton* join;
};

} // namespace velquor
