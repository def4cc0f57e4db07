// Start-up of the main window on the demo archive beside a bare Qt window holding one combo
// box: each is a whole process, timed from its start until its window is on the screen and
// painted and the process has ended, taking turns round by round. The end prints the times and
// their ratio as min / median / max over the rounds. Windows other than the main one are built
// when first opened, so they cost nothing here.
//
// A third process shows a copy of the main window made of Qt's widgets alone (no archive, none
// of the program's code): its ratio to the bare window is what Qt itself costs to start that
// window, and the rest of the main window's ratio is the program's own. The bench checks first
// that the copy paints the very pixels the main window paints.
//
// Run with: bench_avvio [--benchmark_filter=...]; needs no display (offscreen).
// bench_avvio_principale starts as the program starts its main window, in the current folder,
// and ends once it is painted; bench_avvio_nudo and bench_avvio_copia do the same for the bare
// window and the copy.
#include "Riepilogo.h"
#include "archive/Dimostrazione.h"
#include "base/Impostazioni.h"
#include "base/Programma.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

QString cartellaDemo;
QProcessEnvironment ambiente;

// The three programs, in the order of their times in a round.
const char* const Programmi[] = {BENCH_AVVIO_NUDO, BENCH_AVVIO_PRINCIPALE, BENCH_AVVIO_COPIA};
enum { Nuda, Principale, Copia };

double Avvio(const char* programma) {
    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.setWorkingDirectory(cartellaDemo);
    QElapsedTimer t;
    t.start();
    p.start(QString::fromUtf8(programma), {});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s did not start: %s\n", programma,
                     p.readAllStandardError().constData());
        std::exit(1);
    }
    return t.nsecsElapsed() / 1e9;
}

// The window a program paints first, as an image.
QImage Immagine(const char* programma, const QString& file) {
    ambiente.insert(QStringLiteral("BENCH_AVVIO_IMMAGINE"), file);
    Avvio(programma);
    ambiente.remove(QStringLiteral("BENCH_AVVIO_IMMAGINE"));
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

std::vector<double> principale, nuda, copia, rapporti, rapportiCopia;

void BM_FinestraPrincipaleControNuda(benchmark::State& stato) {
    for (auto _ : stato) {
        // Each takes each place in turn, so that a slow moment of the machine falls on all.
        double t[3] = {};
        const size_t giro = principale.size();
        for (size_t i = 0; i < 3; ++i) {
            const size_t k = (giro + i) % 3;
            t[k] = Avvio(Programmi[k]);
        }
        stato.SetIterationTime(t[Principale]);
        nuda.push_back(t[Nuda]);
        principale.push_back(t[Principale]);
        copia.push_back(t[Copia]);
        rapporti.push_back(t[Principale] / t[Nuda]);
        rapportiCopia.push_back(t[Copia] / t[Nuda]);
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
    for (const char* programma : Programmi)
        Avvio(programma);
    const bool uguali =
        Immagine(Programmi[Principale], cartella.filePath(QStringLiteral("p.png"))) ==
        Immagine(Programmi[Copia], cartella.filePath(QStringLiteral("c.png")));
    EseguiBenchmark(argc, argv);
    std::printf("%s\n", uguali ? "the copy paints the main window's pixels"
                               : "THE COPY NO LONGER PAINTS THE MAIN WINDOW'S PIXELS");
    Riepilogo("main window on the demo", principale, " s");
    Riepilogo("bare window with a combo box", nuda, " s");
    Riepilogo("copy in Qt's widgets alone", copia, " s");
    Riepilogo("ratio main / bare", rapporti, "");
    Riepilogo("ratio copy / bare", rapportiCopia, "");
    return 0;
}
