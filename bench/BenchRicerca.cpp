// The code lookup's search over 100,000 lists, beside the same query timed by the sqlite3
// tool (its ".timer" figure, so that the tool's start-up is not counted).
// Run with: bench_ricerca [--benchmark_filter=...]; needs no display.
#include "archive/Connessione.h"
#include "archive/Ricerche.h"
#include "archive/Schema.h"
#include "archive/Transazione.h"
#include "lists/RicercaCodici.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int Elenchi = 100000;

struct Archivio {
    QTemporaryDir cartella;
    QString percorso = cartella.filePath(QStringLiteral("bench.mdb"));

    Archivio() {
        Connessione db = Connessione::Crea(percorso);
        CreaTipiAssegni(db);
        CreaElenchi(db);
        CreaDettaglioElenco(db);
        const char* mesi[] = {"gennaio",   "febbraio", "marzo",    "aprile",
                              "maggio",    "giugno",   "luglio",   "agosto",
                              "settembre", "ottobre",  "novembre", "dicembre"};
        Transazione t(db);
        for (int i = 0; i < Elenchi; ++i)
            db.Esegui(QStringLiteral("INSERT INTO Elenchi (Descrizione) VALUES (?)"),
                      {QStringLiteral("Fornitori %1 %2 lotto %3")
                           .arg(QLatin1String(mesi[i % 12]))
                           .arg(2000 + i % 27)
                           .arg(i)});
        t.Conferma();
    }
};

Archivio& Dati() {
    static Archivio archivio;
    return archivio;
}

// A root found in one list in 27, and the empty root that lists all of them.
const QString Radici[] = {QStringLiteral("2013"), QString()};

void BM_CercaCodici(benchmark::State& stato) {
    const Connessione db = Connessione::Apri(Dati().percorso);
    const QString radice = Radici[stato.range(0)];
    qsizetype righe = 0;
    for (auto _ : stato) {
        righe = LeggiTesti(CercaCodici(db, QStringLiteral("Elenchi"),
                                       {QStringLiteral("Indice"), QStringLiteral("Descrizione")},
                                       radice))
                    .Righe();
        benchmark::DoNotOptimize(righe);
    }
    stato.counters["righe"] = double(righe);
}
// The quickest of the repetitions: the least disturbed by the rest of the machine.
double Minimo(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

BENCHMARK(BM_CercaCodici)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ComputeStatistics("min", Minimo);

// The same query in the sqlite3 tool, its rows written out as the lookup reads them.
void BM_Sqlite3(benchmark::State& stato) {
    const QString radice = Radici[stato.range(0)];
    const QString sql =
        radice.isEmpty()
            ? QStringLiteral("SELECT Indice, Descrizione FROM Elenchi;")
            : QStringLiteral("SELECT Indice, Descrizione FROM Elenchi WHERE (Descrizione LIKE "
                             "'%%1%' ESCAPE '\\');")
                  .arg(radice);
    static const QRegularExpression tempo(QStringLiteral("Run Time: real ([0-9.]+)"));
    for (auto _ : stato) {
        QProcess p;
        p.start(QStringLiteral("sqlite3"), {Dati().percorso});
        p.write((QStringLiteral(".timer on\n.once /dev/null\n") + sql + u'\n').toUtf8());
        p.closeWriteChannel();
        if (!p.waitForFinished(60000)) {
            stato.SkipWithError("sqlite3 did not answer");
            return;
        }
        const QRegularExpressionMatch m = tempo.match(QString::fromUtf8(p.readAllStandardOutput()));
        if (!m.hasMatch()) {
            stato.SkipWithError("no sqlite3 tool or no timer figure");
            return;
        }
        stato.SetIterationTime(m.captured(1).toDouble());
    }
}
BENCHMARK(BM_Sqlite3)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ComputeStatistics("min", Minimo);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
