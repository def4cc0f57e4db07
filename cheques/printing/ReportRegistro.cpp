/*
 * Prints the register as a paged A4 table, with a heading line for each run and a closing total.
 * StampaReportRegistro sends a Report over the same rows twice: the first walk only moves the
 * vertical position and counts pages and totals, the second draws. Page breaks depend on fixed
 * heights alone, never on measured text, so both walks break at the same rows. The drawing walk
 * relies on the page count and the totals left by the first, so their order matters.
 */
#include "printing/ReportRegistro.h"

#include "archive/Istantanea.h"
#include "base/Programma.h"
#include "base/Testi.h"
#include "base/ValoriDigitati.h"
#include "printing/SuperficieStampa.h"

#include <QDateTime>
#include <array>

namespace {

// The page, in millimetres from its top-left corner: A4.
constexpr double Sinistra = 12;
// The column widths add up to 186, exactly Destra less Sinistra; a change to one width must be
// made up in another.
constexpr double Destra = 198;
constexpr double Testa = 12;
constexpr double Fondo = 280; // where the rows end; the page's number below
constexpr double Piede = 285;
// Going down the page: title at 12, filter at 19, headers at 25, rule at 29.5, first row at 31.
constexpr double PrimaRiga = 31; // below the title, the filter and the headers
constexpr double AltezzaRiga = 3.8;
constexpr double AltezzaEsecuzione = 6;
constexpr double AltezzaRiepilogo = 12;
constexpr int PuntiTitolo = 12;
constexpr int PuntiTesto = 7;
constexpr int PuntiEsecuzione = 8;
constexpr double Distacco = 1.2; // between a column's text and the next column

// The columns' widths, as the headers of text 617 name them.
constexpr std::array<double, 9> Larghezze = {11, 27, 21, 24, 16, 39, 22, 18, 8};
// Index into Larghezze and into the array Celle returns; it must follow the amount if the columns
// are reordered.
constexpr int ColonnaImporto = 6;

QString Filtro(const FiltroRegistro& f, Lingua lingua) {
    const QString nessuno = QStringLiteral("*");
    const auto numero = [&](const auto& n) { return n ? QString::number(*n) : nessuno; };
    // One arg call with all the texts fills the placeholders in a single pass, so a "%1" typed
    // into a payee or user filter is printed as it stands.
    return Testo(T::FiltriReportRegistro)
        .arg(f.dal ? MostraData(*f.dal, lingua) : nessuno,
             f.al ? MostraData(*f.al, lingua) : nessuno, numero(f.elenco),
             f.intestazione.isEmpty() ? nessuno : f.intestazione, numero(f.seriale),
             f.utente.isEmpty() ? nessuno : f.utente, f.evento ? TestoEvento(*f.evento) : nessuno);
}

template <typename N> QString Numero(const std::optional<N>& n) {
    return n ? QString::number(*n) : QString();
}

// The report's cells of a row, one a column.
std::array<QString, 9> Celle(const VoceRegistro& v, Lingua lingua) {
    // An entry that refers to another shows its number after the event, as in "→ 40".
    QString evento = TestoEvento(v.evento);
    if (v.riferimento)
        evento += QStringLiteral(" → %1").arg(*v.riferimento);
    QString utente = v.utente;
    // The role is added only when it says more than the user's name does.
    if (!v.ruolo.isEmpty() && v.ruolo != v.utente)
        utente += QStringLiteral(" (%1)").arg(v.ruolo);
    // List and cheque share one cell: list 12, cheque 5 gives "12/5", and a row without a cheque
    // number gives just "12".
    QString assegno = Numero(v.elenco);
    if (v.assegno)
        assegno += u'/' + QString::number(*v.assegno);
    // A void says why first: the row it cancels shows the payee.
    QString intestazione = v.intestazione;
    if (!v.motivo.isEmpty())
        intestazione = v.motivo + QStringLiteral(" — ") + v.intestazione;
    return {QString::number(v.voce),
            MostraMomento(v.momento, lingua),
            evento,
            utente,
            assegno,
            intestazione,
            v.importo ? MostraImporto(*v.importo, lingua) : QString(),
            Numero(v.seriale),
            Numero(v.foglio)};
}

// Lays the report out and, once the pages are counted, draws it: the same walk both times.
class Report {
public:
    Report(SuperficieStampa& s, const FiltroRegistro& f, Lingua l)
        : superficie(s), filtro(f), lingua(l) {}

