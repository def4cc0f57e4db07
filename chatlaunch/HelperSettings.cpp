#include "HelperSettings.h"

#include "ProfileFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace velquor {
namespace {

const QString kSection = QStringLiteral("Main");
const QString kFileName = QStringLiteral("velquor.ini");
const QString kFolderAndName = QStringLiteral("/velquor/") + kFileName;

// /usr belongs to the packages: a file left there would be no package's, outlive the removal
// of the program and become every user's default. Links are followed, so /bin on a merged /usr
// counts too.
bool IsUnderUsr(const QString& dir) {
    QString path = QFileInfo(dir).canonicalFilePath();
    if (path.isEmpty())
        path = QDir::cleanPath(QDir(dir).absolutePath());
    return path == QStringLiteral("/usr") || path.startsWith(QStringLiteral("/usr/"));
}

// Permission bits say nothing for root or read-only mounts: try to create a file instead.
bool CanCreateFileIn(const QString& dir) {
    // The probe deletes its file when it goes out of scope, so none is left in the folder.
    QTemporaryFile probe(dir + QStringLiteral("/.velquor-probe-XXXXXX"));
    return probe.open();
}

QString UserConfigFile() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return base + kFolderAndName;
}

// The first velquor/velquor.ini of the system's configuration folders, after the user's own;
// /etc/xdg's when none holds one.
QString SystemConfigFile() {
    QStringList dirs = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    if (!dirs.isEmpty())
        dirs.removeFirst(); // the user's folder
    for (const QString& dir : dirs)
        if (QFileInfo::exists(dir + kFolderAndName))
            return dir + kFolderAndName;
    return (dirs.isEmpty() ? QStringLiteral("/etc/xdg") : dirs.first()) + kFolderAndName;
}

QString ExistingFileOrEmpty(const QString& path) {
    // A stored path that now names nothing, or names a folder, loads as empty.
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

} // namespace

SettingsStore::SettingsStore(const QString& programDir)
    : programFile(QDir(programDir).filePath(kFileName)), userFile(UserConfigFile()) {
    const bool installed = IsUnderUsr(programDir);
    // No probe file is ever made in a folder of the system.
    besideProgram = !installed && CanCreateFileIn(programDir);
    defaultFile = installed ? SystemConfigFile() : programFile;
}

QString SettingsStore::ReadPath() const {
    if (besideProgram)
        return programFile;
    return QFileInfo::exists(userFile) ? userFile : defaultFile;
}

QString SettingsStore::WritePath() const {
    return besideProgram ? programFile : userFile;
}

HelperSettings SettingsStore::Load() const {
    // A file we cannot read as a small regular file gives the defaults.
    QString text;
    ReadSmallTextFile(ReadPath(), text);
    HelperSettings settings;
    settings.exe =
        ExistingFileOrEmpty(ProfileString(text, kSection, QStringLiteral("Exe"), {}, kPathSize));
    settings.ini =
        ExistingFileOrEmpty(ProfileString(text, kSection, QStringLiteral("Ini"), {}, kPathSize));
    settings.dde =
        ProfileString(text, kSection, QStringLiteral("Dde"), kDefaultDdeName, kDdeNameSize);
    return settings;
}

bool SettingsStore::SaveKey(const QString& key, const QString& value) const {
    const QString path = WritePath();
    if (!besideProgram && !QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // A first save into the user's folder starts from the default it was reading, when that
    // could be read: a copy of one that cannot would refuse every save. The copy takes the
    // default's permissions, and a read-only one must not stop later saves.
    QString shipped;
    if (!besideProgram && !QFileInfo::exists(path) && ReadSmallTextFile(defaultFile, shipped) &&
        (!QFile::copy(defaultFile, path) ||
         !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                          QFile::ReadOther)))
        return false;
    return WriteProfileString(path, kSection, key, value);
}

bool SettingsStore::Save(const HelperSettings& settings) const {
    // The three keys are written before the results are combined, so one failure does not skip the
    // rest; false can therefore mean that some keys were saved.
    const bool exe = SaveKey(QStringLiteral("Exe"), settings.exe);
    const bool ini = SaveKey(QStringLiteral("Ini"), settings.ini);
    const bool dde = SaveKey(QStringLiteral("Dde"), settings.dde);
    return exe && ini && dde;
}

} // namespace velquor
