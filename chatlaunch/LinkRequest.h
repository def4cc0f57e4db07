#pragma once

#include <QString>

namespace velquor {

// Field sizes count the terminating zero of the fixed buffers the link files were written for.
inline constexpr int kServerSize = 200;
inline constexpr int kPortSize = 10;
inline constexpr int kChannelSize = 200;
inline constexpr int kConfirmSize = 10;
inline constexpr int kPasswordSize = 116;
inline constexpr int kLinkLineLength = 299;

inline const QString kDefaultPort = QStringLiteral("6667");

struct LinkRequest {
    QString server;
    QString port;
    QString channel;
    QString confirm;
    QString password;

    bool NamesServerOrChannel() const { return !server.isEmpty() || !channel.isEmpty(); }
    QString ServerAndPort() const { return server + QLatin1Char(':') + port; }
};

// Section "nschat" of a link file's text, read with the profile rules; port defaults to "6667"
// here already.
void ReadSectionForm(const QString& text, LinkRequest& request);

// One "key value" pair a line of a link file's text.
void ReadLineForm(const QString& text, LinkRequest& request);

// Reads the link file once (see ReadSmallTextFile): the section form, then the line form when
// that names neither a server nor a channel. False when the file cannot be read.
bool ReadLinkFile(const QString& path, LinkRequest& request);

// Cuts server, channel and port at their first blank, gives an empty port the default, writes a
// port of digits as its number ("06667" is 6667), puts "#" before a channel, and writes an
// international server name in its ASCII form.
void TidyRequest(LinkRequest& request);

// The first field of a tidied request that cannot be handed to the client ("server", "port",
// "channel" or "password"), or an empty text when none. A comma or a control character in server,
// port or channel would shift the fields of the connect text the client parses, and a control
// character in the password would end it early or add a line to it; a line separator or a
// direction mark is refused in any field. The server must be a host name as an irc link names
// one, in ASCII: no port (":") nor path ("/") of its own, an IPv6 address only in brackets. The
// port must be a number from 1 to 65535. A channel may hold no blank of any kind (a no-break
// space) and no character that shows nothing (a zero-width space): it would look like another.
QString RefusedField(const LinkRequest& request);

bool HasUnsafeField(const LinkRequest& request);

// Unicode's line and paragraph separators may end a line as a line end does; its format
// characters (the marks that turn the direction of text, the zero-width ones, the byte-order
// mark) make a channel read as another, or hide part of it.
bool IsLineOrDirectionMark(char32_t codePoint);

// irc:// or ircs://: a link the helper is asked to handle.
bool IsIrcUrl(const QString& text);

// irc://host[:port]/[channel][,needpass][?key], the channel also as a fragment (#channel?key);
// the host in its ASCII form. False when the text is no such URL, or one we refuse: ircs://, a
// nick (",isnick"), a flag we do not know, a host longer than its field, an IPv6 zone of other
// than unreserved characters, port 0, or a channel holding an encoded blank (a request is cut at
// its first blank, so the client would join another channel).
bool ParseIrcUrl(const QString& text, LinkRequest& request);

} // namespace velquor
