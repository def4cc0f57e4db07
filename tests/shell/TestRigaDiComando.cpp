// The assegni program's own commands, run as a separate process.
#include "CartellaTemporanea.h"
#include "archive/Connessione.h"
#include "archive/Schema.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct Esito {
    int stato;
    QString uscita;
    QString errori;
};

Esito Esegui(const QStringList& argomenti) {
    QProcess p;
    p.start(QStringLiteral(ASSEGNI_PROGRAMMA), argomenti);
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

TEST(RigaDiComando, HelpAndVersionAnswerOnStandardOutput) {
    const Esito aiuto = Esegui({"--help"});
    EXPECT_EQ(aiuto.stato, 0);
    EXPECT_TRUE(aiuto.uscita.contains("create-archive FILE"));
    EXPECT_TRUE(aiuto.uscita.contains("print-cheques"));
    const Esito versione = Esegui({"--version"});
    EXPECT_EQ(versione.stato, 0);
    EXPECT_EQ(versione.uscita, "assegni 1.10\n");
    const Esito ignoto = Esegui({"--nessuno"});
    EXPECT_EQ(ignoto.stato, 1);
    EXPECT_TRUE(ignoto.errori.contains("--nessuno"));
}

TEST(RigaDiComando, CreateArchiveBuildsTheTablesAndRefusesAnExistingFile) {
    CartellaTemporanea cartella;
    const QString nuovo = cartella.Percorso("nuovo.mdb");
    EXPECT_EQ(Esegui({"create-archive", nuovo}).stato, 0);
    EXPECT_TRUE(TabellaMancante(Connessione::Apri(nuovo)).isEmpty());

    const QString esistente = cartella.Percorso("esistente.mdb");
    {
        QFile f(esistente);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("dati preziosi");
    }
    const Esito rifiuto = Esegui({"create-archive", esistente});
    EXPECT_EQ(rifiuto.stato, 1);
    EXPECT_TRUE(rifiuto.errori.contains("already exists"));
    EXPECT_TRUE(rifiuto.uscita.isEmpty());
    QFile f(esistente);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "dati preziosi");
    EXPECT_EQ(Esegui({"create-archive"}).stato, 1);
}

TEST(RigaDiComando, DemoMakesAReadyFolder) {
    CartellaTemporanea cartella;
    const Esito demo = Esegui({"--demo", cartella.Percorso("demo")});
    ASSERT_EQ(demo.stato, 0) << demo.errori.toStdString();
    const QString archivio = demo.uscita.trimmed();
    QFile ini(cartella.Percorso("demo/Assegni.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(ini.readLine()).trimmed(), archivio);
    Connessione db = Connessione::Apri(archivio);
    EXPECT_EQ(db.Query("SELECT * FROM TipiAssegni WHERE \"UnitàMisura\" = '0'").RecordCount(), 1);
    EXPECT_GE(db.Query("SELECT * FROM DettaglioElenco WHERE Elenco = 1").RecordCount(), 3);
}

} // namespace
