/*
 * Shows the server and channel of a request and reports the user's choice through done(). The
 * request is read only while the dialog is being built and no reference to it is kept, so it need
 * not outlive the constructor call.
 */
#include "LinkDialog.h"

#include "LinkRequest.h"
#include "WindowPlacement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velquor {

LinkDialog::LinkDialog(QWidget* parent, const LinkRequest& request, bool oldLook)
    : HelperDialog(parent) {
    setObjectName(QStringLiteral("LINK_DLG"));
    setWindowTitle(QStringLiteral("Velquor Connect"));

    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(AddLabel(QStringLiteral("Velquor has been asked to connect to:")));
    layout->addWidget(AddLabel(request.ServerAndPort(), QStringLiteral("114")));
    layout->addSpacing(6);
    layout->addWidget(AddLabel(QStringLiteral("and to join the following channel:")));
    layout->addWidget(AddLabel(request.channel, QStringLiteral("115")));
    layout->addStretch();

    // The 80 pixels are added at both ends, not just the icon's, so the buttons stay centred.
    const ButtonRow buttons = AddOkCancelRow(QStringLiteral("Proceed"), 80); // room for the icon
    QPushButton* proceed = buttons.ok;
    QPushButton* cancel = buttons.cancel;
    layout->addLayout(buttons.layout);

    connect(proceed, &QPushButton::clicked, this, [this] { done(1); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
    // Both looks share y = 96, so the minimum height below, icon top plus 32 pixels plus the
    // bottom margin, does not depend on oldLook.
    const QPoint icon = oldLook ? QPoint(21, 96) : QPoint(17, 96);
    SetIconPoint(icon);
    // Room for the icon at its place beside the buttons.
    setMinimumSize(360,
                   DialogPoint(this, 0, icon.y()).y() + 32 + layout->contentsMargins().bottom());
}

} // namespace velquor
