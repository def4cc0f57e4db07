#include "LinkRequest.h"

#include "ProfileFile.h"

#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace velquor {
namespace {

const QString kSection = QStringLiteral("nschat");

bool IsBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

void CutAtFirstBlank(QString& text) {
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        text.truncate(blank);
}

} // namespace

bool IsLineOrDirectionMark(char32_t codePoint) {
    const QChar::Category category = QChar::category(codePoint);
    return category == QChar::Other_Format || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph;
}

namespace {

// C0, DEL and C1: a line end would start another command to the server, a NUL would cut the
// text short.
bool HasControl(const QString& text) {
    const QList<uint> codePoints = text.toUcs4();
    return std::any_of(codePoints.begin(), codePoints.end(), [](char32_t u) {
        return QChar::category(u) == QChar::Other_Control || IsLineOrDirectionMark(u);
    });
}

bool HasCommaOrControl(const QString& text) {
    return text.contains(QLatin1Char(',')) || HasControl(text);
}

bool IsAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

bool IsDigits(const QString& text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// What the port of an irc link can be.
bool IsPortNumber(const QString& port) {
    if (!IsDigits(port) || port.size() > 5)
        return false;
    const int number = port.toInt();
    return number >= 1 && number <= 65535;
}

// A blank of any kind (a no-break space): a channel holding one looks like another. A
// character that shows nothing (a zero-width space) is refused with the controls.
bool HasBlank(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.category() == QChar::Separator_Space; });
}

// An international host name in its ASCII form, which cannot pass for another server as its
// letters can; empty when it has none.
QString AsciiHost(const QString& host) {
    return IsAscii(host) ? host : QString::fromLatin1(QUrl::toAce(host));
}

// QUrl lets the zone of an IPv6 address ("fe80::1%eth0") through as written; an interface is
// named with unreserved characters only.
bool HasPlainZone(const QString& host) {
    const qsizetype percent = host.indexOf(QLatin1Char('%'));
    if (percent < 0)
        return true;
    const QStringView zone = QStringView(host).sliced(percent + 1);
    return !zone.isEmpty() && std::all_of(zone.begin(), zone.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
               c == u'-' || c == u'.' || c == u'_' || c == u'~';
    });
}

// A host as an irc link names one: a name or an IPv4 address, or an IPv6 address in brackets.
// A ":" outside brackets would give the server a port of its own (and an IPv6 address without
// them could not be told from server:port), a "/" a path.
bool IsHostName(const QString& server) {
    if (server.isEmpty())
        return true;
    const bool bracketed = server.startsWith(u'[') && server.endsWith(u']');
    if (!bracketed && server.contains(u':'))
        return false;
    QUrl url;
    url.setHost(server, QUrl::TolerantMode);
    // Brackets hold an IPv6 address, not the address of a future kind QUrl also takes there.
    return url.isValid() && !url.host().isEmpty() &&
           (!bracketed ||
            (url.host().contains(u':') && HasPlainZone(server.mid(1, server.size() - 2))));
}

} // namespace

void ReadSectionForm(const QString& text, LinkRequest& request) {
    request.server = ProfileString(text, kSection, QStringLiteral("serverName"), {}, kServerSize);
    request.port = ProfileString(text, kSection, QStringLiteral("port"), kDefaultPort, kPortSize);
    request.channel =
        ProfileString(text, kSection, QStringLiteral("channelName"), {}, kChannelSize);
    request.confirm =
        ProfileString(text, kSection, QStringLiteral("confirmPrompt"), {}, kConfirmSize);
}

void ReadLineForm(const QString& text, LinkRequest& request) {
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        while (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        line.truncate(kLinkLineLength);

        qsizetype i = 0;
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        const qsizetype keyStart = i;
        while (i < line.size() && !IsBlank(line[i]))
            ++i;
        const QString key = line.mid(keyStart, i - keyStart);
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        const QString value = line.mid(i);
        if (key.isEmpty() || value.isEmpty())
            continue;

        // Values are cut to the fields they land in.
        const auto is = [&key](const char* name) {
            return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
        };
        if (is("server"))
            request.server = value.left(kServerSize - 1);
        else if (is("port"))
            request.port = value.left(kPortSize - 1);
        else if (is("channel"))
            request.channel = value.left(kChannelSize - 1);
        else if (is("confirm"))
            request.confirm = value.left(kConfirmSize - 1);
        else if (is("password"))
            request.password = value.left(kPasswordSize - 1);
    }
}

bool ReadLinkFile(const QString& path, LinkRequest& request) {
    QString text;
    if (!ReadSmallTextFile(path, text))
        return false;
    ReadSectionForm(text, request);
    if (!request.NamesServerOrChannel())
        ReadLineForm(text, request);
    return true;
}

