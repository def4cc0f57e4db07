#include "VelquorTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

namespace velquor::test {
namespace {
int counter = 0;
}

ScratchDir::ScratchDir()
    : path(QStringLiteral("/tmp/velquor-test-%1-%2").arg(getpid()).arg(++counter)) {
    QDir(path).removeRecursively();
    QDir().mkpath(path);
}

ScratchDir::~ScratchDir() {
    // Gives the owner full rights back first: nothing can be deleted from a folder that has lost
    // its write permission.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir(path).removeRecursively();
}

QString ScratchDir::Write(const QString& name, const QByteArray& content) const {
    QFile file(File(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return file.fileName();
}

FakeIrcClient::FakeIrcClient(const QString& service, const QStringList& replies,
                             const QStringList& extra)
    : recordFile(QStringLiteral("/tmp/velquor-test-%1-records-%2").arg(getpid()).arg(++counter)) {
    QFile::remove(recordFile);
    QStringList args{QStringLiteral("--bus-name"), QStringLiteral("dde.") + service,
                     QStringLiteral("--record"), recordFile};
    for (const QString& reply : replies)
        args << QStringLiteral("--reply") << reply;
    args << extra;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral(VELQUOR_FAKE_IRC_CLIENT), args);
    // Ready only once the client has printed its "ready" line, not merely started. Either wait
    // running out leaves this false, so a test checks Ready() before it relies on the client.
    ready = process.waitForStarted(5000) && process.waitForReadyRead(5000) &&
            process.readLine().startsWith("ready");
}

FakeIrcClient::~FakeIrcClient() {
    process.kill();
    process.waitForFinished(5000);
    QFile::remove(recordFile);
}

QStringList FakeIrcClient::Records() const {
    QFile file(recordFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Strips the fixed prefix of 22 characters; sizeof also counts the closing zero, hence the minus
// 1. "Poke /CONNECT CONNECT s.net,6668,#c,1" becomes "s.net,6668,#c,1".
QStringList FakeIrcClient::Pokes() const {
    QStringList pokes;
    for (const QString& line : Records())
        if (line.startsWith(QLatin1String("Poke /CONNECT CONNECT ")))
            pokes << line.mid(int(sizeof "Poke /CONNECT CONNECT ") - 1);
    return pokes;
}

FakeProgram::FakeProgram(const QString& dir, const QString& name) : path(dir + '/' + name) {
    // QFile::copy refuses to overwrite, so an earlier copy has to go first.
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(QStringLiteral(VELQUOR_FAKE_CLIENT_PROGRAM), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The program renames its finished list into place, so once the file exists it is complete.
bool FakeProgram::WasStarted() const {
    return QFile::exists(path + ".args");
}

QStringList FakeProgram::Arguments() const {
    // The program is started detached; this waits for it, it does not time anything.
    const QDeadlineTimer deadline(10000);
    while (!WasStarted() && !deadline.hasExpired())
        QThread::msleep(10);
    QFile file(path + ".args");
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<not started>")};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

DialogScript::DialogScript() {
    qApp->installEventFilter(this);
}

DialogScript::~DialogScript() {
    qApp->removeEventFilter(this);
}

void DialogScript::Expect(const QString& dialogName, Answer answer) {
    answers.emplace_back(dialogName, std::move(answer));
}

// Only looks on: returning false lets the dialog receive its Show event as usual. Just the front
// of the queue is compared, so a dialog that comes too early is rejected and the queued answer
// stays.
bool DialogScript::eventFilter(QObject* watched, QEvent* event) {
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (event->type() != QEvent::Show || !dialog || !dialog->isWindow())
        return false;
    const QString name = dialog->objectName();
    shown << name;
    Answer answer;
    if (!answers.empty() && answers.front().first == name) {
        answer = std::move(answers.front().second);
        // Taken off the queue before it runs, because an answer may itself open a dialog that
        // needs the next entry.
        answers.erase(answers.begin());
    } else {
        unexpected << name;
        answer = [](QDialog* d) { d->reject(); };
    }
    QPointer<QDialog> guard(dialog);
    // Put off until the event loop runs again, when the dialog has finished showing. The guard
    // covers a dialog deleted in the meantime.
    QTimer::singleShot(0, dialog, [guard, answer] {
        if (guard)
            answer(guard);
    });
    return false;
}

void Click(QWidget* dialog, const QString& control) {
    auto* button = dialog->findChild<QAbstractButton*>(control);
    ASSERT_NE(button, nullptr) << control.toStdString();
    button->click();
}

QString ControlText(QWidget* dialog, const QString& control) {
    if (auto* label = dialog->findChild<QLabel*>(control))
        return label->text();
    if (auto* edit = dialog->findChild<QLineEdit*>(control))
        return edit->text();
    if (auto* button = dialog->findChild<QAbstractButton*>(control))
        return button->text();
    return QStringLiteral("<no control %1>").arg(control);
}

QByteArray SettingsFile(const QString& exe, const QString& ini, const QString& dde) {
    return QStringLiteral("[Main]\nExe=%1\nIni=%2\nDde=%3\n").arg(exe, ini, dde).toUtf8();
}

SystemSettings::SystemSettings(const ScratchDir& dir, const QByteArray& content)
    : oldDirs(qgetenv("XDG_CONFIG_DIRS")), hadDirs(qEnvironmentVariableIsSet("XDG_CONFIG_DIRS")) {
    const QString system = dir.File(QStringLiteral("xdg"));
    EXPECT_TRUE(QDir().mkpath(system + QStringLiteral("/velquor")));
    const QString file = dir.Write(QStringLiteral("xdg/velquor/velquor.ini"), content);
    EXPECT_TRUE(
        QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    qputenv("XDG_CONFIG_DIRS", (dir.File(QStringLiteral("none")) + u':' + system).toLocal8Bit());
    QFile::remove(UserFile());
}

SystemSettings::~SystemSettings() {
    QFile::remove(UserFile());
    if (hadDirs)
        qputenv("XDG_CONFIG_DIRS", oldDirs);
    else
        qunsetenv("XDG_CONFIG_DIRS");
}

QString SystemSettings::UserFile() {
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/velquor/velquor.ini");
}

QString UniqueService() {
    return QStringLiteral("ZandrelTest%1_%2").arg(getpid()).arg(++counter);
}

} // namespace velquor::test
