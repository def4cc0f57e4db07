// The helper's widget-free logic: profile files, the two link-file forms, tidying, URLs, connect
// texts, the client's command line, Unscramble, window placement and the settings file.
#include "Conversation.h"
#include "DdeClient.h"
#include "HelperSettings.h"
#include "LinkRequest.h"
#include "PlatformLook.h"
#include "ProfileFile.h"
#include "StampaQString.h"
#include "Unscramble.h"
#include "VelquorTestSupport.h"
#include "WindowPlacement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iostream>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <unistd.h>

using namespace velquor;
using velquor::test::ScratchDir;

namespace {

// The fields are taken as given, with no tidying, so a test decides exactly what the checked
// function sees. confirm keeps its default.
LinkRequest Request(QString server, QString port, QString channel, QString password = {}) {
    LinkRequest request;
    request.server = std::move(server);
    request.port = std::move(port);
    request.channel = std::move(channel);
    request.password = std::move(password);
    return request;
}

std::string Str(const QString& text) {
    return text.toStdString();
}

} // namespace

// Section and key names match without regard to case, blanks around a key and its value go, and so
// does a pair of quotes. The first section of a name is the one that is read: "later" stands in
// the second [main] and yields the default. Within a section the first key wins, so "key" is
// "spaced value" and not "second".
TEST(ProfileFile, ReadsWithThePlatformRules) {
    ScratchDir dir;
    const QString path = dir.Write("a.ini", "; comment\n"
                                            "[Other]\nkey=other\n"
                                            "[MAIN]\r\n"
                                            "  Key  =  spaced value  \r\n"
                                            "quoted=\"in quotes\"\n"
                                            "long=0123456789\n"
                                            "key=second\n"
                                            "[main]\nlater=ignored\n");
    // size counts a terminating zero, as in a C buffer: size 5 leaves four characters, "0123". The
    // default is cut by the same rule, so size 4 turns "default" into "def".
    struct Case {
        const char* key;
        int size;
        const char* expected;
    } cases[] = {
        {"key", 100, "spaced value"}, {"KEY", 100, "spaced value"}, {"quoted", 100, "in quotes"},
        {"long", 5, "0123"},          {"missing", 100, "default"},  {"later", 100, "default"},
        {"missing", 4, "def"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str(ReadProfileString(path, "Main", c.key, "default", c.size)), c.expected)
            << c.key;
    EXPECT_EQ(Str(ReadProfileString(dir.File("none.ini"), "Main", "key", "d", 10)), "d");
}

TEST(ProfileFile, WritesReplacingAddingAndCreating) {
    ScratchDir dir;
    const QString path = dir.Write("a.ini", "[Main]\nExe=old\nDde=Zandrel\n\n[Other]\nx=1\n");
    // A replaced key stays at its place but takes the caller's spelling: "Exe=old" becomes
    // "exe=/new".
    ASSERT_TRUE(WriteProfileString(path, "main", "exe", "/new"));
    // A new key goes after the last entry of its section, before the blank line that parts it from
    // the next one.
    ASSERT_TRUE(WriteProfileString(path, "Main", "Ini", "/ini"));
    // A new section goes to the end of the file, set off by a blank line.
    ASSERT_TRUE(WriteProfileString(path, "Third", "k", "v"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(),
              "[Main]\nexe=/new\nDde=Zandrel\nIni=/ini\n\n[Other]\nx=1\n\n[Third]\nk=v\n");

    const QString fresh = dir.File("fresh.ini");
    ASSERT_TRUE(WriteProfileString(fresh, "Main", "Dde", "X"));
    EXPECT_EQ(Str(ReadProfileString(fresh, "Main", "Dde", "", 100)), "X");
    // A missing file is created, but not the folders above it.
    EXPECT_FALSE(WriteProfileString(dir.File("no/such/folder/x.ini"), "Main", "Dde", "X"));
}

// On a full disk the save is refused and the old file stays as it was.
TEST(ProfileFile, AFullDiskRefusesTheSaveAndKeepsTheOldFile) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to mount a small disk";
    ScratchDir dir;
    const QString disk = dir.File("disk");
    QDir().mkpath(disk);
    if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", disk}) != 0)
        GTEST_SKIP() << "cannot mount a small disk";
    // The destructor unmounts on each way out of the test, a failed ASSERT included. It is
    // declared after dir, so it runs before the scratch folder goes. "-l" detaches the disk even
    // while something holds it open.
    struct Unmount {
        QString disk;
        ~Unmount() { QProcess::execute("umount", {"-l", disk}); }
    } unmount{disk};
    const QString path = disk + "/velquor.ini";
    const QByteArray old = "[Main]\nExe=/old\n";
    {
        // The block closes the file, so its bytes are on the disk before the filler takes the
        // rest.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(old), old.size());
    }
    {
        QFile filler(disk + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // write() may just fill QFile's buffer and report success; flush() hands the block to the
        // disk and shows when there is no room left.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    // The old file has 16 bytes and the new text over 8000, so it cannot fit into the room that
    // the old one holds.
    EXPECT_FALSE(WriteProfileString(path, "Main", "Exe", QString(8000, 'a')));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old);
}

TEST(ProfileFile, RefusesALineBreakThatWouldWriteOtherKeys) {
    ScratchDir dir;
    const QByteArray before = "[Main]\nExe=/old\nDde=Zandrel\n";
    const QString path = dir.Write("a.ini", before);
    // Written as they are, these values would read back as more than one entry: the first would
    // add a line "Dde=Other", the second would open a section [Other]. A break at the very end is
    // refused as well, not trimmed off.
    for (const char* value : {"/tmp/a\nDde=Other", "/tmp/a\r[Other]", "x\r\n"})
        EXPECT_FALSE(WriteProfileString(path, "Main", "Exe", value)) << value;
    EXPECT_FALSE(WriteProfileString(path, "Main\n[Other]", "Exe", "x"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST(LinkFile, SectionFormWithOnlyAServer) {
    ScratchDir dir;
    // A port of a quoted blank is no port: the default stands.
    for (const char* text : {"[nschat]\nserverName=irc.example.net\n",
                             "[nschat]\nserverName=irc.example.net\nport=\" \"\n"}) {
        const QString path = dir.Write("l.chat", text);
        LinkRequest request;
        ASSERT_TRUE(ReadLinkFile(path, request));
        TidyRequest(request);
        EXPECT_EQ(Str(request.server), "irc.example.net") << text;
        EXPECT_EQ(Str(request.port), "6667") << text;
        EXPECT_EQ(Str(request.channel), "") << text;
    }
}

TEST(LinkFile, SectionFormCutsValuesToTheFieldSizes) {
    ScratchDir dir;
    const QByteArray longText(400, 'a');
    // At 400 characters each value is longer than its field. [NSCHAT] and SERVERNAME are in
    // capitals, so the sizes also show that names are found whatever their case. Nothing is tidied
    // here: the cut happens while reading.
    const QString path =
        dir.Write("l.chat", "[NSCHAT]\nSERVERNAME=" + longText + "\nport=" + longText +
                                "\nchannelName=" + longText + "\nconfirmPrompt=" + longText + "\n");
    LinkRequest request;
    ASSERT_TRUE(ReadLinkFile(path, request));
    EXPECT_EQ(request.server.size(), kServerSize - 1);
    EXPECT_EQ(request.port.size(), kPortSize - 1);
    EXPECT_EQ(request.channel.size(), kChannelSize - 1);
    EXPECT_EQ(request.confirm.size(), kConfirmSize - 1);
}

// Blanks or tabs part a keyword from its value. Server, port and channel keep their first word
// ("a.net b.net" gives "a.net"), the password keeps its blanks ("Se cret"). A later line replaces
// an earlier one, unlike in a profile file, where the first key wins. Unknown words such as "nick"
// and keywords without a value are passed over.
TEST(LinkFile, LineFormThenTidying) {
    struct Case {
        const char* content;
        const char* server;
        const char* port;
        const char* channel;
        const char* password;
    } cases[] = {
        {"channel test\n", "", "6667", "#test", ""},
        {"channel #a b\n", "", "6667", "#a", ""},
        {"server s\nport 6668 x\n", "s", "6668", "", ""},
        {"server s\nport 006668\n", "s", "6668", "", ""},
        {"SERVER Big.Example\nCHANNEL Room\nPASSWORD Se cret\n", "Big.Example", "6667", "#Room",
         "Se cret"},
        {" \t server \t  a.net b.net\r\n", "a.net", "6667", "", ""},
        {"server first\nserver second\n", "second", "6667", "", ""},
        {"server\nchannel   \nport\t\nnick me\nchannel c\n", "", "6667", "#c", ""},
        // An international server name reaches the client in its ASCII form.
        {"server \xd0\xb0\xd1\x80\xd1\x80\xd3\x8f\xd0\xb5.com\nchannel c\n", "xn--80ak6aa92e.com",
         "6667", "#c", ""},
        {"server xn--80ak6aa92e.com\n", "xn--80ak6aa92e.com", "6667", "", ""},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        const QString path = dir.Write("l.chat", c.content);
        LinkRequest request;
        ASSERT_TRUE(ReadLinkFile(path, request));
        TidyRequest(request);
        EXPECT_EQ(Str(request.server), c.server) << c.content;
        EXPECT_EQ(Str(request.port), c.port) << c.content;
        EXPECT_EQ(Str(request.channel), c.channel) << c.content;
        EXPECT_EQ(Str(request.password), c.password) << c.content;
    }
}

TEST(LinkFile, LineFormReadsAtMost299CharactersALine) {
    ScratchDir dir;
    // The value starts at character 8; only what lies within the first 299 counts.
    const QString path = dir.Write("l.chat", "channel " + QByteArray(400, 'c') + "\nserver s\n");
    LinkRequest request;
    ASSERT_TRUE(ReadLinkFile(path, request));
    // The line limit of 299 less the 8 characters of "channel " leaves 291, at least as much as
    // the field holds, so here the field size sets the length.
    EXPECT_EQ(request.channel, QString(kChannelSize - 1, 'c'));
    EXPECT_EQ(Str(request.server), "s");
}

// Each field of a link file keeps one character less than its buffer, which counts the
// terminating zero: a value of that length is whole, one past it is cut to it.
TEST(LinkFile, EachFieldKeepsItsBufferLessOneAndCutsOnePast) {
    const struct {
        const char* sectionKey; // nullptr: the line form alone has it
        const char* lineKey;
        int size;
        QString LinkRequest::*field;
    } fields[] = {
        {"serverName", "server", kServerSize, &LinkRequest::server},
        {"port", "port", kPortSize, &LinkRequest::port},
        {"channelName", "channel", kChannelSize, &LinkRequest::channel},
        {"confirmPrompt", "confirm", kConfirmSize, &LinkRequest::confirm},
        {nullptr, "password", kPasswordSize, &LinkRequest::password},
    };
    ScratchDir dir;
    for (const auto& f : fields) {
        // For a size of n these are n - 2 and n - 1, kept whole, and n, cut to n - 1. There is no
        // tidying, so a string of sevens comes back unchanged even as a channel, with no "#"
        // added.
        for (const int length : {f.size - 2, f.size - 1, f.size}) {
            const QByteArray value(length, '7');
            const int kept = std::min(length, f.size - 1);
            std::vector<QByteArray> texts{QByteArray(f.lineKey) + ' ' + value + '\n'};
            if (f.sectionKey)
                texts.push_back("[nschat]\n" + QByteArray(f.sectionKey) + '=' + value + '\n');
            for (const QByteArray& text : texts) {
                LinkRequest request;
                ASSERT_TRUE(ReadLinkFile(dir.Write("l.chat", text), request));
                EXPECT_EQ(request.*f.field, QString(kept, u'7')) << text.left(20).constData();
            }
        }
    }
    // A line of the line form is read up to its 299th character: after 100 blanks and
    // "channel ", 191 characters of a channel end there, and one more is cut.
    for (const int length : {190, 191, 192}) {
        const QByteArray line = QByteArray(100, ' ') + "channel " + QByteArray(length, 'c');
        LinkRequest request;
        ASSERT_TRUE(ReadLinkFile(dir.Write("l.chat", line + "\nserver s\n"), request));
        // The 108 are the 100 leading blanks and the 8 characters of "channel ": 299 - 108 = 191,
        // so a value of 192 loses one. Leading blanks count towards the limit.
        EXPECT_EQ(request.channel.size(), std::min(length, kLinkLineLength - 108)) << length;
        EXPECT_EQ(Str(request.server), "s");
    }
}

// The port is a number from 1 to 65535, in a link file and in an irc link alike.
TEST(LinkFile, EachEndOfThePortAndOnePast) {
    // 4294967297 would wrap round to 1 in 32 bits and pass as a port, so the number has to be
    // refused before any such narrowing. Leading zeros do not count against a value: "000065535"
    // is port 65535.
    const struct {
        const char* port;
        const char* tidied; // nullptr: refused
    } cases[] = {
        {"0", nullptr},         {"1", "1"},
        {"65535", "65535"},     {"65536", nullptr},
        {"000000001", "1"},     {"000065535", "65535"},
        {"000065536", nullptr}, {"4294967297", nullptr}, // 2^32 + 1
    };
    ScratchDir dir;
    for (const auto& c : cases) {
        LinkRequest file;
        ASSERT_TRUE(ReadLinkFile(
            dir.Write("l.chat", QByteArray("server s.net\nport ") + c.port + "\nchannel c\n"),
            file));
        TidyRequest(file);
        // A port longer than its field is cut on reading, so what the file yields no longer speaks
        // for the number in the table. Such rows are checked through the link alone.
        if (std::strlen(c.port) < kPortSize) {
            EXPECT_EQ(Str(RefusedField(file)), c.tidied ? "" : "port") << c.port;
            if (c.tidied) {
                EXPECT_EQ(Str(file.port), c.tidied) << c.port;
            }
        }
        LinkRequest url;
        const QString link = QStringLiteral("irc://s.net:%1/c").arg(QLatin1String(c.port));
        const bool parsed = ParseIrcUrl(link, url);
        if (parsed)
            TidyRequest(url);
        // A bad port may be turned down by ParseIrcUrl or afterwards by RefusedField; either
        // counts as a refusal here.
        EXPECT_EQ(parsed && RefusedField(url).isEmpty(), c.tidied != nullptr) << c.port;
        if (c.tidied && parsed) {
            EXPECT_EQ(Str(url.port), c.tidied) << c.port;
        }
    }
}

TEST(LinkFile, UTF8OrElseWindows1252) {
    // Bytes that form valid UTF-8 are read as such, others as Windows-1252. E9 alone is not UTF-8
    // and becomes "é". In the last case a line break follows C3, so that byte is read as the
    // Windows-1252 letter "Ã", whose UTF-8 form is C3 83. A byte order mark is dropped, or it
    // would stand in front of "[nschat]" and hide the section.
    struct Case {
        QByteArray content;
        const char* channel; // UTF-8
    } cases[] = {
        {"channel caf\xc3\xa9\n", "#caf\xc3\xa9"},
        {"channel caf\xe9\n", "#caf\xc3\xa9"},
        {"channel \x80uro\x85\n", "#\xe2\x82\xacuro\xe2\x80\xa6"},
        {"[nschat]\nchannelName=caf\xe9\n", "#caf\xc3\xa9"},
        {"\xef\xbb\xbf[nschat]\nchannelName=c\n", "#c"},
        {"channel caf\xc3\n", "#caf\xc3\x83"}, // a cut UTF-8 sequence is no UTF-8
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        LinkRequest request;
        ASSERT_TRUE(ReadLinkFile(dir.Write("l.chat", c.content), request)) << c.content.data();
        TidyRequest(request);
        EXPECT_EQ(request.channel, QString::fromUtf8(c.channel)) << c.content.data();
    }
}

TEST(LinkFile, OnlyASmallRegularFileIsRead) {
    ScratchDir dir;
    const QByteArray request = "server s.net\n";
    const QString fifo = dir.File("fifo.chat");
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    QDir().mkpath(dir.File("folder.chat"));
    // The first two files differ by one byte: blanks pad the request to exactly kMaxSmallFileSize,
    // which is read, and to one more, which is not. Both begin with the same valid request, so it
    // is the size that decides.
    struct Case {
        QString path;
        bool read;
    } cases[] = {
        {dir.Write("full.chat", request + QByteArray(kMaxSmallFileSize - request.size(), ' ')),
         true},
        {dir.Write("big.chat", request + QByteArray(kMaxSmallFileSize - request.size() + 1, ' ')),
         false},
        {fifo, false}, // would block
        {dir.File("folder.chat"), false},
        {dir.File("missing.chat"), false},
    };
    for (const Case& c : cases) {
        LinkRequest request;
        EXPECT_EQ(ReadLinkFile(c.path, request), c.read) << Str(c.path);
        EXPECT_EQ(Str(request.server), c.read ? "s.net" : "") << Str(c.path);
    }
}

TEST(LinkFile, CommasAndControlCharactersAreRefused) {
    // A comma parts the connect text, so one in the server, port or channel would shift what
    // follows; in the password it is let through. Control characters are refused in the password
    // too: "a\r\nPRIVMSG x" could end the line and begin a command of its own. Letters beyond
    // ASCII are accepted in channel and password, right-to-left ones included, as the Hebrew
    // channel shows.
    struct Case {
        LinkRequest request;
        bool unsafe;
    } cases[] = {
        {Request("irc.net", "6667", "#chan", "pass,word"), false},
        {Request("irc,net", "6667", "#chan"), true},
        {Request("irc.net", "66,67", "#chan"), true},
        {Request("irc.net", "6667", "#a,#b"), true},
        {Request("irc.net", "6667", "#a\nb"), true},
        {Request("irc.net\t", "6667", ""), true},
        {Request("irc.net", "6667", QString("#a") + QChar(0x7f)), true},
        {Request("irc.net", "6667", QString("#a") + QChar(0x85)), true},
        {Request("irc.net", "6667", "#chan", "a\r\nPRIVMSG x"), true},
        {Request("irc.net", "6667", "#chan", QString("a") + QChar(0) + "b"), true},
        {Request("irc.net", "6667", "#chan", "pw\t"), true},
        {Request("irc.net", "6667", "#chan", QString::fromUtf8("caf\u00e9 pw")), false},
        // Line separators and direction marks, in a channel or a key, as control characters.
        {Request("irc.net", "6667", QString("#a") + QChar(0x2028) + "b"), true},
        {Request("irc.net", "6667", "#chan", QString("pw") + QChar(0x2029)), true},
        {Request("irc.net", "6667", QString("#ab") + QChar(0x202e) + "cd"), true},
        {Request("irc.net", "6667", QString("#") + QChar(0x202a) + "a"), true},
        {Request("irc.net", "6667", "#chan", QString(QChar(0x2066)) + "pw" + QChar(0x2069)), true},
        {Request("irc.net", "6667", QString("#a") + QChar(0x200f)), true},
        {Request("irc.net", "6667", "#chan", QString("p") + QChar(0x200e) + "w"), true},
        {Request("irc.net", "6667", QString("#a") + QChar(0x061c)), true},
        {Request("irc.net", "6667", QString("#a") + QChar(0x206e)), true},
        // Zero-width characters hide part of a channel, past U+FFFF too (a tag character).
        {Request("irc.net", "6667", QString("#a") + QChar(0x200b) + "b"), true},
        {Request("irc.net", "6667", "#chan", QString("p") + QChar(0xfeff) + "w"), true},
        {Request("irc.net", "6667", QString::fromUtf8("#a\U000E0041")), true},
        {Request("irc.net", "6667", QString::fromUtf8("#\u05e9\u05dc\u05d5\u05dd")), false},
        // A server that could not be written in ASCII could pass for another.
        {Request(QString::fromUtf8("\u0430\u0440\u0440\u04cf\u0435.com"), "6667", "#c"), true},
        {Request("xn--80ak6aa92e.com", "6667", "#c"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasUnsafeField(c.request), c.unsafe)
            << Str(c.request.server + "|" + c.request.port + "|" + c.request.channel + "|" +
                   c.request.password);
}

// A link file's request is refused where an irc link naming the same would be: the field at
// fault is named.
TEST(LinkFile, ServerPortAndChannelOnlyAsAnIrcLinkNamesThem) {
    struct Case {
        const char* content;
        const char* refused; // "" when the request goes
    } cases[] = {
        {"server s.net\nport 65536\n", "port"},
        {"server s.net\nport 0\n", "port"},
        {"server s.net\nport 000\n", "port"},
        {"server s.net\nport -1\n", "port"},
        {"server s.net\nport abc\n", "port"},
        {"server s.net\nport +6667\n", "port"},
        {"[nschat]\nserverName=s.net\nport=99999\n", "port"},
        {"server s.net\nport 1\n", ""},
        {"server s.net\nport 65535\n", ""},
        {"server irc.example.net:7000\nchannel c\n", "server"},
        {"server irc.example.net/other\n", "server"},
        {"server /tmp/x\n", "server"},
        {"server 2001:db8::1\n", "server"},
        {"server [2001:db8::1]:7000\n", "server"},
        {"server [nohost]\n", "server"},
        {"server [v1.x]\n", "server"},
        {"server [192.0.2.7]\n", "server"},
        {"server a@irc.example.net\n", "server"},
        {"server [2001:db8::1]\nport 6697\n", ""},
        {"server [fe80::1%eth0]\n", ""},
        {"server Irc_1.Example.NET\n", ""},
        {"server 192.0.2.7\n", ""},
        {"server s.net\nchannel a\xe2\x80\x8b"
         "b\n",
         "channel"}, // zero-width space
        {"server s.net\nchannel a\xc2\xa0"
         "b\n",
         "channel"}, // no-break space
        {"server s.net\nchannel a\xe2\x80\xaf"
         "b\n",
         "channel"}, // narrow no-break space
        {"channel \xe3\x80\x80"
         "a\n",
         "channel"},                            // ideographic space
        {"channel a\xe2\x81\xa0\n", "channel"}, // word joiner
        {"[nschat]\nchannelName=\xef\xbb\xbf"
         "a\n",
         "channel"},
        {"server s.net\nchannel caf\xc3\xa9\n", ""},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        LinkRequest request;
        // Reading succeeds for the bad requests too; the refusal comes from RefusedField after
        // tidying. A port such as "abc" must therefore get that far and not be replaced by 6667.
        ASSERT_TRUE(ReadLinkFile(dir.Write("l.chat", c.content), request)) << c.content;
        TidyRequest(request);
        EXPECT_EQ(Str(RefusedField(request)), c.refused) << c.content;
    }
}

TEST(LinkFile, IrcUrls) {
    struct Case {
        const char* url;
        const char* server;
        const char* port;
        const char* channel;
        const char* password;
    } cases[] = {
        {"irc://irc.example.net", "irc.example.net", "6667", "", ""},
        {"irc://irc.example.net:6668/chan", "irc.example.net", "6668", "#chan", ""},
        {"IRC://irc.example.net/%23chan?sesame", "irc.example.net", "6667", "#chan", "sesame"},
        {"irc://irc.example.net/#chan", "irc.example.net", "6667", "#chan", ""},
        {"irc://irc.example.net/##linux", "irc.example.net", "6667", "##linux", ""},
        {"irc://irc.example.net:6697/chan?open%20sesame", "irc.example.net", "6697", "#chan",
         "open sesame"},
        {"irc://[2001:db8::1]/chan", "[2001:db8::1]", "6667", "#chan", ""},
        {"irc://[2001:db8::1]:6697", "[2001:db8::1]", "6697", "", ""},
        {"irc://[fe80::1%25eth0]:7000/chan", "[fe80::1%eth0]", "7000", "#chan", ""},
        {"irc://irc.example.net/chan,needpass?key", "irc.example.net", "6667", "#chan", "key"},
        {"irc://irc.example.net/#chan,NeedPass", "irc.example.net", "6667", "#chan", ""},
        {"irc://irc.example.net/%23chan,needpass", "irc.example.net", "6667", "#chan", ""},
        // In a fragment "?" is no query, yet it still starts the key.
        {"irc://irc.example.net:6668/#canale?segreto", "irc.example.net", "6668", "#canale",
         "segreto"},
        {"irc://irc.example.net/#chan,needpass?key", "irc.example.net", "6667", "#chan", "key"},
        {"irc://irc.example.net/#a?b?c", "irc.example.net", "6667", "#a", "b?c"},
        {"irc://irc.example.net/#chan?", "irc.example.net", "6667", "#chan", ""},
        {"irc://irc.example.net/#caf%C3%A9?k%C3%A9%20y", "irc.example.net", "6667", "#caf\u00e9",
         "k\u00e9 y"},
        // An encoded "?" is part of the name.
        {"irc://irc.example.net/#can%3Fale?seg%3Freto", "irc.example.net", "6667", "#can?ale",
         "seg?reto"},
        {"irc://irc.example.net/can%3Fale", "irc.example.net", "6667", "#can?ale", ""},
        // The host in its ASCII form, however the link writes it.
        {"irc://xn--80ak6aa92e.com/c", "xn--80ak6aa92e.com", "6667", "#c", ""},
        {"irc://XN--80AK6AA92E.COM/c", "xn--80ak6aa92e.com", "6667", "#c", ""},
        {"irc://\u0430\u0440\u0440\u04cf\u0435.com:6668/c", "xn--80ak6aa92e.com", "6668", "#c", ""},
        {"irc://caf%C3%A9.example/c", "xn--caf-dma.example", "6667", "#c", ""},
        {"irc:///c", "", "6667", "#c", ""},
    };
    for (const Case& c : cases) {
        LinkRequest request;
        ASSERT_TRUE(ParseIrcUrl(c.url, request)) << c.url;
        TidyRequest(request);
        EXPECT_EQ(Str(request.server), c.server) << c.url;
        EXPECT_EQ(Str(request.port), c.port) << c.url;
        EXPECT_EQ(Str(request.channel), c.channel) << c.url;
        EXPECT_EQ(Str(request.password), c.password) << c.url;
        EXPECT_EQ(Str(request.confirm), "") << c.url;
    }
    // ircs cannot be handed on without dropping TLS; a nick is no channel; unknown flags.
    for (const char* refused :
         {"http://irc.example.net/chan", "ircs://irc.example.net:6697/chan?key",
          "IRCS://irc.example.net/chan", "irc://irc.example.net/someone,isnick",
          "irc://irc.example.net/chan,needpass,isnick", "irc://irc.example.net/chan,other",
          "irc://irc.example.net/chan,", "irc://[fe80::1%25a%20b]/chan",
          "irc://[fe80::1%25a%00b]/chan", "irc://[fe80::1%25a[b]/chan",
          // Ports an irc link cannot have; an encoded blank would cut the channel short.
          "irc://irc.example.net:0/chan", "irc://irc.example.net:65536/chan",
          "irc://irc.example.net:-1/chan", "irc://irc.example.net:abc/chan",
          "irc://irc.example.net/%23a%20b", "irc://irc.example.net/#a%20b?key",
          "irc://irc.example.net/a%20b,needpass"}) {
        LinkRequest request;
        EXPECT_FALSE(ParseIrcUrl(refused, request)) << refused;
    }
    // A host cut to its field would name another server.
    const QString labels = QString(49, u'a') + u'.' + QString(49, u'b') + u'.' + QString(49, u'c');
    LinkRequest longHost;
    // labels has 149 characters, three times 49 and two dots. With a dot and 50 more the host has
    // 200, one too many for the field; with 49 it has 199 and is kept whole. No label passes 63
    // characters, the limit for host names, so the field size alone decides.
    EXPECT_FALSE(ParseIrcUrl("irc://" + labels + u'.' + QString(50, u'd') + "/chan", longHost));
    ASSERT_TRUE(ParseIrcUrl("irc://" + labels + u'.' + QString(49, u'd') + "/chan", longHost));
    EXPECT_EQ(longHost.server.size(), kServerSize - 1);
    for (const char* unsafe : {"irc://irc.example.net/a%0Ab", "irc://irc.example.net/a%E2%80%8Bb",
                               "irc://irc.example.net/#a%C2%A0b"}) {
        LinkRequest request;
        // These links pass the parser and fail at RefusedField, so a caller has to run both: a
        // successful parse does not yet mean that the request may be sent.
        ASSERT_TRUE(ParseIrcUrl(unsafe, request)) << unsafe;
        TidyRequest(request);
        EXPECT_EQ(Str(RefusedField(request)), "channel") << unsafe;
    }
}

// The browser hands the helper only the links its desktop entry claims; each must be one the
// helper takes.
TEST(LinkFile, TheDesktopEntryClaimsOnlySchemesTheHelperTakes) {
    QFile entry(QStringLiteral(VELQUOR_DESKTOP_FILE));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    QStringList schemes;
    // The offsets are the lengths of the two prefixes: 9 for "MimeType=" and 17 for
    // "x-scheme-handler/". A semicolon at the end of the list leaves an empty piece, which fails
    // the prefix test.
    for (const QByteArray& line : entry.readAll().split('\n'))
        if (line.startsWith("MimeType="))
            for (const QByteArray& type : line.mid(9).split(';'))
                if (type.startsWith("x-scheme-handler/"))
                    schemes << QString::fromLatin1(type.mid(17));
    // Comparing the list first keeps the loop below from passing on an empty one. A scheme added
    // to the desktop entry has to be added here and be accepted by ParseIrcUrl.
    EXPECT_EQ(schemes, QStringList({"irc"}));
    for (const QString& scheme : schemes) {
        LinkRequest request;
        EXPECT_TRUE(ParseIrcUrl(scheme + "://irc.example.net/chan", request)) << Str(scheme);
    }
}

// The three texts share the closing ",1" and differ in what stands before it: the whole request,
// server and port, or the channel. The password follows the channel after a blank; without a
// password there is no blank either.
TEST(Conversation, ConnectTexts) {
    const LinkRequest withPassword = Request("s.net", "6668", "#c", "pw");
    const LinkRequest plain = Request("s.net", "6668", "#c");
    EXPECT_EQ(Str(ConnectTextFull(withPassword)), "s.net,6668,#c pw,1");
    EXPECT_EQ(Str(ConnectTextFull(plain)), "s.net,6668,#c,1");
    EXPECT_EQ(Str(ConnectTextServerPort(plain)), "s.net,6668,1");
    EXPECT_EQ(Str(ConnectTextChannel(withPassword)), "#c pw,1");
    EXPECT_EQ(Str(ConnectTextChannel(plain)), "#c,1");
}

// The result is a list with one argument per switch, so the blanks and quotes in the password need
// no quoting, and its "-x" cannot turn into a switch.
TEST(Conversation, ClientCommandLineKeepsEveryFieldOneArgument) {
    HelperSettings settings;
    settings.exe = "/opt/zandrel/zandrel";
    settings.ini = "/home/u/zandrel.ini";
    const LinkRequest request = Request("s.net", "6668", "#c", "two words \"-x\"");
    EXPECT_EQ(ClientArguments(settings, request),
              QStringList({"-i/home/u/zandrel.ini", "-ss.net:6668", "-j#c", "-ptwo words \"-x\""}));
    // Empty settings give no "-i", and a server without a port goes without the colon.
    EXPECT_EQ(ClientArguments(HelperSettings{}, Request("s.net", "", "")),
              QStringList({"-ss.net"}));
    // The port travels inside "-s", so with no server it is dropped, not sent alone.
    EXPECT_EQ(ClientArguments(HelperSettings{}, Request("", "6667", "#c")), QStringList({"-j#c"}));
    EXPECT_EQ(ClientArguments(HelperSettings{}, Request("[2001:db8::1]", "6667", "")),
              QStringList({"-s[2001:db8::1]:6667"}));
}

// 4.5 is too old and 4.52 is enough, so the first digit after the point does not settle it. Nor is
// this a plain "at least" comparison: the higher major version 5.0 is turned down.
TEST(Conversation, VersionTest) {
    EXPECT_TRUE(VersionIsSupported("Zandrel v4.52 32bit"));
    EXPECT_TRUE(VersionIsSupported("Zandrel v4.6 32bit"));
    EXPECT_TRUE(VersionIsSupported("Zandrel v4.61"));
    EXPECT_FALSE(VersionIsSupported("Zandrel v4.5 16bit"));
    EXPECT_FALSE(VersionIsSupported("Zandrel v5.0"));
}

// The service name becomes one element of a D-Bus name, in which a dot would start another
// element; here the dot, the hyphen and the blank turn into underscores. "ä" gives one underscore
// though it is two bytes in UTF-8, so the replacement goes by character.
TEST(Conversation, BusNames) {
    EXPECT_EQ(Str(BusNameForService("Zandrel")), "dde.Zandrel");
    EXPECT_EQ(Str(BusNameForService("My-IRC client.2")), "dde.My_IRC_client_2");
    EXPECT_EQ(Str(BusNameForService(QString::fromUtf8("Zändrel"))), "dde.Z_ndrel");
}

TEST(Unscramble, UndoesScramblingAndHoldsTheSetupTexts) {
    QByteArray roundTrip("Velquor, any text at all: 0123456789 and more than the key table");
    QByteArray stored = roundTrip;
    Scramble(stored);
    // Without this line, a pair of functions that do nothing would pass the round trip.
    EXPECT_NE(stored, roundTrip);
    Unscramble(stored, true);
    EXPECT_EQ(stored, roundTrip);

    EXPECT_EQ(Str(SetupText(103)), "Welcome to the Velquor Helper application!");
    EXPECT_EQ(Str(SetupText(104)), "This program is called by your Web browser whenever it "
                                   "wants Zandrel to connect to a server and to join a channel.");
    EXPECT_EQ(Str(SetupText(105)), "Please select the name of the Zandrel program below.");
    EXPECT_EQ(Str(SetupText(106)), "Please select the name of the Zandrel ini you want to be "
                                   "used when Zandrel is run by Velquor.");
    EXPECT_EQ(Str(SetupText(107)), "Please enter the Zandrel DDE Service name.");
    EXPECT_FALSE(SetupText(108).isEmpty());
}

TEST(CentreWindow, Placement) {
    // A centred window starts at (800 - 200) / 2 = 300 and (600 - 100) / 2 = 250, plus the
    // desktop's own origin. One that would reach into the last 10 pixels moves back: a width of
    // 785 centred at 7 would end at 792, past 790, so its left becomes 800 - 10 - 785 = 5. For 795
    // that sum is -5, and such a window goes to 1.
    struct Case {
        QRect desktop;
        QSize window;
        QPoint expected;
    } cases[] = {
        {{0, 0, 800, 600}, {200, 100}, {300, 250}},
        {{0, 0, 801, 601}, {201, 101}, {300, 250}},    // halves round toward zero
        {{100, 50, 800, 600}, {200, 100}, {400, 300}}, // desktop not at the origin
        {{0, 0, 800, 600}, {900, 700}, {1, 1}},        // larger than the desktop
        {{0, 0, 800, 600}, {795, 595}, {1, 1}},        // would reach the last 10 pixels
        {{0, 0, 800, 600}, {785, 100}, {5, 250}},      // right edge: moved left
        {{0, 0, 800, 600}, {100, 588}, {350, 2}},      // bottom edge: moved up
    };
    for (const Case& c : cases)
        EXPECT_EQ(CentredPosition(c.desktop, c.window), c.expected)
            << c.window.width() << "x" << c.window.height();
}

// The arguments are major and minor. A major of 4 is enough, and so is a minor of 95 or 99 beside
// another major. It is no comparison of age: 6.1 does not get the new look.
TEST(Look, NewLookOnVersion4OrMinor95) {
    EXPECT_TRUE(UsesNewLook(4, 0));
    EXPECT_TRUE(UsesNewLook(3, 95));
    EXPECT_TRUE(UsesNewLook(5, 99));
    EXPECT_FALSE(UsesNewLook(3, 10));
    EXPECT_FALSE(UsesNewLook(6, 1));
}

// From a terminal with no display: the help and the version answer and nothing else starts.
TEST(CommandLine, HelpAndVersionNeedNoDisplay) {
    // This is a copy that is handed to the child; the test's own environment stays as it is. The
    // three variables are ones by which Qt chooses its platform and display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    const struct {
        const char* argument;
        const char* start;
    } cases[] = {{"--help", "Usage: velquor [FILE | irc://"},
                 {"-h", "Usage: velquor [FILE | irc://"},
                 {"--version", "velquor 1.10\n"}};
    for (const auto& c : cases) {
        QProcess helper;
        helper.setProcessEnvironment(environment);
        helper.start(VELQUOR_PROGRAM, {c.argument});
        ASSERT_TRUE(helper.waitForFinished(30000)) << c.argument;
        EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit) << c.argument;
        EXPECT_EQ(helper.exitCode(), 0) << c.argument;
        EXPECT_TRUE(helper.readAllStandardOutput().startsWith(c.start)) << c.argument;
        // Qt would complain on standard error if it looked for a display and found none; silence
        // shows that the answer came first.
        EXPECT_EQ(helper.readAllStandardError(), "") << c.argument;
    }
}

// Wrong arguments, a link file that is missing or cannot be read, a refused link, no display:
// each is said on standard error (never with the link's key) and the status is 1.
TEST(CommandLine, WhatIsWrongIsSaidAndTheStatusIsOne) {
    ScratchDir dir;
    // The name begins with a dash for the row with "--", after which it is taken for a file and
    // not for an option. Its password is "sesame", the word that the error output must not
    // contain.
    const QString badPort = dir.Write("-port.chat", "server s.net\nport 65536\npassword sesame\n");
    const QString request = dir.Write("link.chat", "server s.net\nchannel c\n");
    // How the child finds its display: with none of the variables set, with Qt's offscreen
    // platform, or with a DISPLAY on which no server listens.
    enum Display { kNone, kOffscreen, kNobodyAnswers };
    const struct {
        // The display is part of the row because the checks have an order: a bad option is
        // reported even where there is no display, while a good link file in the same place gets
        // the message about the display.
        Display display;
        QStringList arguments;
        QString error;
    } cases[] = {
        {kNone, {"-x"}, "velquor: unknown option: -x\nTry 'velquor --help'.\n"},
        {kOffscreen, {"--link", request}, "velquor: unknown option: --link\n"},
        {kNone, {"--help", request}, "velquor: unexpected argument after the option: " + request},
        {kNone, {request}, "velquor: no display to show its windows on"},
        {kNobodyAnswers, {request}, "velquor: cannot open the display: "},
        {kOffscreen,
         {dir.File("missing.chat")},
         "velquor: no such link file: " + dir.File("missing.chat")},
        {kOffscreen,
         {dir.Path()},
         "velquor: cannot read the link file (a regular file of at most 64 KiB is read): " +
             dir.Path()},
        {kOffscreen, {"irc://s.net:0/c?sesame"}, "velquor: refused: not an irc:// link"},
        {kOffscreen, {"irc://s.net/%23a%20b?sesame"}, "velquor: refused: not an irc:// link"},
        {kOffscreen, {"--", "-port.chat"}, "velquor: refused: the link's port cannot be handed"},
    };
    for (const auto& c : cases) {
        const std::string trace = Str(c.arguments.join(' '));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(name);
        if (c.display == kOffscreen)
            environment.insert("QT_QPA_PLATFORM", "offscreen");
        if (c.display == kNobodyAnswers) {
            // If a server does run on that display, the row cannot show its case and is passed
            // over.
            if (QFileInfo::exists("/tmp/.X11-unix/X97"))
                continue;
            environment.insert("DISPLAY", ":97");
        }
        QProcess helper;
        helper.setProcessEnvironment(environment);
        helper.setWorkingDirectory(dir.Path());
        helper.start(VELQUOR_PROGRAM, c.arguments);
        ASSERT_TRUE(helper.waitForFinished(30000)) << trace;
        EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit) << trace;
        EXPECT_EQ(helper.exitCode(), 1) << trace;
        const QString error = QString::fromUtf8(helper.readAllStandardError());
        EXPECT_TRUE(error.contains(c.error)) << trace << "\n" << Str(error);
        EXPECT_FALSE(error.contains("sesame")) << trace;
        EXPECT_EQ(helper.readAllStandardOutput(), "") << trace;
    }
}

TEST(Settings, DefaultsAndPathsThatNoLongerExist) {
    ScratchDir dir;
    SettingsStore store(dir.Path());
    HelperSettings none = store.Load();
    EXPECT_EQ(Str(none.exe), "");
    EXPECT_EQ(Str(none.dde), "Zandrel");

    const QString exe = dir.Write("zandrel", "x");
    // The store was made before this file was written and still sees it, so Load reads afresh. A
    // path to a missing file comes back empty without spoiling the rest: ini is "", while exe and
    // dde stand.
    dir.Write("velquor.ini", velquor::test::SettingsFile(exe, dir.File("gone.ini"), "Other"));
    HelperSettings read = store.Load();
    EXPECT_EQ(read.exe, exe);
    EXPECT_EQ(Str(read.ini), "");
    EXPECT_EQ(Str(read.dde), "Other");
    EXPECT_EQ(store.WritePath(), dir.File("velquor.ini"));
}

// The client's program is read up to 299 characters of its path and the bus name up to 99: a
// path of 299 names its file, one of 300 is cut and names none; a name of 100 is cut to 99.
TEST(Settings, EachValueKeepsItsBufferLessOneAndCutsOnePast) {
    ScratchDir dir;
    SettingsStore store(dir.Path());
    // An existing program of exactly `length` characters of path, in a folder of its own.
    const auto program = [&](int length, const QString& folder) {
        // The folder's path must come to length - 8, since "/zandrel" adds 8: for 299 it is 291
        // long. Pieces of 200 characters keep each folder name below the 255 that Linux file
        // systems commonly allow, and the last piece fills what is left.
        QString path = dir.File(folder);
        while (path.size() + 1 + 200 < length - 8)
            path += u'/' + QString(200, u'p');
        path += u'/' + QString(length - 8 - path.size() - 1, u'q');
        EXPECT_TRUE(QDir().mkpath(path));
        path += QStringLiteral("/zandrel");
        EXPECT_EQ(path.size(), length);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    };
    const struct {
        int exe, dde;
        bool exeRead;
    } cases[] = {{kPathSize - 1, kDdeNameSize - 1, true}, {kPathSize, kDdeNameSize, false}};
    for (const auto& c : cases) {
        const QString exe = program(c.exe, QString::number(c.exe));
        const QString dde(c.dde, u'Z');
        dir.Write("velquor.ini", velquor::test::SettingsFile(exe, QString(), dde));
        const HelperSettings read = store.Load();
        // The cut path names no file, and a path without a file is loaded as empty. The service
        // name has no such check, so its first 99 characters remain.
        EXPECT_EQ(read.exe, c.exeRead ? exe : QString()) << c.exe;
        EXPECT_EQ(read.dde, dde.left(kDdeNameSize - 1)) << c.dde;
    }
}

TEST(Settings, OnlyASmallRegularFileIsReadOrReplaced) {
    // The name "Shipped" differs from the default, so a Load that gives "Zandrel" has not used
    // this file.
    const QByteArray shipped = velquor::test::SettingsFile("", "", "Shipped");
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
    } cases[] = {
        {"too large",
         [&](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             // The file begins with good settings and is too large because of the semicolons
             // behind them, so its size alone is what rules it out.
             file.write(shipped + QByteArray(kMaxSmallFileSize, ';'));
         }},
        {"fifo", [](const QString& path) { ASSERT_EQ(mkfifo(qPrintable(path), 0600), 0); }},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        const QString path = dir.File("velquor.ini");
        c.make(path);
        const QFileInfo before(path);
        SettingsStore store(dir.Path());
        EXPECT_EQ(Str(store.Load().dde), "Zandrel") << c.name;
        EXPECT_FALSE(store.Save(HelperSettings{})) << c.name;
        EXPECT_EQ(QFileInfo(path).size(), before.size()) << c.name;
        EXPECT_EQ(QFileInfo(path).isFile(), before.isFile()) << c.name;
    }
}

// A program folder nobody can write to. Permission bits do not stop root, so as root the
// folder is a small file system mounted read-only; /proc, which refuses new files to everyone,
// stands in where even that is not allowed.
class ReadOnlyFolder {
public:
    // The order matters: the settings are written while the folder is still writable, then it is
    // closed, then the probe tries to create a file. Where root's mount fails, the constructor
    // leaves early with readOnly false, and ProgramDir falls back to /proc.
    explicit ReadOnlyFolder(ScratchDir& dir) : path(dir.File("program")) {
        QDir().mkpath(path);
        if (::geteuid() == 0) {
            mounted = Run({"-t", "tmpfs", "-o", "size=64k", "tmpfs", path});
            if (!mounted)
                return;
        }
        WriteShipped();
        if (mounted)
            readOnly = Run({"-o", "remount,ro", path});
        else
            readOnly = QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
        QFile probe(path + "/probe");
        // Success of the mount or of setPermissions is not enough: the folder counts as read-only
        // once a file cannot be created in it.
        readOnly = readOnly && !probe.open(QIODevice::WriteOnly);
    }
    // Puts the folder back into a state in which the scratch folder can be deleted. The object has
    // to be declared after its ScratchDir, so that it is destroyed first.
    ~ReadOnlyFolder() {
        if (mounted)
            QProcess::execute("umount", {path});
        else
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The folder to hand to the store, and whether it holds the shipped settings.
    QString ProgramDir() const { return readOnly ? path : QStringLiteral("/proc"); }
    bool HoldsShippedSettings() const { return readOnly; }

private:
    static bool Run(const QStringList& arguments) {
        return QProcess::execute("mount", arguments) == 0;
    }
    void WriteShipped() {
        QFile f(path + "/velquor.ini");
        if (f.open(QIODevice::WriteOnly))
            f.write(velquor::test::SettingsFile("", "", "Shipped"));
    }
    QString path;
    bool mounted = false;
    bool readOnly = false;
};

TEST(Settings, ReadOnlyProgramFolderKeepsThemInTheUserFolder) {
    ScratchDir dir;
    const QString userFile = qEnvironmentVariable("XDG_CONFIG_HOME") + "/velquor/velquor.ini";
    // A file left by an earlier run would be read in place of the shipped settings.
    QFile::remove(userFile);
    ReadOnlyFolder folder(dir);
    const QString programDir = folder.ProgramDir();

    SettingsStore store(programDir);
    // The store settles where it will save before anything has been saved: the user's file was
    // removed just above.
    EXPECT_EQ(store.WritePath(), userFile);
    if (folder.HoldsShippedSettings()) {
        EXPECT_EQ(Str(store.Load().dde), "Shipped"); // read beside the program until saved
    } else {
        // Root without the right to mount: only the user folder can be checked here.
        std::cerr << "note: no read-only program folder could be made here\n";
    }

    HelperSettings settings;
    settings.dde = "Saved";
    ASSERT_TRUE(store.Save(settings));
    EXPECT_TRUE(QFile::exists(userFile));
    // A second store stands for the next start of the helper. The user's file now comes before the
    // one beside the program, which still says "Shipped" where there is one.
    EXPECT_EQ(Str(SettingsStore(programDir).Load().dde), "Saved");
    QFile::remove(userFile);
}

// Installed under /usr, the program's folder belongs to its package: the settings are the
// user's, read from the system's default until the user saves, and a first save keeps what the
// default held. Nothing is ever written beside the program.
TEST(Settings, AProgramUnderUsrReadsTheSystemDefaultAndSavesForTheUser) {
    ScratchDir dir;
    // The program has to exist, or Load would return an empty path and the checks on exe would
    // fail.
    const QString exe = dir.Write("zandrel", "x");
    velquor::test::SystemSettings system(dir, velquor::test::SettingsFile(exe, "", "System"));
    const QString userFile = velquor::test::SystemSettings::UserFile();
    for (const QString programDir : {"/usr/bin", "/usr/local/bin"}) {
        QFile::remove(userFile);
        const QString besideProgram = programDir + "/velquor.ini";
        ASSERT_FALSE(QFileInfo::exists(besideProgram));
        SettingsStore store(programDir);
        ASSERT_EQ(store.WritePath(), userFile) << Str(programDir);
        const HelperSettings shipped = store.Load();
        EXPECT_EQ(shipped.exe, exe) << Str(programDir);
        EXPECT_EQ(Str(shipped.dde), "System") << Str(programDir);

        // SaveKey is given one key, yet a fresh store still finds exe: the first save carries over
        // what the default held and changes Dde in it.
        ASSERT_TRUE(store.SaveKey("Dde", "Mine")) << Str(programDir);
        const HelperSettings saved = SettingsStore(programDir).Load();
        EXPECT_EQ(saved.exe, exe) << Str(programDir);
        EXPECT_EQ(Str(saved.dde), "Mine") << Str(programDir);
        ASSERT_TRUE(store.SaveKey("Exe", "")) << Str(programDir); // a read-only copy would refuse
        EXPECT_FALSE(QFileInfo::exists(besideProgram)) << Str(programDir);
    }
    // A default too large to read gives the defaults, and the first save starts from nothing.
    ScratchDir large;
    velquor::test::SystemSettings tooLarge(large, velquor::test::SettingsFile("", "", "System") +
                                                      QByteArray(kMaxSmallFileSize, ';'));
    SettingsStore store("/usr/bin");
    EXPECT_EQ(Str(store.Load().dde), "Zandrel");
    ASSERT_TRUE(store.SaveKey("Dde", "Mine"));
    // A default that cannot be read does not stand in the way of saving: the user's file then
    // holds what was saved.
    EXPECT_EQ(Str(SettingsStore("/usr/bin").Load().dde), "Mine");
}
