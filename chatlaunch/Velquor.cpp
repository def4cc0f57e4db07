/*
 * Takes one link request from the command line to the chat client. Run loads the settings, lets
 * Intake read, check and confirm the request, and then stays in an event loop only if Intake left
 * the hidden window alive. The request, the settings and the last result are members because the
 * set-up dialog's callback may run the same request again long after Intake has returned.
 */
#include "Velquor.h"

#include "AskDialog.h"
#include "Beep.h"
#include "DdeClient.h"
#include "HelperWindow.h"
#include "InstallDialog.h"
#include "LinkDialog.h"
#include "WarnDialog.h"

#include <QEventLoop>

namespace velquor {

Velquor::Velquor(const QString& programDir) : store(programDir) {}

Velquor::~Velquor() {
    DestroyHelperWindow();
}

int Velquor::Run(const QStringList& arguments) {
    oldLook = !PlatformUsesNewLook();
    if (oldLook)
        ctl3d.Load();
    settings = store.Load();
    request = LinkRequest{};
    lastResult = kNothingMore;

    Intake(arguments);

    // Intake has finished by now, so a null pointer means that no window is left to wait for.
    // Otherwise the loop ends when the window is destroyed.
    if (window) {
        QEventLoop loop;
        QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec();
    }
    ctl3d.Release();
    FreeDdeHandles();
    return 0;
}

void Velquor::Intake(const QStringList& arguments) {
    if (arguments.isEmpty()) {
        EnsureHelperWindow()->PostSetupRequest();
        return;
    }
    QString name = arguments.join(QLatin1Char(' '));
    if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
        name = name.mid(1, name.size() - 2);
    if (!ReadRequest(name))
        return;
    if (!request.NamesServerOrChannel()) {
        EnsureHelperWindow()->PostSetupRequest();
        return;
    }

    // Tidied first, so the check sees the same fields that are then confirmed and handed on.
    TidyRequest(request);
    if (HasUnsafeField(request)) {
        Beep();
        return;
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
            return;
        }
    }

    // With kClientUnknown the window stays, which keeps Run in its loop until set-up is over;
    // after any other result it goes and the loop is skipped.
    lastResult = HandleLinkRequest(request, settings, store, *this);
    if (lastResult == kClientUnknown)
        EnsureHelperWindow()->PostSetupRequest();
    else
        DestroyHelperWindow();
}

bool Velquor::ReadRequest(const QString& name) {
    if (IsIrcUrl(name)) {
        if (ParseIrcUrl(name, request))
            return true;
        Beep();
        return false;
    }
    if (!ReadLinkFile(name, request)) {
        Beep();
        return false;
    }
    return true;
}

// The QPointer turns null when the window is deleted, so a later call makes a new one.
HelperWindow* Velquor::EnsureHelperWindow() {
    if (!window)
        window = CreateHelperWindow([this](QWidget* parent) { ShowSetup(parent); });
    return window;
}

void Velquor::DestroyHelperWindow() {
    delete window.data();
}

void Velquor::ShowSetup(QWidget* parent) {
    // With no request taken in, lastResult is still kNothingMore and the callback does nothing.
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
    // The dialog's result code is taken as the enum's number, so the two must agree.
    return static_cast<ServerChoice>(dialog.exec());
}

void Velquor::Beep() {
    velquor::Beep();
}

} // namespace velquor
