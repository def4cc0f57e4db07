// An archive on a PostgreSQL server on this machine (a new cluster of the bench's own, in a
// temporary folder), side by side in one run:
// - print-cheques of a list of 10,000 cheques from the server beside the same from a file (the
//   assegni program as a process, to a PDF; the server's database is a copy-archive of the
//   file);
// - import-list of 30,000 lines into a server archive beside psql's \copy of the same file into
//   a bare table of text columns on the same server; each one's time is its run of the file
//   less its run of a one-line file, so that neither start-up, connection nor transaction is
//   counted; and beside psql's \copy of the very rows import-list stored, already converted,
//   into the list's own table, which shows what that table's types, key and rules cost;
// - the code lookup over 100,000 lists (CercaCodici read to the end, on a connection opened
//   once) beside psql running the same query with the root written in, less psql's run of
//   SELECT 1.
// Each alternates round by round; the end prints the times and their ratios as min / median /
// max over the rounds.
// Run with: bench_server [--benchmark_filter=...]; needs no display.
#include "Riepilogo.h"
#include "ServerPostgres.h"
#include "TestoImportazione.h"
#include "archive/Connessione.h"
#include "archive/ErroreArchivio.h"
#include "archive/Ricerche.h"
#include "lists/RicercaCodici.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int Assegni = 10000;
constexpr int Righe = 30000;
constexpr int Elenchi = 100000;

const QString Programma = QStringLiteral(ASSEGNI_PROGRAMMA);

ServerPostgres& Server() {
    ServerPostgres& s = ServerPostgres::Condiviso();
    if (!s.Avviato()) {
        std::fprintf(stderr, "no PostgreSQL server: %s\n", qPrintable(s.Errore()));
        std::exit(1);
    }
    return s;
}

// A run of a program to its end; its wall time in seconds, its standard output in `uscita`.
// A failure ends the bench: a time of a run that did not do its work means nothing.
double Tempo(const QString& programma, const QStringList& argomenti, QString* uscita = nullptr) {
    QProcess p;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    for (const QString& k : ambiente.keys())
        if (k.startsWith(QStringLiteral("PG")))
            ambiente.remove(k);
    p.setProcessEnvironment(ambiente);
    QElapsedTimer t;
    t.start();
    p.start(programma, argomenti);
    p.closeWriteChannel();
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s %s failed: %s\n", qPrintable(programma),
                     qPrintable(argomenti.join(u' ')), p.readAllStandardError().constData());
        std::exit(1);
    }
    const double s = t.nsecsElapsed() / 1e9;
    if (uscita)
        *uscita = QString::fromUtf8(p.readAllStandardOutput());
    return s;
}

void Sql(const QString& database, const QString& sql) {
    QString uscita;
    if (!Server().Sql(database, sql, &uscita)) {
        std::fprintf(stderr, "psql failed: %s\n", qPrintable(uscita));
        std::exit(1);
    }
}

// A new database on the server holding the archive's three tables; its URI.
QString NuovoArchivio(QString* nome) {
    const QString uri = Server().NuovoDatabase();
    if (uri.isEmpty()) {
        std::fprintf(stderr, "no new database: %s\n", qPrintable(Server().Errore()));
        std::exit(1);
    }
    *nome = Server().UltimoDatabase();
    Tempo(Programma, {QStringLiteral("create-archive"), uri});
    return uri;
}

struct Serie {
    std::vector<double> nostro, loro, rapporti;
};

// --- print-cheques ---

struct Stampa {
    QTemporaryDir cartella;
    QString file = cartella.filePath(QStringLiteral("bench.mdb"));
    QString pdf = cartella.filePath(QStringLiteral("out.pdf"));
    QString uri;

