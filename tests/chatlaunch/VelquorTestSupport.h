#pragma once

#include <QDialog>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace velquor::test {

// A scratch folder with a lower-case path: the helper lower-cases the paths it learns.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    QString Path() const { return path; }
    QString File(const QString& name) const { return path + QLatin1Char('/') + name; }
    QString Write(const QString& name, const QByteArray& content) const;

private:
    QString path;
};

// The fake IRC client as a separate process on the session bus.
class FakeIrcClient {
public:
    // replies: WORD=TEXT pairs; extra: further switches such as --silent VERSION.
    FakeIrcClient(const QString& service, const QStringList& replies,
                  const QStringList& extra = {});
    ~FakeIrcClient();

    bool Ready() const { return ready; }
    QStringList Records() const; // "Request /WORD WORD" and "Poke /WORD WORD DATA" lines
    QStringList Pokes() const;   // the data of each poke, in order

private:
    QProcess process;
    QString recordFile;
    bool ready = false;
};

// The fake client program copied to dir/name; Arguments() waits for the run it records.
class FakeProgram {
public:
    FakeProgram(const QString& dir, const QString& name = QStringLiteral("zandrel.exe"));
    QString Path() const { return path; }
    bool WasStarted() const;
    QStringList Arguments() const; // waits up to a few seconds for the started program

private:
    QString path;
};

// Answers the helper's dialogs as a person would. Every QDialog that shows is named in
// Shown(); one with a queued answer gets it, any other is cancelled and counted as unexpected.
class DialogScript : public QObject {
public:
    using Answer = std::function<void(QDialog*)>;
    DialogScript();
    ~DialogScript() override;

    void Expect(const QString& dialogName, Answer answer);
    const QStringList& Shown() const { return shown; }
    const QStringList& Unexpected() const { return unexpected; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<std::pair<QString, Answer>> answers;
    QStringList shown;
    QStringList unexpected;
};

// Clicks the button whose objectName is the control number.
void Click(QWidget* dialog, const QString& control);
QString ControlText(QWidget* dialog, const QString& control);

// A "velquor.ini" for the program folder.
QByteArray SettingsFile(const QString& exe, const QString& ini, const QString& dde);

// The system's default settings of an installed program: velquor/velquor.ini, read-only, in the
// second of two configuration folders named by XDG_CONFIG_DIRS, and the user's own file
// removed; both put back as they were on destruction.
class SystemSettings {
public:
    SystemSettings(const ScratchDir& dir, const QByteArray& content);
    ~SystemSettings();
    SystemSettings(const SystemSettings&) = delete;
    SystemSettings& operator=(const SystemSettings&) = delete;

    static QString UserFile(); // $XDG_CONFIG_HOME/velquor/velquor.ini

private:
    QByteArray oldDirs;
    bool hadDirs;
};

// A fresh service name per test, so no client of an earlier test answers.
QString UniqueService();

} // namespace velquor::test