    // Runs one walk, counting or drawing. Position, page and run state start afresh each time, but
    // riepilogo is cleared only when counting, since the drawing walk prints its totals.
    void Percorri(const Connessione& db, bool disegna) {
        disegnando = disegna;
        pagina = 0;
        esecuzione.reset();
        primaRiga = true;
        if (!disegnando)
            riepilogo = {};
        NuovaPagina();
        ScorriRegistro(db, filtro, OrdineRegistro::PerEsecuzione, [&](const RigaRegistro& r) {
            if (r.esecuzione && (primaRiga || r.esecuzione != esecuzione)) {
                // A run's line stays with its first row.
                Spazio(AltezzaEsecuzione + AltezzaRiga);
                Esecuzione(r);
            } else if (!r.esecuzione && esecuzione) {
                // Rows outside a run that follow a run get a 3 mm gap instead of a heading. The
                // room asked for covers gap and row, so the row is not parted from the gap.
                Spazio(AltezzaEsecuzione + AltezzaRiga);
                y += AltezzaEsecuzione / 2;
            }
            if (r.esecuzione != esecuzione || primaRiga)
                testata = r;
            // Updated only after the comparisons above, which need the previous row's run.
            esecuzione = r.esecuzione;
            primaRiga = false;
            // A run that goes on on a new page says again which it is and how it ended.
            if (Spazio(AltezzaRiga) && esecuzione)
                Esecuzione(testata);
            Riga(r.voce);
            if (!disegnando) {
                ++riepilogo.righe;
                // Superseded entries stay in the row count but not in the printed count or the
                // total. A printed entry without an amount counts as one and adds 0.
                if (r.voce.Stampa() && !r.superata) {
                    ++riepilogo.stampati;
                    riepilogo.totale += r.voce.importo.value_or(0);
                }
            }
        });
        // The summary is kept whole: with less than 12 mm left it goes on a page of its own, which
        // the first walk has counted too.
        Spazio(AltezzaRiepilogo);
        if (disegnando) {
            superficie.DimensioneCarattere(PuntiEsecuzione);
            superficie.TracciaLinea(Sinistra, y + 1, Destra, y + 1);
            superficie.PennaX(Sinistra);
            superficie.PennaY(y + 2);
            superficie.StampaRiga(Testo(T::StampatiNonAnnullati)
                                      .arg(QString::number(riepilogo.stampati),
                                           MostraImporto(riepilogo.totale, lingua)));
        }
        y += AltezzaRiepilogo;
        FinePagina();
        if (!disegnando)
            riepilogo.pagine = pagina;
    }

    RiepilogoRegistro riepilogo;

private:
    // Goes on a new page unless `altezza` fits below; true when it did.
    bool Spazio(double altezza) {
        // A page of rows alone holds 65: the last starts at 274.2 and ends at 278, and one more
        // would end at 281.8, past Fondo.
        if (y + altezza <= Fondo)
            return false;
        FinePagina();
        NuovaPagina();
        return true;
    }

    // Page number and position advance in both walks; only the drawing below is skipped while
    // counting.
    void NuovaPagina() {
        ++pagina;
        y = PrimaRiga;
        if (!disegnando)
            return;
        superficie.UnitaMillimetri();
        superficie.DimensioneCarattere(PuntiTitolo);
        superficie.PennaX(Sinistra);
        superficie.PennaY(Testa);
        superficie.StampaRiga(Testo(T::TitoloRegistro));
        superficie.DimensioneCarattere(PuntiTesto);
        Scrivi(Sinistra, Testa + 7, Filtro(filtro, lingua), Destra - Sinistra);
        const QStringList titoli = Testo(T::ColonneReportRegistro).split(u'|');
        double x = Sinistra;
        for (size_t i = 0; i < Larghezze.size(); ++i) {
            Cella(x, PrimaRiga - 6, titoli.value(qsizetype(i)), i);
            x += Larghezze[i];
        }
        superficie.TracciaLinea(Sinistra, PrimaRiga - 1.5, Destra, PrimaRiga - 1.5);
    }

