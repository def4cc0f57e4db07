// A writer killed (SIGKILL) in the middle of its write: the archive stays whole and holds all
// of the change or none of it. Each write is killed at moments spread from the appearance of
// its journal (the write has begun) to its end; at least one kill must find it mid-write.
#include "CartellaTemporanea.h"
#include "Guasti.h"
#include "ProcessoAssegni.h"
#include "StampaQString.h"
#include "archive/Dimostrazione.h"
#include "archive/Elenchi.h"
#include "archive/InserimentoRighe.h"
#include "archive/Transazione.h"
#include "base/FileIntero.h"
#include "base/FileSicuri.h"
#include "models/FileModelli.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <atomic>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// While set, another run starts (and cleans the folder) just before each rename of a file.
std::atomic<bool> altroInizioAlRinomina = false;
} // namespace

// The C library's rename, in this program, with the other run's start before it when asked.
extern "C" int rename(const char* vecchio, const char* nuovo) {
    if (altroInizioAlRinomina)
        RimuoviProvvisoriAbbandonati(QFileInfo(QFile::decodeName(vecchio)).absolutePath());
    const auto vera =
        reinterpret_cast<int (*)(const char*, const char*)>(::dlsym(RTLD_NEXT, "rename"));
    return vera(vecchio, nuovo);
}

namespace {

constexpr int AssegniGrandi = 20000;
constexpr int RigheImportate = 30000;
constexpr int ModelliSalvati = 300;

// @ARCHIVIO is the archive written. `stato` is one query whose answer tells the state of
// what the write changes: its answer after the kill must be the one before or the one after.
const struct Scrittura {
    const char* nome;
    const char* programma;
    QStringList argomenti;
    const char* stato;
} Scritture[] = {
    {"an import",
     ASSEGNI_PROGRAMMA,
     {"import-list", "--database", "@ARCHIVIO", "--list", "2", "--file", "@RIGHE", "--separator",
      ";", "--payee", "1", "--amount", "2", "--language", "it"},
     "SELECT count(*) || ' ' || coalesce(sum(Ordinale), 0) || ' ' || coalesce(sum(Importo), 0) "
     "FROM DettaglioElenco WHERE Elenco = 2"},
    {"a copy of a list",
     ASSEGNI_AIUTANTE,
     {"copia-elenco", "@ARCHIVIO", "3", "Copia"},
     "SELECT (SELECT count(*) FROM Elenchi WHERE Descrizione = 'Copia') || ' ' || count(*) || ' "
     "' || coalesce(sum(Ordinale), 0) FROM DettaglioElenco WHERE Elenco IN (SELECT Indice FROM "
     "Elenchi WHERE Descrizione = 'Copia')"},
    {"a model save",
     ASSEGNI_PROGRAMMA,
     {"import-models", "--database", "@ARCHIVIO", "@MODELLI", "--language", "it"},
     "SELECT count(*) || ' ' || sum(length(Descrizione)) FROM TipiAssegni"},
};

struct Corsa {
    bool uccisoAMeta = false; // its journal was still there when it was killed
    qint64 durata = 0;        // from the journal's appearance to the end, in microseconds
};

class ProcessoUcciso : public ::testing::Test {
protected:
    void SetUp() override {
        // The demo archive; list 2 empty, list 3 long; an import file, a model file.
        originale = CreaDimostrazione(cartella.Percorso("demo"));
        const Connessione db = Connessione::Apri(originale);
        ASSERT_EQ(InserisciElenco(db, "Importati"), 2);
        ASSERT_EQ(InserisciElenco(db, "Grande"), 3);
        {
            Transazione t(db);
            InserimentoRighe righe(
                db, "DettaglioElenco",
                {"Elenco", "Ordinale", "Importo", "Data", "Città", "Intestazione"});
            for (int i = 1; i <= AssegniGrandi; ++i) {
                righe.Intero(3);
                righe.Intero(i);
                righe.Intero(qint64(i) * 10000);
                righe.TestoUtf8("2026-01-01 00:00:00");
                righe.TestoUtf8("Bologna");
                righe.TestoUtf8(QByteArray("Beneficiario ") + QByteArray::number(i));
                righe.FineRiga(i);
            }
            righe.Completa();
            t.Conferma();
        }
        QByteArray righe;
        for (int i = 1; i <= RigheImportate; ++i)
            righe += QStringLiteral("Nome %1;%2,50\n").arg(i).arg(i).toUtf8();
        ScriviFile(cartella.Percorso("righe.txt"), righe);
        QJsonObject modello = QJsonDocument::fromJson(EsportaModelli(db)).array()[0].toObject();
        QJsonArray modelli;
        for (int i = 1; i <= ModelliSalvati; ++i) {
            modello["Descrizione"] = QStringLiteral("Modello %1").arg(i);
            modelli.append(modello);
        }
        ScriviFile(cartella.Percorso("modelli.json"), QJsonDocument(modelli).toJson());
    }

