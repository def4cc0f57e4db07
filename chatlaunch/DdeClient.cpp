#include "DdeClient.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

#include <optional>

namespace velquor {
namespace {

// What DDE kept as string and data handles: the names and the last reply.
struct LastTransaction {
    QString busName;
    QString path;
    std::optional<QDBusMessage> reply;
};

LastTransaction& Last() {
    static LastTransaction last;
    return last;
}

bool HasOwner(const QDBusConnection& bus, const QString& busName) {
    QDBusConnectionInterface* daemon = bus.interface();
    if (!daemon)
        return false;
    // Asking the daemon about a name never starts anything.
    const QDBusReply<bool> registered = daemon->isServiceRegistered(busName);
    return registered.isValid() && registered.value();
}

} // namespace

QString BusNameForService(const QString& service) {
    QString name = QStringLiteral("dde.");
    for (QChar c : service) {
        const bool plain = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                           (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                           c == QLatin1Char('_');
        name += plain ? c : QLatin1Char('_');
    }
    return name;
}

bool DdeTransact(const QString& service, const QString& word, QString& workText, DdeMode mode) {
    FreeDdeHandles();
    LastTransaction& last = Last();
    last.busName = BusNameForService(service);
    last.path = QLatin1Char('/') + word;

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !HasOwner(bus, last.busName))
        return false;

    const bool request = mode == DdeMode::Request;
    QDBusMessage call = QDBusMessage::createMethodCall(last.busName, last.path, kDdeInterface,
                                                       request ? QStringLiteral("Request")
                                                               : QStringLiteral("Poke"));
    // The client is started by us with the request on its command line, never by the bus.
    call.setAutoStartService(false);
    if (request)
        call << word;
    else
        call << word << workText;

    last.reply = bus.call(call, QDBus::Block, kDdeTimeoutMs);
    if (!request)
        return true; // what the client made of a poke is not ours to judge

    if (last.reply->type() != QDBusMessage::ReplyMessage) {
        workText.clear();
        return false;
    }
    const QList<QVariant> args = last.reply->arguments();
    workText = !args.isEmpty() && args.front().metaType() == QMetaType::fromType<QString>()
                   ? args.front().toString().left(kWorkTextSize - 1)
                   : QString();
    return true;
}

void FreeDdeHandles() {
    LastTransaction& last = Last();
    last.reply.reset();
    last.busName.clear();
    last.path.clear();
}

} // namespace velquor