    Stampa() {
        Tempo(QStringLiteral(BENCH_STAMPA), {QStringLiteral("--write-archive=") + file,
                                             QStringLiteral("--cheques=%1").arg(Assegni)});
        uri = Server().NuovoDatabase();
        if (uri.isEmpty())
            std::exit(1);
        Tempo(Programma, {QStringLiteral("copy-archive"), QStringLiteral("--from"), file,
                          QStringLiteral("--to"), uri});
        Sql(Server().UltimoDatabase(), QStringLiteral("VACUUM ANALYZE;"));
    }

    double Esegui(const QString& archivio) const {
        return Tempo(Programma, {QStringLiteral("print-cheques"), QStringLiteral("--database"),
                                 archivio, QStringLiteral("--list"), QStringLiteral("1"),
                                 QStringLiteral("--model"), QStringLiteral("Banca"),
                                 QStringLiteral("--reprint"), QStringLiteral("--pdf"), pdf});
    }
};

Serie stampa;

void BM_StampaServerControFile(benchmark::State& stato) {
    static const Stampa s;
    for (auto _ : stato) {
        // Alternated, so that a slow moment of the machine falls on both.
        const bool primoFile = stampa.rapporti.size() % 2 == 0;
        const double f1 = primoFile ? s.Esegui(s.file) : 0;
        const double server = s.Esegui(s.uri);
        const double file = primoFile ? f1 : s.Esegui(s.file);
        stato.SetIterationTime(server);
        stampa.nostro.push_back(server);
        stampa.loro.push_back(file);
        stampa.rapporti.push_back(server / file);
    }
}
BENCHMARK(BM_StampaServerControFile)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(7);

// --- import-list ---

struct Importa {
    QTemporaryDir cartella;
    QString file = cartella.filePath(QStringLiteral("assegni.txt"));
    QString riga = cartella.filePath(QStringLiteral("riga.txt"));
    QString database;
    QString uri = NuovoArchivio(&database);

    Importa() {
        const QByteArray testo = TestoImportazione(Righe);
        QFile f(file);
        QFile r(riga);
        const QByteArray prima = testo.left(testo.indexOf('\n') + 1);
        if (!f.open(QIODevice::WriteOnly) || f.write(testo) != testo.size() || !f.flush() ||
            !r.open(QIODevice::WriteOnly) || r.write(prima) != prima.size() || !r.flush())
            std::abort();
        Sql(database, QStringLiteral("INSERT INTO elenchi (descrizione) VALUES ('Importati');\n"
                                     "CREATE TABLE nudo (a text, b text, c text, d text, e text, "
                                     "f text);"));
        Convertite();
    }

    void Svuota() const {
        Sql(database, QStringLiteral("DELETE FROM dettaglioelenco;\nTRUNCATE nudo;\n"
                                     "VACUUM dettaglioelenco, nudo;"));
    }

    double Assegni(const QString& ingresso) const {
        Svuota();
        return Tempo(Programma, {QStringLiteral("import-list"),
                                 QStringLiteral("--database"),
                                 uri,
                                 QStringLiteral("--list"),
                                 QStringLiteral("1"),
                                 QStringLiteral("--file"),
                                 ingresso,
                                 QStringLiteral("--separator"),
                                 QStringLiteral("|"),
                                 QStringLiteral("--city"),
                                 QStringLiteral("1"),
                                 QStringLiteral("--date"),
                                 QStringLiteral("2"),
                                 QStringLiteral("--payee"),
                                 QStringLiteral("3"),
                                 QStringLiteral("--amount"),
                                 QStringLiteral("4"),
                                 QStringLiteral("--reason"),
                                 QStringLiteral("5"),
                                 QStringLiteral("--signature"),
                                 QStringLiteral("6")});
    }

    // psql's \copy of a file into a table (and its columns) of the archive's database.
    double Psql(const QString& copia, const QString& ingresso) const {
        Svuota();
        QString nome = ingresso;
        nome.replace(u'\'', QStringLiteral("''"));
        return Tempo(QStringLiteral("psql"),
                     {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                      QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-d"), uri,
                      QStringLiteral("-c"), copia.arg(nome)});
    }

