// Velquor's link files, in the section form and the line form: every field stays within its
// buffer, the request written back as a link file reads again to the same request, and the
// tidied request is well formed and stays so when tidied again.
#include "Fuzz.h"
#include "LinkRequest.h"

#include <QFile>
#include <QTemporaryDir>

using namespace velquor;

namespace {

QString Descrivi(const LinkRequest& r) {
    return QStringLiteral("server \"%1\" port \"%2\" channel \"%3\" confirm \"%4\" password \"%5\"")
        .arg(r.server, r.port, r.channel, r.confirm, r.password);
}

bool Uguali(const LinkRequest& a, const LinkRequest& b) {
    return a.server == b.server && a.port == b.port && a.channel == b.channel &&
           a.confirm == b.confirm && a.password == b.password;
}

LinkRequest Leggi(const QString& percorso, const QByteArray& byte) {
    QFile f(percorso);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(byte) != byte.size())
        std::abort();
    f.close();
    LinkRequest r;
    VERIFICA(ReadLinkFile(percorso, r), QString::fromLatin1(byte.toHex()));
    return r;
}

QString Virgolette(const QString& valore) {
    return u'"' + valore + u'"';
}

// The request as a link file: the section form when it says all, else the line form for the
// fields that only that form carries.
QString Scrivi(const LinkRequest& r) {
    QStringList righe{QStringLiteral("[nschat]"), QStringLiteral("port=") + Virgolette(r.port),
                      QStringLiteral("confirmPrompt=") + Virgolette(r.confirm)};
    if (r.NamesServerOrChannel() && r.password.isEmpty()) {
        righe << QStringLiteral("serverName=") + Virgolette(r.server)
              << QStringLiteral("channelName=") + Virgolette(r.channel);
    } else {
        if (!r.server.isEmpty())
            righe << QStringLiteral("server ") + r.server;
        if (!r.channel.isEmpty())
            righe << QStringLiteral("channel ") + r.channel;
        if (!r.password.isEmpty())
            righe << QStringLiteral("password ") + r.password;
    }
    return righe.join(u'\n') + u'\n';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
    static QTemporaryDir cartella;
    const QString percorso = cartella.filePath(QStringLiteral("link.txt"));
    const QByteArray byte(reinterpret_cast<const char*>(dati), qsizetype(n));
    const LinkRequest letta = Leggi(percorso, byte);
    const QString caso = QString::fromLatin1(byte.toHex()) + u'\n' + Descrivi(letta);

    VERIFICA(letta.server.size() < kServerSize && letta.port.size() < kPortSize &&
                 letta.channel.size() < kChannelSize && letta.confirm.size() < kConfirmSize &&
                 letta.password.size() < kPasswordSize,
             caso);

    // A value that holds a line end (a line cut at its buffer's size may end in CR) cannot be
    // written back on one line; such a request is refused later, its password by the
    // control-character check.
    bool scrivibile = true;
    for (const QString* campo :
         {&letta.server, &letta.port, &letta.channel, &letta.confirm, &letta.password})
        scrivibile = scrivibile && !campo->contains(u'\r') && !campo->contains(u'\n');
    if (scrivibile) {
        const QString scritto = Scrivi(letta);
        const LinkRequest riletta = Leggi(percorso, scritto.toUtf8());
        VERIFICA(Uguali(letta, riletta), caso + u'\n' + scritto + u'\n' + Descrivi(riletta));
    }

    LinkRequest ordinata = letta;
    TidyRequest(ordinata);
    const QString casoOrdinato = caso + u'\n' + Descrivi(ordinata);
    VERIFICA(!ordinata.port.isEmpty(), casoOrdinato);
    for (const QString* campo : {&ordinata.server, &ordinata.port, &ordinata.channel})
        VERIFICA(!campo->contains(u' '), casoOrdinato);
    VERIFICA(ordinata.channel.isEmpty() || ordinata.channel.startsWith(u'#'), casoOrdinato);
    VERIFICA(ordinata.channel.size() < kChannelSize, casoOrdinato);
    LinkRequest ancora = ordinata;
    TidyRequest(ancora);
    VERIFICA(Uguali(ancora, ordinata), casoOrdinato + u'\n' + Descrivi(ancora));
    // A request let through cannot shift the fields of the connect text, holds no line
    // separator nor direction mark, and names its server in ASCII.
    if (!HasUnsafeField(ordinata)) {
        for (const QString* campo : {&ordinata.server, &ordinata.port, &ordinata.channel})
            VERIFICA(!campo->contains(u',') && !campo->contains(u'\n') && !campo->contains(u'\r') &&
                         !campo->contains(QChar(0)),
                     casoOrdinato);
        for (const QString* campo :
             {&ordinata.server, &ordinata.port, &ordinata.channel, &ordinata.password})
            for (const QChar c : *campo)
                VERIFICA(c.category() != QChar::Separator_Line &&
                             c.category() != QChar::Separator_Paragraph &&
                             !(c.unicode() >= 0x202a && c.unicode() <= 0x202e) &&
                             !(c.unicode() >= 0x2066 && c.unicode() <= 0x2069),
                         casoOrdinato);
        for (const QChar c : ordinata.server)
            VERIFICA(c.unicode() < 0x80, casoOrdinato);
        // It names only what an irc link could: a port from 1 to 65535 as its number, a host
        // with no port nor path of its own, a channel with no blank nor invisible character.
        bool numero = false;
        const int porta = ordinata.port.toInt(&numero);
        VERIFICA(numero && porta >= 1 && porta <= 65535 && QString::number(porta) == ordinata.port,
                 casoOrdinato);
        VERIFICA(!ordinata.server.contains(u'/') &&
                     (!ordinata.server.contains(u':') ||
                      (ordinata.server.startsWith(u'[') && ordinata.server.endsWith(u']'))),
                 casoOrdinato);
        for (const QChar c : ordinata.channel)
            VERIFICA(c.category() != QChar::Separator_Space && c.category() != QChar::Other_Format,
                     casoOrdinato);
    }
    return 0;
}
