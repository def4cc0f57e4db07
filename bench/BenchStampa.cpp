// Printing speed: the print run of a list of 10,000 cheques to a PDF beside a bare QPdfWriter +
// QPainter loop drawing the very texts the run draws, at the same places, in the same binary.
// The texts are recorded first by running the print on a recording surface that measures with
// the real fonts, so that every cut and every shortened amount is the one the run prints.
// Each round times both, one after the other; the end prints both times and their ratio as
// min / median / max over the rounds.
//
// The print register's cost: the same run on the same list with the register (an archive
// opened as the program opens it, so upgraded, each sheet's rows written before the sheet goes
// out; every run after the first reprints the list) beside the run without it (the same list
// in an archive as the last release made it, version 1 with no register, its connection kept
// from its making so that nothing upgrades it: the run prints as it did before the register).
//
// Run with: bench_stampa [--benchmark_filter=...]; needs no display.
// bench_stampa --write-archive=FILE [--cheques=N] writes the bench list's archive (list 1,
// model "Banca") and ends: for measuring the assegni program itself.
#include "Riepilogo.h"
#include "archive/Connessione.h"
#include "archive/Elenchi.h"
#include "archive/InserimentoRighe.h"
#include "archive/Schema.h"
#include "archive/Transazione.h"
#include "base/Carattere.h"
#include "base/Dialoghi.h"
#include "base/Programma.h"
#include "printing/StampaAssegno.h"
#include "printing/StampaElenco.h"
#include "printing/SuperficieQt.h"
#include "printing/SuperficieRegistrata.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// Answers OK to every new-sheet question; any other message would be a failure.
class DialoghiOK : public Dialoghi {
public:
    Risposta Messaggio(const QString& testo, const QString&, int stile) override {
        if (stile != Stile::OKAnnulla)
            errori << testo;
        return Risposta::OK;
    }
    std::optional<QString> FileDaSalvare(const QString&, const QString&) override { return {}; }
    std::optional<QString> FileDaAprire(const QString&, const QString&) override { return {}; }
    std::optional<QString> Password(const QString&) override { return {}; }
    QStringList errori;
};

// Records what is drawn, measuring with the real surface: the texts are the run's own.
class RegistrataMisuraReale : public SuperficieRegistrata {
public:
    explicit RegistrataMisuraReale(SuperficieQt& reale) : reale(reale) {}
    void DimensioneCarattere(int punti) override {
        SuperficieRegistrata::DimensioneCarattere(punti);
        reale.DimensioneCarattere(punti);
    }
    double LarghezzaTesto(const QString& testo) override { return reale.LarghezzaTesto(testo); }
    qsizetype InizioCheEntra(const QString& testo, double larghezza) override {
        return reale.InizioCheEntra(testo, larghezza);
    }

private:
    SuperficieQt& reale;
};

// The list printed; --cheques=N changes it, for a profiler that runs slowly.
int Assegni = 10000;

// Wall time, and the processor time of the process: on a busy machine the second shows the
// work done without the waits for a processor.
struct Tempo {
    double parete = 0;
    double cpu = 0;
};

double Cpu() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

class Cronometro {
public:
    Cronometro() : cpu(Cpu()) { parete.start(); }
    Tempo Fermo() const { return {parete.nsecsElapsed() / 1e9, Cpu() - cpu}; }

private:
    QElapsedTimer parete;
    double cpu;
};

