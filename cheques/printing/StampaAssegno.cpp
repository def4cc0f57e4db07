#include "printing/StampaAssegno.h"

#include "archive/Cursore.h"
#include "printing/ImportoLettere.h"
#include "printing/SuperficieStampa.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace CampoAssegno {
QString NomeColonna(int campo) {
    static const char* const nomi[Numero] = {
        "Città", "Data",    "Anno",       "Importo",         "ImportoLettere", "Intestazione",
        "Firma", "BisData", "BisImporto", "BisIntestazione", "BisCausa"};
    return QString::fromUtf8(nomi[campo]);
}
} // namespace CampoAssegno

namespace {

constexpr int PuntiAssegno = 8;
constexpr double MmPerRiga = 2.12;

} // namespace

qint32 InMillimetri(qint64 valore, int unitaMisura) {
    constexpr qint64 minimo = std::numeric_limits<qint32>::min();
    constexpr qint64 massimo = std::numeric_limits<qint32>::max();
    if (unitaMisura == 0)
        return qint32(std::clamp(valore, minimo, massimo));
    const double mm = std::round(double(valore) * MmPerRiga);
    return qint32(std::clamp(mm, double(minimo), double(massimo)));
}

LayoutAssegno LeggiLayout(const Cursore& modello, bool conAltezza) {
    const int unita = modello.Testo(QString::fromUtf8("UnitàMisura")).trimmed().toInt();
    auto mm = [&](const QString& colonna) {
        return InMillimetri(modello.Valore(colonna).toLongLong(), unita);
    };
    LayoutAssegno layout;
    for (int c = 0; c < CampoAssegno::Numero; ++c) {
        const QString nome = CampoAssegno::NomeColonna(c);
        layout.campi[c] = {mm(nome + QLatin1Char('X')), mm(nome + QLatin1Char('Y')),
                           mm(nome + QLatin1String("Larghezza"))};
    }
    layout.pretestata = mm(QStringLiteral("Pretestata"));
    if (conAltezza)
        layout.altezzaAssegno = mm(QStringLiteral("AltezzaAssegno"));
    return layout;
}

QString AdattaTesto(SuperficieStampa& s, const QString& testo, double larghezza) {
    s.UnitaMillimetri();
    s.DimensioneCarattere(PuntiAssegno);
    if (s.LarghezzaTesto(testo) <= larghezza)
        return testo;
    // The longest prefix that fits is the cut that removing one character at a time reaches,
    // since a prefix is never wider than a longer one.
    return testo.left(s.InizioCheEntra(testo, larghezza));
}

QString FormaRidotta(qint64 intera, const QString& centesimi, qint64 passo, Lingua lingua) {
    const qint64 base = intera / passo * passo;
    const qint64 resto = intera - base;
    const QString cifre = resto != 0 ? QString::number(resto) : QString();
    if (lingua == Lingua::Italiano)
        return ParolaImporto::ItalianoConCentesimi(ParolaImporto::ItalianoIntero(base) + cifre,
                                                   centesimi);
    QString r = ParolaImporto::IngleseIntero(base);
    // The figures stand apart from the words so that "Two Hundred 34" reads as 234.
    if (!cifre.isEmpty() && !r.endsWith(u' '))
        r += u' ';
    return r + cifre + QLatin1String(" AND ") +
           (centesimi.isEmpty() ? QStringLiteral("00") : centesimi);
}

QString ImportoInLettere(SuperficieStampa& s, Decimillesimi importo, double larghezza,
                         Lingua lingua) {
    s.UnitaMillimetri();
    s.DimensioneCarattere(PuntiAssegno);
    QString testo = lingua == Lingua::Italiano ? LettereItaliano(importo) : LettereInglese(importo);

    // The whole part, not the rounded amount: rounding 1234.5 up would state 1235.50.
    const qint64 intera = ParolaImporto::ParteIntera(importo);
    if (intera < 0)
        return testo;
    const QString centesimi = ParolaImporto::Centesimi(importo);
    for (const qint64 passo : {100, 1000, 10000}) {
        if (s.LarghezzaTesto(testo) <= larghezza)
            break;
        testo = FormaRidotta(intera, centesimi, passo, lingua);
    }
    return testo;
}

QString ImportoInLettere(SuperficieStampa& s, double importo, double larghezza, Lingua lingua) {
    return ImportoInLettere(s, ParolaImporto::DaReale(importo), larghezza, lingua);
}

void StampaAssegno(SuperficieStampa& s, const LayoutAssegno& layout, const TestiAssegno& testi) {
    if (layout.posizione == 1)
        s.UnitaMillimetri();
    s.StampaRiga(QStringLiteral("        "));
    const int h = layout.pretestataAttiva ? layout.pretestata : 0;
    s.DimensioneCarattere(PuntiAssegno);
    // Kept wide: a long sheet must not wrap round to the top.
    const qint64 v = qint64(layout.posizione - 1) * layout.altezzaAssegno + h;
    for (int c = 0; c < CampoAssegno::Numero; ++c) {
        const PosizioneCampo& campo = layout.campi[c];
        if (c >= CampoAssegno::PrimoFacoltativo && campo.x == 0 && campo.y == 0)
            continue;
        s.PennaX(campo.x);
        s.PennaY(double(campo.y) + double(v));
        s.StampaRiga(testi[c]);
    }
}
