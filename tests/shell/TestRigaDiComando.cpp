// The assegni program's own commands, run as a separate process.
#include "CartellaTemporanea.h"
#include "DiscoPiccolo.h"
#include "ProcessoAssegni.h"
#include "StampaQString.h"
#include "archive/Connessione.h"
#include "archive/Dimostrazione.h"
#include "archive/Elenchi.h"
#include "archive/LettoreRighe.h"
#include "archive/Schema.h"
#include "base/Programma.h"
#include "base/Testi.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Whether the message holds the text, in either language: the tasks without --language speak
// the user's.
bool InUnaLingua(const QString& messaggio, T testo, const QString& argomento) {
    return messaggio.contains(Testo(testo, Lingua::Italiano).arg(argomento)) ||
           messaggio.contains(Testo(testo, Lingua::Inglese).arg(argomento));
}

QStringList Contenuto(const QString& cartella) {
    return QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                    QDir::NoDotAndDotDot);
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
    EXPECT_EQ(ignoto.stato, 2);
    EXPECT_TRUE(ignoto.errori.contains("--nessuno"));
}

// Every task refuses in one form, in the language asked for: "assegni: ", the reason, and for
// arguments it cannot take the usage line of the task's own parser and 2; a task that fails
// gives 1. A missing archive is said alike by every task that reads one.
TEST(RigaDiComando, EveryTaskRefusesInTheSameFormInTheLanguageAskedFor) {
    CartellaTemporanea cartella;
    const QString demo = CreaDimostrazione(cartella.Percorso("demo"));
    const QString manca = cartella.Percorso("manca.mdb");
    const QString pdf = cartella.Percorso("out.pdf");
    const QString json = cartella.Percorso("out.json");
    const auto uso = [](Lingua lingua, const QString& compito, const QString& posizionali) {
        return u'\n' + Testo(T::UsoComando, lingua) + " assegni " + compito + ' ' +
               Testo(T::OpzioniUso, lingua) + posizionali + '\n' +
               Testo(T::VedereAiuto, lingua).arg("assegni " + compito) + '\n';
    };
    const auto ignota = [&](const QString& compito, const QString& posizionali = {}) {
        return [=](Lingua lingua) {
            return "assegni: " + Testo(T::OpzioneSconosciuta, lingua).arg("--bogus") +
                   uso(lingua, compito, posizionali);
        };
    };
    const auto mancante = [&](Lingua lingua) {
        return "assegni: " + Testo(T::ArchivioInesistente, lingua).arg(manca) + '\n';
    };
    const auto esiste = [&](Lingua lingua) {
        return "assegni: " + Testo(T::EsisteGia, lingua).arg(demo) + '\n';
    };
    const auto senzaModello = [](Lingua lingua) {
        return "assegni: " + Testo(T::ModelloInesistente, lingua) + '\n';
    };
    const struct {
        QStringList argomenti;
        std::function<QString(Lingua)> errori;
        int stato;
    } casi[] = {
        {{"create-archive", "--bogus"}, ignota("create-archive", " FILE|URI"), 2},
        {{"copy-archive", "--bogus"}, ignota("copy-archive"), 2},
        {{"--demo", "--bogus"}, ignota("--demo", " DIR"), 2},
        {{"print-cheques", "--bogus"}, ignota("print-cheques"), 2},
        {{"print-mask", "--bogus"}, ignota("print-mask"), 2},
        {{"print-report", "--bogus"}, ignota("print-report"), 2},
        {{"export-models", "--bogus"}, ignota("export-models"), 2},
        {{"import-models", "--bogus"}, ignota("import-models", " IN"), 2},
        {{"import-list", "--bogus"}, ignota("import-list"), 2},
        {{"create-list", "--bogus"}, ignota("create-list"), 2},
        {{"export-register", "--bogus"}, ignota("export-register"), 2},
        {{"print-register", "--bogus"}, ignota("print-register"), 2},
        {{"verify-register", "--bogus"}, ignota("verify-register"), 2},
        {{"void-cheque", "--bogus"}, ignota("void-cheque"), 2},
        // A word that no option takes is no option.
        {{"print-report", "--database", demo, "--list", "1", "--pdf", pdf, "avanzo"},
         [&](Lingua lingua) {
             return "assegni: " + Testo(T::ArgomentoInatteso, lingua).arg("avanzo") +
                    uso(lingua, "print-report", "");
         },
         2},
        {{"export-models", "--database", demo},
         [&](Lingua lingua) {
             return "assegni: " + Testo(T::OpzioneObbligatoria, lingua).arg("--out") +
                    uso(lingua, "export-models", "");
         },
         2},
        {{"print-mask", "--database", demo, "--model", "x", "--pdf", pdf, "--pdf", json},
         [&](Lingua lingua) {
             return "assegni: " + Testo(T::OpzioneRipetuta, lingua).arg("--pdf") +
                    uso(lingua, "print-mask", "");
         },
         2},
        {{"import-list", "--append=si"},
         [&](Lingua lingua) {
             return "assegni: " + Testo(T::OpzioneSenzaValori, lingua).arg("--append") +
                    uso(lingua, "import-list", "");
         },
         2},
        {{"print-cheques", "--database", manca, "--list", "1", "--model", "x", "--pdf", pdf},
         mancante,
         1},
        {{"print-mask", "--database", manca, "--model", "x", "--pdf", pdf}, mancante, 1},
        {{"print-report", "--database", manca, "--list", "1", "--pdf", pdf}, mancante, 1},
        {{"export-models", "--database", manca, "--out", json}, mancante, 1},
        {{"import-models", "--database", manca, demo}, mancante, 1},
        {{"import-list", "--database", manca, "--list", "1", "--file", demo, "--separator", ";",
          "--payee", "1"},
         mancante,
         1},
        {{"create-list", "--database", manca, "--description", "Affitti"}, mancante, 1},
        {{"export-register", "--database", manca, "--csv", json}, mancante, 1},
        {{"print-register", "--database", manca, "--pdf", pdf}, mancante, 1},
        {{"verify-register", "--database", manca}, mancante, 1},
        {{"void-cheque", "--database", manca, "--entry", "1", "--reason", "x"}, mancante, 1},
        {{"import-models", "--database", demo, cartella.Percorso("manca.json")},
         [&](Lingua lingua) {
             return "assegni: " +
                    Testo(T::FileDaLeggereInesistente, lingua)
                        .arg(cartella.Percorso("manca.json")) +
                    '\n';
         },
         1},
        {{"create-archive", demo}, esiste, 1},
        {{"copy-archive", "--from", demo, "--to", demo}, esiste, 1},
        {{"--demo", cartella.Percorso("demo")}, esiste, 1},
        // The same refusal of the archive's own, whether the task prints or not.
        {{"print-cheques", "--database", demo, "--list", "1", "--model", "Nessuno", "--pdf", pdf},
         senzaModello,
         1},
        {{"print-mask", "--database", demo, "--model", "Nessuno", "--pdf", pdf}, senzaModello, 1},
        {{"export-models", "--database", demo, "--model", "Nessuno", "--out", json},
         senzaModello,
         1},
    };
    for (const Lingua lingua : {Lingua::Italiano, Lingua::Inglese}) {
        const QString scelta = lingua == Lingua::Italiano ? "it" : "en";
        for (const auto& c : casi) {
            const Esito e = Esegui(c.argomenti + QStringList{"--language", scelta});
            const std::string caso =
                (c.argomenti.join(' ') + " --language " + scelta).toStdString();
            EXPECT_EQ(e.stato, c.stato) << caso;
            EXPECT_EQ(e.errori, c.errori(lingua)) << caso;
            EXPECT_EQ(e.uscita, "") << caso;
        }
    }
    // Without a task there is no --language: the user's language says it.
    QProcessEnvironment italiano = QProcessEnvironment::systemEnvironment();
    italiano.insert("LC_ALL", "it_IT.UTF-8");
    const Esito ignoto = Esegui({"nessuno"}, italiano);
    EXPECT_EQ(ignoto.stato, 2);
    EXPECT_EQ(ignoto.errori,
              "assegni: " + Testo(T::ComandoSconosciuto, Lingua::Italiano).arg("nessuno") + '\n');
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_FALSE(QFile::exists(json));
}

