// The list report of 30,000 cheques to a PDF beside a bare loop that draws the same cells with
// the same Qt calls (a QTextLayout a cell, each shaped once, on a QPdfWriter at the same
// resolution, page size and font), rounds taking turns: report, bare, report, … Then the
// report's peak memory on 30,000 cheques beside 1,000, each in a process of its own. Prints
// both ratios side by side at the end.
//
// Run with: bench_report [--benchmark_filter=...]; needs no display. The archives are written
// by bench_stampa --write-archive.
#include "Riepilogo.h"
#include "archive/Connessione.h"
#include "archive/LettoreRighe.h"
#include "archive/Ricerche.h"
#include "archive/Valori.h"
#include "base/Programma.h"
#include "base/ValoriDigitati.h"
#include "lists/ReportElenco.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextLayout>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {

constexpr int Assegni = 30000;
constexpr int AssegniPochi = 1000;

struct Archivi {
    QTemporaryDir cartella;
    QString grande = cartella.filePath(QStringLiteral("grande.mdb"));
    QString piccolo = cartella.filePath(QStringLiteral("piccolo.mdb"));
    QString pdf = cartella.filePath(QStringLiteral("report.pdf"));
    QString pdfNudo = cartella.filePath(QStringLiteral("nudo.pdf"));
    Archivi() {
        for (const auto& [file, n] : {std::pair{grande, Assegni}, std::pair{piccolo, AssegniPochi}})
            if (QProcess::execute(QStringLiteral(BENCH_STAMPA),
                                  {QStringLiteral("--write-archive=") + file,
                                   QStringLiteral("--cheques=%1").arg(n)}) != 0)
                std::abort();
    }
};

Archivi& Dati() {
    static Archivi a;
    return a;
}

// The report as the program makes it: read, laid out, drawn, written whole.
void Report(const QString& archivio, const QString& pdf) {
    const std::optional<ContenutoReport> c =
        PreparaReportElenco(Connessione::Apri(archivio), 1, Lingua::Italiano);
    if (!c)
        std::abort();
    ReportSuPdf(*c, pdf);
}

// The same cells read from the same query and drawn once each, row after row, page after
// page, with nothing measured ahead.
void Nudo(const QString& archivio, const QString& pdf) {
    const Connessione db = Connessione::Apri(archivio);
    LettoreRighe righe = RigheDove(db, QStringLiteral("DettaglioElenco"), QStringLiteral("Elenco"),
                                   QStringLiteral("1"), QStringLiteral("Ordinale"));
    const int ordinale = righe.Colonna(QStringLiteral("Ordinale")),
              citta = righe.Colonna(QString::fromUtf8("Città")),
              data = righe.Colonna(QStringLiteral("Data")),
              intestazione = righe.Colonna(QStringLiteral("Intestazione")),
              importo = righe.Colonna(QStringLiteral("Importo")),
              causa = righe.Colonna(QStringLiteral("Causa")),
              firma = righe.Colonna(QStringLiteral("Firma"));
    QPdfWriter scrittore(pdf);
    scrittore.setResolution(600);
    scrittore.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                        QMarginsF(10, 12, 10, 12), QPageLayout::Millimeter));
    const double mm = scrittore.logicalDpiY() / 25.4;
    const double larghezze[] = {9, 24, 19, 50, 32, 28, 28};
    const Qt::Alignment allineamenti[] = {Qt::AlignRight, Qt::AlignLeft,  Qt::AlignHCenter,
                                          Qt::AlignLeft,  Qt::AlignRight, Qt::AlignLeft,
                                          Qt::AlignLeft};
    QFont carattere(QStringLiteral("Liberation Sans"));
    carattere.setPointSizeF(9);
    const double altezzaPagina = (297 - 24) * mm;
    const double riga = QFontMetricsF(carattere, &scrittore).height() * 1.4;
    QPainter p(&scrittore);
    p.setFont(carattere);
    double y = 0;
    while (righe.Avanza()) {
        const QString celle[] = {
            righe.Testo(ordinale),
            righe.Testo(citta),
            MostraData(DataArchivio::Data(righe.Valore(data)), Lingua::Italiano),
            righe.Testo(intestazione),
            MostraImporto(righe.Valore(importo).toLongLong(), Lingua::Italiano),
            righe.Testo(causa),
            righe.Testo(firma)};
        double x = 0, alta = 0;
        for (int i = 0; i < 7; ++i) {
            QTextLayout l(celle[i], carattere, &scrittore);
            QTextOption o(allineamenti[i]);
            o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            l.setTextOption(o);
            l.beginLayout();
            double h = 0;
            for (QTextLine t = l.createLine(); t.isValid(); t = l.createLine()) {
                t.setLineWidth(larghezze[i] * mm - 2.4 * mm);
                t.setPosition(QPointF(0, h));
                h += t.height();
            }
            l.endLayout();
            l.draw(&p, QPointF(x + 1.2 * mm, y));
            alta = std::max(alta, h);
            x += larghezze[i] * mm;
        }
        y += std::max(alta, riga);
        p.drawLine(QPointF(0, y), QPointF(x, y));
        if (y + riga > altezzaPagina) {
            scrittore.newPage();
            y = 0;
        }
    }
}

