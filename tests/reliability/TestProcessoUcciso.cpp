// A writer killed (SIGKILL) in the middle of its write: the archive stays whole and holds all
// of the change or none of it. Each write is killed at moments spread from the appearance of
// its journal (the write has begun) to its end; at least one kill must find it mid-write.
#include "CartellaTemporanea.h"
#include "Guasti.h"
#include "ProcessoAssegni.h"
#include "StampaQString.h"
#include "archive/Dimostrazione.h"
#include "archive/Elenchi.h"
#include "archive/Transazione.h"
#include "models/FileModelli.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <gtest/gtest.h>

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
            IstruzioneRipetuta riga(db, "INSERT INTO DettaglioElenco (Elenco, Ordinale, Importo, "
                                        "Data, Città, Intestazione) VALUES (3, ?, ?, "
                                        "'2026-01-01 00:00:00', 'Bologna', ?)");
            for (int i = 1; i <= AssegniGrandi; ++i)
                riga.Esegui({i, qint64(i) * 10000, QStringLiteral("Beneficiario %1").arg(i)});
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

} // namespace