// A server address with a password is refused by every task that takes an archive, before any
// connection is tried (nothing listens on port 1), and the password is never repeated.
TEST(RigaDiComando, AnAddressWithAPasswordIsRefusedByEveryTask) {
    CartellaTemporanea cartella;
    const QString demo = CreaDimostrazione(cartella.Percorso("demo"));
    const QString pdf = cartella.Percorso("out.pdf");
    const QString json = cartella.Percorso("out.json");
    const QString copia = cartella.Percorso("copia.mdb");
    const QString rifiuto =
        "assegni: " + Testo(T::PasswordSullaRigaDiComando, Lingua::Inglese) + "\n";
    for (const QString uri :
         {"postgresql://clerk:segreto@127.0.0.1:1/archivio",
          "postgres://clerk@127.0.0.1:1/archivio?password=segreto",
          "postgresql:///archivio?host=/tmp&port=1&user=clerk&password=segreto",
          "host=127.0.0.1 port=1 user=clerk password=segreto dbname=archivio",
          "dbname = archivio password = 'segreto e basta'", "host=/tmp password=segreto senza"}) {
        const QStringList casi[] = {
            {"print-cheques", "--database", uri, "--list", "1", "--model", "x", "--pdf", pdf},
            {"print-mask", "--database", uri, "--model", "x", "--pdf", pdf},
            {"print-report", "--database", uri, "--list", "1", "--pdf", pdf},
            {"export-models", "--database", uri, "--out", json},
            {"import-models", "--database", uri, demo},
            {"import-list", "--database", uri, "--list", "1", "--file", demo, "--separator", ";",
             "--payee", "1"},
            {"copy-archive", "--from", uri, "--to", copia},
            {"copy-archive", "--from", demo, "--to", uri},
        };
        for (const QStringList& argomenti : casi) {
            const Esito e = Esegui(argomenti + QStringList{"--language", "en"});
            EXPECT_EQ(e.stato, 1) << argomenti.join(' ').toStdString();
            EXPECT_EQ(e.errori, rifiuto) << argomenti.join(' ').toStdString();
            EXPECT_EQ(e.uscita, "") << argomenti.join(' ').toStdString();
        }
        const Esito crea = Esegui({"create-archive", uri, "--language", "it"});
        EXPECT_EQ(crea.stato, 1);
        EXPECT_FALSE(crea.errori.contains("segreto")) << crea.errori.toStdString();
        EXPECT_TRUE(crea.errori.contains(Testo(T::PasswordSullaRigaDiComando, Lingua::Italiano)))
            << crea.errori.toStdString();
    }
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_FALSE(QFile::exists(json));
    EXPECT_FALSE(QFile::exists(copia));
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
    EXPECT_TRUE(InUnaLingua(rifiuto.errori, T::EsisteGia, esistente))
        << rifiuto.errori.toStdString();
    EXPECT_TRUE(rifiuto.uscita.isEmpty());
    QFile f(esistente);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "dati preziosi");
    EXPECT_EQ(Esegui({"create-archive"}).stato, 2);
}

// A list made from the command line follows the new-list dialog's rules: its description
// without the blanks around it (a line break is a blank), not empty, at most 100 characters, no
// other list's (letter case ignored). It prints the number the archive gave it, and a refusal
// adds nothing.
TEST(RigaDiComando, CreateListAddsAListAsTheWindowDoesAndPrintsItsNumber) {
    CartellaTemporanea cartella;
    const QString archivio = CreaDimostrazione(cartella.Percorso("demo"));
    {
        // Numbers that are not the count of lists: one list deleted, a high one kept.
        Connessione db = Connessione::Apri(archivio);
        db.Esegui(
            "INSERT INTO Elenchi (Indice, Descrizione) VALUES (40, 'Affitti'), (41, 'Tolto')");
        db.Esegui("DELETE FROM Elenchi WHERE Indice = 41");
    }
    const auto descrizioni = [&] {
        QStringList d;
        LettoreRighe l(Connessione::Apri(archivio),
                       "SELECT Descrizione FROM Elenchi ORDER BY Indice");
        while (l.Avanza())
            d << l.Valore(0).toString();
        return d;
    };
    const QStringList prima = descrizioni();
    const struct {
        const char* descrizione;
        T rifiuto;
    } rifiuti[] = {
        {"", T::InserireDescrizione},
        {" \t \n ", T::InserireDescrizione},
        {"AFFITTI", T::DescrizioneElencoUsata},
        {"  affitti ", T::DescrizioneElencoUsata},
    };
    const QString lunga = QString(101, u'x');
    for (const Lingua lingua : {Lingua::Italiano, Lingua::Inglese}) {
        const QString scelta = lingua == Lingua::Italiano ? "it" : "en";
        for (const auto& r : rifiuti) {
            const Esito e = Esegui({"create-list", "--database", archivio, "--description",
                                    r.descrizione, "--language", scelta});
            EXPECT_EQ(e.stato, 1) << r.descrizione;
            EXPECT_EQ(e.errori, "assegni: " + Testo(r.rifiuto, lingua) + "\n") << r.descrizione;
            EXPECT_EQ(e.uscita, "") << r.descrizione;
        }
        const Esito e = Esegui(
            {"create-list", "--database", archivio, "--description", lunga, "--language", scelta});
        EXPECT_EQ(e.stato, 1);
        EXPECT_EQ(e.errori, "assegni: " + Testo(T::DescrizioneTroppoLunga, lingua) + "\n");
        const Esito senza = Esegui({"create-list", "--database", archivio, "--language", scelta});
        EXPECT_EQ(senza.stato, 2);
        EXPECT_TRUE(senza.errori.startsWith(
            "assegni: " + Testo(T::OpzioneObbligatoria, lingua).arg("--description") + "\n"))
            << senza.errori.toStdString();
    }
    EXPECT_EQ(descrizioni(), prima);

    const Esito primo =
        Esegui({"create-list", "--database", archivio, "--description", "  Fornitori\nmarzo  "});
    ASSERT_EQ(primo.stato, 0) << primo.errori.toStdString();
    EXPECT_EQ(primo.uscita, "42\n");
    EXPECT_EQ(primo.errori, "");
    const Esito secondo = Esegui({"create-list", "--database", archivio, "--description",
                                  lunga.left(100), "--language", "it"});
    ASSERT_EQ(secondo.stato, 0) << secondo.errori.toStdString();
    EXPECT_EQ(secondo.uscita, "43\n");
    EXPECT_EQ(descrizioni(), (prima + QStringList{"Fornitori marzo", lunga.left(100)}));
}

