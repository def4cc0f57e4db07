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

Velquor::Velquor(const QString& programDir) : store_(programDir) {}

Velquor::~Velquor() {
    DestroyHelperWindow();
}

int Velquor::Run(const QStringList& arguments) {
    oldLook_ = !PlatformUsesNewLook();
    if (oldLook_)
        ctl3d_.Load();
    settings_ = store_.Load();
    request_ = LinkRequest{};
    lastResult_ = kNothingMore;

    Intake(arguments);

    if (window_) {
        QEventLoop loop;
        QObject::connect(window_, &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec();
    }
    ctl3d_.Release();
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
    if (!request_.NamesServerOrChannel()) {
        EnsureHelperWindow()->PostSetupRequest();
        return;
    }

    TidyRequest(request_);
    if (HasUnsafeField(request_)) {
        Beep();
        return;
    }
    if (request_.confirm.startsWith(QLatin1Char('1'))) {
        bool proceed = false;
        {
            // The dialog is the window's child: it must be gone before the window goes.
            LinkDialog dialog(EnsureHelperWindow(), request_, oldLook_);
            proceed = dialog.exec() == 1;
        }
        if (!proceed) {
            DestroyHelperWindow();
            return;
        }
    }

    lastResult_ = HandleLinkRequest(request_, settings_, store_, *this);
    if (lastResult_ == kClientUnknown)
        EnsureHelperWindow()->PostSetupRequest();
    else
        DestroyHelperWindow();
}

bool Velquor::ReadRequest(const QString& name) {
    if (IsIrcUrl(name)) {
        if (ParseIrcUrl(name, request_))
            return true;
        Beep();
        return false;
    }
    if (!ReadLinkFile(name, request_)) {
        Beep();
        return false;
    }
    return true;
}

HelperWindow* Velquor::EnsureHelperWindow() {
    if (!window_)
        window_ = CreateHelperWindow([this](QWidget* parent) { ShowSetup(parent); });
    return window_;
}

void Velquor::DestroyHelperWindow() {
    delete window_.data();
}

void Velquor::ShowSetup(QWidget* parent) {
    InstallDialog dialog(parent, settings_, store_, oldLook_, [this] {
        // A request that found no client program runs again with what was just set up.
        if (lastResult_ == kClientUnknown)
            lastResult_ = HandleLinkRequest(request_, settings_, store_, *this);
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
    return static_cast<ServerChoice>(dialog.exec());
}

void Velquor::Beep() {
    velquor::Beep();
}

} // namespace velquor
