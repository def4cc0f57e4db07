/*
 * Loads and saves three settings in one of two ini files, chosen by whether the program folder
 * accepts a new file. That test runs once, in the constructor, and its result steers ReadPath and
 * WritePath from then on. The two paths can differ: until the user's file exists, loading reads
 * the program folder's file while saving goes to the user's.
 */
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
    return base + QStringLiteral("/velquor/") + kFileName;
}

QString ExistingFileOrEmpty(const QString& path) {
    // A stored path that now names nothing, or names a folder, loads as empty.
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

} // namespace

SettingsStore::SettingsStore(const QString& programDir)
    : programFile(QDir(programDir).filePath(kFileName)), userFile(UserConfigFile()),
      programDirWritable(CanCreateFileIn(programDir)) {}

QString SettingsStore::ReadPath() const {
    if (programDirWritable || !QFileInfo::exists(userFile))
        return programFile;
    return userFile;
}

QString SettingsStore::WritePath() const {
    return programDirWritable ? programFile : userFile;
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
    // The folder must exist before the copy and the write below; mkpath also succeeds when it is
    // already there.
    if (!programDirWritable && !QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // A first save into the user's folder starts from what the program folder held.
    if (!programDirWritable && !QFileInfo::exists(path) && QFileInfo(programFile).isFile() &&
        !QFile::copy(programFile, path))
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
