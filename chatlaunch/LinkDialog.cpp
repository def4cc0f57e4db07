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

    auto* buttons = new QHBoxLayout;
    buttons->addSpacing(80); // the icon is painted here
    buttons->addStretch();
    QPushButton* proceed = AddButton(QStringLiteral("Proceed"), QStringLiteral("1"), true);
    QPushButton* cancel = AddButton(QStringLiteral("Cancel"), QStringLiteral("2"), false);
    buttons->addWidget(proceed);
    buttons->addWidget(cancel);
    buttons->addStretch();
    buttons->addSpacing(80);
    layout->addLayout(buttons);

    connect(proceed, &QPushButton::clicked, this, [this] { done(1); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
    const QPoint icon = oldLook ? QPoint(21, 96) : QPoint(17, 96);
    SetIconPoint(icon);
    // Room for the icon at its place beside the buttons.
    setMinimumSize(360,
                   DialogPoint(this, 0, icon.y()).y() + 32 + layout->contentsMargins().bottom());
}

} // namespace velquor