    // The file's lines into the bare table, less a one-line file's.
    double Nudo() const {
        const QString copia = QStringLiteral("\\copy nudo FROM '%1' (DELIMITER '|')");
        return Psql(copia, file) - Psql(copia, riga);
    }

    // The rows import-list stores, already converted, into the list's own table: what the
    // table's types, key and rules cost the server whoever sends the rows.
    double Tabella() const {
        const QString copia =
            QStringLiteral("\\copy dettaglioelenco (%1) FROM '%2'").arg(QString::fromUtf8(Colonne));
        return Psql(copia, righe) - Psql(copia, primaRiga);
    }

    static constexpr const char* Colonne =
        "elenco, ordinale, importo, data, \"città\", intestazione, firma, causa";
    QString righe = cartella.filePath(QStringLiteral("righe.copy"));
    QString primaRiga = cartella.filePath(QStringLiteral("riga.copy"));

    // The rows of one import in COPY's form, all of them and the first.
    void Convertite() {
        Assegni(file);
        QString uscita;
        if (!Server().Sql(database,
                          QStringLiteral("COPY (SELECT %1 FROM dettaglioelenco ORDER BY indice) "
                                         "TO STDOUT;")
                              .arg(QString::fromUtf8(Colonne)),
                          &uscita))
            std::exit(1);
        const QByteArray tutte = uscita.toUtf8();
        const QByteArray prima = tutte.left(tutte.indexOf('\n') + 1);
        QFile f(righe);
        QFile r(primaRiga);
        if (tutte.count('\n') != Righe || !f.open(QIODevice::WriteOnly) ||
            f.write(tutte) != tutte.size() || !f.flush() || !r.open(QIODevice::WriteOnly) ||
            r.write(prima) != prima.size() || !r.flush())
            std::abort();
    }
};

Serie importa;
std::vector<double> tabellaElenco, rapportiTabella;

