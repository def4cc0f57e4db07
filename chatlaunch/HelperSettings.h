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

// "velquor.ini", section "Main", beside the program. A program folder we cannot write to (an
// install under /usr) moves the file to $XDG_CONFIG_HOME/velquor/, where a save can last.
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
    bool programDirWritable;
};

} // namespace velquor
