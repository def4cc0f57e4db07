/*
 * Runs a file dialog for the client's program or settings file and writes the chosen path back to
 * the caller's field. The field's old text picks the start folder, the mode picks title and
 * filters, and an event filter centres the window. On cancel or a refused choice the field keeps
 * its old text.
 */
#include "BrowseForFile.h"

#include "ProgramIcon.h"
#include "WindowPlacement.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>

namespace velquor {
namespace {

// Longest path accepted, in UTF-16 units: 299 passes, 300 is refused.
constexpr int kFileNameLength = 299;

// The hook of the open-file dialog: centre it when it shows.
class CentreOnShow : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The cast holds because the filter is installed on a dialog only.
        if (event->type() == QEvent::Show)
            CentreWindow(static_cast<QWidget*>(watched));
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QString BrowseStartFolder(const QString& fieldText) {
    if (fieldText.isEmpty())
        return {};
    // "/opt/client/client.ini" gives "/opt/client"; a bare "client.ini" gives ".", the current
    // directory.
    QString folder = QFileInfo(fieldText).path();
    // Roots such as "/" or "C:/" need their slash, so only longer paths lose it.
    if (folder.size() > 3 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

bool BrowseForFile(QWidget* owner, BrowseMode mode, QString& fieldText) {
    const bool program = mode == BrowseMode::Program;
    QFileDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("1536"));
    dialog.setWindowIcon(ProgramIcon());
    // Set before the other properties, and needed for the centring: a native dialog would not show
    // this widget.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setWindowTitle(program ? QStringLiteral("Velquor Select Exe file...")
                                  : QStringLiteral("Velquor Select Ini file..."));
    const QString own =
        program ? QStringLiteral("EXE files(*.exe)") : QStringLiteral("INI files(*.ini)");
    const QString allFiles = QStringLiteral("All files (*)");
    dialog.setNameFilters({own, allFiles});
    // Programs here have no ".exe" ending: the program dialog lists every file, with no
    // "*.exe" in its file name box either.
    dialog.selectNameFilter(program ? allFiles : own);
    const QString folder = BrowseStartFolder(fieldText);
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    if (!program)
        dialog.selectFile(QStringLiteral("*.ini"));
    // Lives on the stack until exec() has returned, so the filter is there for the show event.
    CentreOnShow hook;
    dialog.installEventFilter(&hook);

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QString chosen = dialog.selectedFiles().front();
    if (chosen.size() > kFileNameLength || !QFileInfo(chosen).isFile())
        return false;
    fieldText = chosen;
    return true;
}

} // namespace velquor
