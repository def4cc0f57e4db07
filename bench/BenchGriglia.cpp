// The compilation window on a list of 32,000 cheques beside a bare QTableView over a model
// holding the same rows (bench_griglia_nuda), each a process of its own, ended at its first
// paint, taking turns round by round:
// - instructions, when valgrind is there, counted by callgrind over the whole process;
// - peak resident memory and time to the first paint;
// and, in this process, with the main window open as the program has it:
// - deleting the cheque at the top, renumbering and repainting included;
// - the main window's resident memory after the compilation window closes, against before
//   it opened (a first opening on a short list pays what Qt keeps for good: fonts, styles).
// Each prints its ratio. Run with: bench_griglia [rounds]; needs no display (offscreen).
#include "Memoria.h"
#include "Riepilogo.h"
#include "archive/Connessione.h"
#include "archive/Dimostrazione.h"
#include "archive/Elenchi.h"
#include "base/Dialoghi.h"
#include "base/Impostazioni.h"
#include "base/Programma.h"
#include "lists/FrmCompilaElenco.h"
#include "shell/FrmAssegni.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int Assegni = 32000;

// Every question answered Yes, every message taken.
class Sempre : public Dialoghi {
public:
    Risposta Messaggio(const QString&, const QString&, int) override { return Risposta::Si; }
    std::optional<QString> FileDaSalvare(const QString&, const QString&) override { return {}; }
    std::optional<QString> FileDaAprire(const QString&, const QString&) override { return {}; }
    std::optional<QString> Password(const QString&) override { return {}; }
};

QString archivio;
qint32 elenco = 0;

struct Esito {
    double secondi = 0;
    double kib = 0;
};

Esito Processo(const char* programma) {
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(QString::fromUtf8(programma), {archivio, QString::number(elenco)});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", programma, p.readAllStandardError().constData());
        std::exit(1);
    }
    return {t.nsecsElapsed() / 1e9, p.readAllStandardOutput().trimmed().toDouble()};
}

// The instructions of a whole process as callgrind counts them; 0 without valgrind.
double Istruzioni(const char* programma, const QString& valgrind) {
    QProcess p;
    p.start(valgrind,
            {QStringLiteral("--tool=callgrind"), QStringLiteral("--callgrind-out-file=/dev/null"),
             QString::fromUtf8(programma), archivio, QString::number(elenco)});
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        std::fprintf(stderr, "callgrind on %s failed\n", programma);
        std::exit(1);
    }
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Collected : (\\d+)"))
                                          .match(QString::fromLocal8Bit(p.readAllStandardError()));
    return m.hasMatch() ? m.captured(1).toDouble() : 0;
}

// Opens the compilation window on `numero`, scrolls it to the end and back, deletes its top
// cheque when asked, and closes it; the delete's time in seconds.
double Compila(qint32 numero, bool elimina) {
    double tempo = 0;
    auto* f = new FrmCompilaElenco(Connessione::Apri(archivio));
    QTimer::singleShot(0, f, [&] {
        QCoreApplication::processEvents();
        auto* griglia = f->findChild<QTableView*>(QStringLiteral("Grid1"));
        griglia->scrollToBottom();
        QCoreApplication::processEvents();
        griglia->scrollToTop();
        QCoreApplication::processEvents();
        if (elimina) {
            QElapsedTimer t;
            t.start();
            f->Grid1_Click(0);
            f->cmdElimina_Click();
            griglia->viewport()->repaint();
            QCoreApplication::processEvents();
            tempo = t.nsecsElapsed() / 1e9;
        }
        f->cmdEsci_Click();
    });
    if (!f->Avvia(numero))
        std::exit(1);
    delete f;
    QCoreApplication::processEvents();
    return tempo;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int giri = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir cartella;
    qputenv("XDG_CONFIG_HOME", cartella.filePath(QStringLiteral("config")).toLocal8Bit());
    ScriviLinguaCorrente(Lingua::Italiano);
    archivio = cartella.filePath(QStringLiteral("archivio.mdb"));
    CreaArchivioVuoto(archivio);
    const Connessione db = Connessione::Apri(archivio);
    const qint32 breve = InserisciElenco(db, QStringLiteral("Breve"));
    elenco = InserisciElenco(db, QStringLiteral("Lungo"));
    for (const qint32 e : {breve, elenco})
        db.Esegui(QString::fromUtf8(
                      "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < "
                      "?) INSERT INTO DettaglioElenco (Elenco, Ordinale, Importo, Data, Città, "
                      "Intestazione, Causa, Firma) SELECT ?, k, k * 1234500, "
                      "'2026-05-04 00:00:00', 'Castelfranco Emilia', 'Beneficiario numero ' || "
                      "k, 'Fattura ' || k, 'Il tesoriere' FROM n"),
                  {e == breve ? 3 : Assegni, e});

    const char* nostra = BENCH_GRIGLIA_FINESTRA;
    const char* nuda = BENCH_GRIGLIA_NUDA;
    Processo(nostra); // the libraries and fonts into the system's caches
    Processo(nuda);

    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    std::vector<double> rapportiIstruzioni;
    if (!valgrind.isEmpty()) {
        const double a = Istruzioni(nostra, valgrind);
        const double b = Istruzioni(nuda, valgrind);
        std::printf("instructions to first paint: window %.0f, bare view %.0f\n", a, b);
        rapportiIstruzioni.push_back(a / b);
    }
    std::vector<double> tempi, tempiNudi, rapportiTempo, rapportiMemoria;
    for (int g = 0; g < giri; ++g) {
        // Each takes each place in turn, so that a slow moment of the machine falls on both.
        Esito a, b;
        if (g % 2 == 0) {
            a = Processo(nostra);
            b = Processo(nuda);
        } else {
            b = Processo(nuda);
            a = Processo(nostra);
        }
        tempi.push_back(a.secondi);
        tempiNudi.push_back(b.secondi);
        rapportiTempo.push_back(a.secondi / b.secondi);
        rapportiMemoria.push_back(a.kib / b.kib);
    }

    Sempre sempre;
    ImpostaDialoghi(&sempre);
    FrmAssegni principale;
    principale.Carica();
    // The main window starts on no archive here; the window opens on the bench's.
    Stato().PercorsoDatabase = archivio;
    Stato().LinguaCorrente = Lingua::Italiano;
    principale.show();
    QCoreApplication::processEvents();
    Compila(breve, false);
    std::vector<double> eliminazioni, rapportiRss;
    for (int g = 0; g < giri; ++g) {
        const double prima = double(MemoriaKiB("VmRSS"));
        eliminazioni.push_back(Compila(elenco, true));
        rapportiRss.push_back(double(MemoriaKiB("VmRSS")) / prima);
    }
    ImpostaDialoghi(nullptr);

    const struct {
        const char* nome;
        const std::vector<double>& serie;
        const char* unita;
    } righe[] = {
        {"window to first paint", tempi, " s"},
        {"bare view to first paint", tempiNudi, " s"},
        {"ratio time window / bare", rapportiTempo, ""},
        {"ratio instructions (max 1.5)", rapportiIstruzioni, ""},
        {"ratio peak memory (max 1.3)", rapportiMemoria, ""},
        {"delete at the top (max 0.2 s)", eliminazioni, " s"},
        {"ratio RSS after close / before (max 1.1)", rapportiRss, ""},
    };
    for (const auto& r : righe)
        Riepilogo(r.nome, r.serie, r.unita);
    return 0;
}
