// A stand-in for the IRC client on the session bus. It serves dde.Conversation on the object
// path of every word, answers requests from replies given on its command line, and appends each
// call to a record file before replying, so a test can read what the helper sent.
//
//   velquor_fake_irc_client --bus-name NAME --record FILE
//       [--reply WORD=TEXT]...   answer a request for WORD with TEXT (others get an error)
//       [--silent WORD]...       never answer a request for WORD
//       [--release-after WORD]   give up the bus name after answering WORD
// Prints "ready" once the name is owned.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTextStream>

#include <csignal>
#include <cstdio>

#include <memory>
#include <sys/prctl.h>
#include <vector>

namespace {

struct Script {
    QString busName;
    QString recordFile;
    QHash<QString, QString> replies;
    QSet<QString> silent;
    QString releaseAfter;
};

void Record(const Script& script, const QString& line) {
    QFile file(script.recordFile);
    if (file.open(QIODevice::Append))
        file.write((line + QLatin1Char('\n')).toUtf8());
}

class ConversationObject : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "dde.Conversation")
public:
    ConversationObject(const Script& script, QString path)
        : script(script), path(std::move(path)) {}

public slots:
    QString Request(const QString& item, const QDBusMessage& message) {
        Record(script, QStringLiteral("Request %1 %2").arg(path, item));
        if (script.silent.contains(item)) {
            message.setDelayedReply(true); // and never answer
            return {};
        }
        if (!script.replies.contains(item)) {
            message.setDelayedReply(true);
            QDBusConnection::sessionBus().send(message.createErrorReply(
                QStringLiteral("dde.Error.NoData"), QStringLiteral("no data for ") + item));
            return {};
        }
        if (item == script.releaseAfter)
            QDBusConnection::sessionBus().unregisterService(script.busName);
        return script.replies.value(item);
    }

    void Poke(const QString& item, const QString& data) {
        Record(script, QStringLiteral("Poke %1 %2 %3").arg(path, item, data));
    }

private:
    const Script& script;
    QString path;
};

} // namespace

int main(int argc, char* argv[]) {
    // Never outlive the test that started us, even when it is killed.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    QCoreApplication app(argc, argv);
    Script script;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        const QString& option = args[i];
        const QString& value = args[i + 1];
        if (option == QLatin1String("--bus-name"))
            script.busName = value;
        else if (option == QLatin1String("--record"))
            script.recordFile = value;
        else if (option == QLatin1String("--reply"))
            script.replies.insert(value.section(QLatin1Char('='), 0, 0),
                                  value.section(QLatin1Char('='), 1));
        else if (option == QLatin1String("--silent"))
            script.silent.insert(value);
        else if (option == QLatin1String("--release-after"))
            script.releaseAfter = value;
    }

    QDBusConnection bus = QDBusConnection::sessionBus();
    std::vector<std::unique_ptr<ConversationObject>> objects;
    for (const char* word :
         {"VERSION", "EXENAME", "INIFILE", "CONNECTED", "SERVERPORT", "CONNECT"}) {
        const QString path = QLatin1Char('/') + QLatin1String(word);
        objects.push_back(std::make_unique<ConversationObject>(script, path));
        bus.registerObject(path, objects.back().get(), QDBusConnection::ExportAllSlots);
    }
    if (!bus.registerService(script.busName)) {
        std::fprintf(stderr, "fake irc client: cannot own %s\n", qPrintable(script.busName));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "FakeIrcClient.moc"