void BM_ImportaControPsql(benchmark::State& stato) {
    static const Importa d;
    for (auto _ : stato) {
        const bool primoPsql = importa.rapporti.size() % 2 == 0;
        const double p1 = primoPsql ? d.Nudo() : 0;
        const double nostro = d.Assegni(d.file) - d.Assegni(d.riga);
        const double loro = primoPsql ? p1 : d.Nudo();
        const double tabella = d.Tabella();
        stato.SetIterationTime(nostro);
        importa.nostro.push_back(nostro);
        importa.loro.push_back(loro);
        // Rates: lines a second, ours over the tool's.
        importa.rapporti.push_back(loro / nostro);
        tabellaElenco.push_back(tabella);
        rapportiTabella.push_back(tabella / nostro);
    }
    stato.counters["righe/s"] = benchmark::Counter(double(Righe - 1) * double(stato.iterations()),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ImportaControPsql)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(9);

// --- the code lookup ---

struct Ricerca {
    QString database;
    QString uri = NuovoArchivio(&database);

    Ricerca() {
        // The lists of bench_ricerca: a root of a year is found in one list in 27.
        Sql(database, QStringLiteral("INSERT INTO elenchi (descrizione) SELECT format('Fornitori "
                                     "%s %s lotto %s', (ARRAY['gennaio', 'febbraio', 'marzo', "
                                     "'aprile', 'maggio', 'giugno', 'luglio', 'agosto', "
                                     "'settembre', 'ottobre', 'novembre', 'dicembre'])[i % 12 + "
                                     "1], 2000 + i % 27, i) FROM generate_series(0, %1) i;\n"
                                     "VACUUM ANALYZE elenchi;")
                          .arg(Elenchi - 1));
    }
};

const QString Radice = QStringLiteral("2013");

// The query CercaCodici builds for the root, made of the same parts, the root written in for
// psql as the bound value CercaCodici passes.
QString SqlRicerca(const Connessione& db) {
    QString sql = QStringLiteral("SELECT %1, %2 FROM %3 WHERE (%4)")
                      .arg(db.Identificatore(QStringLiteral("Indice")),
                           db.Identificatore(QStringLiteral("Descrizione")),
                           db.Identificatore(QStringLiteral("Elenchi")),
                           db.Like(db.Identificatore(QStringLiteral("Descrizione"))));
    return sql.replace(u'?', u'\'' + (u'%' + Radice + u'%') + u'\'');
}

Serie ricerca;
std::vector<double> psqlTiming;

// psql's run of the query less its run of SELECT 1; `timing` gets psql's own \timing figure.
double Psql(const QString& uri, const QString& sql, double* timing) {
    static const QRegularExpression tempo(QStringLiteral("Time: ([0-9.]+) ms"));
    const auto corsa = [&](const QString& q, QString* uscita) {
        return Tempo(QStringLiteral("psql"),
                     {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"),
                      QStringLiteral("-t"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                      QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-d"), uri,
                      QStringLiteral("-c"), QStringLiteral("\\timing on"), QStringLiteral("-c"), q},
                     uscita);
    };
    QString uscita;
    const double vuoto = corsa(QStringLiteral("SELECT 1"), nullptr);
    const double pieno = corsa(sql, &uscita);
    const QRegularExpressionMatch m = tempo.match(uscita);
    *timing = m.hasMatch() ? m.captured(1).toDouble() / 1e3 : 0;
    return std::max(pieno - vuoto, 1e-6);
}

void BM_CercaCodiciControPsql(benchmark::State& stato) {
    static const Ricerca d;
    const Connessione db = Connessione::Apri(d.uri);
    const QString sql = SqlRicerca(db);
    static bool detto = false;
    if (!detto) {
        std::printf("the lookup's query, as psql runs it:\n  %s\n", qPrintable(sql));
        detto = true;
    }
    qsizetype righe = 0;
    for (auto _ : stato) {
        const bool primoPsql = ricerca.rapporti.size() % 2 == 0;
        double timing = 0;
        const double p1 = primoPsql ? Psql(d.uri, sql, &timing) : 0;
        QElapsedTimer t;
        t.start();
        righe = LeggiTesti(CercaCodici(db, QStringLiteral("Elenchi"),
                                       {QStringLiteral("Indice"), QStringLiteral("Descrizione")},
                                       Radice))
                    .Righe();
        const double nostro = t.nsecsElapsed() / 1e9;
        const double loro = primoPsql ? p1 : Psql(d.uri, sql, &timing);
        stato.SetIterationTime(nostro);
        ricerca.nostro.push_back(nostro);
        ricerca.loro.push_back(loro);
        ricerca.rapporti.push_back(nostro / loro);
        psqlTiming.push_back(timing);
    }
    stato.counters["righe"] = double(righe);
}
BENCHMARK(BM_CercaCodiciControPsql)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        EseguiBenchmark(argc, argv);
    } catch (const ErroreArchivio& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Messaggio()));
        return 1;
    }
    std::printf("print-cheques of %d cheques to a PDF, from the server and from a file:\n",
                Assegni);
    Riepilogo("print-cheques, server", stampa.nostro, " s");
    Riepilogo("print-cheques, file", stampa.loro, " s");
    Riepilogo("ratio server / file", stampa.rapporti, "");
    std::printf("import of %d lines (less a one-line file's run):\n", Righe);
    Riepilogo("import-list", importa.nostro, " s");
    Riepilogo("psql \\copy to a bare table", importa.loro, " s");
    Riepilogo("rate import-list / psql", importa.rapporti, "");
    Riepilogo("psql \\copy to the list's table", tabellaElenco, " s");
    Riepilogo("rate import-list / that", rapportiTabella, "");
    std::printf("the code lookup over %d lists, root \"%s\":\n", Elenchi, qPrintable(Radice));
    Riepilogo("CercaCodici read to the end", ricerca.nostro, " s");
    Riepilogo("psql, less its start-up", ricerca.loro, " s");
    Riepilogo("psql's \\timing", psqlTiming, " s");
    Riepilogo("ratio CercaCodici / psql", ricerca.rapporti, "");
    return 0;
}
