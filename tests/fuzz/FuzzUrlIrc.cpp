// irc:// links: an accepted link gives a well-formed server, port and channel within their
// buffers, and the request written back as a link reads again to the same request.
#include "Fuzz.h"
#include "LinkRequest.h"

#include <QUrl>

using namespace velquor;

namespace {

QString Descrivi(const LinkRequest& r) {
    return QStringLiteral("server \"%1\" port \"%2\" channel \"%3\" password \"%4\"")
        .arg(r.server, r.port, r.channel, r.password);
}

// The request as an irc link, each part encoded so that it comes back as it is.
QString Scrivi(const LinkRequest& r) {
    // A URL writes the "%" before an IPv6 zone as "%25": "%55" would read as "U".
    QString url = QStringLiteral("irc://") + QString(r.server).replace(u'%', QStringLiteral("%25"));
    if (!r.port.isEmpty())
        url += u':' + r.port;
    url += u'/' + QString::fromLatin1(QUrl::toPercentEncoding(r.channel));
    if (!r.password.isEmpty())
        url += u'?' + QString::fromLatin1(QUrl::toPercentEncoding(r.password));
    return url;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
    const QString testo = QString::fromUtf8(reinterpret_cast<const char*>(dati), qsizetype(n));
    LinkRequest r;
    const bool letto = ParseIrcUrl(testo, r);
    if (testo.startsWith(QLatin1StringView("ircs://"), Qt::CaseInsensitive))
        VERIFICA(!letto, testo);
    if (!letto)
        return 0;
    const QString caso = testo + u'\n' + Descrivi(r);
    VERIFICA(IsIrcUrl(testo), caso);
    VERIFICA(r.server.size() < kServerSize && r.channel.size() < kChannelSize &&
                 r.password.size() < kPasswordSize && r.confirm.isEmpty(),
             caso);
    if (!r.port.isEmpty()) {
        bool numero = false;
        const int porta = r.port.toInt(&numero);
        VERIFICA(numero && porta >= 1 && porta <= 65535 && QString::number(porta) == r.port, caso);
    }
    // A blank would cut the channel short once the request is tidied.
    VERIFICA(r.channel.isEmpty() || (r.channel.startsWith(u'#') && !r.channel.contains(u',') &&
                                     !r.channel.contains(u' ')),
             caso);
    // The host in its ASCII form: decoded letters could pass for another server's.
    for (const QChar c : r.server)
        VERIFICA(c.unicode() < 0x80 && !c.isSpace() && c != u'/' && c != u'?' && c != u'#' &&
                     c != u'@',
                 caso);
    // An IPv6 address keeps its brackets, so that server:port still tells the two apart.
    if (r.server.contains(u':'))
        VERIFICA(r.server.startsWith(u'[') && r.server.endsWith(u']') &&
                     r.server.count(u'[') == 1 && r.server.count(u']') == 1,
                 caso);

    // QUrl leaves a percent-encoded noncharacter or broken UTF-16 as it is written, so those
    // parts cannot come back the same way.
    for (const QString* campo : {&r.server, &r.channel, &r.password})
        for (const QChar c : *campo)
            if (c.isSurrogate() || c.isNonCharacter())
                return 0;
    const QString scritto = Scrivi(r);
    LinkRequest riletta;
    VERIFICA(ParseIrcUrl(scritto, riletta), caso + u'\n' + scritto);
    VERIFICA(riletta.server == r.server && riletta.port == r.port && riletta.channel == r.channel &&
                 riletta.password == r.password,
             caso + u'\n' + scritto + u'\n' + Descrivi(riletta));
    return 0;
}