// The manual's examples, as a user copies them into a shell, one after the other, in a folder
// that holds only the bank's export they import: every one runs, on the program just built.
TEST(RigaDiComando, TheManualsExamplesRunAsWritten) {
    QFile pagina(ASSEGNI_SORGENTE "/packaging/assegni.h2m");
    ASSERT_TRUE(pagina.open(QIODevice::ReadOnly));
    const QString testo = QString::fromUtf8(pagina.readAll());
    const qsizetype inizio = testo.indexOf("[EXAMPLES]");
    ASSERT_GE(inizio, 0);
    const QString esempi = testo.mid(inizio, testo.indexOf("\n[", inizio) - inizio);
    // The lines between .nf and .fi, with roff's escapes undone.
    QStringList comandi;
    bool dentro = false;
    for (const QString& riga : esempi.split('\n')) {
        if (riga == ".nf" || riga == ".fi") {
            dentro = riga == ".nf";
            continue;
        }
        if (!dentro || riga.startsWith('.'))
            continue;
        comandi << QString(riga).replace("\\-", "-").replace("\\(dq", "\"").replace("\\e", "\\");
    }
    ASSERT_GE(comandi.size(), 10) << esempi.toStdString();

    CartellaTemporanea cartella;
    ScriviFile(cartella.Percorso("banca.csv"), "Data;Numero;Beneficiario;Importo\n"
                                               "15/03/2026;881;Rossi Mario;1.234,50\n"
                                               "16/03/2026;882;Bianchi & Figli S.r.l.;99,00\n");
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("PATH",
                    QFileInfo(ASSEGNI_PROGRAMMA).absolutePath() + ':' + ambiente.value("PATH"));
    ambiente.remove("QT_QPA_PLATFORM");
    ambiente.remove("DISPLAY");
    QProcess shell;
    shell.setProcessEnvironment(ambiente);
    shell.setWorkingDirectory(cartella.Percorso());
    shell.start("bash", {"-euo", "pipefail", "-c", comandi.join('\n')});
    ASSERT_TRUE(shell.waitForFinished(60000));
    EXPECT_EQ(shell.exitCode(), 0) << comandi.join('\n').toStdString() << "\n"
                                   << shell.readAllStandardError().toStdString();
    const QString assegni = TestoPdf(cartella.Percorso("assegni.pdf"));
    EXPECT_TRUE(assegni.contains("Bianchi & Figli")) << assegni.toStdString();
    const QString elenco = TestoPdf(cartella.Percorso("elenco.pdf"));
    EXPECT_TRUE(elenco.contains("Fornitori marzo")) << elenco.toStdString();
    EXPECT_TRUE(elenco.contains("Rossi Mario")) << elenco.toStdString();
    EXPECT_TRUE(LeggiFile(cartella.Percorso("maschera.pdf")).startsWith("%PDF"));
}

// A task given no --language speaks the one the user chose in the language dialog, else the
// desktop's: the first of LC_ALL, LC_MESSAGES and LANG that is set, Italian for an Italian one.
// So does the program started for its window where there is no display.
TEST(RigaDiComando, WithoutLanguageATaskSpeaksTheUsersElseTheDesktops) {
    CartellaTemporanea cartella;
    const QString manca = cartella.Percorso("manca.mdb");
    const QString scelta = cartella.Percorso("scelta");
    ASSERT_TRUE(QDir().mkpath(scelta + "/Assegni"));
    ScriviFile(scelta + "/Assegni/Assegni.conf", "[Parametri]\nLinguaCorrente=1000\n");
    const struct {
        const char *lcAll, *lcMessages, *lang;
        bool sceltaInglese;
        Lingua lingua;
    } casi[] = {
        {"it_IT.UTF-8", nullptr, nullptr, false, Lingua::Italiano},
        {nullptr, "it_CH.UTF-8", "en_US.UTF-8", false, Lingua::Italiano},
        {nullptr, nullptr, "it_IT.UTF-8", false, Lingua::Italiano},
        {"C.UTF-8", "it_IT.UTF-8", "it_IT.UTF-8", false, Lingua::Inglese},
        {nullptr, nullptr, "fr_FR.UTF-8", false, Lingua::Inglese},
        {nullptr, nullptr, nullptr, false, Lingua::Inglese},
        {"it_IT.UTF-8", nullptr, nullptr, true, Lingua::Inglese},
    };
    for (const auto& c : casi) {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        for (const auto& [nome, valore] :
             {std::pair{"LC_ALL", c.lcAll}, {"LC_MESSAGES", c.lcMessages}, {"LANG", c.lang}}) {
            if (valore)
                ambiente.insert(nome, valore);
            else
                ambiente.remove(nome);
        }
        ambiente.insert("XDG_CONFIG_HOME", c.sceltaInglese ? scelta : cartella.Percorso("nessuna"));
        const std::string caso = std::string(c.lcAll ? c.lcAll : "-") + " " +
                                 (c.lcMessages ? c.lcMessages : "-") + " " +
                                 (c.lang ? c.lang : "-") + (c.sceltaInglese ? " chosen" : "");
        const Esito e =
            Esegui({"create-list", "--database", manca, "--description", "x"}, ambiente);
        EXPECT_EQ(e.stato, 1) << caso;
        EXPECT_EQ(e.errori, "assegni: " + Testo(T::ArchivioInesistente, c.lingua).arg(manca) + "\n")
            << caso;
        QProcessEnvironment senzaSchermo = ambiente;
        for (const char* schermo : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            senzaSchermo.remove(schermo);
        const Esito finestra = Esegui({}, senzaSchermo);
        EXPECT_EQ(finestra.stato, 1) << caso;
        EXPECT_EQ(finestra.errori,
                  "assegni: " + Testo(T::NessunoSchermo, c.lingua).arg("print-cheques") + "\n")
            << caso;
        const Esito uso = Esegui({"create-list", "--bogus"}, ambiente);
        EXPECT_EQ(uso.stato, 2) << caso;
        EXPECT_TRUE(uso.errori.startsWith("assegni: " +
                                          Testo(T::OpzioneSconosciuta, c.lingua).arg("--bogus")))
            << caso << ": " << uso.errori.toStdString();
    }
}

// Every row of the three tables, every field as the store gives it, in key order.
QList<QVariantList> Righe(const Connessione& db, const QString& tabella) {
    QList<QVariantList> righe;
    LettoreRighe l(db, "SELECT * FROM " + tabella + " ORDER BY Indice");
    while (l.Avanza()) {
        QVariantList riga;
        for (int i = 0; i < l.Colonne().size(); ++i)
            riga << l.Valore(i);
        righe << riga;
    }
    return righe;
}

// A copy keeps every key and field: lists with gaps in their numbers, a model added after
// others were removed, cheques with Null and empty texts. New keys then continue after the
// highest. An existing target is refused and left as it was.
TEST(RigaDiComando, CopyArchiveCopiesEveryRowWithItsKeys) {
    CartellaTemporanea cartella;
    const QString demo = CreaDimostrazione(cartella.Percorso("demo"));
    {
        Connessione db = Connessione::Apri(demo);
        QStringList campi = db.Colonne("TipiAssegni").mid(2);
        for (QString& c : campi)
            c = db.Identificatore(c);
        db.Esegui("INSERT INTO TipiAssegni (Indice, Descrizione, " + campi.join(", ") +
                  ") SELECT 25, 'Secondo modello', " + campi.join(", ") +
                  " FROM TipiAssegni WHERE Indice = 1");
        db.Esegui("INSERT INTO Elenchi (Indice, Descrizione) VALUES (17, 'Affitti'), "
                  "(9, 'Città vecchia')");
        db.Esegui("INSERT INTO DettaglioElenco (Indice, Elenco, Ordinale, Importo, Data, "
                  "\"Città\", Intestazione, Firma, Causa) VALUES "
                  "(90, 17, 1, 123456789, '2026-01-31 10:20:30', 'Àosta', 'Ünico', NULL, ''), "
                  "(77, 9, 2, 1, '1899-12-30 00:00:00', '', '', '', NULL)");
        db.Esegui("DELETE FROM DettaglioElenco WHERE Indice = 2");
    }
    const QString copia = cartella.Percorso("copia.mdb");
    const Esito e = Esegui({"copy-archive", "--from", demo, "--to", copia, "--language", "en"});
    ASSERT_EQ(e.stato, 0) << e.errori.toStdString();
    EXPECT_EQ(e.uscita, Testo(T::ArchivioCopiato, Lingua::Inglese).arg(2).arg(3).arg(6) + "\n");
    {
        const Connessione da = Connessione::Apri(demo);
        const Connessione a = Connessione::Apri(copia);
        for (const char* t : {"TipiAssegni", "Elenchi", "DettaglioElenco"})
            EXPECT_EQ(Righe(a, t), Righe(da, t)) << t;
        EXPECT_EQ(Righe(a, "Elenchi").size(), 3);
    }
    Connessione a = Connessione::Apri(copia);
    Cursore elenco = a.ApriTabella("Elenchi");
    elenco.AddNew();
    elenco.Imposta("Descrizione", QStringLiteral("Nuovo"));
    EXPECT_EQ(elenco.Update(), 18);

    const QByteArray prima = [&] {
        QFile f(copia);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const Esito rifiuto = Esegui({"copy-archive", "--from", demo, "--to", copia});
    EXPECT_EQ(rifiuto.stato, 1);
    EXPECT_TRUE(InUnaLingua(rifiuto.errori, T::EsisteGia, copia)) << rifiuto.errori.toStdString();
    EXPECT_EQ(rifiuto.uscita, "");
    QFile f(copia);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), prima);
    EXPECT_EQ(Contenuto(cartella.Percorso("")).size(), 2)
        << Contenuto(cartella.Percorso("")).join(' ').toStdString();
}

