#include "archive/LuogoArchivio.h"

#include "archive/Connessione.h"
#include "archive/ErroreArchivio.h"
#include "archive/Indirizzi.h"
#include "base/Dialoghi.h"
#include "base/FileSicuri.h"
#include "base/Programma.h"
#include "base/Testi.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <libpq-fe.h>

namespace {

// The values of the address's parameters that libpq reads from it.
struct Parametri {
    QString dbname, host, user, password;
};

std::optional<Parametri> Leggi(const QString& indirizzo) {
    PQconninfoOption* opzioni = PQconninfoParse(indirizzo.trimmed().toUtf8().constData(), nullptr);
    if (!opzioni)
        return std::nullopt;
    Parametri p;
    for (PQconninfoOption* o = opzioni; o->keyword; ++o) {
        const QString valore = o->val ? QString::fromUtf8(o->val) : QString();
        if (qstrcmp(o->keyword, "dbname") == 0)
            p.dbname = valore;
        else if (qstrcmp(o->keyword, "host") == 0)
            p.host = valore;
        else if (qstrcmp(o->keyword, "user") == 0)
            p.user = valore;
        else if (qstrcmp(o->keyword, "password") == 0)
            p.password = valore;
    }
    PQconninfoFree(opzioni);
    return p;
}

} // namespace

QString LuogoArchivio(const QString& testo) {
    if (IndirizzoServer(testo))
        return testo.trimmed();
    return QFileInfo(testo).absoluteFilePath();
}

void RifiutaPassword(const QString& archivio) {
    if (IndirizzoConPassword(archivio))
        throw ErroreArchivio(Testo(T::IndirizzoConPassword));
}

void RifiutaDatabaseNonVuoto(const Connessione& db, const QString& indirizzo) {
    const QStringList tabelle = db.Tabelle();
    for (const char* nome : {"TipiAssegni", "Elenchi", "DettaglioElenco"})
        if (tabelle.contains(QLatin1String(nome)))
            throw ErroreArchivio(
                QStringLiteral("%1 already holds the table %2; it is left as it is")
                    .arg(ArchivioMostrato(indirizzo), QLatin1String(nome)));
}

bool SovrascriveArchivio(const QString& file, const QString& archivio) {
    return !archivio.isEmpty() && !IndirizzoServer(archivio) && StessoFile(file, archivio);
}

QString NomeBreveArchivio(const QString& archivio) {
    if (archivio.isEmpty())
        return {};
    if (!IndirizzoServer(archivio))
        return QFileInfo(archivio).fileName();
    const std::optional<Parametri> p = Leggi(archivio);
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
    QString mostrato = archivio;
    // user:password@ and password=… among the parameters.
    mostrato.replace(QRegularExpression(QStringLiteral("(://[^/?#@:]*):[^/?#@]*@")),
                     QStringLiteral("\\1:***@"));
    mostrato.replace(QRegularExpression(QStringLiteral("([?&]password=)[^&#]*"),
                                        QRegularExpression::CaseInsensitiveOption),
                     QStringLiteral("\\1***"));
    // A password written some other way: nothing of the address is shown.
    const std::optional<Parametri> p = Leggi(mostrato);
    return p && (p->password.isEmpty() || p->password == QLatin1String("***"))
               ? mostrato
               : QStringLiteral("postgresql://***");
}

void ChiediPasswordAllUtente() {
    ImpostaRichiestaPassword(
        [](const QString& server) { return Ui().Password(Testo(T::PasswordPer).arg(server)); });
}
