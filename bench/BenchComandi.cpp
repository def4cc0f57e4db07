// The command-line tasks that write an archive, beside the sqlite3 tool doing the same to a
// new file: create-archive against `sqlite3 NEW < schema.sql` of the very schema it writes,
// --demo against the tool reading a dump of the demo archive. Both are whole processes, timed
// from start to exit, alternated round by round; the end prints the times and their ratio as
// min / median / max over the rounds. import-models of 5,000 and of 20,000 models shows
// whether its time grows with the file alone.
// Run with: bench_comandi [--benchmark_filter=...]; needs no display.
#include "Riepilogo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <vector>

namespace {

// A run of a program to its end; its wall time in seconds. `ingresso` goes to its standard
// input.
double Tempo(const QString& programma, const QStringList& argomenti,
             const QByteArray& ingresso = {}) {
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(programma, argomenti);
    p.write(ingresso);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(programma),
                     p.readAllStandardError().constData());
        std::exit(1);
    }
    return t.nsecsElapsed() / 1e9;
}

QByteArray Uscita(const QString& programma, const QStringList& argomenti) {
    QProcess p;
    p.start(programma, argomenti);
    p.waitForFinished(60000);
    return p.readAllStandardOutput();
}

const QString Assegni = QStringLiteral(ASSEGNI_PROGRAMMA);
const QString Sqlite3 = QStringLiteral("sqlite3");

struct Serie {
    std::vector<double> compito, strumento, rapporti;
};
Serie crea, demo;

// Rounds of the task (its arguments end with a new name for each round) against the tool
// reading `ingresso` into a new file, alternated so that a slow moment falls on both.
void Affianca(benchmark::State& stato, Serie& serie, const QStringList& compito,
              const QByteArray& ingresso, const QTemporaryDir& cartella) {
    int n = 0;
    for (auto _ : stato) {
        const QString nuovo = cartella.filePath(QStringLiteral("a%1").arg(++n));
        const QString b = cartella.filePath(QStringLiteral("b%1.db").arg(n));
        const bool primo = n % 2;
        const double s1 = primo ? Tempo(Sqlite3, {b}, ingresso) : 0;
        const double c = Tempo(Assegni, compito + QStringList{nuovo});
        const double s = primo ? s1 : Tempo(Sqlite3, {b}, ingresso);
        stato.SetIterationTime(c);
        serie.compito.push_back(c);
        serie.strumento.push_back(s);
        serie.rapporti.push_back(c / s);
    }
}

void BM_CreateArchiveControSqlite3(benchmark::State& stato) {
    QTemporaryDir cartella;
    Tempo(Assegni, {QStringLiteral("create-archive"), cartella.filePath(QStringLiteral("m.mdb"))});
    // The tool makes its own sequence table, as the program's first auto-number does.
    QByteArray schema;
    const QByteArray scritto =
        Uscita(Sqlite3, {cartella.filePath(QStringLiteral("m.mdb")), QStringLiteral(".schema")});
    for (const QByteArray& riga : scritto.split('\n'))
        if (!riga.contains("sqlite_sequence"))
            schema += riga + '\n';
    Affianca(stato, crea, {QStringLiteral("create-archive")}, schema, cartella);
}

void BM_DemoControSqlite3(benchmark::State& stato) {
    QTemporaryDir cartella;
    const QString primo =
        Uscita(Assegni, {QStringLiteral("--demo"), cartella.filePath(QStringLiteral("d0"))})
            .trimmed();
    Affianca(stato, demo, {QStringLiteral("--demo")},
             Uscita(Sqlite3, {primo, QStringLiteral(".dump")}), cartella);
}

// import-models of a file of N models into a new archive: a file four times as long should take
// four times as long.
std::vector<double> modelli5000, modelli20000;

void BM_ImportModels(benchmark::State& stato) {
    const int quanti = int(stato.range(0));
    QTemporaryDir cartella;
    const QString demo =
        Uscita(Assegni, {QStringLiteral("--demo"), cartella.filePath(QStringLiteral("d"))})
            .trimmed();
    const QString uno = cartella.filePath(QStringLiteral("uno.json"));
    Tempo(Assegni, {QStringLiteral("export-models"), QStringLiteral("--database"), demo,
                    QStringLiteral("--out"), uno});
    QFile letto(uno);
    if (!letto.open(QIODevice::ReadOnly))
        std::exit(1);
    const QJsonObject modello = QJsonDocument::fromJson(letto.readAll()).array()[0].toObject();
    QJsonArray tutti;
    for (int i = 0; i < quanti; ++i) {
        QJsonObject m = modello;
        m.insert(QStringLiteral("Descrizione"), QStringLiteral("Modello %1").arg(i));
        tutti.append(m);
    }
    const QString json = cartella.filePath(QStringLiteral("modelli.json"));
    QFile scritto(json);
    if (!scritto.open(QIODevice::WriteOnly) ||
        scritto.write(QJsonDocument(tutti).toJson(QJsonDocument::Compact)) < 0 || !scritto.flush())
        std::exit(1);
    int n = 0;
    for (auto _ : stato) {
        const QString archivio = cartella.filePath(QStringLiteral("a%1.mdb").arg(++n));
        Tempo(Assegni, {QStringLiteral("create-archive"), archivio});
        const double t = Tempo(Assegni, {QStringLiteral("import-models"),
                                         QStringLiteral("--database"), archivio, json});
        stato.SetIterationTime(t);
        (quanti == 5000 ? modelli5000 : modelli20000).push_back(t);
    }
}

BENCHMARK(BM_ImportModels)
    ->Arg(5000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);
BENCHMARK(BM_CreateArchiveControSqlite3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15);
BENCHMARK(BM_DemoControSqlite3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    EseguiBenchmark(argc, argv);
    Riepilogo("create-archive", crea.compito, " s");
    Riepilogo("sqlite3 NEW < schema.sql", crea.strumento, " s");
    Riepilogo("ratio create-archive / sqlite3", crea.rapporti, "");
    Riepilogo("--demo", demo.compito, " s");
    Riepilogo("sqlite3 NEW < dump.sql", demo.strumento, " s");
    Riepilogo("ratio --demo / sqlite3", demo.rapporti, "");
    Riepilogo("import-models of 5,000", modelli5000, " s");
    Riepilogo("import-models of 20,000 (linear: four times the 5,000)", modelli20000, " s");
    return 0;
}
