/*
 * Tells server addresses from file paths and has libpq take the addresses apart, without
 * connecting. IndirizzoServer looks only at how the text begins, and the validity and password
 * checks ask it before they parse. The function that asks for a password is a single one for the
 * whole process, set and read through Richiesta.
 */
#include "archive/Indirizzi.h"

#include <QSet>
#include <libpq-fe.h>

namespace {

// Built on first use, and empty until ImpostaRichiestaPassword sets it: calling an empty
// std::function throws, so test it first.
RichiestaPassword& Richiesta() {
    static RichiestaPassword richiesta;
    return richiesta;
}

// Whether libpq has a parameter of that name ("host", "dbname", "password"…).
bool ParolaLibpq(const QString& parola) {
    // Filled once, on the first call. The loop also copes with a null list, which libpq returns
    // when memory runs out.
    static const QSet<QString> parole = [] {
        QSet<QString> s;
        PQconninfoOption* opzioni = PQconndefaults();
        for (const PQconninfoOption* o = opzioni; o && o->keyword; ++o)
            s.insert(QString::fromLatin1(o->keyword));
        PQconninfoFree(opzioni);
        return s;
    }();
    return parole.contains(parola);
}

} // namespace

bool IndirizzoServer(const QString& testo) {
    const QString t = testo.trimmed();
    if (t.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
        t.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive))
        return true;
    // libpq's other form, "host=… dbname=…": a parameter of libpq's first, then "=". Even
    // one libpq then cannot read is no file's name, and is never shown as one.
    const qsizetype uguale = t.indexOf(u'=');
    // "host=db dbname=x" gives "host", a parameter; "/dati/a=b.mdb" gives "/dati/a", which is
    // none, so it stays a file.
    return uguale > 0 && ParolaLibpq(t.first(uguale).trimmed());
}

std::optional<ParametriIndirizzo> LeggiIndirizzo(const QString& indirizzo, QString* errore) {
    char* messaggio = nullptr;
    PQconninfoOption* opzioni =
        PQconninfoParse(indirizzo.trimmed().toUtf8().constData(), &messaggio);
    if (!opzioni) {
        if (errore)
            *errore = messaggio ? QString::fromUtf8(messaggio).trimmed() : QStringLiteral("?");
        // libpq allocated the message, so libpq must free it, after the copy above.
        PQfreemem(messaggio);
        return std::nullopt;
    }
    ParametriIndirizzo p;
    for (PQconninfoOption* o = opzioni; o->keyword; ++o) {
        // A parameter not given has a null value and becomes an empty string, so absent and empty
        // look the same to callers.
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

bool IndirizzoValido(const QString& indirizzo, QString* errore) {
    if (!IndirizzoServer(indirizzo)) {
        if (errore)
            *errore = QStringLiteral("not a postgresql:// address");
        return false;
    }
    return LeggiIndirizzo(indirizzo, errore).has_value();
}

bool IndirizzoConPassword(const QString& indirizzo) {
    if (!IndirizzoServer(indirizzo))
        return false;
    const std::optional<ParametriIndirizzo> p = LeggiIndirizzo(indirizzo);
    if (!p)
        // Not read as a URI: whatever it holds, it is not stored.
        return indirizzo.contains(QLatin1Char('@')) ||
               indirizzo.contains(QLatin1String("password"), Qt::CaseInsensitive);
    return !p->password.isEmpty();
}

void ImpostaRichiestaPassword(RichiestaPassword richiesta) {
    Richiesta() = std::move(richiesta);
}

const RichiestaPassword& RichiestaPasswordAttuale() {
    return Richiesta();
}