// A later program's archive is neither read nor written: every task that opens one says which
// version it is and which this program knows, and leaves the file as it was.
TEST(RigaDiComando, AnArchiveOfALaterVersionIsRefusedNamingBothVersions) {
    CartellaTemporanea cartella;
    const QString demo = CreaDimostrazione(cartella.Percorso("demo"));
    const QString attuale = CreaDimostrazione(cartella.Percorso("attuale"));
    Connessione::Apri(demo).Esegui("PRAGMA user_version = 7");
    const QByteArray prima = LeggiFile(demo);
    const QString copia = cartella.Percorso("copia.mdb");
    const QStringList compiti[] = {
        {"copy-archive", "--from", demo, "--to", copia},
        {"export-models", "--database", demo, "--out", cartella.Percorso("modelli.json")},
        {"print-cheques", "--database", demo, "--list", "1", "--model", "Banca Popolare A4",
         "--pdf", cartella.Percorso("assegni.pdf")},
    };
    for (const Lingua lingua : {Lingua::Italiano, Lingua::Inglese}) {
        for (QStringList argomenti : compiti) {
            argomenti << "--language" << (lingua == Lingua::Italiano ? "it" : "en");
            const Esito e = Esegui(argomenti);
            EXPECT_EQ(e.stato, 1) << argomenti.join(' ').toStdString();
            EXPECT_EQ(
                e.errori,
                "assegni: " + Testo(T::ArchivioPiuRecente, lingua).arg(7).arg(VersioneArchivio) +
                    "\n" + demo + "\n")
                << argomenti.join(' ').toStdString();
        }
    }
    EXPECT_EQ(LeggiFile(demo), prima);
    EXPECT_EQ(Contenuto(cartella.Percorso("")), QStringList({"attuale", "demo"}));
    // What this program writes is its own version, and a copy of it too.
    ASSERT_EQ(Esegui({"copy-archive", "--from", attuale, "--to", copia}).stato, 0);
    EXPECT_EQ(Connessione::Apri(copia).Query("PRAGMA user_version").Valore("user_version"),
              QVariant(qlonglong(VersioneArchivio)));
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

// The tasks that do not print run with no platform plugin at all: one that cannot be loaded
// and no display. A task that prints loads one and still works.
TEST(RigaDiComando, TheTasksThatDoNotPrintNeedNoPlatform) {
    CartellaTemporanea cartella;
    QProcessEnvironment senza = QProcessEnvironment::systemEnvironment();
    senza.remove(QStringLiteral("DISPLAY"));
    senza.remove(QStringLiteral("WAYLAND_DISPLAY"));
    senza.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("nonexistent-platform"));
    const QString demo = cartella.Percorso("demo");
    const QString archivio = demo + "/Dimostrazione.mdb";
    const QString modelli = cartella.Percorso("modelli.json");
    const QString nuovo = cartella.Percorso("nuovo.mdb");
    const QString testo = cartella.Percorso("elenco.txt");
    ScriviFile(testo, "Roma|15/03/2026|Rossi Mario|12,50\n");
    const QStringList compiti[] = {
        {"--help"},
        {"--version"},
        {"import-list", "--help"},
        {"create-archive", nuovo},
        {"--demo", demo},
        {"export-models", "--database", archivio, "--out", modelli},
        {"import-models", "--database", nuovo, modelli},
        {"import-list", "--database", archivio, "--list",   "1",          "--file", testo,
         "--separator", "|",          "--city", "1",        "--date",     "2",      "--payee",
         "3",           "--amount",   "4",      "--append", "--language", "it"},
    };
    for (const QStringList& compito : compiti) {
        const Esito e = Esegui(compito, senza);
        EXPECT_EQ(e.stato, 0) << compito.join(' ').toStdString() << ": " << e.errori.toStdString();
        EXPECT_FALSE(e.uscita.isEmpty() && compito.size() <= 2 && compito[0] != "create-archive")
            << compito.join(' ').toStdString();
    }
    EXPECT_EQ(Connessione::Apri(archivio)
                  .Query("SELECT * FROM DettaglioElenco WHERE Elenco = 1")
                  .RecordCount(),
              6);
    EXPECT_EQ(Connessione::Apri(nuovo).Query("SELECT * FROM TipiAssegni").RecordCount(), 1);
    // Printing needs its platform: it fails with that one, and works without a display.
    const QStringList stampa = {"print-cheques",
                                "--database",
                                archivio,
                                "--list",
                                "1",
                                "--model",
                                "Banca Popolare A4",
                                "--pdf",
                                cartella.Percorso("assegni.pdf")};
    EXPECT_NE(Esegui(stampa, senza).stato, 0);
    senza.remove(QStringLiteral("QT_QPA_PLATFORM"));
    const Esito stampato = Esegui(stampa, senza);
    EXPECT_EQ(stampato.stato, 0) << stampato.errori.toStdString();
    EXPECT_TRUE(TestoPdf(cartella.Percorso("assegni.pdf")).contains("Emiliana"));
}

