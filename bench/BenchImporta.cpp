// The import of a 30,000-line delimited file into a list, beside the sqlite3 tool's .import of
// the same file into a bare table of a new file. The tool's time is its run with .import less
// the same run without it, so that its start-up is not counted. Prints the ratio of the two
// rates, round beside round, at the end; then the cost of a file without a line end.
// Run with: bench_importa [--benchmark_filter=...]; needs no display.
#include "Memoria.h"
#include "TestoImportazione.h"
#include "archive/Connessione.h"
#include "archive/Elenchi.h"
#include "archive/Schema.h"
#include "lists/ImportaElenco.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {

constexpr int Righe = 30000;

struct Dati {
    QTemporaryDir cartella;
    QString archivio = cartella.filePath(QStringLiteral("bench.mdb"));
    QString file = cartella.filePath(QStringLiteral("assegni.txt"));
    qint32 elenco = 0;

    Dati() {
        Connessione db = Connessione::Crea(archivio);
        CreaTipiAssegni(db);
        CreaElenchi(db);
        CreaDettaglioElenco(db);
        elenco = InserisciElenco(db, QStringLiteral("Importati"));
        const QByteArray testo = TestoImportazione(Righe);
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(testo) != testo.size())
            std::abort();
    }
};

Dati& Prova() {
    static Dati d;
    return d;
}

std::vector<double> tempiImporta;
std::vector<double> tempiSqlite;

// One import of the file into the list, emptied first; its time in seconds, or a negative
// value.
double Importa(const Connessione& db) {
    RichiestaImportazione r;
    r.file = Prova().file;
    r.elenco = Prova().elenco;
    r.separatore = u'|';
    r.posizioni = {4, 2, 1, 3, 6, 5};
    r.oggi = QDate(2026, 12, 20);
    db.Esegui(QStringLiteral("DELETE FROM DettaglioElenco"));
    QElapsedTimer t;
    t.start();
    if (ImportaElenco(db, r) != Righe)
        return -1;
    return t.nsecsElapsed() / 1e9;
}

// One run of the tool on a new file; its wall time in seconds, or a negative value.
double Sqlite3(bool importa) {
    QTemporaryDir cartella;
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("sqlite3"), {cartella.filePath(QStringLiteral("nudo.db"))});
    QByteArray comandi = "CREATE TABLE t (a, b, c, d, e, f);\n.separator |\n";
    if (importa)
        comandi += ".import " + Prova().file.toUtf8() + " t\n";
    p.write(comandi);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return -1;
    return t.nsecsElapsed() / 1e9;
}

// The tool's time for the import alone: its run with .import less the same run without.
double ImportaSqlite3() {
    const double vuoto = Sqlite3(false);
    const double pieno = Sqlite3(true);
    if (vuoto < 0 || pieno < 0)
        return -1;
    return std::max(pieno - vuoto, 1e-6);
}

// The two take turns, ours then the tool's, round after round: a machine that slows down or
// warms up during the run weighs on both alike. The time reported is ours; the tool's is in
// the summary.
void BM_ImportaAlternata(benchmark::State& stato) {
    const Connessione db = Connessione::Apri(Prova().archivio);
    for (auto _ : stato) {
        const double nostro = Importa(db);
        if (nostro < 0) {
            stato.SkipWithError("not every line was imported");
            return;
        }
        const double loro = ImportaSqlite3();
        if (loro < 0) {
            stato.SkipWithError("no sqlite3 tool");
            return;
        }
        tempiImporta.push_back(nostro);
        tempiSqlite.push_back(loro);
        stato.SetIterationTime(nostro);
    }
    stato.counters["righe/s"] =
        benchmark::Counter(double(Righe) * double(stato.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ImportaAlternata)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(9);

// A file of 1 GiB without a line end (sparse: it takes no disk) is refused at its first line
// as soon as that line is longer than a list's line can be: the time and the memory it costs
// are those of a short file, whatever its length. Reports how far the process's peak memory
// rose.
void BM_RigaSenzaFine(benchmark::State& stato) {
    const Connessione db = Connessione::Apri(Prova().archivio);
    const QString lunga = Prova().cartella.filePath(QStringLiteral("senza-fine.txt"));
    QFile f(lunga);
    if (!f.open(QIODevice::WriteOnly) || !f.resize(qint64(1) << 30))
        std::abort();
    f.close();
    RichiestaImportazione r;
    r.file = lunga;
    r.elenco = Prova().elenco;
    r.posizioni.intestazione = 1;
    const long prima = MemoriaKiB("VmHWM");
    for (auto _ : stato) {
        try {
            ImportaElenco(db, r);
            stato.SkipWithError("the line was taken");
            return;
        } catch (const ErroreImportazione&) {
        }
    }
    stato.counters["peak KiB rise"] = double(MemoriaKiB("VmHWM") - prima);
}
BENCHMARK(BM_RigaSenzaFine)->Unit(benchmark::kMillisecond);

} // namespace

double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Round k of the one beside round k of the other.
    const size_t giri = std::min(tempiImporta.size(), tempiSqlite.size());
    if (giri == 0)
        return 0;
    std::vector<double> rapporti;
    for (size_t k = 0; k < giri; ++k)
        rapporti.push_back(tempiSqlite[k] / tempiImporta[k]);
    std::sort(rapporti.begin(), rapporti.end());
    std::printf("import-list rate / sqlite3 .import rate, min / median / max over %zu rounds: "
                "%.2f / %.2f / %.2f (median %.1f ms against %.1f ms, %d lines)\n",
                giri, rapporti.front(), Mediana(rapporti), rapporti.back(),
                Mediana(tempiImporta) * 1e3, Mediana(tempiSqlite) * 1e3, Righe);
    return 0;
}
