#pragma once

#include "HelperSettings.h"
#include "LinkRequest.h"

#include <QString>
#include <QStringList>

namespace velquor {

class SettingsStore;

// What the user says when the client is connected to another server.
enum class ServerChoice { Cancel = 0, ChangeServers = 1, JoinHere = 2, RunAnotherCopy = 3 };

// The dialogs and the beep the conversation needs; the program shows real dialogs.
class ConversationUi {
public:
    virtual ~ConversationUi() = default;
    virtual void ShowVersionWarning(const QString& versionReply) = 0;
    virtual ServerChoice AskServerChange(const QString& currentServerPort,
                                         const LinkRequest& request) = 0;
    virtual void Beep() = 0;
};

enum LinkResult { kNothingMore = 0, kHandedOver = 1, kClientUnknown = 2 };

// The CONNECT texts; "1" ends every one.
QString ConnectTextFull(const LinkRequest& request);       // server,port,channel[ password],1
QString ConnectTextServerPort(const LinkRequest& request); // server,port,1
QString ConnectTextChannel(const LinkRequest& request);    // channel[ password],1

// The client's command line after the program: one argument per switch, the value joined to it.
QStringList ClientArguments(const HelperSettings& settings, const LinkRequest& request);

bool VersionIsSupported(const QString& versionReply);

// Hands one link request to the client, learning and storing its paths on the way.
int HandleLinkRequest(const LinkRequest& request, HelperSettings& settings,
                      const SettingsStore& store, ConversationUi& ui);

} // namespace velquor
