/*
 * Turns the texts of the layout boxes into a model's whole numbers and back, with the checks and
 * the change of unit in between. One index runs through it all: entry i of CaselleModello
 * describes text i and value i. Conversion, checks and saving all read a box through
 * ValoreCasella, so they agree on what counts as a number.
 */
#include "models/RegoleModello.h"

#include "base/TabellaTesti.h"

#include "base/ValoriDigitati.h"

#include <algorithm>

// A row's position is part of its meaning: Modello::valori and TestiCaselle follow this order, and
// the count must stay at CasellaNumeroAssegni. The first 21 rows carry a message and are required;
// the other 15 have T{} and may stay blank.
const std::array<CasellaModello, NumeroCaselle> CaselleModello{{
    {"txtNumeroAssegni", "NumeroAssegni", false, T::InserireNumeroAssegni},
    {"txtaltezzaAssegno", "AltezzaAssegno", true, T::InserireAltezzaAssegno},
    {"txtRigheIniziali", "Pretestata", true, T::InserireRigheDaSaltare},
    {"txtCittàX", "CittàX", true, T::InserireCittaX},
    {"txtCittàY", "CittàY", true, T::InserireCittaY},
    {"txtCittàLarghezza", "CittàLarghezza", true, T::InserireCittaLarghezza},
    {"txtDataX", "DataX", true, T::InserireDataX},
    {"txtDataY", "DataY", true, T::InserireDataY},
    {"txtDataLarghezza", "DataLarghezza", true, T::InserireDataLarghezza},
    {"txtAnnoX", "AnnoX", true, T::InserireAnnoX},
    {"txtAnnoY", "AnnoY", true, T::InserireAnnoY},
    {"txtAnnoLarghezza", "AnnoLarghezza", true, T::InserireAnnoLarghezza},
    {"txtImportoX", "ImportoX", true, T::InserireImportoX},
    {"txtImportoY", "ImportoY", true, T::InserireImportoY},
    {"txtImportoLarghezza", "ImportoLarghezza", true, T::InserireImportoLarghezza},
    {"txtImportoLettereX", "ImportoLettereX", true, T::InserireImportoLettereX},
    {"txtImportoLettereY", "ImportoLettereY", true, T::InserireImportoLettereY},
    {"txtImportoLettereLarghezza", "ImportoLettereLarghezza", true,
     T::InserireImportoLettereLarghezza},
    {"txtIntestazioneX", "IntestazioneX", true, T::InserireIntestazioneX},
    {"txtIntestazioneY", "IntestazioneY", true, T::InserireIntestazioneY},
    {"txtIntestazioneLarghezza", "IntestazioneLarghezza", true, T::InserireIntestazioneLarghezza},
    {"txtFirmaX", "FirmaX", true, T{}},
    {"txtFirmaY", "FirmaY", true, T{}},
    {"txtFirmaLarghezza", "FirmaLarghezza", true, T{}},
    {"txtBisDataX", "BisDataX", true, T{}},
    {"txtBisDataY", "BisDataY", true, T{}},
    {"txtBisDataLarghezza", "BisDataLarghezza", true, T{}},
    {"txtBisIntestazioneX", "BisIntestazioneX", true, T{}},
    {"txtBisIntestazioneY", "BisIntestazioneY", true, T{}},
    {"txtBisIntestazioneLarghezza", "BisIntestazioneLarghezza", true, T{}},
    {"txtBisImportoX", "BisImportoX", true, T{}},
    {"txtBisImportoY", "BisImportoY", true, T{}},
    {"txtBisImportoLarghezza", "BisImportoLarghezza", true, T{}},
    {"txtCausaleX", "BisCausaX", true, T{}},
    {"txtCausaleY", "BisCausaY", true, T{}},
    {"txtCausaleLarghezza", "BisCausaLarghezza", true, T{}},
}};

// Looser than ValoreCasella: 40000 passes here and is refused only by the conversion or by
// ControlloValori.
bool CasellaAccettabile(const QString& testo) {
    return SoloCifre(testo.trimmed());
}

