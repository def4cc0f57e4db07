#include "models/RegoleModello.h"

#include "base/ValoriDigitati.h"

#include <algorithm>

const std::array<CasellaModello, NumeroCaselle> CaselleModello{{
    {"txtNumeroAssegni", "NumeroAssegni", false, 133},
    {"txtaltezzaAssegno", "AltezzaAssegno", true, 134},
    {"txtRigheIniziali", "Pretestata", true, 135},
    {"txtCittàX", "CittàX", true, 136},
    {"txtCittàY", "CittàY", true, 137},
    {"txtCittàLarghezza", "CittàLarghezza", true, 138},
    {"txtDataX", "DataX", true, 139},
    {"txtDataY", "DataY", true, 140},
    {"txtDataLarghezza", "DataLarghezza", true, 141},
    {"txtAnnoX", "AnnoX", true, 142},
    {"txtAnnoY", "AnnoY", true, 143},
    {"txtAnnoLarghezza", "AnnoLarghezza", true, 144},
    {"txtImportoX", "ImportoX", true, 145},
    {"txtImportoY", "ImportoY", true, 146},
    {"txtImportoLarghezza", "ImportoLarghezza", true, 147},
    {"txtImportoLettereX", "ImportoLettereX", true, 148},
    {"txtImportoLettereY", "ImportoLettereY", true, 149},
    {"txtImportoLettereLarghezza", "ImportoLettereLarghezza", true, 150},
    {"txtIntestazioneX", "IntestazioneX", true, 151},
    {"txtIntestazioneY", "IntestazioneY", true, 152},
    {"txtIntestazioneLarghezza", "IntestazioneLarghezza", true, 153},
    {"txtFirmaX", "FirmaX", true, 0},
    {"txtFirmaY", "FirmaY", true, 0},
    {"txtFirmaLarghezza", "FirmaLarghezza", true, 0},
    {"txtBisDataX", "BisDataX", true, 0},
    {"txtBisDataY", "BisDataY", true, 0},
    {"txtBisDataLarghezza", "BisDataLarghezza", true, 0},
    {"txtBisIntestazioneX", "BisIntestazioneX", true, 0},
    {"txtBisIntestazioneY", "BisIntestazioneY", true, 0},
    {"txtBisIntestazioneLarghezza", "BisIntestazioneLarghezza", true, 0},
    {"txtBisImportoX", "BisImportoX", true, 0},
    {"txtBisImportoY", "BisImportoY", true, 0},
    {"txtBisImportoLarghezza", "BisImportoLarghezza", true, 0},
    {"txtCausaleX", "BisCausaX", true, 0},
    {"txtCausaleY", "BisCausaY", true, 0},
    {"txtCausaleLarghezza", "BisCausaLarghezza", true, 0},
}};

bool CasellaAccettabile(const QString& testo) {
    return SoloCifre(testo.trimmed());
}

std::optional<qint32> ValoreCasella(const QString& testo) {
    const QString t = testo.trimmed();
    if (t.isEmpty() || !SoloCifre(t))
        return std::nullopt;
    // Leading zeros are digits like any other; only the value counts.
    qint64 valore = 0;
    for (QChar c : t) {
        valore = valore * 10 + (c.unicode() - u'0');
        if (valore > ValoreMassimo)
            return std::nullopt;
    }
    return qint32(valore);
}

qint64 ConvertiValore(qint64 valore, Unita verso) {
    // Exact in whole numbers: x * 2.12 and x / 2.12, rounded half up (no value falls on a half).
    if (verso == Unita::Millimetri)
        return (valore * 212 + 50) / 100;
    return (valore * 100 + 106) / 212;
}

std::optional<Rifiuto> ConvertiDati(TestiCaselle& testi, Unita verso) {
    TestiCaselle nuovi = testi;
    for (int i = 0; i < NumeroCaselle; ++i) {
        if (!CaselleModello[i].lunghezza || testi[i].trimmed().isEmpty())
            continue;
        const std::optional<qint32> valore = ValoreCasella(testi[i]);
        if (!valore)
            return Rifiuto{Rifiuto::Formato, i, 25};
        const qint64 convertito = ConvertiValore(*valore, verso);
        if (convertito > ValoreMassimo)
            return Rifiuto{Rifiuto::OltreMassimo, i, 921};
        nuovi[i] = QString::number(convertito);
    }
    testi = nuovi;
    return std::nullopt;
}

std::optional<Rifiuto> ControlloCompletezza(const TestiCaselle& testi) {
    for (int i = 0; i < NumeroCaselle; ++i) {
        const CasellaModello& c = CaselleModello[i];
        if (c.messaggioVuota == 0)
            continue;
        const bool vuota = testi[i].trimmed().isEmpty() ||
                           (i == CasellaNumeroAssegni && ValoreCasella(testi[i]) == 0);
        if (vuota)
            return Rifiuto{Rifiuto::Vuota, i, c.messaggioVuota};
    }
    return std::nullopt;
}

std::optional<Rifiuto> ControlloValori(const TestiCaselle& testi) {
    for (int i = 0; i < NumeroCaselle; ++i)
        if (!testi[i].trimmed().isEmpty() && !ValoreCasella(testi[i]))
            return Rifiuto{Rifiuto::Formato, i, 25};
    return std::nullopt;
}

Modello ModelloDaCaselle(const TestiCaselle& testi, bool dueCifre, Unita unita,
                         const QString& descrizione) {
    Modello m;
    m.descrizione = descrizione.trimmed();
    for (int i = 0; i < NumeroCaselle; ++i)
        m.valori[i] = ValoreCasella(testi[i]).value_or(0);
    m.tipoAnno = dueCifre ? 2 : 4;
    m.unita = unita;
    return m;
}

TestiCaselle CaselleDaModello(const Modello& modello) {
    TestiCaselle testi;
    for (int i = 0; i < NumeroCaselle; ++i)
        testi[i] = QString::number(modello.valori[i]);
    return testi;
}

QString CodiceUnita(Unita unita) {
    return unita == Unita::Millimetri ? QStringLiteral("0") : QStringLiteral("1");
}

bool TipoAnnoValido(qint32 tipoAnno) {
    return tipoAnno == 2 || tipoAnno == 4;
}

bool DescrizioneConControlli(const QString& descrizione) {
    return std::any_of(descrizione.begin(), descrizione.end(), [](QChar c) {
        const QChar::Category categoria = c.category();
        return categoria == QChar::Other_Control || categoria == QChar::Separator_Line ||
               categoria == QChar::Separator_Paragraph;
    });
}