// A list as an office prints it: payees of companies and people, most too long for the
// counterfoil and all different, amounts with cents, a few cities, dates and signatures.
Connessione RiempiArchivio(const QString& percorso, int assegni) {
    Connessione db = Connessione::Crea(percorso);
    CreaTipiAssegni(db);
    CreaElenchi(db);
    CreaDettaglioElenco(db);
    Transazione t(db);
    Cursore m = db.ApriTabella(QStringLiteral("TipiAssegni"));
    m.AddNew();
    m.Imposta(QStringLiteral("Descrizione"), QStringLiteral("Banca"));
    m.Imposta(QStringLiteral("NumeroAssegni"), 3);
    m.Imposta(QStringLiteral("AltezzaAssegno"), 85);
    m.Imposta(QStringLiteral("Pretestata"), 20);
    m.Imposta(QString::fromUtf8("UnitàMisura"), QStringLiteral("0"));
    m.Imposta(QStringLiteral("TipoAnno"), 4);
    const int posizioni[11][3] = {{75, 20, 40},  {118, 20, 12}, {132, 20, 10}, {160, 20, 40},
                                  {75, 32, 120}, {75, 44, 110}, {140, 62, 55}, {5, 20, 50},
                                  {5, 32, 50},   {5, 44, 50},   {5, 56, 50}};
    for (int c = 0; c < CampoAssegno::Numero; ++c) {
        const QString n = CampoAssegno::NomeColonna(c);
        m.Imposta(n + QLatin1Char('X'), posizioni[c][0]);
        m.Imposta(n + QLatin1Char('Y'), posizioni[c][1]);
        m.Imposta(n + QLatin1String("Larghezza"), posizioni[c][2]);
    }
    m.Update();
    const qint32 elenco = InserisciElenco(db, QStringLiteral("Fornitori"));
    const char* const tipi[] = {"Impresa", "Studio",     "Ferramenta", "Officina",
                                "Società", "Tipografia", "Coop."};
    const char* const cognomi[] = {"Castellani", "Bernardi", "Colombo",  "Marchetti", "Esposito",
                                   "Ricci",      "Moretti",  "Barbieri", "Fontana",   "Santoro",
                                   "Mariani",    "Rinaldi",  "Caruso",   "Ferrara",   "Galli",
                                   "Martini",    "Leone",    "Longo",    "Gentile",   "Martinelli",
                                   "Vitale",     "Lombardo", "Serra"};
    const char* const nomi[] = {"Giulio", "Anna", "Marco",  "Chiara", "Luca",  "Elena",
                                "Paolo",  "Sara", "Pietro", "Marta",  "Davide"};
    const char* const forme[] = {"S.n.c.", "S.r.l.", "& Figli", "S.a.s.", "S.p.A."};
    const char* const citta[] = {"Roma", "Milano", "Reggio nell'Emilia", "Bologna"};
    const char* const date[] = {"2026-03-15 00:00:00", "2026-03-16 00:00:00",
                                "2026-03-31 00:00:00"};
    InserimentoRighe inserisci(db, QStringLiteral("DettaglioElenco"),
                               {QStringLiteral("Elenco"), QStringLiteral("Ordinale"),
                                QStringLiteral("Importo"), QStringLiteral("Data"),
                                QString::fromUtf8("Città"), QStringLiteral("Intestazione"),
                                QStringLiteral("Firma"), QStringLiteral("Causa")});
    for (int i = 1; i <= assegni; ++i) {
        const QString intestazione =
            QString::fromUtf8("%1 %2 %3 & %4 %5")
                .arg(QString::fromUtf8(tipi[i % 7]), QString::fromUtf8(cognomi[i % 23]),
                     QString::fromUtf8(nomi[(i / 23) % 11]),
                     QString::fromUtf8(cognomi[(i / 253) % 23]), QString::fromUtf8(forme[i % 5]))
                .left(50);
        const qint64 centesimi = qint64(i) * 7919 % 5000000 + 100;
        inserisci.Intero(elenco);
        inserisci.Intero(i % 32768);
        inserisci.Intero(centesimi * 100);
        inserisci.TestoUtf8(date[i % 3]);
        inserisci.TestoUtf8(citta[i % 4]);
        inserisci.TestoUtf8(intestazione.toUtf8());
        inserisci.TestoUtf8(i % 2 ? "Mario Rossi" : "Anna Bianchi");
        inserisci.TestoUtf8(QStringLiteral("Fatt. %1/2026").arg(i).toUtf8());
        inserisci.FineRiga(i);
    }
    inserisci.Completa();
    t.Conferma();
    return db;
}

struct Archivio {
    QTemporaryDir cartella;
    QString percorso = cartella.filePath(QStringLiteral("bench.mdb"));
    QString pdf = cartella.filePath(QStringLiteral("out.pdf"));
    QString pdfNudo = cartella.filePath(QStringLiteral("nudo.pdf"));
    QList<SuperficieRegistrata::TestoStampato> testi;
    // The same list where no register is kept.
    Connessione senzaRegistro;

    Archivio() {
        RiempiArchivio(percorso, Assegni);
        senzaRegistro =
            RiempiArchivio(cartella.filePath(QStringLiteral("senza-registro.mdb")), Assegni);
        DialoghiOK dialoghi;
        ImpostaDialoghi(&dialoghi);
        SuperficieQt misura(cartella.filePath(QStringLiteral("misura.pdf")));
        RegistrataMisuraReale registrata(misura);
        StampaElencoAssegni(Richiesta(), registrata);
        ImpostaDialoghi(nullptr);
        if (!dialoghi.errori.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(dialoghi.errori.first()));
            std::abort();
        }
        testi = registrata.testi;
    }

    RichiestaStampa Richiesta() const {
        RichiestaStampa r;
        r.elenco = 1;
        r.indiceModello = 1;
        r.archivio = Connessione::Apri(percorso);
        // The bench prints one list again and again.
        r.ristampe = Ristampe::Ammesse;
        return r;
    }
    RichiestaStampa RichiestaSenzaRegistro() const {
        RichiestaStampa r = Richiesta();
        r.archivio = senzaRegistro;
        return r;
    }
};