void TidyRequest(LinkRequest& request) {
    CutAtFirstBlank(request.server);
    CutAtFirstBlank(request.channel);
    // Cut first: a port of blanks alone ("port=\" \"") is no port either.
    CutAtFirstBlank(request.port);
    if (request.port.isEmpty())
        request.port = kDefaultPort;
    // Leading zeros go, as an irc link's port loses them; "0" stays, to be refused.
    if (IsDigits(request.port))
        while (request.port.size() > 1 && request.port.startsWith(u'0'))
            request.port.remove(0, 1);
    if (!request.channel.isEmpty() && !request.channel.startsWith(QLatin1Char('#')))
        request.channel = QLatin1Char('#') + request.channel;
    request.channel.truncate(kChannelSize - 1);
    // A name without an ASCII form, or with one too long for its field, stays as it is and is
    // refused.
    const QString ascii = AsciiHost(request.server);
    if (!ascii.isEmpty() && ascii.size() < kServerSize)
        request.server = ascii;
}

QString RefusedField(const LinkRequest& request) {
    if (!IsAscii(request.server) || HasCommaOrControl(request.server) ||
        !IsHostName(request.server))
        return QStringLiteral("server");
    if (!IsPortNumber(request.port))
        return QStringLiteral("port");
    if (HasCommaOrControl(request.channel) || HasBlank(request.channel))
        return QStringLiteral("channel");
    // The password comes last before ",1", so a comma in it shifts nothing.
    if (HasControl(request.password))
        return QStringLiteral("password");
    return {};
}

bool HasUnsafeField(const LinkRequest& request) {
    return !RefusedField(request).isEmpty();
}

bool IsIrcUrl(const QString& text) {
    return text.startsWith(QLatin1String("irc://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("ircs://"), Qt::CaseInsensitive);
}

bool ParseIrcUrl(const QString& text, LinkRequest& request) {
    // The connect text has no way to ask the client for TLS: handing an ircs link on as plain
    // IRC would send its key in clear, so it is refused rather than downgraded.
    if (!text.startsWith(QLatin1String("irc://"), Qt::CaseInsensitive))
        return false;
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid())
        return false;
    // An IPv6 address keeps its brackets, so that server:port still tells the two apart.
    QString host = AsciiHost(url.host());
    if (host.isEmpty() != url.host().isEmpty() || !HasPlainZone(host))
        return false;
    if (host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    // Cut to its field, a server name would name another server (or none at all).
    if (host.size() > kServerSize - 1)
        return false;
    // Port 0 names no port: refused, as in a link file, rather than taken for the default.
    if (url.port() == 0)
        return false;
    request.server = host;
    request.port = url.port() > 0 ? QString::number(url.port()) : QString();

    // "#" starts a fragment in a URL, so irc://host/#chan carries the channel there, and a "?"
    // after it, which in a fragment is no query, still starts the channel's key.
    QString target = url.path(QUrl::FullyDecoded);
    while (target.startsWith(QLatin1Char('/')))
        target.remove(0, 1);
    std::optional<QString> key;
    if (url.hasQuery())
        key = url.query(QUrl::FullyDecoded);
    if (target.isEmpty() && url.hasFragment()) {
        // Split before decoding, so that an encoded "?" stays in the channel's name.
        const QString fragment = url.fragment(QUrl::FullyEncoded);
        const qsizetype question = fragment.indexOf(QLatin1Char('?'));
        target = QLatin1Char('#') + QUrl::fromPercentEncoding(fragment.left(question).toUtf8());
        if (question >= 0)
            key = QUrl::fromPercentEncoding(fragment.mid(question + 1).toUtf8());
    }

    // Flags follow the target after commas. "needpass" says a key is wanted: the link has it
    // or there is none, and nothing more is asked. "isnick" names a person, not a channel; that
    // and any flag we do not know refuse the link.
    QStringList flags = target.split(QLatin1Char(','));
    QString channel = flags.takeFirst();
    for (const QString& flag : flags)
        if (flag.compare(QLatin1String("needpass"), Qt::CaseInsensitive) != 0)
            return false;
    // Tidying cuts a request's channel at its first blank: an encoded one would make the client
    // join the channel named by what comes before it.
    if (channel.contains(u' '))
        return false;
    if (!channel.isEmpty() && !channel.startsWith(QLatin1Char('#')))
        channel.prepend(QLatin1Char('#'));
    request.channel = channel.left(kChannelSize - 1);

    request.password = key ? key->left(kPasswordSize - 1) : QString();
    request.confirm.clear();
    return true;
}

} // namespace velquor
