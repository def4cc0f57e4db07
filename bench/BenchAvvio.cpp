// Start-up of the main window on the demo archive beside a bare Qt window holding one combo
// box: each is a whole process, timed from its start until its window is on the screen and
// painted and the process has ended, alternated round by round. The end prints both times and
// their ratio as min / median / max over the rounds. Windows other than the main one are built
// when first opened, so they cost nothing here.
//
// Run with: bench_avvio [--benchmark_filter=...]; needs no display (offscreen).
// bench_avvio_principale starts as the program starts its main window, in the current folder,
// and ends once it is painted; bench_avvio_nudo does the same for the bare window.
#include "Riepilogo.h"
#include "archive/Dimostrazione.h"
#include "base/Impostazioni.h"
#include "base/Programma.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

QString cartellaDemo;
QProcessEnvironment ambiente;

double Avvio(const QString& programma, const QStringList& argomenti) {
    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.setWorkingDirectory(cartellaDemo);
    QElapsedTimer t;
    t.start();
    p.start(programma, argomenti);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s did not start: %s\n", qPrintable(programma),
                     p.readAllStandardError().constData());
        std::exit(1);
    }
    return t.nsecsElapsed() / 1e9;
}

double Principale() {
    return Avvio(QStringLiteral(BENCH_AVVIO_PRINCIPALE), {});
}

double Nuda() {
    return Avvio(QStringLiteral(BENCH_AVVIO_NUDO), {});
}

std::vector<double> principale, nuda, rapporti;

void BM_FinestraPrincipaleControNuda(benchmark::State& stato) {
    for (auto _ : stato) {
        const bool prima = principale.size() % 2 == 0;
        const double n1 = prima ? Nuda() : 0;
        const double p = Principale();
        const double n = prima ? n1 : Nuda();
        stato.SetIterationTime(p);
        principale.push_back(p);
        nuda.push_back(n);
        rapporti.push_back(p / n);
    }
}
BENCHMARK(BM_FinestraPrincipaleControNuda)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(21);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    QTemporaryDir cartella;
    // The language is chosen already, as on every start but the first.
    ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), cartella.filePath(QStringLiteral("config")));
    qputenv("XDG_CONFIG_HOME", cartella.filePath(QStringLiteral("config")).toLocal8Bit());
    ScriviLinguaCorrente(Lingua::Italiano);
    cartellaDemo = QFileInfo(CreaDimostrazione(cartella.filePath(QStringLiteral("demo")))).path();
    // The first start of each loads the libraries and the fonts into the system's caches.
    Nuda();
    Principale();
    EseguiBenchmark(argc, argv);
    Riepilogo("main window on the demo", principale, " s");
    Riepilogo("bare window with a combo box", nuda, " s");
    Riepilogo("ratio main / bare", rapporti, "");
    return 0;
}
