// Printing speed: a list of 10,000 cheques to a PDF, and fitting texts to their fields.
// Run with: bench_stampa [--benchmark_filter=...]; needs no display.
#include "archive/Connessione.h"
#include "archive/Schema.h"
#include "base/Dialoghi.h"
#include "base/Programma.h"
#include "printing/StampaAssegno.h"
#include "printing/StampaElenco.h"
#include "printing/SuperficieQt.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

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
    QStringList errori;
};

constexpr int Assegni = 10000;

struct Archivio {
    QTemporaryDir cartella;
    QString percorso = cartella.filePath(QStringLiteral("bench.mdb"));
    qint32 modello = 0;
    qint32 elenco = 0;

    Archivio() {
        Connessione db = Connessione::Crea(percorso, QString::fromLatin1(LocaleArchivio));
        CreaTipiAssegni(db);
        CreaElenchi(db);
        CreaDettaglioElenco(db);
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
        modello = qint32(m.Update());
        Cursore e = db.ApriTabella(QStringLiteral("Elenchi"));
        e.AddNew();
        e.Imposta(QStringLiteral("Descrizione"), QStringLiteral("Stipendi"));
        elenco = qint32(e.Update());
        db.Esegui(QStringLiteral("BEGIN"));
        for (int i = 1; i <= Assegni; ++i)
            db.Esegui(
                QStringLiteral(
                    "INSERT INTO DettaglioElenco (Elenco, Ordinale, Importo, Data, \"Città\", "
                    "Intestazione, Firma, Causa) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {elenco, i % 32768, qint64(i) * 1234567 % 100000000000LL,
                 QStringLiteral("2024-03-15 00:00:00"), QStringLiteral("Roma"),
                 QStringLiteral("Impresa di costruzioni Rossi & figli %1").arg(i),
                 QStringLiteral("Mario Rossi"), QStringLiteral("Fattura %1").arg(i)});
        db.Esegui(QStringLiteral("COMMIT"));
    }
};

void BM_StampaElenco10000(benchmark::State& state) {
    static Archivio archivio;
    DialoghiOK dialoghi;
    ImpostaDialoghi(&dialoghi);
    for (auto _ : state) {
        SuperficieQt superficie(archivio.cartella.filePath(QStringLiteral("out.pdf")));
        RichiestaStampa r;
        r.elenco = QString::number(archivio.elenco);
        r.modello = QStringLiteral("Banca");
        r.indiceModello = archivio.modello;
        r.database = archivio.percorso;
        StampaElencoAssegni(r, superficie);
        superficie.Chiudi();
    }
    ImpostaDialoghi(nullptr);
    if (!dialoghi.errori.isEmpty())
        state.SkipWithError(dialoghi.errori.first().toStdString().c_str());
    state.counters["cheques_per_second"] =
        benchmark::Counter(double(Assegni), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_StampaElenco10000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_AdattaTesto(benchmark::State& state) {
    static SuperficieQt superficie(QDir::temp().filePath(QStringLiteral("bench-misura.pdf")));
    const QString testo = QString(int(state.range(0)), u'a');
    for (auto _ : state)
        benchmark::DoNotOptimize(AdattaTesto(superficie, testo, 40));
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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
