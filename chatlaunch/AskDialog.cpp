/*
 * Asks what to do when a link names another server than the one in use, and turns the answer into
 * the dialog's result code. The constructor lays out both connections and the radio buttons, in
 * one of two variants depending on whether the request has a channel. The buttons are read through
 * Choice() only at the click on the proceed button, so the result is the final selection.
 */
#include "AskDialog.h"

#include "LinkRequest.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velquor {

AskDialog::AskDialog(QWidget* parent, const QString& currentServerPort, const LinkRequest& request)
    : HelperDialog(parent) {
    const bool withChannel = !request.channel.isEmpty();
    setObjectName(withChannel ? QStringLiteral("ASK_DLG") : QStringLiteral("ASK2_DLG"));
    setWindowTitle(QStringLiteral("Velquor Confirmation"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        AddLabel(QStringLiteral("Velquor has found Zandrel currently connected to:")));
    layout->addWidget(AddLabel(currentServerPort, QStringLiteral("114")));
    layout->addSpacing(6);
    layout->addWidget(AddLabel(QStringLiteral("The current request sent to Velquor is:")));
    layout->addWidget(AddLabel(request.ServerAndPort(), QStringLiteral("120")));
    if (withChannel)
        layout->addWidget(AddLabel(request.channel, QStringLiteral("121")));

    auto* group = new QGroupBox(QStringLiteral("Do you want to:"), this);
    auto* choices = new QVBoxLayout(group);
    change = new QRadioButton(withChannel ? QStringLiteral("&Change servers and join the channel")
                                          : QStringLiteral("&Change to the new server"),
                              group);
    change->setObjectName(QStringLiteral("117"));
    join = new QRadioButton(withChannel ? QStringLiteral("&Join the channel on the current server")
                                        : QStringLiteral("Join the channel on the current server"),
                            group);
    join->setObjectName(QStringLiteral("118"));
    auto* another = new QRadioButton(QStringLiteral("&Run another copy of Zandrel"), group);
    another->setObjectName(QStringLiteral("119"));
    choices->addWidget(change);
    choices->addWidget(join);
    choices->addWidget(another);
    // Without a channel there is nothing to join, so result 2 must be out of reach: hiding takes
    // the button out of view, disabling keeps the keyboard from selecting it.
    if (!withChannel) {
        join->setVisible(false);
        join->setEnabled(false);
    }
    // Radio buttons with one parent exclude each other, so from here on one of them is checked and
    // Choice() never meets an empty selection.
    change->setChecked(true);
    layout->addSpacing(6);
    layout->addWidget(group);
    layout->addSpacing(6);

    const ButtonRow buttons = AddOkCancelRow(QStringLiteral("Proceed"));
    QPushButton* proceed = buttons.ok;
    QPushButton* cancel = buttons.cancel;
    layout->addLayout(buttons.layout);

    // accept() would end with 1 whatever is selected; done() carries the chosen code out through
    // exec().
    connect(proceed, &QPushButton::clicked, this, [this] { done(Choice()); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
    setMinimumWidth(360);
}

// The numbers must stay equal to those of ServerChoice in Conversation.h. The third button needs
// no member: it is what remains when the other two are unchecked.
int AskDialog::Choice() const {
    if (change->isChecked())
        return 1;
    if (join->isChecked())
        return 2;
    return 3;
}

} // namespace velquor