    void FinePagina() {
        if (!disegnando)
            return;
        // Set before the number is measured, because the last size used may be that of a run
        // heading or the summary.
        superficie.DimensioneCarattere(PuntiTesto);
        const QString numero = Testo(T::PaginaDi).arg(pagina).arg(totalePagine);
        superficie.PennaX(Destra - superficie.LarghezzaTesto(numero));
        superficie.PennaY(Piede);
        superficie.StampaRiga(numero);
        superficie.FineDocumento();
    }

    // Needs a row that belongs to a run, as the number is read without a test; both callers check
    // first. The height is added even when nothing is drawn.
    void Esecuzione(const RigaRegistro& r) {
        if (disegnando) {
            superficie.DimensioneCarattere(PuntiEsecuzione);
            superficie.TracciaLinea(Sinistra, y + 1, Destra, y + 1);
            Scrivi(Sinistra, y + 1.6,
                   Testo(T::EsecuzioneNelReport)
                       .arg(QString::number(*r.esecuzione), r.voce.modello, r.voce.destinazione,
                            TestoStato(r.stato)),
                   Destra - Sinistra);
        }
        y += AltezzaEsecuzione;
    }

    void Riga(const VoceRegistro& v) {
        if (disegnando) {
            superficie.DimensioneCarattere(PuntiTesto);
            const std::array<QString, 9> celle = Celle(v, lingua);
            double x = Sinistra;
            for (size_t i = 0; i < celle.size(); ++i) {
                Cella(x, y, celle[i], i);
                x += Larghezze[i];
            }
        }
        y += AltezzaRiga;
    }

    // A cell's text, cut to its column; the amounts to the column's right edge.
    void Cella(double x, double riga, const QString& testo, size_t colonna) {
        const double larghezza = Larghezze[colonna] - Distacco;
        // An amount 12 mm wide in the 20.8 mm left of its column starts 8.8 mm in. One too wide
        // starts at the left edge and is cut by Scrivi.
        if (colonna == ColonnaImporto) {
            const double l = superficie.LarghezzaTesto(testo);
            Scrivi(x + std::max(0.0, larghezza - l), riga, testo, larghezza);
            return;
        }
        Scrivi(x, riga, testo, larghezza);
    }

    // Line breaks become blanks before measuring, so that a stored text with several lines stays
    // on its row and its width is that of the text drawn.
    void Scrivi(double x, double riga, const QString& testo, double larghezza) {
        QString t = testo;
        t.replace(u'\n', u' ').replace(u'\r', u' ');
        if (superficie.LarghezzaTesto(t) > larghezza)
            t.truncate(superficie.InizioCheEntra(t, larghezza));
        superficie.PennaX(x);
        superficie.PennaY(riga);
        superficie.StampaRiga(t);
    }

public:
    // To be set between the two walks: FinePagina prints it as the total on each page.
    int totalePagine = 0;

private:
    SuperficieStampa& superficie;
    // Held by reference, like the surface: both must outlive the Report.
    const FiltroRegistro& filtro;
    Lingua lingua;
    bool disegnando = false;
    int pagina = 0;
    double y = 0;
    // The run of the previous row; empty at the start of a walk and after a row outside any run.
    std::optional<qint64> esecuzione;
    RigaRegistro testata; // the first row of the current run, which its line is made of
    bool primaRiga = true;
};

} // namespace

RiepilogoRegistro StampaReportRegistro(const Connessione& db, const FiltroRegistro& filtro,
                                       SuperficieStampa& superficie) {
    Report report(superficie, filtro, ::Stato().LinguaCorrente);
    // Both walks see the register as it stood at one moment.
    Istantanea lettura(db);
    report.Percorri(db, false);
    // Known only now that the first walk has ended, and needed by the first page drawn.
    report.totalePagine = report.riepilogo.pagine;
    report.Percorri(db, true);
    lettura.Chiudi();
    return report.riepilogo;
}
