// export-register of a register of 1,000,000 rows beside one of 1,000: the time of each, and
// the peak memory of each in a process of its own, which must stay flat (the rows stream from
// the archive to the file). The registers hold runs of 100 rows (a start, 98 cheques, an end),
// every field of a printed row filled.
//
// Run with: bench_registro [--benchmark_filter=...]; needs no display. Writing the large
// archive takes some seconds before the first round.
#include "Memoria.h"
#include "Riepilogo.h"
#include "archive/Connessione.h"
#include "archive/Dimostrazione.h"
#include "archive/RegistroCsv.h"
#include "archive/Transazione.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr qint64 Righe = 1000000;
constexpr qint64 RighePoche = 1000;

// A register of `righe` rows, written straight into the table: the chain is not what is
// measured here.
void ScriviRegistro(const QString& archivio, qint64 righe) {
    CreaArchivioVuoto(archivio);
    const Connessione db = Connessione::Apri(archivio);
    Transazione t(db);
    db.Esegui(QString::fromUtf8(
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                  "INSERT INTO RegistroStampe (Voce, Esecuzione, Evento, Momento, Utente, "
                  "Macchina, Destinazione, Elenco, DescrizioneElenco, ChiaveAssegno, Ordinale, "
                  "Intestazione, Importo, Data, Città, Causa, ChiaveModello, Modello, Foglio, "
                  "Seriale, HashPrecedente, Hash) SELECT i, (i - 1) / 100 * 100 + 1, CASE i % "
                  "100 WHEN 1 THEN 'start' WHEN 0 THEN 'end' ELSE 'printed' END, "
                  "'2027-01-04T09:30:00.000+01:00', 'mrossi', 'ufficio-3', "
                  "'/home/mrossi/paghe.pdf', i / 100 + 1, 'Fornitori, gennaio', i + 7, i % 100, "
                  "'Rossi \"Figli\" & C., S.p.A.', i * 1250, '2027-01-04 00:00:00', 'Città di "
                  "Castello', 'Fatt. ' || i, 12, 'Banca Popolare A4', (i % 100) / 3 + 1, "
                  "4000000000 + i, printf('%064d', i - 1), printf('%064d', i) FROM n"),
              {righe});
    t.Conferma();
}

struct Archivi {
    QTemporaryDir cartella;
    QString grande = cartella.filePath(QStringLiteral("grande.mdb"));
    QString piccolo = cartella.filePath(QStringLiteral("piccolo.mdb"));
    QString csv = cartella.filePath(QStringLiteral("registro.csv"));
    Archivi() {
        ScriviRegistro(grande, Righe);
        ScriviRegistro(piccolo, RighePoche);
    }
};

Archivi& Dati() {
    static Archivi a;
    return a;
}

void Esporta(const QString& archivio, const QString& csv) {
    EsportaRegistro(Connessione::Apri(archivio), {}, csv);
}

std::vector<double> tempiGrande, tempiPiccolo;

void BM_EsportaRegistro(benchmark::State& stato) {
    const bool grande = stato.range(0) == Righe;
    const QString archivio = grande ? Dati().grande : Dati().piccolo;
    for (auto _ : stato) {
        QElapsedTimer t;
        t.start();
        Esporta(archivio, Dati().csv);
        const double s = double(t.nsecsElapsed()) / 1e9;
        stato.SetIterationTime(s);
        (grande ? tempiGrande : tempiPiccolo).push_back(s);
    }
    stato.counters["rows"] = double(stato.range(0));
    stato.counters["bytes"] = double(QFile(Dati().csv).size());
}
BENCHMARK(BM_EsportaRegistro)
    ->Arg(RighePoche)
    ->Arg(Righe)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

// The peak resident memory, in KiB, of a process exporting one archive's register.
long PiccoMemoria(const QString& archivio) {
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--memory=") + archivio, QStringLiteral("--csv=") + Dati().csv});
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        return -1;
    return p.readAllStandardOutput().trimmed().toLong();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString memoria, csv;
    for (const QString& a : app.arguments()) {
        if (a.startsWith(QLatin1String("--memory=")))
            memoria = a.section(u'=', 1);
        else if (a.startsWith(QLatin1String("--csv=")))
            csv = a.section(u'=', 1);
    }
    if (!memoria.isEmpty()) {
        Esporta(memoria, csv);
        // The high-water mark of this program alone.
        std::printf("%ld\n", MemoriaKiB("VmHWM"));
        return 0;
    }
    EseguiBenchmark(argc, argv);
    const long molte = PiccoMemoria(Dati().grande), poche = PiccoMemoria(Dati().piccolo);
    std::printf("export-register to CSV:\n");
    Riepilogo("1,000,000 rows", tempiGrande, " s");
    Riepilogo("1,000 rows", tempiPiccolo, " s");
    std::printf("peak memory: %ld KiB for %lld rows, %ld KiB for %lld: ratio %.2f\n", molte, Righe,
                poche, RighePoche, poche > 0 ? double(molte) / double(poche) : 0.0);
    return 0;
}
