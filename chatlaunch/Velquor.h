#pragma once

#include "Conversation.h"
#include "HelperSettings.h"
#include "LinkRequest.h"
#include "PlatformLook.h"

#include <QPointer>
#include <QStringList>

class QWidget;

namespace velquor {

class HelperWindow;

// The helper from start to end: settings, intake of one link request, the conversation, the
// set-up window, and the message loop while the hidden window lives.
class Velquor : public ConversationUi {
public:
    // programDir is the program's own folder, which says where "velquor.ini" lives (see
    // SettingsStore).
    explicit Velquor(const QString& programDir);
    ~Velquor() override;

    // arguments: the command line after the program's name. Returns the exit status: 1 when
    // the link file is missing or cannot be read, or the link is refused (each said on standard
    // error), 0 otherwise.
    int Run(const QStringList& arguments);

    int LastResult() const { return lastResult; }
    const LinkRequest& Request() const { return request; }
    const HelperSettings& Settings() const { return settings; }

    void ShowVersionWarning(const QString& versionReply) override;
    ServerChoice AskServerChange(const QString& currentServerPort,
                                 const LinkRequest& request) override;
    void Beep() override;

private:
    int Intake(const QStringList& arguments);
    bool ReadRequest(const QString& name);
    HelperWindow* EnsureHelperWindow();
    void DestroyHelperWindow();
    void ShowSetup(QWidget* parent);

    SettingsStore store;
    HelperSettings settings;
    LinkRequest request;
    int lastResult = kNothingMore;
    bool oldLook = false;
    QPointer<HelperWindow> window;
};

} // namespace velquor
