#pragma once

#include <QString>

namespace velquor {

inline constexpr int kPathSize = 300;
inline constexpr int kDdeNameSize = 100;
inline const QString kDefaultDdeName = QStringLiteral("Zandrel");

struct HelperSettings {
    QString exe; // the client's program
    QString ini; // the client's settings file
    QString dde = kDefaultDdeName;
};

// "velquor.ini", section "Main", beside the program when it runs from a folder of its own that
// can be written (a build, a copy in a folder of the user's). A program installed under /usr, or
// in a folder we cannot write to, keeps the file in $XDG_CONFIG_HOME/velquor/, where a save can
// last and no package's files are touched; until the user saves, the default is read from
// velquor/velquor.ini in the system's configuration folders ($XDG_CONFIG_DIRS, /etc/xdg) for an
// install under /usr, from the program's folder otherwise.
class SettingsStore {
public:
    explicit SettingsStore(const QString& programDir);

    HelperSettings Load() const;
    bool Save(const HelperSettings& settings) const;
    bool SaveKey(const QString& key, const QString& value) const;

    QString ReadPath() const;
    QString WritePath() const;

private:
    QString programFile;
    QString userFile;
    QString defaultFile; // read while the user has no file of their own
    bool besideProgram;
};

} // namespace velquor