TEST(RigaDiComando, EveryTaskAnswersItsHelpNamingEveryOption) {
    struct Caso {
        QStringList argomenti;
        QStringList nomi;
        QStringList assenti;
    } casi[] = {
        {{"print-cheques", "--help"},
         {"assegni print-cheques", "--database", "--list", "--model", "--pdf", "--first-sheet",
          "--no-header-first-sheet", "--print-date", "--language", "--help"},
         {}},
        // Help comes first, whatever else is given or missing.
        {{"print-cheques", "--list", "1", "-h"}, {"--database", "--print-date"}, {}},
        {{"print-mask", "--help"},
         {"assegni print-mask", "--database", "--model", "--pdf", "--language", "--help"},
         {"--list", "--first-sheet", "--print-date"}},
        {{"create-archive", "--help"}, {"assegni create-archive", "FILE", "--help"}, {}},
        {{"--demo", "--help"}, {"assegni --demo", "DIR", "--help"}, {}},
        {{"--help"},
         {"create-archive FILE", "--demo DIR", "print-cheques", "print-mask", "--version"},
         {}},
    };
    for (const Caso& c : casi) {
        const QString nome = c.argomenti.join(' ');
        const Esito e = Esegui(c.argomenti);
        EXPECT_EQ(e.stato, 0) << nome.toStdString();
        EXPECT_EQ(e.errori, "") << nome.toStdString();
        for (const QString& n : c.nomi)
            EXPECT_TRUE(e.uscita.contains(n)) << nome.toStdString() << ": " << n.toStdString();
        for (const QString& n : c.assenti)
            EXPECT_FALSE(e.uscita.contains(n)) << nome.toStdString() << ": " << n.toStdString();
    }
}

TEST(RigaDiComando, CreateArchiveRefusesAnEmptyNameAndLeavesNothingWhenItFails) {
    CartellaTemporanea cartella;
    const struct {
        const char* nome;
        QStringList argomenti;
        int stato; // 2: arguments the task cannot take
    } rifiuti[] = {
        {"empty name", {"create-archive", ""}, 2},
        {"two names", {"create-archive", "a.mdb", "b.mdb"}, 2},
        {"under a missing folder", {"create-archive", cartella.Percorso("manca/a.mdb")}, 1},
        {"a folder", {"create-archive", cartella.Percorso()}, 1},
    };
    for (const auto& r : rifiuti) {
        const Esito e = Esegui(r.argomenti);
        EXPECT_EQ(e.stato, r.stato) << r.nome;
        EXPECT_TRUE(e.errori.startsWith("assegni: ")) << r.nome;
        EXPECT_EQ(Contenuto(cartella.Percorso()), QStringList()) << r.nome;
    }

    DiscoPiccolo disco(cartella.Percorso("disco"), "12k");
    if (!disco.Montato())
        GTEST_SKIP() << "needs root to mount a small disk";
    const QString pieno = cartella.Percorso("disco/nuovo.mdb");
    for (int tentativo = 0; tentativo < 2; ++tentativo) {
        // The second attempt meets the full disk again, not a file left by the first.
        const Esito e = Esegui({"create-archive", pieno});
        EXPECT_EQ(e.stato, 1);
        EXPECT_FALSE(InUnaLingua(e.errori, T::EsisteGia, pieno)) << e.errori.toStdString();
        EXPECT_EQ(disco.Contenuto(), QStringList());
    }
    const Esito demo = Esegui({"--demo", cartella.Percorso("disco/demo")});
    EXPECT_EQ(demo.stato, 1);
    EXPECT_EQ(demo.uscita, "");
    EXPECT_EQ(disco.Contenuto(), QStringList());
}

// The demo script runs any number of times, as the README has it: the first run makes the
// demo, every later one takes it as it is. Without a display it prints the demo list, with one
// it opens the main window on the demo (which waits for its user).
TEST(RigaDiComando, TheDemoScriptRunsAnyNumberOfTimes) {
    CartellaTemporanea cartella;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    for (const char* schermo : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        ambiente.remove(schermo);
    ambiente.insert("ASSEGNI_DEMO_DIR", cartella.Percorso("demo"));
    ambiente.insert("XDG_CONFIG_HOME", cartella.Percorso("configurazione"));
    const QStringList script{ASSEGNI_SORGENTE "/scripts/demo.sh", ASSEGNI_PROGRAMMA};
    const QString archivio = cartella.Percorso("demo/Dimostrazione.mdb");
    const QString pdf = cartella.Percorso("demo/elenco-dimostrazione.pdf");
    for (int volta = 1; volta <= 3; ++volta) {
        QFile::remove(pdf);
        QProcess p;
        p.setProcessEnvironment(ambiente);
        p.start("bash", script);
        ASSERT_TRUE(p.waitForFinished(60000)) << volta;
        EXPECT_EQ(p.exitCode(), 0) << volta << ": " << p.readAllStandardError().toStdString();
        EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(pdf)) << volta;
        EXPECT_TRUE(TestoPdf(pdf).contains("Emiliana")) << volta;
        // What was done in the demo stays for the next run.
        const Esito e = Esegui({"create-list", "--database", archivio, "--description",
                                QString("Prova %1").arg(volta)});
        EXPECT_EQ(e.uscita, QString("%1\n").arg(volta + 1)) << volta << e.errori.toStdString();
    }
    ambiente.insert("DISPLAY", ":0");
    ambiente.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess finestra;
    finestra.setProcessEnvironment(ambiente);
    finestra.start("bash", script);
    const bool finita = finestra.waitForFinished(5000);
    if (!finita) {
        finestra.kill();
        finestra.waitForFinished();
    }
    EXPECT_FALSE(finita) << "the window did not open: "
                         << finestra.readAllStandardError().toStdString();
}

