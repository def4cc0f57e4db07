/*
 * Turns an amount counted in ten-thousandths into Italian or English cheque words. The whole part
 * is cut into groups of three digits, each group is worded on its own and followed by its group
 * word, and the cents are added as figures. The ParolaImporto pieces also work separately and
 * signal an unusable amount with -1 or an empty text, never by throwing. Nothing here keeps state
 * between calls.
 */
#include "printing/ImportoLettere.h"

#include <QStringList>
#include <cmath>

namespace {

// The integer division gives 999999999999, so this is 10^12 and is used as an exclusive bound.
constexpr qint64 Limite = MassimoInLettere / 10000 + 1; // thirteen digits: no group word

// Indexed by value; the empty entry 0 lets a zero digit add nothing without a special case.
const char* const UnitaIt[20] = {"",         "uno",    "due",         "tre",      "quattro",
                                 "cinque",   "sei",    "sette",       "otto",     "nove",
                                 "dieci",    "undici", "dodici",      "tredici",  "quattordici",
                                 "quindici", "sedici", "diciassette", "diciotto", "diciannove"};
// From 20 up these are stems without their last vowel, which Finale supplies; "dieci" is already
// whole.
const char* const DecineIt[10] = {"",         "dieci",   "vent",    "trent",  "quarant",
                                  "cinquant", "sessant", "settant", "ottant", "novant"};

const char* const UnitaEn[20] = {"",        "One",     "Two",       "Three",    "Four",
                                 "Five",    "Six",     "Seven",     "Eight",    "Nine",
                                 "Ten",     "Eleven",  "Twelve",    "Thirteen", "Forteen",
                                 "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
const char* const DecineEn[10] = {"",      "",      "Twenty",  "Thirty", "Forty",
                                  "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};

struct Cifre {
    int h = 0, t = 0, u = 0;
};

// Hundreds only with three digits, tens only when two are then left; a missing digit is 0.
Cifre Scomponi(QString g) {
    Cifre c;
    auto cifra = [](QChar ch) { return ch >= u'0' && ch <= u'9' ? ch.unicode() - u'0' : 0; };
    // Dropping each digit once read lets the same steps serve every length: "45" gives t 4 and u
    // 5, "007" gives 0, 0 and 7.
    if (g.size() >= 3) {
        c.h = cifra(g[0]);
        g.remove(0, 1);
    }
    if (g.size() == 2) {
        c.t = cifra(g[0]);
        g.remove(0, 1);
    }
    if (!g.isEmpty())
        c.u = cifra(g[g.size() - 1]);
    return c;
}

bool TuttiZero(const QString& g) {
    for (QChar ch : g)
        if (ch != u'0')
            return false;
    return true;
}

// Only twenty ends in "i" (venti); thirty to ninety end in "a" (trenta).
QString Finale(int t) {
    return QLatin1String(t == 2 ? "i" : "a");
}

// The groups of three from the left: the first n − 3(g − 1) digits, then threes.
QStringList Gruppi(const QString& cifre) {
    QStringList gruppi;
    // For 1234567 this is 7 - 3 * 2 = 1, giving "1", "234", "567". A length divisible by three
    // gives 3, so the first group of a number is never empty.
    const qsizetype primo = cifre.size() - 3 * ((cifre.size() - 1) / 3);
    gruppi << cifre.left(primo);
    for (qsizetype i = primo; i < cifre.size(); i += 3)
        gruppi << cifre.mid(i, 3);
    return gruppi;
}

} // namespace

QString GruppoItaliano(const QString& cifre) {
    const Cifre c = Scomponi(cifre);
    QString r;
    if (c.h != 0) {
        // The "o" is dropped before "ottanta": 180 is "centottanta", while 108 keeps it as
        // "centootto".
        const QString cento = QLatin1String(c.t == 8 ? "cent" : "cento");
        r = c.h == 1 ? cento : QLatin1String(UnitaIt[c.h]) + cento;
    }
    if (c.t == 0)
        return r + QLatin1String(UnitaIt[c.u]);
    // 11 to 19 are single words from the units table; 10 falls through to the tens table.
    if (c.t == 1 && c.u != 0)
        return r + QLatin1String(UnitaIt[10 + c.u]);
    r += QLatin1String(DecineIt[c.t]);
    if (c.u == 0)
        return c.t == 1 ? r : r + Finale(c.t);
    // Before "uno" and "otto" the stem stays bare: ventuno, trentotto.
    if (c.u != 1 && c.u != 8)
        r += Finale(c.t);
    return r + QLatin1String(UnitaIt[c.u]);
}

// Tens and units each bring their own leading blank, so "034" gives " Thirty Four" and "200" gives
// "Two Hundred". Callers rely on these blanks staying as they are.
QString GruppoInglese(const QString& cifre) {
    const Cifre c = Scomponi(cifre);
    QString r;
    if (c.h != 0)
        r = QLatin1String(UnitaEn[c.h]) + QLatin1String(" Hundred");
    if (c.t == 1)
        return r + QLatin1Char(' ') + QLatin1String(UnitaEn[10 + c.u]);
    if (c.t >= 2)
        r += QLatin1Char(' ') + QLatin1String(DecineEn[c.t]);
    if (c.u != 0)
        r += QLatin1Char(' ') + QLatin1String(UnitaEn[c.u]);
    return r;
}

namespace ParolaImporto {

// The negated comparison also rejects a NaN, for which every ordering test is false.
Decimillesimi DaReale(double importo) {
    // Compared before scaling, so that no product overflows.
    if (!(importo >= 0) || importo >= 1e12)
        return {-1};
    // Rounding absorbs the binary error of the product: 1234.56 becomes exactly 12345600.
    return {qint64(std::llround(importo * 10000.0))};
}

qint64 ParteIntera(Decimillesimi importo) {
    if (importo.valore < 0 || importo.valore > MassimoInLettere)
        return -1;
    return importo.valore / 10000;
}

QString Centesimi(Decimillesimi importo) {
    if (ParteIntera(importo) < 0)
        return {};
    // Padding to four digits keeps the leading zeros: 567 becomes "0567". A remainder of 5000
    // shrinks to "5" and is padded to "50"; 0 loses all its digits and stays empty.
    QString frazione = QStringLiteral("%1").arg(importo.valore % 10000, 4, 10, QLatin1Char('0'));
    while (frazione.endsWith(u'0'))
        frazione.chop(1);
    if (frazione.size() == 1)
        frazione += u'0';
    return frazione;
}

QString ItalianoConCentesimi(const QString& parole, const QString& centesimi) {
    if (centesimi.isEmpty())
        return parole;
    return (parole.isEmpty() ? QStringLiteral("zero") : parole) + u'/' + centesimi;
}

QString ItalianoIntero(qint64 valore) {
    if (valore <= 0 || valore >= Limite)
        return {};
    const QStringList gruppi = Gruppi(QString::number(valore));
    const int g = int(gruppi.size());
    QString r;
    for (int i = 0; i < g; ++i) {
        const QString& gruppo = gruppi[i];
        const int livello = g - 1 - i; // 3 billions, 2 millions, 1 thousands, 0 units
        // Compared as a number, so "001" counts as one too: 1001000 gives "unmilionemille".
        const bool uno = gruppo.toInt() == 1;
        switch (livello) {
        // No all-zero test is needed: Limite allows at most four groups, so the billions group is
        // always the leading one and cannot be zero.
        case 3:
            r += uno ? QStringLiteral("Unmiliardo")
                     : GruppoItaliano(gruppo) + QLatin1String("miliardi");
            break;
        case 2:
            if (!TuttiZero(gruppo))
                r += uno ? QStringLiteral("unmilione")
                         : GruppoItaliano(gruppo) + QLatin1String("milioni");
            break;
        case 1:
            if (!TuttiZero(gruppo))
                r += uno ? QStringLiteral("mille") : GruppoItaliano(gruppo) + QLatin1String("mila");
            break;
        default:
            r += GruppoItaliano(gruppo);
        }
    }
    return r;
}

QString IngleseIntero(qint64 valore) {
    // Unlike the Italian form, 0 is accepted; it gives a single blank and no word.
    if (valore < 0 || valore >= Limite)
        return {};
    const QStringList gruppi = Gruppi(QString::number(valore));
    const int g = int(gruppi.size());
    QString r;
    for (int i = 0; i < g; ++i) {
        const QString& gruppo = gruppi[i];
        const int livello = g - 1 - i;
        const bool uno = gruppo.toInt() == 1;
        // Added for every group, even one of zeros, on top of the group's own blanks; this is
        // where the two blanks before "One Thousand" come from.
        r += QLatin1Char(' ');
        switch (livello) {
        case 3:
            r += uno ? QStringLiteral("One Billion")
                     : GruppoInglese(gruppo) + QLatin1String(" Billions");
            break;
        case 2:
            if (!TuttiZero(gruppo))
                r += uno ? QStringLiteral("One million")
                         : GruppoInglese(gruppo) + QLatin1String(" Millions");
            break;
        case 1:
            if (!TuttiZero(gruppo))
                r += GruppoInglese(gruppo) + QLatin1String(" Thousand");
            break;
        default:
            r += GruppoInglese(gruppo);
        }
    }
    return r;
}

} // namespace ParolaImporto

QString LettereItaliano(Decimillesimi importo) {
    const qint64 intera = ParolaImporto::ParteIntera(importo);
    if (intera < 0)
        return {};
    return ParolaImporto::ItalianoConCentesimi(ParolaImporto::ItalianoIntero(intera),
                                               ParolaImporto::Centesimi(importo));
}

QString LettereItaliano(double importo) {
    return LettereItaliano(ParolaImporto::DaReale(importo));
}

QString LettereInglese(Decimillesimi importo) {
    const qint64 intera = ParolaImporto::ParteIntera(importo);
    // Without this return an unusable amount would still produce " AND 00".
    if (intera < 0)
        return {};
    const QString centesimi = ParolaImporto::Centesimi(importo);
    return ParolaImporto::IngleseIntero(intera) + QLatin1String(" AND ") +
           (centesimi.isEmpty() ? QStringLiteral("00") : centesimi);
}

QString LettereInglese(double importo) {
    return LettereInglese(ParolaImporto::DaReale(importo));
}
