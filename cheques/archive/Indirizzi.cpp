#include "archive/Indirizzi.h"

#include <libpq-fe.h>

namespace {

RichiestaPassword& Richiesta() {
    static RichiestaPassword richiesta;
    return richiesta;
}

} // namespace

bool IndirizzoServer(const QString& testo) {
    const QString t = testo.trimmed();
    return t.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           t.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

bool IndirizzoValido(const QString& indirizzo, QString* errore) {
    if (!IndirizzoServer(indirizzo)) {
        if (errore)
            *errore = QStringLiteral("not a postgresql:// address");
        return false;
    }
    char* messaggio = nullptr;
    PQconninfoOption* opzioni =
        PQconninfoParse(indirizzo.trimmed().toUtf8().constData(), &messaggio);
    if (!opzioni) {
        if (errore)
            *errore = messaggio ? QString::fromUtf8(messaggio).trimmed() : QStringLiteral("?");
        PQfreemem(messaggio);
        return false;
    }
    PQconninfoFree(opzioni);
    return true;
}

bool IndirizzoConPassword(const QString& indirizzo) {
    if (!IndirizzoServer(indirizzo))
        return false;
    PQconninfoOption* opzioni = PQconninfoParse(indirizzo.trimmed().toUtf8().constData(), nullptr);
    if (!opzioni)
        // Not read as a URI: whatever it holds, it is not stored.
        return indirizzo.contains(QLatin1Char('@')) ||
               indirizzo.contains(QLatin1String("password"), Qt::CaseInsensitive);
    bool con = false;
    for (PQconninfoOption* o = opzioni; o->keyword; ++o)
        if (qstrcmp(o->keyword, "password") == 0 && o->val && *o->val)
            con = true;
    PQconninfoFree(opzioni);
    return con;
}

void ImpostaRichiestaPassword(RichiestaPassword richiesta) {
    Richiesta() = std::move(richiesta);
}

const RichiestaPassword& RichiestaPasswordAttuale() {
    return Richiesta();
}