TEST(RigaDiComando, DemoRefusesAFolderThatHoldsItsFiles) {
    CartellaTemporanea cartella;
    for (const char* file : {"Dimostrazione.mdb", "Assegni.ini"}) {
        const QString dir = cartella.Percorso(file) + ".dir";
        QDir().mkdir(dir);
        ScriviFile(dir + "/" + file, "dati preziosi");
        const Esito e = Esegui({"--demo", dir});
        EXPECT_EQ(e.stato, 1) << file;
        EXPECT_TRUE(InUnaLingua(e.errori, T::EsisteGia, dir + "/" + file))
            << e.errori.toStdString();
        EXPECT_EQ(e.uscita, "") << file;
        EXPECT_EQ(Contenuto(dir), QStringList{file}) << file;
        EXPECT_EQ(LeggiFile(dir + "/" + file), "dati preziosi") << file;
    }
    EXPECT_EQ(Esegui({"--demo"}).stato, 2);
    EXPECT_EQ(Esegui({"--demo", ""}).stato, 2);
}

// A demo archive and the options that print its list or its model's mask.
class Stampa : public ::testing::Test {
protected:
    void SetUp() override { archivio = CreaDimostrazione(cartella.Percorso("demo")); }
    QStringList Argomenti(const QString& compito, const QString& database,
                          const QString& pdf) const {
        QStringList a{compito, "--database", database,     "--model", "Banca Popolare A4",
                      "--pdf", pdf,          "--language", "it"};
        if (compito == "print-cheques")
            a << "--list"
              << "1";
        return a;
    }
    CartellaTemporanea cartella;
    QString archivio;
};

TEST_F(Stampa, PrintingOverTheArchiveIsRefusedWhateverItsSpelling) {
    QFile::link(archivio, cartella.Percorso("collegamento.pdf"));
    const QByteArray prima = LeggiFile(archivio);
    const QString spellings[] = {
        archivio,
        "demo/Dimostrazione.mdb",
        "./demo/../demo//Dimostrazione.mdb",
        cartella.Percorso("collegamento.pdf"),
    };
    for (const char* compito : {"print-cheques", "print-mask"}) {
        for (const QString& pdf : spellings) {
            const Esito e = Esegui(Argomenti(compito, archivio, pdf));
            EXPECT_EQ(e.stato, 1) << compito << " " << pdf.toStdString();
            EXPECT_TRUE(
                e.errori.startsWith("assegni: " + Testo(T::FileStampaEDatabase, Lingua::Italiano)))
                << e.errori.toStdString();
            EXPECT_EQ(LeggiFile(archivio), prima) << compito << " " << pdf.toStdString();
        }
    }
    // Through a link the archive is as much in use as by its own name.
    const Esito e = Esegui(
        Argomenti("print-mask", cartella.Percorso("collegamento.pdf"), "demo/Dimostrazione.mdb"));
    EXPECT_EQ(e.stato, 1);
    EXPECT_EQ(LeggiFile(archivio), prima);
}

TEST_F(Stampa, AnArchiveThatIsIncompleteOrNoRegularFileIsRefused) {
    const QString incompleto = cartella.Percorso("incompleto.mdb");
    CreaArchivioVuoto(incompleto);
    {
        Connessione db = Connessione::Apri(incompleto);
        DefinizioneTabella t = DefinizioneTipiAssegni();
        t.campi.removeIf([](const Campo& c) { return c.nome == "DataX"; });
        db.EliminaTabella(t.nome);
        db.CreaTabella(t);
    }
    const QString fifo = cartella.Percorso("fifo.mdb");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        QString database;
        QString messaggio; // the start of standard error
    } casi[] = {
        {incompleto,
         "assegni: " + Testo(T::CampoMancante, Lingua::Italiano) + " 'TipiAssegni.DataX'.\n" +
             Testo(T::DatabaseNonSelezionabile, Lingua::Italiano) + " (" + incompleto + ")."},
        {fifo, "assegni: "},
        {"/dev/zero", "assegni: "},
        {cartella.Percorso(), "assegni: "},
    };
    const QString pdf = cartella.Percorso("out.pdf");
    for (const auto& c : casi) {
        for (const char* compito : {"print-cheques", "print-mask"}) {
            const Esito e = Esegui(Argomenti(compito, c.database, pdf));
            EXPECT_EQ(e.stato, 1) << compito << " " << c.database.toStdString();
            EXPECT_TRUE(e.errori.startsWith(c.messaggio)) << e.errori.toStdString();
            EXPECT_FALSE(QFile::exists(pdf));
        }
    }
}

