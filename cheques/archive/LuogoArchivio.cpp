/*
 * Tells server addresses from file paths and treats each in its own way when the archive's place
 * is kept, compared or shown. Text for the screen goes through ArchivioMostrato, which masks
 * passwords, whenever an address cannot be shortened to a database and a host. The last function
 * registers how a password is asked for.
 */
#include "archive/LuogoArchivio.h"

#include "archive/ErroreArchivio.h"
#include "archive/Indirizzi.h"
#include "base/Dialoghi.h"
#include "base/FileSicuri.h"
#include "base/Programma.h"
#include "base/Testi.h"

#include <QFileInfo>
#include <QRegularExpression>

QString LuogoArchivio(const QString& testo) {
    if (IndirizzoServer(testo))
        return testo.trimmed();
    // Made absolute so that the place still holds if the working directory changes.
    return QFileInfo(testo).absoluteFilePath();
}

void RifiutaPassword(const QString& archivio) {
    if (IndirizzoConPassword(archivio))
        throw ErroreArchivio(Testo(T::IndirizzoConPassword));
}

bool SovrascriveArchivio(const QString& file, const QString& archivio) {
    // The first two tests keep an empty text or a server address from being compared as a file.
    return !archivio.isEmpty() && !IndirizzoServer(archivio) && StessoFile(file, archivio);
}

QString NomeBreveArchivio(const QString& archivio) {
    if (archivio.isEmpty())
        return {};
    if (!IndirizzoServer(archivio))
        return QFileInfo(archivio).fileName();
    // A user anna with neither database nor host gives database anna on localhost; an address that
    // cannot be read, or names neither database nor user, is shown masked instead.
    const std::optional<ParametriIndirizzo> p = LeggiIndirizzo(archivio);
    if (!p)
        return ArchivioMostrato(archivio);
    // libpq's own defaults: the database named after the user, the local server.
    const QString database = !p->dbname.isEmpty() ? p->dbname : p->user;
    if (database.isEmpty())
        return ArchivioMostrato(archivio);
    return Testo(T::DatabaseSuServer)
        .arg(database, p->host.isEmpty() ? QStringLiteral("localhost") : p->host);
}

QString ArchivioMostrato(const QString& archivio) {
    if (!IndirizzoConPassword(archivio))
        return archivio;
    // Each replacement keeps its first group and masks only what follows: user:abc@host becomes
    // user:***@host after the slashes.
    QString mostrato = archivio;
    // user:password@ and password=… among the parameters.
    mostrato.replace(QRegularExpression(QStringLiteral("(://[^/?#@:]*):[^/?#@]*@")),
                     QStringLiteral("\\1:***@"));
    mostrato.replace(QRegularExpression(QStringLiteral("([?&]password=)[^&#]*"),
                                        QRegularExpression::CaseInsensitiveOption),
                     QStringLiteral("\\1***"));
    // password=… among "key=value" pairs, quoted or not.
    mostrato.replace(
        QRegularExpression(QStringLiteral("((?:^|\\s)password\\s*=\\s*)(?:'(?:[^'\\\\]|"
                                          "\\\\.)*'|\\S*)")),
        QStringLiteral("\\1***"));
    // A password written some other way: nothing of the address is shown.
    const std::optional<ParametriIndirizzo> p = LeggiIndirizzo(mostrato);
    // The masked text is read again as a check: it is shown only if it parses and its password is
    // empty or the mask itself.
    return p && (p->password.isEmpty() || p->password == QLatin1String("***"))
               ? mostrato
               : QStringLiteral("postgresql://***");
}

void ChiediPasswordAllUtente() {
    // Ui() is called when a password is needed, not when this is registered.
    ImpostaRichiestaPassword(
        [](const QString& server) { return Ui().Password(Testo(T::PasswordPer).arg(server)); });
}
