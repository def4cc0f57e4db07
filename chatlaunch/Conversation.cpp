/*
 * Hands a link request to a running client over DDE-style transactions, or starts the client with
 * the request on its command line. HandleLinkRequest asks in turn for the version, the paths the
 * settings lack, the connection state and the current server, then pokes a CONNECT text that fits
 * the answers. When a needed reply or the poke fails, it falls back to StartClient. The user is
 * asked only when the request names a different server.
 */
#include "Conversation.h"

#include "DdeClient.h"

#include <QFileInfo>
#include <QProcess>

namespace velquor {
namespace {

// The password follows the channel after a space: "#rust" with "pw" gives "#rust pw".
QString WithPassword(const QString& channel, const LinkRequest& request) {
    return request.password.isEmpty() ? channel : channel + QLatin1Char(' ') + request.password;
}

// Learns a path the settings lack; it is kept only when the file is there.
void LearnPath(const QString& service, const char* word, const char* key, QString& path,
               const SettingsStore& store) {
    if (!path.isEmpty())
        return;
    // The result is not checked because an empty path already tells of failure. path belongs to
    // the caller's settings, so a reply naming no existing file still serves this run but is not
    // saved.
    DdeTransact(service, QLatin1String(word), path, DdeMode::Request);
    // Kept in its own letter case: on this file system another case names another file.
    if (!path.isEmpty() && QFileInfo::exists(path))
        store.SaveKey(QLatin1String(key), path);
}

// The server part of a server:port reply; an IPv6 address keeps its brackets and its colons.
QString ServerOfServerPort(const QString& serverPort) {
    // In "[::1]:6667" the "]:" is at index 4, so the first five characters, "[::1]", are returned.
    // Cutting at the first colon, as for "host:6667", would leave only "[".
    const qsizetype close = serverPort.indexOf(QLatin1String("]:"));
    if (serverPort.startsWith(QLatin1Char('[')) && close > 0)
        return serverPort.left(close + 1);
    return serverPort.left(serverPort.indexOf(QLatin1Char(':')));
}

// True means the client was on the bus to receive the text, not that it acted on it. text is a
// copy because DdeTransact takes a non-const reference.
bool Poke(const QString& service, QString text) {
    return DdeTransact(service, QStringLiteral("CONNECT"), text, DdeMode::Poke);
}

// An unknown program path is reported to the caller without a beep; a start that fails beeps and
// ends the request.
int StartClient(const LinkRequest& request, const HelperSettings& settings, ConversationUi& ui) {
    if (settings.exe.isEmpty())
        return kClientUnknown;
    // An argument list reaches the client as it is: no shell, no field can add a switch.
    if (QProcess::startDetached(settings.exe, ClientArguments(settings, request)))
        return kHandedOver;
    ui.Beep();
    return kNothingMore;
}

} // namespace

QString ConnectTextFull(const LinkRequest& request) {
    return request.server + QLatin1Char(',') + request.port + QLatin1Char(',') +
           WithPassword(request.channel, request) + QStringLiteral(",1");
}

QString ConnectTextServerPort(const LinkRequest& request) {
    return request.server + QLatin1Char(',') + request.port + QStringLiteral(",1");
}

QString ConnectTextChannel(const LinkRequest& request) {
    return WithPassword(request.channel, request) + QStringLiteral(",1");
}

// An empty field leaves out its switch, and a port counts only with a server: "host", "7000" and
// "#a" give "-shost:7000" and "-j#a".
QStringList ClientArguments(const HelperSettings& settings, const LinkRequest& request) {
    QStringList args;
    if (!settings.ini.isEmpty())
        args << QStringLiteral("-i") + settings.ini;
    if (!request.server.isEmpty()) {
        QString server = QStringLiteral("-s") + request.server;
        if (!request.port.isEmpty())
            server += QLatin1Char(':') + request.port;
        args << server;
    }
    if (!request.channel.isEmpty())
        args << QStringLiteral("-j") + request.channel;
    if (!request.password.isEmpty())
        args << QStringLiteral("-p") + request.password;
    return args;
}

// Matches anywhere in the reply, so "4.6" also admits "4.61".
bool VersionIsSupported(const QString& versionReply) {
    return versionReply.contains(QLatin1String("4.52")) ||
           versionReply.contains(QLatin1String("4.6"));
}

int HandleLinkRequest(const LinkRequest& request, HelperSettings& settings,
                      const SettingsStore& store, ConversationUi& ui) {
    const QString& service = settings.dde;
    QString work;

    if (!DdeTransact(service, QStringLiteral("VERSION"), work, DdeMode::Request) || work.isEmpty())
        return StartClient(request, settings, ui);
    if (!VersionIsSupported(work)) {
        ui.ShowVersionWarning(work);
        return kNothingMore;
    }

    // Learned before the connection queries, so that a later fallback to StartClient already has
    // the program path.
    LearnPath(service, "EXENAME", "Exe", settings.exe, store);
    LearnPath(service, "INIFILE", "Ini", settings.ini, store);

    work.clear();
    if (!DdeTransact(service, QStringLiteral("CONNECTED"), work, DdeMode::Request))
        return StartClient(request, settings, ui);
    if (work.compare(QLatin1String("not connected"), Qt::CaseInsensitive) == 0)
        return Poke(service, ConnectTextFull(request)) ? kHandedOver
                                                       : StartClient(request, settings, ui);

    work.clear();
    if (!DdeTransact(service, QStringLiteral("SERVERPORT"), work, DdeMode::Request) ||
        !work.contains(QLatin1Char(':')))
        return StartClient(request, settings, ui);
    const QString currentServerPort = work;
    const QString currentServer = ServerOfServerPort(work);

    // The channel alone is enough when the request names no server, names the current one, or the
    // user chooses to join here.
    QString text = ConnectTextChannel(request);
    // Only the server names are compared, ignoring case; a different port alone does not bring up
    // the question.
    if (!request.server.isEmpty() &&
        request.server.compare(currentServer, Qt::CaseInsensitive) != 0) {
        switch (ui.AskServerChange(currentServerPort, request)) {
        case ServerChoice::Cancel:
            return kNothingMore;
        case ServerChoice::ChangeServers:
            text = request.channel.isEmpty() ? ConnectTextServerPort(request)
                                             : ConnectTextFull(request);
            break;
        case ServerChoice::JoinHere:
            break;
        case ServerChoice::RunAnotherCopy:
            return StartClient(request, settings, ui);
        }
    }
    // The client may have left the bus while the question was open; the request then goes to a new
    // copy.
    return Poke(service, text) ? kHandedOver : StartClient(request, settings, ui);
}

} // namespace velquor