    QString StatoScritto(const Scrittura& s) const {
        return Connessione::Apri(lavoro)
            .Query(QStringLiteral("SELECT (%1) AS stato").arg(QLatin1String(s.stato)))
            .Valore("stato")
            .toString();
    }

    // Runs the write on a fresh copy of the archive; with a delay, kills it that long after
    // its journal appears.
    Corsa Esegui(const Scrittura& s, std::optional<qint64> ritardo) {
        QFile::remove(lavoro);
        QFile::remove(giornale);
        EXPECT_TRUE(QFile::copy(originale, lavoro));
        QStringList argomenti;
        for (QString a : s.argomenti)
            argomenti << a.replace("@ARCHIVIO", lavoro)
                             .replace("@RIGHE", cartella.Percorso("righe.txt"))
                             .replace("@MODELLI", cartella.Percorso("modelli.json"));
        QProcess p;
        p.start(s.programma, argomenti);
        EXPECT_TRUE(p.waitForStarted());
        QElapsedTimer orologio;
        orologio.start();
        while (!QFile::exists(giornale) && p.state() != QProcess::NotRunning &&
               !p.waitForFinished(0) && orologio.elapsed() < 20000)
            QThread::usleep(20);
        orologio.restart();
        Corsa corsa;
        bool finito = p.state() == QProcess::NotRunning;
        if (ritardo && !finito) {
            while (orologio.nsecsElapsed() / 1000 < *ritardo && !finito) {
                QThread::usleep(20);
                finito = p.waitForFinished(0);
            }
            if (!finito) {
                p.kill();
                corsa.uccisoAMeta = QFile::exists(giornale);
            }
        }
        if (!finito) {
            EXPECT_TRUE(p.waitForFinished(20000));
        }
        corsa.durata = orologio.nsecsElapsed() / 1000;
        if (!ritardo) {
            EXPECT_EQ(p.exitCode(), 0) << s.nome << ": " << p.readAllStandardError().toStdString();
        }
        return corsa;
    }

