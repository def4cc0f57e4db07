// Report files and their selection formula: a text is refused with a message or read into a
// report that, written back as a report file, reads again to the same report; a formula reads
// into its table, field and number, or is refused.
#include "Fuzz.h"
#include "base/Programma.h"
#include "lists/FileReport.h"

#include <optional>

namespace {

// The first input byte picks the path: odd sends the rest straight to the formula check, even to
// the report check. The report check parses the text, tests the ranges of what was read, writes it
// out, parses that and compares the two. It then passes the report's formula, with list numbers
// appended, to the same formula check. A refusal with a message ends either path quietly; a broken
// property aborts the run.
QString Numero(double n) {
    // Seventeen significant digits bring any finite double back to the same value, which the exact
    // comparisons in Uguali need. With the default six, 12.3456789 would be written as 12.3457 and
    // read back different.
    return QString::number(n, 'g', 17);
}

const char* NomeAllineamento(Allineamento a) {
    switch (a) {
    case Allineamento::Sinistra:
        return "sinistra";
    case Allineamento::Centro:
        return "centro";
    case Allineamento::Destra:
        return "destra";
    }
    return "?";
}

// The report as a report file of the README's format; texts joined, never through arg(), since
// a value may hold "%1".
QString Scrivi(const DefinizioneReport& d) {
    const auto n = [](int v) { return QString::number(v); };
    QStringList r{QStringLiteral("formato = assegni-report 1"),
                  QStringLiteral("tabella = ") + d.tabella,
                  QStringLiteral("selezione = ") + d.selezione,
                  QStringLiteral("ordine = ") + d.ordine,
                  QStringLiteral("pagina = ") + (d.orizzontale ? QStringLiteral("A4 orizzontale")
                                                               : QStringLiteral("A4 verticale")),
                  QStringLiteral("margini = ") + Numero(d.margini[0]) + u' ' +
                      Numero(d.margini[1]) + u' ' + Numero(d.margini[2]) + u' ' +
                      Numero(d.margini[3]),
                  QStringLiteral("carattere = ") + d.carattere + u' ' + Numero(d.punti),
                  QStringLiteral("intestazione = ") + n(d.intestazione)};
    for (const ColonnaReport& c : d.colonne)
        r << QStringLiteral("colonna = ") + c.campo + QStringLiteral(" | ") + n(c.testo) +
                 QStringLiteral(" | ") + Numero(c.larghezza) + QStringLiteral(" | ") +
                 QLatin1StringView(NomeAllineamento(c.allineamento));
    // A zero count is written as no line at all, so the reader has to give zero again when the
    // line is missing.
    if (d.conteggio)
        r << QStringLiteral("conteggio = ") + n(d.conteggio);
    // Without a total field testoTotale is not written either, yet Uguali still compares it: both
    // readings must then hold the same value for it.
    if (!d.campoTotale.isEmpty())
        r << QStringLiteral("totale = ") + d.campoTotale + QStringLiteral(" | ") + n(d.testoTotale);
    r << QStringLiteral("pagine = ") + n(d.pagine);
    return r.join(u'\n') + u'\n';
}

bool Uguali(const DefinizioneReport& a, const DefinizioneReport& b) {
    if (a.tabella != b.tabella || a.selezione != b.selezione || a.ordine != b.ordine ||
        a.orizzontale != b.orizzontale || a.carattere != b.carattere || a.punti != b.punti ||
        a.intestazione != b.intestazione || a.conteggio != b.conteggio ||
        a.campoTotale != b.campoTotale || a.testoTotale != b.testoTotale || a.pagine != b.pagine ||
        a.colonne.size() != b.colonne.size())
        return false;
    for (int i = 0; i < 4; ++i)
        if (a.margini[i] != b.margini[i])
            return false;
    // The sizes were found equal above, so one index is valid in both lists. Columns are compared
    // by position, so a changed order counts as a difference.
    for (qsizetype i = 0; i < a.colonne.size(); ++i) {
        const ColonnaReport& x = a.colonne[i];
        const ColonnaReport& y = b.colonne[i];
        if (x.campo != y.campo || x.testo != y.testo || x.larghezza != y.larghezza ||
            x.allineamento != y.allineamento)
            return false;
    }
    return true;
}

// The number is passed only when the caller appended it to the formula and so knows which value
// must come out.
void Selezione(const QString& formula, const QString& caso, std::optional<qint64> numero = {}) {
    SelezioneReport s;
    try {
        s = LeggiSelezione(formula);
    } catch (const ErroreReport& e) {
        VERIFICA(!e.Messaggio().isEmpty(), caso);
        return;
    }
    for (const QString& nome : {s.tabella, s.campo}) {
        VERIFICA(!nome.isEmpty(), caso);
        // These characters delimit the {table.field} part. A name holding one would make the
        // formula rebuilt below split in another place.
        for (const QChar c : nome)
            VERIFICA(c != u'{' && c != u'}' && c != u'.', caso);
    }
    // The number the program appended is the one the query gets.
    if (numero)
        VERIFICA(s.valore == *numero, caso);
    // Table T, field C and value 5 give "{T.C}= 5".
    const QString riscritta =
        u'{' + s.tabella + u'.' + s.campo + QStringLiteral("}= ") + QString::number(s.valore);
    // Outside any try on purpose of the check: a formula rebuilt from accepted parts must be
    // accepted, and a refusal here escapes as an uncaught exception, which ends the run too.
    const SelezioneReport t = LeggiSelezione(riscritta);
    VERIFICA(t.tabella == s.tabella && t.campo == s.campo && t.valore == s.valore, caso);
}

void Report(const QString& testo) {
    DefinizioneReport d;
    try {
        d = LeggiTestoReport(testo, QStringLiteral("fuzz.rpt"));
    } catch (const ErroreReport& e) {
        VERIFICA(!e.Messaggio().isEmpty(), testo);
        return;
    }
    // A NaN fails these range checks as well, since every ordered comparison with it is false.
    for (const double m : d.margini)
        VERIFICA(m >= 0 && m <= 50, testo);
    VERIFICA(d.punti >= 5 && d.punti <= 20, testo);
    double larghezza = 0;
    for (const ColonnaReport& c : d.colonne) {
        VERIFICA(c.larghezza >= 1 && c.larghezza <= 400, testo);
        larghezza += c.larghezza;
    }
    // The columns must fit the page width less margini[0] and margini[2]: upright, with 10 for
    // each, 210 - 10 - 10 leaves 190. The 1e-9 allows for rounding in the sum of the widths.
    VERIFICA(larghezza <= (d.orizzontale ? 297 : 210) - d.margini[0] - d.margini[2] + 1e-9, testo);
    const QString scritto = Scrivi(d);
    DefinizioneReport riletto;
    try {
        riletto = LeggiTestoReport(scritto, QStringLiteral("fuzz.rpt"));
    } catch (const ErroreReport& e) {
        // Aborts, so the comparison below never sees a report that was not read.
        VERIFICA(false, testo + u'\n' + scritto + u'\n' + e.Messaggio());
    }
    VERIFICA(Uguali(d, riletto), testo + u'\n' + scritto);
    // What the program does with the formula: the list number after a blank.
    for (const qint64 elenco : {qint64(1), qint64(2147483647), qint64(-7)})
        Selezione(d.selezione + u' ' + QString::number(elenco), testo, elenco);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
    // The initializer of a static local runs once, so the language is set at the first input,
    // before anything is parsed.
    static const bool avviato = [] {
        Stato().LinguaCorrente = Lingua::Italiano;
        return true;
    }();
    (void)avviato;
    LettoreFuzz lettore(dati, n);
    // On empty input this reads 0, so an empty text goes to the report check.
    const uint8_t scelta = lettore.Byte();
    const QString testo = QString::fromUtf8(lettore.Resto());
    if (scelta & 1)
        Selezione(testo, testo);
    else
        Report(testo);
    return 0;
}