// A run of the program with arguments given as bytes, which need not be UTF-8 (QProcess would
// change such a byte): bash makes each one from its \xHH escapes.
Esito EseguiByte(const QList<QByteArray>& argomenti) {
    const QString comando =
        R"sh(p=(); for x in "$@"; do p+=("$(printf '%b' "$x")"); done; exec "${p[@]}")sh";
    QStringList a{"-c", comando, "bash", ASSEGNI_PROGRAMMA};
    for (const QByteArray& argomento : argomenti) {
        QString scritto;
        for (const char c : argomento)
            scritto += static_cast<unsigned char>(c) >= 0x80 || c == '\\'
                           ? QString("\\x%1").arg(static_cast<unsigned char>(c), 2, 16, QChar('0'))
                           : QString(QChar(c));
        a << scritto;
    }
    QProcess p;
    p.start("bash", a);
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QByteArray LeggiByte(const QByteArray& nome) {
    const int fd = ::open(nome.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "(missing)";
    QByteArray dati;
    char blocco[4096];
    for (ssize_t n; (n = ::read(fd, blocco, sizeof blocco)) > 0;)
        dati.append(blocco, n);
    ::close(fd);
    return dati;
}

// A name that is not UTF-8 (Latin-1 "é" here) is the file written and the archive opened, byte
// for byte: never the name Qt would make of it, with U+FFFD in the byte's place, which already
// holds a file of its own.
TEST_F(Stampa, FileNamesThatAreNotUtf8AreWrittenAndOpenedByTheirBytes) {
    const QByteArray dir = QFile::encodeName(cartella.Percorso()) + '/';
    const QByteArray demo = QFile::encodeName(archivio);
    const QByteArray e = "\xE9", sostituto = "\xEF\xBF\xBD";
    const struct {
        QList<QByteArray> argomenti;
        QByteArray scritto; // named with "@" where the byte goes
    } casi[] = {
        {{"print-report", "--database", demo, "--list", "1", "--pdf", dir + "rep@.pdf"},
         "rep@.pdf"},
        {{"export-models", "--database", demo, "--out", dir + "mod@.json"}, "mod@.json"},
        {{"create-archive", dir + "arch@.mdb"}, "arch@.mdb"},
        {{"copy-archive", "--from", demo, "--to", dir + "copia@.mdb"}, "copia@.mdb"},
        {{"print-cheques", "--database", dir + "copia@.mdb", "--list", "1", "--model",
          "Banca Popolare A4", "--pdf", dir + "assegni@.pdf"},
         "assegni@.pdf"},
        {{"--demo", dir + "demo@"}, "demo@/Dimostrazione.mdb"},
    };
    for (const auto& c : casi) {
        const QString sostituito =
            cartella.Percorso(QString::fromUtf8(QByteArray(c.scritto).replace("@", sostituto)));
        QDir().mkpath(QFileInfo(sostituito).absolutePath());
        ScriviFile(sostituito, "prima");
    }
    for (const auto& c : casi) {
        QList<QByteArray> argomenti = c.argomenti;
        for (QByteArray& a : argomenti)
            a.replace("@", e);
        const Esito esito = EseguiByte(argomenti);
        EXPECT_EQ(esito.stato, 0) << c.scritto.constData() << ": " << esito.errori.toStdString();
        const QByteArray nome = dir + QByteArray(c.scritto).replace("@", e);
        EXPECT_NE(LeggiByte(nome), "(missing)") << c.scritto.constData();
        EXPECT_EQ(LeggiByte(dir + QByteArray(c.scritto).replace("@", sostituto)), "prima")
            << c.scritto.constData();
    }
    // The demo's settings name its archive by the same bytes, and open it.
    EXPECT_EQ(LeggiByte(dir + "demo" + e + "/Assegni.ini"),
              dir + "demo" + e + "/Dimostrazione.mdb\n");
    // What the new archive and the copy take in from files of such names.
    ScriviFile(cartella.Percorso("righe.txt"), "Rossi,10\nBianchi,20\n");
    ASSERT_EQ(::rename(QFile::encodeName(cartella.Percorso("righe.txt")).constData(),
                       (dir + "righe" + e + ".txt").constData()),
              0);
    const Esito modelli = EseguiByte(
        {"import-models", "--database", dir + "arch" + e + ".mdb", dir + "mod" + e + ".json"});
    EXPECT_EQ(modelli.stato, 0) << modelli.errori.toStdString();
    const Esito righe =
        EseguiByte({"import-list", "--database", dir + "copia" + e + ".mdb", "--list", "1",
                    "--file", dir + "righe" + e + ".txt", "--separator", ",", "--payee", "1",
                    "--amount", "2", "--append", "--language", "en"});
    EXPECT_EQ(righe.stato, 0) << righe.errori.toStdString();
    EXPECT_EQ(righe.uscita, "2 checks added\n");
    // A refusal names the file by its bytes too.
    const Esito manca =
        EseguiByte({"import-list", "--database", dir + "copia" + e + ".mdb", "--list", "1",
                    "--file", dir + "manca" + e + ".txt", "--separator", ",", "--payee", "1"});
    EXPECT_EQ(manca.stato, 1);
    EXPECT_TRUE(manca.errori.contains(QString::fromUtf8(dir) + "manca\uFFFD.txt: no such file"))
        << manca.errori.toStdString();
}

// The engine sorts a long list's report in its temporary folder: when that folder is full the
// message names it, not the archive's disk, which has room; an archive on a full disk is still
// said to be one.
TEST_F(Stampa, AFullTemporaryFolderIsNamedNotTheArchivesDisk) {
    QByteArray righe;
    for (int i = 0; i < 30000; ++i)
        righe += QStringLiteral("Rossi %1,%2,Bologna,Causale %1\n").arg(i).arg(i + 1).toUtf8();
    ScriviFile(cartella.Percorso("lunga.txt"), righe);
    const QStringList importa{
        "import-list", "--list",     "1",       "--file",    cartella.Percorso("lunga.txt"),
        "--separator", ",",          "--payee", "1",         "--amount",
        "2",           "--city",     "3",       "--reason",  "4",
        "--append",    "--language", "it",      "--database"};
    ASSERT_EQ(Esegui(importa + QStringList{archivio}).stato, 0);
    DiscoPiccolo disco(cartella.Percorso("disco"), "8m");
    if (!disco.Montato())
        GTEST_SKIP() << "needs root to mount a small disk";
    const QString sulDisco = cartella.Percorso("disco/Pieno.mdb");
    ASSERT_TRUE(QFile::copy(archivio, sulDisco));
    {
        QFile pieno(cartella.Percorso("disco/pieno"));
        ASSERT_TRUE(pieno.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray blocco(4096, 'x');
        while (pieno.write(blocco) == blocco.size()) {
        }
    }
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("TMPDIR", cartella.Percorso("disco"));
    const struct {
        const char* nome;
        QStringList argomenti;
        QString messaggio;
    } casi[] = {
        {"the temporary folder full",
         {"print-report", "--database", archivio, "--list", "1", "--pdf",
          cartella.Percorso("r.pdf"), "--language", "it"},
         Testo(T::CartellaProvvisoriaPiena, Lingua::Italiano) + " " + cartella.Percorso("disco") +
             "\n"},
        {"the archive's disk full too", importa + QStringList{sulDisco},
         Testo(T::DiscoArchivioPieno, Lingua::Italiano) + "\n"},
    };
    for (const auto& c : casi) {
        const Esito e = Esegui(c.argomenti, ambiente);
        EXPECT_EQ(e.stato, 1) << c.nome;
        EXPECT_TRUE(e.errori.startsWith("assegni: " + c.messaggio))
            << c.nome << ": " << e.errori.toStdString();
    }
    EXPECT_FALSE(QFile::exists(cartella.Percorso("r.pdf")));
}

// Needs the PDF surface that writes through a temporary file and reports a failed write.
TEST_F(Stampa, AFullDiskOrADeviceFailsAndLeavesTheOutputAsItWas) {
    for (const char* compito : {"print-cheques", "print-mask"}) {
        const Esito e = Esegui(Argomenti(compito, archivio, "/dev/full"));
        EXPECT_EQ(e.stato, 1) << compito;
        EXPECT_FALSE(e.errori.isEmpty()) << compito;
        struct stat s {};
        ASSERT_EQ(::stat("/dev/full", &s), 0);
        EXPECT_TRUE(S_ISCHR(s.st_mode)) << compito;
    }

    DiscoPiccolo disco(cartella.Percorso("disco"), "64k");
    if (!disco.Montato())
        GTEST_SKIP() << "needs root to mount a small disk";
    // Sheets enough that the first writes fail while the run still draws, not at its end.
    {
        const Connessione db = Connessione::Apri(archivio);
        for (qint32 i = 0; i < 300; ++i) {
            Assegno a;
            a.elenco = 1;
            a.importo = 12345000 + i;
            a.data = QDate(2026, 5, 4);
            a.citta = "Bologna";
            a.intestazione = QString("Rossi %1").arg(i);
            AggiungiAssegno(db, a);
        }
    }
    const QString pdf = cartella.Percorso("disco/out.pdf");
    ScriviFile(pdf, "la stampa di ieri");
    {
        // Fills the disk to its last byte.
        QFile pieno(cartella.Percorso("disco/pieno"));
        ASSERT_TRUE(pieno.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray blocco(1024, 'x');
        while (pieno.write(blocco) == blocco.size()) {
        }
    }
    for (const char* compito : {"print-cheques", "print-mask"}) {
        const Esito e = Esegui(Argomenti(compito, archivio, pdf));
        EXPECT_EQ(e.stato, 1) << compito;
        // The reason, as every task that writes a file gives it.
        EXPECT_EQ(e.errori, "assegni: " + Testo(T::FileNonScritto, Lingua::Italiano) + " \"" + pdf +
                                "\"\n" + Testo(T::DiscoPieno, Lingua::Italiano) + "\n")
            << compito;
        EXPECT_EQ(LeggiFile(pdf), "la stampa di ieri") << compito;
        EXPECT_EQ(disco.Contenuto(), QStringList({"out.pdf", "pieno"})) << compito;
    }
}

} // namespace

namespace {

// What a path is, not following a link: a FIFO stays a FIFO, a link a link to the same place.
QString Genere(const QString& percorso) {
    struct stat s {};
    if (::lstat(QFile::encodeName(percorso).constData(), &s) != 0)
        return "missing";
    if (S_ISLNK(s.st_mode))
        return "link to " + QFile::symLinkTarget(percorso);
    return S_ISFIFO(s.st_mode) ? "fifo" : S_ISDIR(s.st_mode) ? "folder" : "other";
}

TEST_F(Stampa, EveryOutputThatIsNoRegularFileIsRefusedAndLeftAsItIs) {
    const QString fifo = cartella.Percorso("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(fifo, cartella.Percorso("alla-fifo")));
    // As root a fault would replace the device the link names: then a device of the test's own.
    QString dispositivo = "/dev/null";
    if (::geteuid() == 0) {
        dispositivo = cartella.Percorso("nullo");
        ASSERT_EQ(
            ::mknod(QFile::encodeName(dispositivo).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    }
    ASSERT_TRUE(QFile::link(dispositivo, cartella.Percorso("al-dispositivo")));
    ASSERT_TRUE(QDir(cartella.Percorso()).mkdir("cartella"));
    // A link to nowhere: the new file would take the link's place.
    ASSERT_TRUE(QFile::link(cartella.Percorso("mancante.pdf"), cartella.Percorso("a-nulla")));
    const QStringList uscite{fifo, cartella.Percorso("alla-fifo"),
                             cartella.Percorso("al-dispositivo"), cartella.Percorso("cartella"),
                             cartella.Percorso("a-nulla")};
    const QList<QStringList> compiti{
        {"export-models", "--database", archivio, "--out", "@"},
        {"print-cheques", "--database", archivio, "--list", "1", "--model", "Banca Popolare A4",
         "--pdf", "@"},
        {"print-mask", "--database", archivio, "--model", "Banca Popolare A4", "--pdf", "@"},
        {"print-report", "--database", archivio, "--list", "1", "--pdf", "@"},
    };
    const QByteArray prima = LeggiFile(archivio);
    for (const QStringList& compito : compiti) {
        for (const QString& uscita : uscite) {
            const QString genere = Genere(uscita);
            QStringList argomenti = compito;
            argomenti.replace(argomenti.indexOf("@"), uscita);
            const Esito e = Esegui(argomenti << "--language"
                                             << "en");
            const std::string caso = (compito[0] + " " + uscita).toStdString();
            EXPECT_EQ(e.stato, 1) << caso;
            EXPECT_EQ(e.errori, "assegni: " + Testo(T::ScritturaNonFileNormale, Lingua::Inglese) +
                                    "\n" + uscita + "\n")
                << caso;
            EXPECT_EQ(Genere(uscita), genere) << caso;
        }
    }
    EXPECT_EQ(LeggiFile(archivio), prima);
    QStringList dopo{"a-nulla", "al-dispositivo", "alla-fifo", "cartella", "demo", "fifo"};
    if (::geteuid() == 0)
        dopo << "nullo";
    EXPECT_EQ(Contenuto(cartella.Percorso()), dopo);
    struct stat s {};
    EXPECT_TRUE(::stat(QFile::encodeName(dispositivo).constData(), &s) == 0 && S_ISCHR(s.st_mode));
}

// Settings whose file is a FIFO would block every task on opening it: they are left alone,
// said once, and the task runs on the defaults. A task that still waits fails on the limit.
TEST_F(Stampa, SettingsThatAreNoRegularFileAreIgnoredWithANotice) {
    const QString configurazione = cartella.Percorso("configurazione");
    ASSERT_TRUE(QDir().mkpath(configurazione + "/Assegni"));
    const QString fifo = configurazione + "/Assegni/Assegni.conf";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("XDG_CONFIG_HOME", configurazione);
    ambiente.insert("LC_ALL", "it_IT.UTF-8");
    const QString pdf = cartella.Percorso("maschera.pdf");
    const QString json = cartella.Percorso("modelli.json");
    const QList<QStringList> compiti{
        {"export-models", "--database", archivio, "--out", json},
        {"print-mask", "--database", archivio, "--model", "Banca Popolare A4", "--pdf", pdf},
        {"print-cheques", "--database", archivio, "--list", "1", "--model", "Banca Popolare A4",
         "--pdf", pdf},
    };
    for (const QStringList& compito : compiti) {
        QProcess p;
        p.setProcessEnvironment(ambiente);
        p.start(ASSEGNI_PROGRAMMA, compito);
        const bool finito = p.waitForFinished(15000);
        if (!finito) {
            p.kill();
            p.waitForFinished();
        }
        ASSERT_TRUE(finito) << compito[0].toStdString() << " waits on the settings";
        EXPECT_EQ(p.exitCode(), 0) << compito[0].toStdString();
        // No language stored can be read: the desktop's, Italian here.
        EXPECT_EQ(QString::fromLocal8Bit(p.readAllStandardError()),
                  Testo(T::ImpostazioniNonFileNormale, Lingua::Italiano) + "\n" + fifo + "\n")
            << compito[0].toStdString();
    }
    EXPECT_TRUE(LeggiFile(json).startsWith("["));
    EXPECT_TRUE(LeggiFile(pdf).startsWith("%PDF"));
    EXPECT_EQ(Genere(fifo), "fifo");
}

// Cheques, the mask and the report are drawn in the program's own face, whatever sans the
// machine would give by default: only then are payees cut where the layout was measured.
TEST_F(Stampa, EveryPrintIsDrawnInTheProgramsFace) {
    const QString pdf = cartella.Percorso("stampa.pdf");
    const QList<QStringList> compiti{
        Argomenti("print-cheques", archivio, pdf),
        Argomenti("print-mask", archivio, pdf) << "--ruler",
        {"print-report", "--database", archivio, "--list", "1", "--pdf", pdf},
    };
    for (const QStringList& compito : compiti) {
        ASSERT_EQ(Esegui(compito).stato, 0) << compito[0].toStdString();
        QProcess p;
        p.start(QStringLiteral("pdffonts"), {pdf});
        ASSERT_TRUE(p.waitForFinished(30000));
        // Below the two heading lines, one font a line: a subset's tag, "+", its name.
        const QStringList righe = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
        QStringList facce;
        for (const QString& riga : righe.mid(2))
            if (!riga.isEmpty())
                facce << riga.section(u' ', 0, 0).section(u'+', -1);
        EXPECT_FALSE(facce.isEmpty()) << compito[0].toStdString();
        for (const QString& faccia : facce)
            EXPECT_TRUE(faccia == "LiberationSans" || faccia == "LiberationSans-Bold")
                << compito[0].toStdString() << " " << faccia.toStdString();
    }
}

} // namespace
