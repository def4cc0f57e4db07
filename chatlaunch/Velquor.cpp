/*
 * Carries one link request from the command line to the conversation with the client, or opens the
 * set-up window when there is nothing to hand on. Run loads the settings and calls Intake, which
 * reads, tidies, checks and, if the link asks for it, confirms the request before
 * HandleLinkRequest gets it. The outcome is kept in lastResult, and whether the helper window
 * still exists decides if Run stays in its event loop. The ConversationUi methods make that window
 * on demand as the parent of their dialogs.
 */
#include "Velquor.h"

#include "AskDialog.h"
#include "Beep.h"
#include "DdeClient.h"
#include "HelperWindow.h"
#include "InstallDialog.h"
#include "LinkDialog.h"
#include "ProfileFile.h"
#include "WarnDialog.h"

#include <QEventLoop>
#include <QFileInfo>

#include <cstdio>

namespace velquor {
namespace {

// A request that cannot be handed on gives a beep, and its reason on standard error for the
// terminal it was started from. A key is never written there.
void SayWhy(const QString& why) {
    std::fprintf(stderr, "velquor: %s\n", qUtf8Printable(why));
    std::fflush(stderr);
}

} // namespace

Velquor::Velquor(const QString& programDir) : store(programDir) {}

Velquor::~Velquor() {
    DestroyHelperWindow();
}

int Velquor::Run(const QStringList& arguments) {
    oldLook = !PlatformUsesNewLook();
    settings = store.Load();
    request = LinkRequest{};
    lastResult = kNothingMore;

    const int status = Intake(arguments);

    // window is a QPointer and so null again once Intake has destroyed the window. The loop is
    // entered only when a window is left, since its destroyed signal is what ends the loop.
    if (window) {
        QEventLoop loop;
        QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec();
    }
    FreeDdeHandles();
    return status;
}

int Velquor::Intake(const QStringList& arguments) {
    if (arguments.isEmpty()) {
        EnsureHelperWindow()->PostSetupRequest();
        return 0;
    }
    // A file name with a blank that came unquoted arrives in pieces: "my" and "link.ini" become
    // "my link.ini" again.
    QString name = arguments.join(QLatin1Char(' '));
    if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
        name = name.mid(1, name.size() - 2);
    if (!ReadRequest(name))
        return 1;
    if (!request.NamesServerOrChannel()) {
        EnsureHelperWindow()->PostSetupRequest();
        return 0;
    }

    // Tidied first, so that RefusedField judges the values that are handed on.
    TidyRequest(request);
    if (const QString field = RefusedField(request); !field.isEmpty()) {
        SayWhy(QStringLiteral("refused: the link's %1 cannot be handed to the client").arg(field));
        Beep();
        return 1;
    }
    if (request.confirm.startsWith(QLatin1Char('1'))) {
        bool proceed = false;
        {
            // The dialog is the window's child: it must be gone before the window goes.
            LinkDialog dialog(EnsureHelperWindow(), request, oldLook);
            proceed = dialog.exec() == 1;
        }
        if (!proceed) {
            DestroyHelperWindow();
            return 0;
        }
    }

    lastResult = HandleLinkRequest(request, settings, store, *this);
    // With no client known the window stays, so Run's loop goes on and ShowSetup can repeat the
    // request; otherwise its removal lets Run return at once.
    if (lastResult == kClientUnknown)
        EnsureHelperWindow()->PostSetupRequest();
    else
        DestroyHelperWindow();
    return 0;
}

bool Velquor::ReadRequest(const QString& name) {
    if (IsIrcUrl(name)) {
        if (ParseIrcUrl(name, request))
            return true;
        SayWhy(QStringLiteral("refused: not an irc:// link the client can be given (an ircs:// "
                              "link, a nick, an unknown flag, or a host, port or channel no irc "
                              "link can have)"));
        Beep();
        return false;
    }
    if (!ReadLinkFile(name, request)) {
        SayWhy(QFileInfo::exists(name)
                   ? QStringLiteral("cannot read the link file (a regular file of at most %1 KiB "
                                    "is read): %2")
                         .arg(QString::number(kMaxSmallFileSize / 1024), name)
                   : QStringLiteral("no such link file: %1").arg(name));
        Beep();
        return false;
    }
    return true;
}

HelperWindow* Velquor::EnsureHelperWindow() {
    if (!window)
        window = CreateHelperWindow([this](QWidget* parent) { ShowSetup(parent); });
    return window;
}

void Velquor::DestroyHelperWindow() {
    // Deleting null does nothing, so this may be called with no window; the QPointer clears itself
    // afterwards.
    delete window.data();
}

void Velquor::ShowSetup(QWidget* parent) {
    InstallDialog dialog(parent, settings, store, oldLook, [this] {
        // A request that found no client program runs again with what was just set up.
        if (lastResult == kClientUnknown)
            lastResult = HandleLinkRequest(request, settings, store, *this);
    });
    dialog.exec();
}

void Velquor::ShowVersionWarning(const QString& versionReply) {
    WarnDialog dialog(EnsureHelperWindow(), versionReply);
    dialog.exec();
}

ServerChoice Velquor::AskServerChange(const QString& currentServerPort,
                                      const LinkRequest& request) {
    AskDialog dialog(EnsureHelperWindow(), currentServerPort, request);
    // The dialog's result codes must equal the ServerChoice values, as the cast checks nothing.
    return static_cast<ServerChoice>(dialog.exec());
}

void Velquor::Beep() {
    // Qualified, because a bare Beep() here would find this method and call itself without end.
    velquor::Beep();
}

} // namespace velquor