std::optional<qint32> ValoreCasella(const QString& testo) {
    const QString t = testo.trimmed();
    if (t.isEmpty() || !SoloCifre(t))
        return std::nullopt;
    // Leading zeros are digits like any other; only the value counts.
    qint64 valore = 0;
    // Stopping at the first excess keeps valore at 327679 or less, so no length of text can
    // overflow it: 0032767 gives 32767, 32768 gives nothing.
    for (QChar c : t) {
        valore = valore * 10 + (c.unicode() - u'0');
        if (valore > ValoreMassimo)
            return std::nullopt;
    }
    return qint32(valore);
}

// Expects 0 or more, as the added half would not round negatives to the nearest. 10 lines become
// (2120 + 50) / 100 = 21 mm. A round trip can lose precision: 10 mm become 1106 / 212 = 5 lines,
// and those become 11 mm.
qint64 ConvertiValore(qint64 valore, Unita verso) {
    // Exact in whole numbers: x * 2.12 and x / 2.12, rounded half up (no value falls on a half).
    if (verso == Unita::Millimetri)
        return (valore * 212 + 50) / 100;
    return (valore * 100 + 106) / 212;
}

std::optional<Rifiuto> ConvertiDati(TestiCaselle& testi, Unita verso) {
    // Results gather in a copy, so a refusal at a late box cannot leave testi with mixed units.
    TestiCaselle nuovi = testi;
    for (int i = 0; i < NumeroCaselle; ++i) {
        if (!CaselleModello[i].lunghezza || testi[i].trimmed().isEmpty())
            continue;
        const std::optional<qint32> valore = ValoreCasella(testi[i]);
        if (!valore)
            return Rifiuto{Rifiuto::Formato, i, T::FormatoErrato};
        const qint64 convertito = ConvertiValore(*valore, verso);
        // Only the change to millimetres can exceed the limit: 15456 lines give 32767, 15457 give
        // 32769.
        if (convertito > ValoreMassimo)
            return Rifiuto{Rifiuto::OltreMassimo, i, T::ConversioneImpossibile};
        nuovi[i] = QString::number(convertito);
    }
    testi = nuovi;
    return std::nullopt;
}

std::optional<Rifiuto> ControlloCompletezza(const TestiCaselle& testi) {
    for (int i = 0; i < NumeroCaselle; ++i) {
        const CasellaModello& c = CaselleModello[i];
        if (c.messaggioVuota == T{})
            continue;
        // An optional without a value is not equal to 0, so a count of 12a is not called empty
        // here but left to ControlloValori; 0 and 00 are.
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
            return Rifiuto{Rifiuto::Formato, i, T::FormatoErrato};
    return std::nullopt;
}

Modello ModelloDaCaselle(const TestiCaselle& testi, bool dueCifre, Unita unita,
                         const QString& descrizione) {
    Modello m;
    m.descrizione = descrizione.trimmed();
    // value_or would also turn a malformed text into 0 without notice, which is why
    // ControlloValori has to come first.
    for (int i = 0; i < NumeroCaselle; ++i)
        m.valori[i] = ValoreCasella(testi[i]).value_or(0);
    m.tipoAnno = dueCifre ? 2 : 4;
    m.unita = unita;
    return m;
}

// An optional box saved blank comes back as 0, not as blank.
TestiCaselle CaselleDaModello(const Modello& modello) {
    TestiCaselle testi;
    for (int i = 0; i < NumeroCaselle; ++i)
        testi[i] = QString::number(modello.valori[i]);
    return testi;
}

bool TipoAnnoValido(qint32 tipoAnno) {
    return tipoAnno == 2 || tipoAnno == 4;
}

// The line and paragraph separators (U+2028, U+2029) have categories of their own, outside
// Other_Control, so they are tested separately. An empty description gives false.
bool DescrizioneConControlli(const QString& descrizione) {
    return std::any_of(descrizione.begin(), descrizione.end(), [](QChar c) {
        const QChar::Category categoria = c.category();
        return categoria == QChar::Other_Control || categoria == QChar::Separator_Line ||
               categoria == QChar::Separator_Paragraph;
    });
}
