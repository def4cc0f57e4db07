/*
 * Gives its derived dialogs labels, buttons and a centred button row to place in their own
 * layouts, and does the rest when the dialog is shown and painted. AddButton remembers the default
 * button, which showEvent later focuses. paintEvent draws the window icon wherever SetIconPoint
 * asked, so a layout must leave that spot free.
 */
#include "HelperDialog.h"

#include "ProgramIcon.h"
#include "WindowPlacement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>

namespace velquor {
namespace {

constexpr int kPaintedIconSize = 32;

} // namespace

HelperDialog::HelperDialog(QWidget* parent) : QDialog(parent) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowIcon(ProgramIcon());
}

QLabel* HelperDialog::AddLabel(const QString& text, const QString& control,
                               Qt::Alignment alignment) {
    auto* label = new QLabel(text, this);
    label->setObjectName(control);
    label->setAlignment(alignment | Qt::AlignVCenter);
    // Labels may carry text from a link, so tags in it appear as typed and are not rendered.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QPushButton* HelperDialog::AddButton(const QString& text, const QString& control, bool isDefault) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(control);
    // Qt makes buttons in a dialog auto-default, so Enter would press whichever has the focus;
    // with this off, Enter on Browse goes to the default button.
    button->setAutoDefault(false);
    if (isDefault) {
        button->setDefault(true);
        defaultButton = button;
    }
    return button;
}

HelperDialog::ButtonRow HelperDialog::AddOkCancelRow(const QString& okText, int margin) {
    ButtonRow row{new QHBoxLayout, AddButton(okText, QStringLiteral("1"), true),
                  AddButton(QStringLiteral("Cancel"), QStringLiteral("2"), false)};
    if (margin > 0)
        row.layout->addSpacing(margin);
    row.layout->addStretch();
    row.layout->addWidget(row.ok);
    row.layout->addWidget(row.cancel);
    row.layout->addStretch();
    if (margin > 0)
        row.layout->addSpacing(margin);
    return row;
}

void HelperDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, such as a restore after minimising;
    // centring again would undo the user's placement.
    if (event->spontaneous())
        return;
    CentreWindow(this);
    if (defaultButton)
        defaultButton->setFocus(Qt::OtherFocusReason);
}

void HelperDialog::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    if (iconPoint.x() < 0)
        return;
    QPainter painter(this);
    painter.drawPixmap(DialogPoint(this, iconPoint.x(), iconPoint.y()),
                       windowIcon().pixmap(kPaintedIconSize));
}

} // namespace velquor