Archivio& Dati() {
    static Archivio archivio;
    return archivio;
}

// The print run as the program runs it, to a PDF.
Tempo TempoStampa(const Archivio& a, const RichiestaStampa& richiesta) {
    DialoghiOK dialoghi;
    ImpostaDialoghi(&dialoghi);
    const Cronometro orologio;
    SuperficieQt superficie(a.pdf);
    StampaElencoAssegni(richiesta, superficie);
    superficie.Chiudi();
    const Tempo s = orologio.Fermo();
    ImpostaDialoghi(nullptr);
    if (!dialoghi.errori.isEmpty())
        std::abort();
    return s;
}

// The same texts at the same places, drawn straight on a PDF writer at the print run's
// resolution: one page a sheet, the font set only when its size changes.
Tempo TempoNudo(const Archivio& a) {
    const Cronometro orologio;
    QPdfWriter pdf(a.pdfNudo);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                                  QPageLayout::Millimeter));
    pdf.setResolution(1200);
    const double k = 1200 / 25.4;
    QPainter p(&pdf);
    QFont carattere = CarattereProgramma(8);
    int punti = 0;
    double ascesa = 0;
    int documento = 0;
    for (const SuperficieRegistrata::TestoStampato& t : a.testi) {
        if (t.documento != documento) {
            pdf.newPage();
            documento = t.documento;
        }
        if (t.punti != punti) {
            punti = t.punti;
            carattere.setPointSize(punti);
            p.setFont(carattere);
            ascesa = QFontMetricsF(carattere, &pdf).ascent();
        }
        p.drawText(QPointF(t.x * k, t.y * k + ascesa), t.testo);
    }
    p.end();
    return orologio.Fermo();
}

// The recorded texts drawn again through the print surface, without the run around it: what
// the surface itself adds to the bare loop.
Tempo TempoSuperficie(const Archivio& a) {
    const Cronometro orologio;
    SuperficieQt superficie(a.pdfNudo);
    superficie.UnitaMillimetri();
    int documento = 0;
    for (const SuperficieRegistrata::TestoStampato& t : a.testi) {
        if (t.documento != documento) {
            superficie.FineDocumento();
            documento = t.documento;
        }
        superficie.DimensioneCarattere(t.punti);
        superficie.PennaX(t.x);
        superficie.PennaY(t.y);
        superficie.StampaRiga(t.testo);
    }
    superficie.FineDocumento();
    superficie.Chiudi();
    return orologio.Fermo();
}

void BM_SoloSuperficie(benchmark::State& stato) {
    const Archivio& a = Dati();
    for (auto _ : stato)
        stato.SetIterationTime(TempoSuperficie(a).parete);
}
BENCHMARK(BM_SoloSuperficie)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3);

// The print run without drawing: once measuring with the real fonts, once by the recording
// surface's fixed rule (the run's own work: rows, words, dates).
void BM_SoloMisure(benchmark::State& stato) {
    const Archivio& a = Dati();
    DialoghiOK dialoghi;
    ImpostaDialoghi(&dialoghi);
    for (auto _ : stato) {
        const Cronometro orologio;
        SuperficieQt misura(a.pdfNudo);
        std::unique_ptr<SuperficieRegistrata> s =
            stato.range(0) ? std::make_unique<RegistrataMisuraReale>(misura)
                           : std::make_unique<SuperficieRegistrata>();
        StampaElencoAssegni(a.Richiesta(), *s);
        stato.SetIterationTime(orologio.Fermo().parete);
    }
    ImpostaDialoghi(nullptr);
}
BENCHMARK(BM_SoloMisure)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3);

void BM_SoloNudo(benchmark::State& stato) {
    const Archivio& a = Dati();
    for (auto _ : stato)
        stato.SetIterationTime(TempoNudo(a).parete);
}
BENCHMARK(BM_SoloNudo)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3);

std::vector<double> tempiStampa, tempiNudo, rapporti, cpuStampa, cpuNudo, rapportiCpu;

