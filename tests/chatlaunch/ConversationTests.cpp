// The conversation with the IRC client, driven through the whole helper: a link file on the
// command line, the fake client on the session bus, real dialogs answered by a script.
#include "Beep.h"
#include "ProfileFile.h"
#include "StampaQString.h"
#include "Velquor.h"
#include "VelquorTestSupport.h"

#include <QFile>
#include <QWidget>

#include <gtest/gtest.h>

using namespace velquor;
using namespace velquor::test;

namespace {

// The fake client answers a request for an item with the text after the equals sign. An item left
// out of its list gets an error reply, which is how a test makes that step fail.
const QString kVersion = QStringLiteral("VERSION=Zandrel v4.6 32bit");
const QString kNotConnected = QStringLiteral("CONNECTED=not connected");
const QString kConnected = QStringLiteral("CONNECTED=Connected");
const QString kServerPort = QStringLiteral("SERVERPORT=irc.current.net:6667");
const QByteArray kFullRequest = "server s.net\nport 6668\nchannel c\npassword pw\n";
const QByteArray kNoChannelRequest = "server s.net\nport 6668\n";

class ConversationTest : public testing::Test {
protected:
    void SetUp() override { UseSettings(program.Path(), clientIni); }

    // Writes to one fixed name, so a later call in a test replaces the settings that SetUp wrote.
    // Two empty strings give a helper that knows no program yet.
    void UseSettings(const QString& exe, const QString& ini) {
        dir.Write("velquor.ini", SettingsFile(exe, ini, service));
    }

    // Builds a new helper for each call. The result is 1 when the request went to a client or a
    // started program, 0 when it was dropped (an old client, Cancel) and 2 when the set-up window
    // came up instead.
    int RunWith(const QByteArray& linkFile) {
        Velquor helper(dir.Path());
        helper.Run({dir.Write("link.chat", linkFile)});
        return helper.LastResult();
    }

