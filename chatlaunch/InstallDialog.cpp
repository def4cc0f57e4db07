/*
 * Builds the set-up window from the current settings and turns an OK into a save. The two path
 * labels and the DDE box hold the pending values: they start from the caller's settings, Browse
 * changes the labels, and Accept reads all three back. Only a successful save reaches the caller's
 * settings object; after that the callback runs and the dialog closes. A failed save reports the
 * file and leaves the window open.
 */
#include "InstallDialog.h"

#include "BrowseForFile.h"
#include "HelperSettings.h"
#include "Unscramble.h"
#include "WindowPlacement.h"

#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace velquor {
namespace {

// One less than the buffer sizes, which count a terminating zero. ProfileString cuts at the same
// length, so a path of up to 299 characters and a DDE name of up to 99 read back whole.
constexpr int kPathLength = kPathSize - 1;
constexpr int kDdeLength = kDdeNameSize - 1;

// The label is more than display: Browse and Accept take the path from its text. Plain text format
// keeps a path with markup characters in it from being rendered as rich text.
QLabel* PathField(QWidget* parent, const QString& control, const QString& text) {
    auto* field = new QLabel(text, parent);
    field->setObjectName(control);
    field->setTextFormat(Qt::PlainText);
    field->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    field->setMinimumWidth(300);
    field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return field;
}

} // namespace

// `settings` and `store` are kept as references, so both must outlive the dialog.
InstallDialog::InstallDialog(QWidget* parent, HelperSettings& settings, const SettingsStore& store,
                             bool oldLook, std::function<void()> afterSave)
    : HelperDialog(parent), settings(settings), store(store), afterSave(std::move(afterSave)) {
    setObjectName(QStringLiteral("INSTALL_DLG"));
    setWindowTitle(QStringLiteral("Velquor32 v4.6"));

    // One number does two jobs: text(103) asks SetupText for entry 103 and names the label "103".
    const auto text = [this](int control, Qt::Alignment alignment = Qt::AlignLeft) {
        return AddLabel(SetupText(control), QString::number(control), alignment);
    };

    auto* layout = new QVBoxLayout(this);
    auto* welcome = text(103);
    QFont bold = welcome->font();
    bold.setBold(true);
    welcome->setFont(bold);
    auto* heading = new QHBoxLayout;
    auto* headingTexts = new QVBoxLayout;
    headingTexts->addWidget(welcome);
    headingTexts->addWidget(text(104));
    heading->addLayout(headingTexts, 1);
    heading->addSpacing(56); // the icon is painted here
    layout->addLayout(heading);
    layout->addWidget(text(105));

    auto* programGroup = new QGroupBox(QStringLiteral("Zandrel Program:"), this);
    auto* programRow = new QHBoxLayout(programGroup);
    exe = PathField(programGroup, QStringLiteral("113"), settings.exe);
    QPushButton* browseExe = AddButton(QStringLiteral("&Browse"), QStringLiteral("112"), false);
    programRow->addWidget(exe);
    programRow->addWidget(browseExe);
    layout->addWidget(programGroup);

    layout->addWidget(text(106));
    auto* iniGroup = new QGroupBox(QStringLiteral("Zandrel ini file:"), this);
    auto* iniRow = new QHBoxLayout(iniGroup);
    ini = PathField(iniGroup, QStringLiteral("111"), settings.ini);
    QPushButton* browseIni = AddButton(QStringLiteral("B&rowse"), QStringLiteral("109"), false);
    iniRow->addWidget(ini);
    iniRow->addWidget(browseIni);
    layout->addWidget(iniGroup);

    layout->addWidget(text(107));
    auto* ddeRow = new QHBoxLayout;
    auto* ddeLabel = AddLabel(QStringLiteral("&DDE Name:"), {}, Qt::AlignRight);
    ddeLabel->setTextFormat(Qt::AutoText);
    ddeLabel->setWordWrap(false);
    dde = new QLineEdit(settings.dde, this);
    dde->setObjectName(QStringLiteral("110"));
    // Keeps typing within what a later load returns.
    dde->setMaxLength(kDdeLength);
    ddeLabel->setBuddy(dde);
    // A screen reader reads the box by its caption, without the mnemonic's & and the colon.
    dde->setAccessibleName(QStringLiteral("DDE Name"));
    ddeRow->addStretch();
    ddeRow->addWidget(ddeLabel);
    ddeRow->addWidget(dde);
    ddeRow->addStretch();
    layout->addLayout(ddeRow);

    layout->addSpacing(6);
    layout->addWidget(text(108, Qt::AlignHCenter));

    const ButtonRow buttons = AddOkCancelRow(QStringLiteral("OK"));
    QPushButton* ok = buttons.ok;
    QPushButton* cancel = buttons.cancel;
    layout->addLayout(buttons.layout);

    connect(browseExe, &QPushButton::clicked, this,
            [this] { Browse(exe, static_cast<int>(BrowseMode::Program)); });
    connect(browseIni, &QPushButton::clicked, this,
            [this] { Browse(ini, static_cast<int>(BrowseMode::Settings)); });
    connect(ok, &QPushButton::clicked, this, &InstallDialog::Accept);
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
    // The width is reckoned from 344, the further right of the two icon positions, whichever look
    // is in use.
    setMinimumWidth(DialogPoint(this, 344, 0).x() + 48);
    SetIconPoint(oldLook ? QPoint(344, 20) : QPoint(290, 20));
}

// `path` goes in as the current choice and comes back as the new one; the label changes only when
// BrowseForFile returns true. Nothing is stored until OK.
void InstallDialog::Browse(QLabel* field, int mode) {
    // Paths keep their letter case: on this file system another case names another file.
    QString path = field->text();
    if (BrowseForFile(this, static_cast<BrowseMode>(mode), path))
        field->setText(path);
}

void InstallDialog::Accept() {
    // Collected in a local copy, so a failed save leaves the caller's settings as they were.
    HelperSettings chosen;
    chosen.exe = exe->text().left(kPathLength);
    chosen.ini = ini->text().left(kPathLength);
    chosen.dde = dde->text().left(kDdeLength);
    // Save tries all three keys even after one fails, so a failure can leave some of them written.
    // A value holding a line break also fails here, as WriteProfileString refuses it.
    if (!store.Save(chosen)) {
        // The window stays open with what was entered, to try again or cancel.
        QMessageBox box(QMessageBox::Critical, windowTitle(),
                        QStringLiteral("The settings could not be saved to %1.\n\nCheck that "
                                       "this file can be written, then choose OK again.")
                            .arg(QDir::toNativeSeparators(store.WritePath())),
                        QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("SaveFailed"));
        box.setWindowIcon(windowIcon());
        box.exec();
        return;
    }
    // Assigned before the callback, so code that reads the same settings object there sees the new
    // values.
    settings = chosen;
    // An empty std::function throws when called, so having no callback is allowed for here.
    if (afterSave)
        afterSave();
    done(1);
}

} // namespace velquor