void BM_StampaControPdfNudo(benchmark::State& stato) {
    const Archivio& a = Dati();
    for (auto _ : stato) {
        // Alternated, so that a slow moment of the machine falls on both.
        const bool primaStampa = rapporti.size() % 2 == 0;
        const Tempo nudo1 = primaStampa ? Tempo() : TempoNudo(a);
        const Tempo stampa = TempoStampa(a, a.Richiesta());
        const Tempo nudo = primaStampa ? TempoNudo(a) : nudo1;
        stato.SetIterationTime(stampa.parete);
        tempiStampa.push_back(stampa.parete);
        tempiNudo.push_back(nudo.parete);
        rapporti.push_back(stampa.parete / nudo.parete);
        cpuStampa.push_back(stampa.cpu);
        cpuNudo.push_back(nudo.cpu);
        rapportiCpu.push_back(stampa.cpu / nudo.cpu);
        stato.counters["bare_s"] = nudo.parete;
        stato.counters["ratio"] = stampa.parete / nudo.parete;
        stato.counters["cpu_ratio"] = stampa.cpu / nudo.cpu;
    }
    stato.counters["cheques_per_second"] =
        benchmark::Counter(double(Assegni), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_StampaControPdfNudo)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(15);

std::vector<double> tempiRegistro, tempiSenza, rapportiRegistro, rapportiCpuRegistro;

// The run with the register beside the run without it, alternated as above.
void BM_StampaConRegistro(benchmark::State& stato) {
    const Archivio& a = Dati();
    for (auto _ : stato) {
        const bool primaConRegistro = rapportiRegistro.size() % 2 == 0;
        const Tempo senza1 =
            primaConRegistro ? Tempo() : TempoStampa(a, a.RichiestaSenzaRegistro());
        const Tempo con = TempoStampa(a, a.Richiesta());
        const Tempo senza = primaConRegistro ? TempoStampa(a, a.RichiestaSenzaRegistro()) : senza1;
        stato.SetIterationTime(con.parete);
        tempiRegistro.push_back(con.parete);
        tempiSenza.push_back(senza.parete);
        rapportiRegistro.push_back(con.parete / senza.parete);
        rapportiCpuRegistro.push_back(con.cpu / senza.cpu);
        stato.counters["without_s"] = senza.parete;
        stato.counters["ratio"] = con.parete / senza.parete;
    }
}
BENCHMARK(BM_StampaConRegistro)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(9);

void BM_AdattaTesto(benchmark::State& state) {
    static SuperficieQt superficie(QDir::temp().filePath(QStringLiteral("bench-misura.pdf")));
    int n = 0;
    for (auto _ : state) {
        // A different text each time, as payees are.
        const QString testo = QString(int(state.range(0)), u'a') + QString::number(++n);
        benchmark::DoNotOptimize(AdattaTesto(superficie, testo, 40));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AdattaTesto)->Arg(30)->Arg(300)->Arg(3000);

void BM_ImportoInLettere(benchmark::State& state) {
    static SuperficieQt superficie(QDir::temp().filePath(QStringLiteral("bench-misura.pdf")));
    double importo = 1234567.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ImportoInLettere(superficie, importo, 60, Lingua::Italiano));
        importo += 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ImportoInLettere);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    QString archivio;
    int assegni = Assegni;
    for (const QString& a : app.arguments()) {
        if (a.startsWith(QLatin1String("--write-archive=")))
            archivio = a.section(u'=', 1);
        else if (a.startsWith(QLatin1String("--cheques=")))
            assegni = a.section(u'=', 1).toInt();
    }
    if (!archivio.isEmpty()) {
        RiempiArchivio(archivio, assegni);
        return 0;
    }
    Assegni = assegni;
    EseguiBenchmark(argc, argv);
    std::printf("%d cheques to a PDF:\n", Assegni);
    Riepilogo("print run", tempiStampa, " s");
    Riepilogo("bare QPdfWriter loop", tempiNudo, " s");
    Riepilogo("ratio print run / bare", rapporti, "");
    Riepilogo("print run, processor time", cpuStampa, " s");
    Riepilogo("bare loop, processor time", cpuNudo, " s");
    Riepilogo("ratio of processor times", rapportiCpu, "");
    if (!rapportiRegistro.empty()) {
        std::printf("%d cheques to a PDF, with the print register and without:\n", Assegni);
        Riepilogo("print run with the register", tempiRegistro, " s");
        Riepilogo("print run without it", tempiSenza, " s");
        Riepilogo("ratio with / without", rapportiRegistro, "");
        // What the recording costs the processor, apart from waiting for the disk.
        Riepilogo("ratio of processor times", rapportiCpuRegistro, "");
    }
    return 0;
}