    // dir must stay first: program and clientIni use it in their initialisers, and C++ initialises
    // members in the order of declaration.
    ScratchDir dir;
    QString service = UniqueService();
    FakeProgram program{dir.Path()};
    QString clientIni = dir.Write("zandrel.ini", "[client]\n");
    DialogScript dialogs;
};

TEST_F(ConversationTest, NoClientStartsTheProgramWithTheWholeRequest) {
    EXPECT_EQ(RunWith(kFullRequest), 1);
    EXPECT_EQ(program.Arguments(), QStringList({"-i" + clientIni, "-ss.net:6668", "-j#c", "-ppw"}));
    EXPECT_TRUE(dialogs.Shown().isEmpty());
}

TEST_F(ConversationTest, NoClientAndNoProgramOpensTheSetUpWindow) {
    UseSettings("", "");
    dialogs.Expect("INSTALL_DLG", [](QDialog* d) { Click(d, "2"); });
    EXPECT_EQ(RunWith(kFullRequest), 2);
    EXPECT_EQ(dialogs.Shown(), QStringList({"INSTALL_DLG"}));
    EXPECT_FALSE(program.WasStarted());
}

// The version is the first thing asked, and an unsupported one ends the conversation: CONNECTED
// has a reply ready, yet the records show that it is not requested.
TEST_F(ConversationTest, AnOldClientGetsAWarningAndNothingElse) {
    FakeIrcClient client(service, {"VERSION=Zandrel v4.5 16bit", kNotConnected});
    ASSERT_TRUE(client.Ready());
    QString shownVersion;
    dialogs.Expect("WARN_DLG", [&](QDialog* d) {
        shownVersion = ControlText(d, "116");
        Click(d, "1");
    });
    EXPECT_EQ(RunWith(kFullRequest), 0);
    EXPECT_EQ(shownVersion.toStdString(), "Zandrel v4.5 16bit");
    EXPECT_EQ(client.Records(), QStringList({"Request /VERSION VERSION"}));
    EXPECT_FALSE(program.WasStarted());
}

// The poke is one text of comma-separated parts: server, port, channel with the password after a
// blank, and a closing 1. With no port in the link 6667 is put in, so the second case gives
// "s.net,6667,#c,1".
TEST_F(ConversationTest, AClientNotConnectedGetsOneConnectPoke) {
    struct Case {
        QByteArray linkFile;
        const char* poke;
    } cases[] = {
        {kFullRequest, "s.net,6668,#c pw,1"},
        {"server s.net\nchannel #c\n", "s.net,6667,#c,1"},
        // The section form names a server, so the lines (and their password) are not read.
        {"[nschat]\nserverName=s.net\nchannelName=c\npassword pw\n", "s.net,6667,#c,1"},
        {"server s.net\nchannel caf\xe9\n", "s.net,6667,#caf\xc3\xa9,1"}, // Windows-1252
    };
    for (const Case& c : cases) {
        // The reply is in capitals here and in small letters in kNotConnected; both must count as
        // not connected. A new fake client in each round starts with no pokes.
        FakeIrcClient client(service, {"VERSION=Zandrel v4.52", "CONNECTED=NOT CONNECTED"});
        ASSERT_TRUE(client.Ready());
        EXPECT_EQ(RunWith(c.linkFile), 1);
        EXPECT_EQ(client.Pokes(), QStringList({c.poke}));
        EXPECT_TRUE(client.Records().contains("Poke /CONNECT CONNECT " + QString(c.poke)));
    }
    EXPECT_FALSE(program.WasStarted());
    EXPECT_TRUE(dialogs.Shown().isEmpty());
}

// With the right server in use, the poke leaves out server and port. Host names are compared
// without regard to case, so "IRC.Current.NET" matches "irc.current.net". The bracketed address
// has colons of its own: a split at the first one would give "[2001" and no match.
TEST_F(ConversationTest, ConnectedToTheSameServerOrNoServerAskedJoinsOnly) {
    const struct {
        QByteArray request;
        QString serverPort;
    } cases[] = {
        {"server IRC.Current.NET\nchannel c\npassword pw\n", kServerPort},
        {"channel c\npassword pw\n", kServerPort},
        {"server [2001:DB8::1]\nchannel c\npassword pw\n", "SERVERPORT=[2001:db8::1]:6667"},
    };
    for (const auto& [request, serverPort] : cases) {
        FakeIrcClient client(service, {kVersion, kConnected, serverPort});
        ASSERT_TRUE(client.Ready());
        EXPECT_EQ(RunWith(request), 1);
        EXPECT_EQ(client.Pokes(), QStringList({"#c pw,1"}));
    }
    EXPECT_TRUE(dialogs.Shown().isEmpty());
}

// Choice 117 sends the whole request to the running client, 118 joins the channel on the server it
// is on, and 119 leaves it alone and starts the program. A link without a channel brings up
// ASK2_DLG; there is nothing to join then, so no case picks 118 there.
TEST_F(ConversationTest, ConnectedElsewhereAsksWhatToDo) {
    struct Case {
        QByteArray linkFile;
        const char* dialog;
        const char* choice; // radio button, or "2" for Cancel
        int result;
        QStringList pokes;
        bool started;
    } cases[] = {
        {kFullRequest, "ASK_DLG", "117", 1, {"s.net,6668,#c pw,1"}, false},
        {kFullRequest, "ASK_DLG", "118", 1, {"#c pw,1"}, false},
        {kFullRequest, "ASK_DLG", "119", 1, {}, true},
        {kFullRequest, "ASK_DLG", "2", 0, {}, false},
        {kNoChannelRequest, "ASK2_DLG", "117", 1, {"s.net,6668,1"}, false},
        {kNoChannelRequest, "ASK2_DLG", "119", 1, {}, true},
        {kNoChannelRequest, "ASK2_DLG", "2", 0, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " " + c.choice);
        FakeIrcClient client(service, {kVersion, kConnected, kServerPort});
        ASSERT_TRUE(client.Ready());
        // The fake program leaves its arguments in this file. One from an earlier round would pass
        // for a start in this one.
        QFile::remove(program.Path() + ".args");
        QStringList texts;
        dialogs.Expect(c.dialog, [&](QDialog* d) {
            texts << ControlText(d, "114") << ControlText(d, "120") << ControlText(d, "121");
            if (QString(c.choice) == "2") {
                Click(d, "2");
                return;
            }
            Click(d, c.choice);
            Click(d, "1");
        });
        EXPECT_EQ(RunWith(c.linkFile), c.result);
        EXPECT_EQ(client.Pokes(), c.pokes);
        EXPECT_EQ(texts.value(0).toStdString(), "irc.current.net:6667");
        EXPECT_EQ(texts.value(1).toStdString(), "s.net:6668");
        // ControlText gives this text for a control that does not exist, so it shows that ASK2_DLG
        // has no channel field.
        EXPECT_EQ(texts.value(2).toStdString(),
                  c.linkFile == kFullRequest ? "#c" : "<no control 121>");
        // Without channel and password the argument list ends after "-i" and "-s", hence the first
        // two of four.
        if (c.started)
            EXPECT_EQ(program.Arguments(),
                      QStringList({"-i" + clientIni, "-ss.net:6668", "-j#c", "-ppw"})
                          .mid(0, c.linkFile == kFullRequest ? 4 : 2));
        else
            EXPECT_FALSE(program.WasStarted());
    }
    EXPECT_TRUE(dialogs.Unexpected().isEmpty());
}

// Without a server and port to compare, the helper cannot tell where the client is connected. It
// then shows no dialog and starts the program with the request.
TEST_F(ConversationTest, AServerReplyThatFailsOrHoldsNoColonStartsTheClient) {
    const QStringList replies[] = {
        {kVersion, kConnected},                               // no SERVERPORT: an error reply
        {kVersion, kConnected, "SERVERPORT=irc.current.net"}, // no ":"
    };
    for (const QStringList& reply : replies) {
        SCOPED_TRACE(reply.join(' ').toStdString());
        FakeIrcClient client(service, reply);
        ASSERT_TRUE(client.Ready());
        QFile::remove(program.Path() + ".args");
        EXPECT_EQ(RunWith(kFullRequest), 1);
        EXPECT_TRUE(client.Records().contains("Request /SERVERPORT SERVERPORT"));
        EXPECT_TRUE(client.Pokes().isEmpty());
        EXPECT_EQ(program.Arguments(),
                  QStringList({"-i" + clientIni, "-ss.net:6668", "-j#c", "-ppw"}));
    }
    EXPECT_TRUE(dialogs.Shown().isEmpty());
}

// The fake client answers VERSION and CONNECTED and then lets go, so that the failure falls on the
// poke and not on a request. The helper must not take the request as delivered.
TEST_F(ConversationTest, APokeWithoutAConversationStartsTheClientInstead) {
    FakeIrcClient client(service, {kVersion, kNotConnected}, {"--release-after", "CONNECTED"});
    ASSERT_TRUE(client.Ready());
    EXPECT_EQ(RunWith(kFullRequest), 1);
    EXPECT_TRUE(client.Pokes().isEmpty());
    EXPECT_EQ(program.Arguments(), QStringList({"-i" + clientIni, "-ss.net:6668", "-j#c", "-ppw"}));
}

TEST_F(ConversationTest, AClientThatNeverAnswersTimesOut) {
    FakeIrcClient client(service, {}, {"--silent", "VERSION"});
    ASSERT_TRUE(client.Ready());
    EXPECT_EQ(RunWith(kFullRequest), 1);
    // A single record: after the timeout the helper asks nothing more, neither the same item again
    // nor CONNECTED.
    EXPECT_EQ(client.Records(), QStringList({"Request /VERSION VERSION"}));
    EXPECT_EQ(program.Arguments(), QStringList({"-i" + clientIni, "-ss.net:6668", "-j#c", "-ppw"}));
}

// Both paths start out empty, so what the settings hold afterwards came from the client. A
// reported path is saved when its file exists: the program does, "gone.ini" does not and leaves
// Ini empty. The request itself is still poked.
TEST_F(ConversationTest, LearnsTheClientsPathsWhenItsFilesExist) {
    UseSettings("", "");
    // A path in capitals is kept as the client reports it: it names the file only so.
    FakeProgram capitals(dir.Path(), QStringLiteral("Zandrel.EXE"));
    FakeIrcClient client(service, {kVersion, "EXENAME=" + capitals.Path(),
                                   "INIFILE=" + dir.Path() + "/gone.ini", kNotConnected});
    ASSERT_TRUE(client.Ready());
    EXPECT_EQ(RunWith(kFullRequest), 1);
    const QString settings = dir.File("velquor.ini");
    EXPECT_EQ(ReadProfileString(settings, "Main", "Exe", "", 300), capitals.Path());
    EXPECT_EQ(ReadProfileString(settings, "Main", "Ini", "", 300).toStdString(), "");
    EXPECT_EQ(client.Pokes(), QStringList({"s.net,6668,#c pw,1"}));
}

TEST_F(ConversationTest, ARequestThatWouldBreakTheConnectTextIsRefused) {
    FakeIrcClient client(service, {kVersion, kNotConnected});
    ASSERT_TRUE(client.Ready());
    // The files are written before the first run, so each needs a name of its own. "big.chat"
    // holds 23 bytes of request and 65536 line breaks, which is over 64 KiB. Some literals are
    // split after a "\x" escape, since a following "b" would be read as one more hex digit.
    const QString commandLines[] = {
        dir.Write("link.chat", "server s.net\nchannel a,b\n"),
        dir.Write("password.chat", "server s.net\nchannel c\npassword a\rPRIVMSG x\n"),
        "irc://s.net/c?a%0D%0APRIVMSG%20x",
        "irc://s.net/c?a%00b",
        "ircs://s.net:6697/c?key",
        "irc://s.net/someone,isnick",
        // A line separator or a direction mark, as a control character.
        "irc://s.net/c%E2%80%A8x",
        "irc://s.net:6668/#c?k%E2%80%AEy",
        dir.Write("marks.chat", "server s.net\nchannel a\xe2\x80\xae"
                                "b\n"),
        dir.Write("big.chat", "server s.net\nchannel c\n" + QByteArray(64 * 1024, '\n')),
        // Only what an irc link could name: a port, a host, a channel that looks like no other.
        dir.Write("port.chat", "server s.net\nport 65536\nchannel c\n"),
        dir.Write("zero.chat", "[nschat]\nserverName=s.net\nport=0\nchannelName=c\n"),
        dir.Write("host.chat", "server s.net:7000\nchannel c\n"),
        dir.Write("path.chat", "server s.net/x\nchannel c\n"),
        dir.Write("zwsp.chat", "server s.net\nchannel c\xe2\x80\x8b\n"),
        dir.Write("nbsp.chat", "server s.net\nchannel a\xc2\xa0"
                               "b\n"),
        "irc://s.net/%23a%20b",
        "irc://s.net:0/c",
        "irc://s.net/c%E2%80%8B",
    };
    for (const QString& commandLine : commandLines) {
        SCOPED_TRACE(commandLine.toStdString());
        const int beeps = BeepCount();
        Velquor helper(dir.Path());
        helper.Run({commandLine});
        EXPECT_EQ(helper.LastResult(), 0);
        EXPECT_EQ(BeepCount(), beeps + 1);
    }
    // The client was ready the whole time; empty records mean that a refusal comes before the
    // first request.
    EXPECT_TRUE(client.Records().isEmpty());
    EXPECT_FALSE(program.WasStarted());
    EXPECT_TRUE(dialogs.Shown().isEmpty());
}

// The link takes the place of the file name on the command line and ends in the same kind of poke.
// The last case writes the host in Cyrillic letters that look like Latin ones; its "xn--" form
// shows the difference.
TEST_F(ConversationTest, AnIrcUrlIsARequestToo) {
    const struct {
        const char* url;
        const char* poke;
    } cases[] = {
        {"irc://s.net:6668/%23c?pw", "s.net,6668,#c pw,1"},
        {"irc://s.net/c,needpass?pw", "s.net,6667,#c pw,1"},
        {"irc://[2001:db8::1]:6668/c", "[2001:db8::1],6668,#c,1"},
        {"irc://s.net:6668/#canale?segreto", "s.net,6668,#canale segreto,1"},
        {"irc://xn--80ak6aa92e.com/c", "xn--80ak6aa92e.com,6667,#c,1"},
        {"irc://\u0430\u0440\u0440\u04cf\u0435.com/c?k", "xn--80ak6aa92e.com,6667,#c k,1"},
    };
    for (const auto& c : cases) {
        FakeIrcClient client(service, {kVersion, kNotConnected});
        ASSERT_TRUE(client.Ready());
        Velquor helper(dir.Path());
        helper.Run({c.url});
        EXPECT_EQ(helper.LastResult(), 1) << c.url;
        EXPECT_EQ(client.Pokes(), QStringList({c.poke})) << c.url;
    }
}

// An IPv6 server keeps its brackets, a key travels as -p and a host in its ASCII form.
TEST_F(ConversationTest, AnIrcUrlReachesAStartedClientSwitchBySwitch) {
    const struct {
        const char* url;
        QStringList arguments;
    } cases[] = {
        {"irc://[2001:db8::1]/c", {"-s[2001:db8::1]:6667", "-j#c"}},
        {"irc://s.net:6668/#canale?segreto", {"-ss.net:6668", "-j#canale", "-psegreto"}},
        {"irc://xn--80ak6aa92e.com/c", {"-sxn--80ak6aa92e.com:6667", "-j#c"}},
        {"irc://\u0430\u0440\u0440\u04cf\u0435.com/#c?k",
         {"-sxn--80ak6aa92e.com:6667", "-j#c", "-pk"}},
    };
    // No fake client runs here, so nothing answers on the bus and the program is started.
    for (const auto& c : cases) {
        QFile::remove(program.Path() + ".args");
        Velquor helper(dir.Path());
        helper.Run({c.url});
        EXPECT_EQ(helper.LastResult(), 1) << c.url;
        EXPECT_EQ(program.Arguments(), QStringList{"-i" + clientIni} + c.arguments) << c.url;
    }
}

} // namespace