double Secondi(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e9;
}

std::vector<double> tempiReport, tempiNudo, rapporti;

void BM_ReportAlternato(benchmark::State& stato) {
    Archivi& a = Dati();
    for (auto _ : stato) {
        const double nostro = Secondi([&] { Report(a.grande, a.pdf); });
        const double nudo = Secondi([&] { Nudo(a.grande, a.pdfNudo); });
        tempiReport.push_back(nostro);
        tempiNudo.push_back(nudo);
        rapporti.push_back(nostro / nudo);
        stato.SetIterationTime(nostro);
    }
}
BENCHMARK(BM_ReportAlternato)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5);

// The peak resident memory, in KiB, of a process making the report of one archive.
long PiccoMemoria(const QString& archivio) {
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--memory=") + archivio, QStringLiteral("--pdf=") + Dati().pdf});
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        return -1;
    return p.readAllStandardOutput().trimmed().toLong();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // The report files of the source tree.
    QDir::setCurrent(QStringLiteral(BENCH_REPORTS));
    QString memoria, pdf;
    for (const QString& a : app.arguments()) {
        if (a.startsWith(QLatin1String("--memory=")))
            memoria = a.section(u'=', 1);
        else if (a.startsWith(QLatin1String("--pdf=")))
            pdf = a.section(u'=', 1);
    }
    if (!memoria.isEmpty()) {
        Report(memoria, pdf);
        // The high-water mark of this program alone: ru_maxrss would keep the parent's across
        // the fork.
        QFile stato(QStringLiteral("/proc/self/status"));
        if (!stato.open(QIODevice::ReadOnly))
            return 1;
        for (const QByteArray& riga : stato.readAll().split('\n'))
            if (riga.startsWith("VmHWM:"))
                std::printf("%s\n", riga.mid(6).trimmed().split(' ').value(0).constData());
        return 0;
    }
    EseguiBenchmark(argc, argv);
    const long molti = PiccoMemoria(Dati().grande), pochi = PiccoMemoria(Dati().piccolo);
    std::printf("The report of %d cheques to a PDF:\n", Assegni);
    Riepilogo("report", tempiReport, " s");
    Riepilogo("bare loop", tempiNudo, " s");
    Riepilogo("ratio report / bare", rapporti, "");
    std::printf("peak memory: %ld KiB for %d cheques, %ld KiB for %d: ratio %.2f\n", molti, Assegni,
                pochi, AssegniPochi, pochi > 0 ? double(molti) / double(pochi) : 0.0);
    return 0;
}