    CartellaTemporanea cartella;
    QString originale;
    QString lavoro = cartella.Percorso("lavoro.mdb");
    QString giornale = lavoro + "-journal";
};

TEST_F(ProcessoUcciso, AWriteKilledAnywhereLeavesAllOfItOrNone) {
    for (const Scrittura& s : Scritture) {
        SCOPED_TRACE(s.nome);
        QFile::copy(originale, lavoro);
        const QString prima = StatoScritto(s);
        const Corsa intera = Esegui(s, std::nullopt);
        const QString dopo = StatoScritto(s);
        ASSERT_NE(prima, dopo);
        constexpr int colpi = 5;
        int aMeta = 0;
        for (int k = 0; k < colpi; ++k) {
            const Corsa c = Esegui(s, intera.durata * k / colpi);
            aMeta += c.uccisoAMeta;
            EXPECT_EQ(Integrita(lavoro), "ok") << "kill " << k;
            const QString stato = StatoScritto(s);
            EXPECT_TRUE(stato == prima || stato == dopo)
                << "kill " << k << ": " << stato.toStdString();
        }
        EXPECT_GE(aMeta, 1);
    }
}

// The largest file the process has open in the folder, named or not; -1 when none.
qint64 FileInScrittura(qint64 pid, const QString& cartella) {
    namespace fs = std::filesystem;
    const std::string dentro = QFile::encodeName(cartella).toStdString() + '/';
    qint64 massimo = -1;
    std::error_code errore;
    for (const fs::directory_entry& fd :
         fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", errore)) {
        const std::string dove = fs::read_symlink(fd.path(), errore).string();
        struct stat s {};
        if (!errore && dove.starts_with(dentro) && ::stat(fd.path().c_str(), &s) == 0 &&
            S_ISREG(s.st_mode))
            massimo = std::max<qint64>(massimo, s.st_size);
    }
    return massimo;
}

// A run killed while it writes its file leaves nothing that stays: the PDF being written has
// no name yet; the archive being built, which needs one, is removed by the next run writing
// in that folder. Each run is killed once its file in the folder holds `grande` bytes; at
// least one kill must find it writing.
TEST_F(ProcessoUcciso, AKilledRunLeavesNoFileThatStays) {
    const QString uscite = cartella.Percorso("uscite");
    ASSERT_TRUE(QDir().mkpath(uscite));
    ScriviFile(uscite + "/fogli.pdf", "the sheets of last month");
    const struct {
        const char* nome;
        QStringList argomenti;
        qint64 grande;
        bool senzaNome; // the file written has no name: nothing is left even before a next run
    } casi[] = {
        {"print-cheques",
         {"print-cheques", "--database", originale, "--list", "3", "--model", "Banca Popolare A4",
          "--pdf", uscite + "/fogli.pdf", "--language", "it"},
         1024 * 1024,
         true},
        {"create-archive", {"create-archive", uscite + "/nuovo.mdb"}, 0, false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const QStringList prima = Contenuto(uscite);
        int aMeta = 0;
        for (int colpo = 0; colpo < 20 && aMeta < 2; ++colpo) {
            QProcess p;
            p.start(ASSEGNI_PROGRAMMA, c.argomenti);
            ASSERT_TRUE(p.waitForStarted());
            QElapsedTimer orologio;
            orologio.start();
            bool scrive = false;
            while (!(scrive = FileInScrittura(p.processId(), uscite) >= c.grande) &&
                   !p.waitForFinished(0) && orologio.elapsed() < 20000)
                QThread::usleep(20);
            if (scrive && ::kill(pid_t(p.processId()), SIGKILL) == 0)
                ++aMeta;
            if (p.state() != QProcess::NotRunning) {
                ASSERT_TRUE(p.waitForFinished(20000));
            }
            if (p.exitStatus() == QProcess::NormalExit) {
                // It ended before the kill: its file is in place, and is taken away again.
                QFile::remove(uscite + "/nuovo.mdb");
                continue;
            }
            EXPECT_EQ(LeggiFile(uscite + "/fogli.pdf"), "the sheets of last month");
            if (c.senzaNome) {
                EXPECT_EQ(Contenuto(uscite), prima) << "kill " << colpo;
            }
            // The next run in that folder takes away what the killed one left.
            const Esito e = ::Esegui({"create-archive", uscite + "/altro.mdb"});
            EXPECT_EQ(e.stato, 0) << e.errori.toStdString();
            EXPECT_TRUE(QFile::remove(uscite + "/altro.mdb"));
            EXPECT_EQ(Contenuto(uscite), prima) << "kill " << colpo;
        }
        EXPECT_GE(aMeta, 1);
    }
}

// The next run removes the temporaries of runs that are gone, with the files named after
// them; those of a run still writing (held) stay, and so do other programs' files.
TEST_F(ProcessoUcciso, TheNextRunRemovesOnlyWhatRunsThatAreGoneLeft) {
    const QString uscite = cartella.Percorso("uscite");
    ASSERT_TRUE(QDir().mkpath(uscite));
    const QStringList abbandonati{".fogli.pdf.assegni-0000abcd.tmp",
                                  ".nuovo.mdb.assegni-1234abcd.tmp",
                                  ".nuovo.mdb.assegni-1234abcd.tmp-archivio",
                                  ".nuovo.mdb.assegni-1234abcd.tmp-archivio-journal"};
    const QStringList restano{".altro.pdf.assegni-5678abcd.tmp", ".altro.pdf.1234abcd.tmp",
                              ".nuovo.mdb.assegni-1234abcd.tmpx", "fogli.pdf"};
    for (const QString& nome : abbandonati + restano)
        ScriviFile(uscite + u'/' + nome, "a dead run's pages");
    // Held as the run writing it holds it.
    const int vivo = ::open(
        QFile::encodeName(uscite + "/.altro.pdf.assegni-5678abcd.tmp").constData(), O_RDONLY);
    ASSERT_GE(vivo, 0);
    ASSERT_EQ(::flock(vivo, LOCK_EX), 0);
    const Esito e = ::Esegui({"print-mask", "--database", originale, "--model", "Banca Popolare A4",
                              "--pdf", uscite + "/maschera.pdf"});
    ::close(vivo);
    EXPECT_EQ(e.stato, 0) << e.errori.toStdString();
    QStringList dopo = restano;
    dopo << "maschera.pdf";
    dopo.sort();
    EXPECT_EQ(Contenuto(uscite), dopo);
}

// Two runs writing in one folder at once: each one's start removes what dead runs left, and a
// file the other is putting in its place is no such thing. The other run starts at the worst
// moment: as the file is renamed into its place.
TEST(DueScrittori, AFileBeingPutInPlaceIsNotTakenForADeadRunsTemporary) {
    const CartellaTemporanea cartella;
    const QString uscite = cartella.Percorso("uscite");
    ASSERT_TRUE(QDir().mkpath(uscite));
    ScriviFile(uscite + "/fogli.pdf", "the pages before");
    const QByteArray pagine(64 * 1024, 'p');
    FileIntero file(uscite + "/fogli.pdf");
    ASSERT_EQ(file.Apri(), 0);
    ASSERT_EQ(file.Scrivi(pagine.constData(), pagine.size()), 0);
    altroInizioAlRinomina = true;
    const int esito = file.Conferma();
    altroInizioAlRinomina = false;
    EXPECT_EQ(esito, 0) << qt_error_string(esito).toStdString();
    EXPECT_EQ(Contenuto(uscite), QStringList{"fogli.pdf"});
    QFile scritto(uscite + "/fogli.pdf");
    ASSERT_TRUE(scritto.open(QIODevice::ReadOnly));
    EXPECT_TRUE(scritto.readAll() == pagine) << "the new pages are not in the file";
}

} // namespace
