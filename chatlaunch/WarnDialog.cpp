/*
 * Shows the client's version reply as it was received, between fixed texts and above an OK button;
 * the constructor builds it all and the caller only runs it.
 */
#include "WarnDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velquor {

WarnDialog::WarnDialog(QWidget* parent, const QString& versionReply) : HelperDialog(parent) {
    setObjectName(QStringLiteral("WARN_DLG"));
    setWindowTitle(QStringLiteral("Velquor Version warning"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        AddLabel(QStringLiteral("Velquor has found that your current version of Zandrel is:")));
    layout->addWidget(AddLabel(versionReply, QStringLiteral("116")));
    layout->addSpacing(6);
    layout->addWidget(
        AddLabel(QStringLiteral("Velquor onlys work with Zandrel versions 4.52 and later!")));
    layout->addWidget(AddLabel(QStringLiteral(
        "Please get the latest version of Zandrel if you would like to use Velquor.")));
    layout->addSpacing(12);

    // The row has no parent until addLayout gives it to the outer layout; the stretch on either
    // side keeps the button centred.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* ok = AddButton(QStringLiteral("OK"), QStringLiteral("1"), true);
    buttons->addWidget(ok);
    buttons->addStretch();
    layout->addLayout(buttons);
    // Ends exec() with 1, though ShowVersionWarning does not look at the result.
    connect(ok, &QPushButton::clicked, this, [this] { done(1); });
    setMinimumWidth(460);
}

} // namespace velquor
