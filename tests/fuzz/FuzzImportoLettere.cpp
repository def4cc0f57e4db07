// Amounts in words against their figures: a reader of Italian and English number words, written
// here from the languages' rules and apart from the code that writes them, reads back every
// text the words and their shortened forms give, and must find the amount written.
#include "Fuzz.h"
#include "printing/ImportoLettere.h"
#include "printing/StampaAssegno.h"
#include "printing/SuperficieRegistrata.h"

#include <QSet>
#include <QStringList>

namespace {

// Every way a part of the text read from `da` can be taken: the value and where it ends.
using Letture = QList<std::pair<qint64, qsizetype>>;

bool Segue(QStringView s, qsizetype da, QLatin1StringView parola) {
    return s.sliced(da).startsWith(parola);
}

// ----- Italian: words run together, "/" and the cents' digits after them.

const char* const UnitaIt[] = {"uno", "due",   "tre",  "quattro", "cinque",
                               "sei", "sette", "otto", "nove"};
const char* const DiciIt[] = {"dieci",    "undici", "dodici",      "tredici",  "quattordici",
                              "quindici", "sedici", "diciassette", "diciotto", "diciannove"};
const char* const RadiciIt[] = {"vent",    "trent",   "quarant", "cinquant",
                                "sessant", "settant", "ottant",  "novant"};

// Tens and units after the hundreds, which come to `base`: "", a unit, ten to nineteen, or a
// tens stem with its ending and a unit, the ending dropped before "uno" and "otto".
void CodaIt(QStringView s, qsizetype p, qint64 base, Letture& r) {
    if (base > 0)
        r.append({base, p});
    for (int u = 1; u <= 9; ++u)
        if (Segue(s, p, QLatin1StringView(UnitaIt[u - 1])))
            r.append({base + u, p + qsizetype(strlen(UnitaIt[u - 1]))});
    for (int d = 0; d <= 9; ++d)
        if (Segue(s, p, QLatin1StringView(DiciIt[d])))
            r.append({base + 10 + d, p + qsizetype(strlen(DiciIt[d]))});
    for (int t = 2; t <= 9; ++t) {
        const QLatin1StringView radice(RadiciIt[t - 2]);
        if (!Segue(s, p, radice))
            continue;
        const qsizetype q = p + radice.size();
        const QLatin1StringView finale(t == 2 ? "i" : "a");
        if (Segue(s, q, finale)) {
            r.append({base + 10 * t, q + 1});
            for (int u = 2; u <= 9; ++u)
                if (u != 8 && Segue(s, q + 1, QLatin1StringView(UnitaIt[u - 1])))
                    r.append({base + 10 * t + u, q + 1 + qsizetype(strlen(UnitaIt[u - 1]))});
        }
        if (Segue(s, q, QLatin1StringView("uno")))
            r.append({base + 10 * t + 1, q + 3});
        if (Segue(s, q, QLatin1StringView("otto")))
            r.append({base + 10 * t + 8, q + 4});
    }
}

// A group of one to 999: the hundreds ("cento", "duecento"..., "cent" before "ottant"), then
// the tail.
Letture GruppoIt(QStringView s, qsizetype p) {
    Letture r;
    CodaIt(s, p, 0, r);
    for (int h = 1; h <= 9; ++h) {
        qsizetype q = p;
        if (h > 1) {
            if (!Segue(s, q, QLatin1StringView(UnitaIt[h - 1])))
                continue;
            q += qsizetype(strlen(UnitaIt[h - 1]));
        }
        if (Segue(s, q, QLatin1StringView("cento")))
            CodaIt(s, q + 5, 100 * h, r);
        if (Segue(s, q, QLatin1StringView("centottant"))) {
            Letture dopo;
            CodaIt(s, q + 4, 100 * h, dopo);
            for (const auto& [v, e] : dopo)
                if (v % 100 >= 80 && v % 100 <= 89)
                    r.append({v, e});
        }
    }
    return r;
}

// The whole part: billions, millions, thousands and units in that order, each optional.
Letture InteroIt(QStringView s) {
    struct Ordine {
        const char* uno;
        const char* molti;
        qint64 scala;
    };
    const Ordine ordini[] = {{"Unmiliardo", "miliardi", 1000000000LL},
                             {"unmilione", "milioni", 1000000},
                             {"mille", "mila", 1000}};
    Letture correnti{{0, 0}};
    for (const Ordine& o : ordini) {
        Letture prossime = correnti; // the order may be absent
        for (const auto& [v, p] : correnti) {
            if (Segue(s, p, QLatin1StringView(o.uno)))
                prossime.append({v + o.scala, p + qsizetype(strlen(o.uno))});
            for (const auto& [g, e] : GruppoIt(s, p))
                if (g >= 2 && Segue(s, e, QLatin1StringView(o.molti)))
                    prossime.append({v + g * o.scala, e + qsizetype(strlen(o.molti))});
        }
        correnti = prossime;
    }
    Letture r = correnti;
    for (const auto& [v, p] : correnti)
        for (const auto& [g, e] : GruppoIt(s, p))
            r.append({v + g, e});
    return r;
}

// Figures from `p` on: 1 to `massimo` digits, no leading zero; -1 when there is none.
qint64 Cifre(QStringView s, qsizetype& p, int massimo, bool zeri) {
    qsizetype e = p;
    while (e < s.size() && s[e] >= u'0' && s[e] <= u'9')
        ++e;
    if (e == p || e - p > massimo || (!zeri && s[p] == u'0'))
        return -1;
    const qint64 v = s.sliced(p, e - p).toLongLong();
    p = e;
    return v;
}

// The cents as cheques write them: two to four digits, read as the first decimals.
qint64 CentesimiScritti(QStringView cifre) {
    if (cifre.size() < 2 || cifre.size() > 4)
        return -1;
    for (QChar c : cifre)
        if (c < u'0' || c > u'9')
            return -1;
    return (cifre.toString() + QString(4 - cifre.size(), u'0')).toLongLong();
}

// Every amount, in ten-thousandths, the Italian text can be read as.
QSet<qint64> LeggiItaliano(const QString& testo) {
    QSet<qint64> valori;
    const qsizetype barra = testo.indexOf(u'/');
    const QStringView intero = QStringView(testo).left(barra < 0 ? testo.size() : barra);
    qint64 centesimi = 0;
    if (barra >= 0) {
        centesimi = CentesimiScritti(QStringView(testo).sliced(barra + 1));
        if (centesimi < 0)
            return {};
    }
    if (intero.isEmpty() && barra < 0)
        return {0};
    if (intero == u"zero" && barra >= 0)
        return {centesimi};
    Letture letture = InteroIt(intero);
    for (const auto& [v, p] : letture) {
        qsizetype q = p;
        if (q == intero.size() && (v > 0 || barra < 0)) {
            if (v > 0)
                valori.insert(v * 10000 + centesimi);
            continue;
        }
        const qint64 cifre = Cifre(intero, q, 4, false);
        if (cifre > 0 && q == intero.size())
            valori.insert((v + cifre) * 10000 + centesimi);
    }
    return valori;
}

// ----- English: blank-separated words, " AND " and the cents in figures.

const char* const UnitaEn[] = {"One", "Two",   "Three", "Four", "Five",
                               "Six", "Seven", "Eight", "Nine"};
const char* const DiciEn[] = {"Ten",     "Eleven",  "Twelve",    "Thirteen", "Forteen",
                              "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
const char* const DecineEn[] = {"Twenty", "Thirty",  "Forty",  "Fifty",
                                "Sixty",  "Seventy", "Eighty", "Ninety"};

int Indice(const char* const* tabella, int n, const QString& parola) {
    for (int i = 0; i < n; ++i)
        if (parola == QLatin1StringView(tabella[i]))
            return i;
    return -1;
}

// A group from word `p`: [unit Hundred] then ten to nineteen, or [tens] [unit].
Letture GruppoEn(const QStringList& w, qsizetype p) {
    Letture r;
    auto parola = [&](qsizetype i) { return i < w.size() ? w[i] : QString(); };
    auto coda = [&](qsizetype q, qint64 base) {
        if (base > 0)
            r.append({base, q});
        const int d = Indice(DiciEn, 10, parola(q));
        if (d >= 0)
            r.append({base + 10 + d, q + 1});
        const int t = Indice(DecineEn, 8, parola(q));
        qsizetype dopo = q;
        qint64 decine = 0;
        if (t >= 0) {
            decine = 10 * (t + 2);
            dopo = q + 1;
            r.append({base + decine, dopo});
        }
        const int u = Indice(UnitaEn, 9, parola(dopo));
        if (u >= 0)
            r.append({base + decine + u + 1, dopo + 1});
    };
    coda(p, 0);
    const int h = Indice(UnitaEn, 9, parola(p));
    if (h >= 0 && parola(p + 1) == QLatin1StringView("Hundred"))
        coda(p + 2, 100 * (h + 1));
    return r;
}

Letture InteroEn(const QStringList& w) {
    struct Ordine {
        const char* uno; // after "One"; null when one is built from the group
        const char* molti;
        qint64 scala;
    };
    const Ordine ordini[] = {{"Billion", "Billions", 1000000000LL},
                             {"million", "Millions", 1000000},
                             {nullptr, "Thousand", 1000}};
    Letture correnti{{0, 0}};
    for (const Ordine& o : ordini) {
        Letture prossime = correnti;
        for (const auto& [v, p] : correnti) {
            if (o.uno && p + 1 < w.size() && w[p] == QLatin1StringView("One") &&
                w[p + 1] == QLatin1StringView(o.uno))
                prossime.append({v + o.scala, p + 2});
            for (const auto& [g, e] : GruppoEn(w, p))
                if ((g >= 2 || !o.uno) && e < w.size() && w[e] == QLatin1StringView(o.molti))
                    prossime.append({v + g * o.scala, e + 1});
        }
        correnti = prossime;
    }
    Letture r = correnti;
    for (const auto& [v, p] : correnti)
        for (const auto& [g, e] : GruppoEn(w, p))
            r.append({v + g, e});
    return r;
}

QSet<qint64> LeggiInglese(const QString& testo) {
    const qsizetype and_ = testo.lastIndexOf(QLatin1StringView(" AND "));
    if (and_ < 0)
        return {};
    const qint64 centesimi = CentesimiScritti(QStringView(testo).sliced(and_ + 5));
    if (centesimi < 0)
        return {};
    const QStringList w = testo.left(and_).split(u' ', Qt::SkipEmptyParts);
    QSet<qint64> valori;
    for (const auto& [v, p] : InteroEn(w)) {
        if (p == w.size()) {
            valori.insert(v * 10000 + centesimi);
        } else if (p + 1 == w.size()) {
            qsizetype q = 0;
            const qint64 cifre = Cifre(w[p], q, 4, false);
            if (cifre > 0 && q == w[p].size())
                valori.insert((v + cifre) * 10000 + centesimi);
        }
    }
    return valori;
}

QSet<qint64> Leggi(const QString& testo, Lingua lingua) {
    return lingua == Lingua::Italiano ? LeggiItaliano(testo) : LeggiInglese(testo);
}

QString Caso(qint64 valore, const QString& testo) {
    return QString::number(valore) + QStringLiteral(" -> \"") + testo + u'"';
}

void Controlla(qint64 valore, double larghezza) {
    const Decimillesimi importo{valore};
    const bool dicibile = valore >= 0 && valore <= MassimoInLettere;
    const QString italiano = LettereItaliano(importo);
    const QString inglese = LettereInglese(importo);
    if (!dicibile) {
        VERIFICA(italiano.isEmpty() && inglese.isEmpty(), Caso(valore, italiano + inglese));
        return;
    }
    VERIFICA(Leggi(italiano, Lingua::Italiano) == QSet<qint64>{valore}, Caso(valore, italiano));
    VERIFICA(Leggi(inglese, Lingua::Inglese) == QSet<qint64>{valore}, Caso(valore, inglese));

    const qint64 intera = ParolaImporto::ParteIntera(importo);
    const QString centesimi = ParolaImporto::Centesimi(importo);
    for (const Lingua lingua : {Lingua::Italiano, Lingua::Inglese}) {
        QStringList forme{lingua == Lingua::Italiano ? italiano : inglese};
        for (const qint64 passo : {100, 1000, 10000}) {
            forme << FormaRidotta(intera, centesimi, passo, lingua);
            VERIFICA(Leggi(forme.last(), lingua) == QSet<qint64>{valore},
                     Caso(valore, forme.last()));
        }
        SuperficieRegistrata superficie;
        const QString scelta = ImportoInLettere(superficie, importo, larghezza, lingua);
        VERIFICA(forme.contains(scelta), Caso(valore, scelta));
        // The first form that fits, or the shortest when none does.
        superficie.DimensioneCarattere(8);
        for (const QString& forma : forme) {
            if (forma == scelta)
                break;
            VERIFICA(superficie.LarghezzaTesto(forma) > larghezza, Caso(valore, scelta));
        }
        VERIFICA(superficie.LarghezzaTesto(scelta) <= larghezza || scelta == forme.last(),
                 Caso(valore, scelta));
    }

    // A real amount that is an exact count of ten-thousandths states that count.
    if (valore < (qint64(1) << 40)) {
        const double reale = double(valore) / 10000.0;
        VERIFICA(LettereItaliano(reale) == italiano, Caso(valore, LettereItaliano(reale)));
        VERIFICA(LettereInglese(reale) == inglese, Caso(valore, LettereInglese(reale)));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
    LettoreFuzz lettore(dati, n);
    const uint8_t forma = lettore.Byte();
    const double larghezza = lettore.Byte() + lettore.Byte() / 256.0;
    const quint64 grezzo = lettore.Intero(8);
    // Mostly amounts the words can state, spread over every length of figures.
    qint64 valore = qint64(grezzo);
    if (forma % 4 != 0) {
        qint64 limite = 1;
        for (int cifre = forma / 4 % 17; cifre > 0; --cifre)
            limite *= 10;
        valore = qint64(grezzo % quint64(limite));
    }
    Controlla(valore, larghezza);
    return 0;
}
