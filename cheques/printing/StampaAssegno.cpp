#include "printing/StampaAssegno.h"

#include "archive/Cursore.h"
#include "archive/RigaModello.h"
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

LayoutAssegno LeggiLayout(const RigaModello& modello, bool conAltezza) {
    const int unita = modello.inLinee ? 1 : 0;
    auto mm = [&](const QString& colonna) { return InMillimetri(modello.Valore(colonna), unita); };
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

void ApplicaCalibrazione(LayoutAssegno& layout, const Calibrazione& c) {
    layout.scostamentoX = c.decimiX / 10.0;
    layout.scostamentoY = c.decimiY / 10.0;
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

QString RigaDi(SuperficieStampa& s, QChar carattere, double larghezza) {
    s.UnitaMillimetri();
    // The run grows one character at a time while it fits; the answer is the last run that
    // fit. Doubling then halving finds the same length without measuring every run.
    auto entra = [&](qsizetype n) { return s.LarghezzaTesto(QString(n, carattere)) <= larghezza; };
    if (!entra(1))
        return {};
    // No sheet is wider than this many letters; a larger width is a typing slip.
    constexpr qsizetype Massimo = 4096;
    qsizetype si = 1;
    qsizetype no = 2;
    while (no <= Massimo && entra(no)) {
        si = no;
        no *= 2;
    }
    if (no > Massimo)
        return QString(si, carattere);
    while (no - si > 1) {
        const qsizetype meta = si + (no - si) / 2;
        if (entra(meta))
            si = meta;
        else
            no = meta;
    }
    return QString(si, carattere);
}

namespace {

bool CampoImporto(int campo) {
    return campo == CampoAssegno::Importo || campo == CampoAssegno::ImportoLettere ||
           campo == CampoAssegno::BisImporto;
}

} // namespace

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
        const double x = double(campo.x) + layout.scostamentoX;
        const double y = double(campo.y) + double(v) + layout.scostamentoY;
        s.PennaX(x);
        s.PennaY(y);
        s.StampaRiga(testi[c]);
        if (!layout.proteggiImporti || !CampoImporto(c))
            continue;
        // Nothing can be written in after the amount: its field is filled to the end.
        const double scritto = s.LarghezzaTesto(testi[c]);
        const QString asterischi = RigaDi(s, u'*', double(campo.larghezza) - scritto);
        if (asterischi.isEmpty())
            continue;
        s.PennaX(x + scritto);
        s.PennaY(y);
        s.StampaRiga(asterischi);
    }
}
