// Two programs on one archive, as two offices' clerks on a shared folder: each waits for the
// other's write, no write is lost or said done when it was not, Ordinale stays unique within a
// list, and a lock held past the time-out is named as the archive being in use.
#include "ArchivioDiProva.h"
#include "CartellaTemporanea.h"
#include "ChiaviDistanti.h"
#include "DialoghiScriptati.h"
#include "DomandeFogli.h"
#include "Guasti.h"
#include "ProcessoAssegni.h"
#include "ProssimaFinestra.h"
#include "StampaQString.h"
#include "archive/Dimostrazione.h"
#include "archive/Elenchi.h"
#include "archive/LettoreRighe.h"
#include "archive/NuovoArchivio.h"
#include "base/Programma.h"
#include "base/Testi.h"
#include "models/FileModelli.h"
#include "models/RegoleModello.h"
#include "printing/SuperficieRegistrata.h"
#include "shell/FrmAssegni.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The second program, started; its counts read when it ends.
class Aiutante {
public:
    // The program starts as the object is made, without waiting, so two Aiutante declared one
    // after the other run at the same time.
    explicit Aiutante(const QStringList& argomenti) { p.start(ASSEGNI_AIUTANTE, argomenti); }
    struct Conti {
        // -1 stands for a count that was not in the output, so a helper that died before printing
        // fails a check for 0 as well.
        int ok = -1, rifiutati = -1, falliti = -1;
    };
    // Waits up to a minute for the end, then takes the counts out of what was printed. To be
    // called once, since reading drains the pipes; `errori` is empty until then.
    Conti Fine() {
        EXPECT_TRUE(p.waitForFinished(60000));
        const QString uscita = QString::fromUtf8(p.readAllStandardOutput());
        // Looks for the word and the digits after it: in "ok 60\nrefused 0\nfailed 0\n", "ok"
        // gives 60.
        const auto numero = [&](const char* nome) {
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("%1 (\\d+)").arg(nome)).match(uscita);
            return m.hasMatch() ? m.captured(1).toInt() : -1;
        };
        errori = QString::fromUtf8(p.readAllStandardError());
        return {numero("ok"), numero("refused"), numero("failed")};
    }
    // Open to the tests because the lock test talks to the running program: it reads its "locked"
    // line and closes its input.
    QProcess p;
    QString errori;
};

class DueProgrammi : public ::testing::Test {
protected:
    CartellaTemporanea cartella;
    // Initialised from `cartella`, so it must stay declared after it. Tests on the demonstration
    // archive put that path here instead.
    QString archivio = cartella.Percorso("condiviso.mdb");
};

// What the engine's locking decides, on a file and on a server database alike.
class DueProgrammiSuEntrambi : public ::testing::TestWithParam<MotoreProva> {
protected:
    // Whole, as the file's own check finds it; a server keeps its own.
    void Integro() const {
        if (GetParam() == MotoreProva::File) {
            EXPECT_EQ(Integrita(archivio), "ok");
        }
    }
    CartellaTemporanea cartella;
    // Empty until the test fills it through ElencoCondiviso or DimostrazioneProva, which get the
    // engine from GetParam().
    QString archivio;
};
ENTRAMBI_I_MOTORI(DueProgrammiSuEntrambi);

// SQLite keeps the busy time-out per connection, not in the file, so each way of opening one has
// to set it: Connessione::Apri, a Vista bound to a path, and NuovoArchivio.
TEST_F(DueProgrammi, EveryKindOfConnectionWaitsTwoSecondsForAnotherProgram) {
    CreaArchivioVuoto(archivio);
    NuovoArchivio nuovo(cartella.Percorso("nuovo.mdb"));
    Vista vista;
    vista.Lega(archivio);
    const Connessione aperta = Connessione::Apri(archivio);
    const struct {
        const char* nome;
        // References into `aperta`, `vista` and `nuovo`, which must outlive the loop below.
        const Connessione& db;
    } connessioni[] = {
        {"opened", aperta},
        {"a view's", vista.Database()},
        {"a new archive's", nuovo.Database()},
    };
    for (const auto& c : connessioni)
        EXPECT_EQ(c.db.Query("PRAGMA busy_timeout").Valore("timeout").toInt(), 2000) << c.nome;
}

// A fresh archive whose one list's number is not its first cheque's key.
qint32 ElencoCondiviso(QString& archivio, MotoreProva motore, const CartellaTemporanea& cartella) {
    // `archivio` is an output: the caller's member gets the new archive's address here, so this
    // function must run before the test uses it.
    archivio = NuovoArchivioProva(motore, cartella, "condiviso.mdb");
    const Connessione db = Connessione::Apri(archivio);
    // Spreads the keys before the list is made, so that code taking a list's number for a cheque's
    // key, or the reverse, cannot pass by luck.
    DistanziaChiavi(db);
    return InserisciElenco(db, "Condiviso");
}

TEST_P(DueProgrammiSuEntrambi, ChequesAddedAtOnceToOneListAreAllThereNumberedOnce) {
    const qint32 elenco = ElencoCondiviso(archivio, GetParam(), cartella);
    // Every cheque is a connection and a command of its own, so the two programs have 120 chances
    // to meet at the lock.
    constexpr int quanti = 60;
    Aiutante primo(
        {"aggiungi-assegni", archivio, QString::number(elenco), QString::number(quanti), "primo"});
    Aiutante secondo({"aggiungi-assegni", archivio, QString::number(elenco),
                      QString::number(quanti), "secondo"});
    for (Aiutante* a : {&primo, &secondo}) {
        const Aiutante::Conti c = a->Fine();
        // All 60 must succeed on both sides: a write that finds the archive busy has to wait its
        // turn, not fail.
        EXPECT_EQ(c.ok, quanti) << a->errori.toStdString();
        EXPECT_EQ(c.falliti, 0);
    }
    const QList<Assegno> assegni = AssegniElenco(Connessione::Apri(archivio), elenco);
    ASSERT_EQ(assegni.size(), 2 * quanti);
    QSet<QString> intestazioni;
    for (int i = 0; i < assegni.size(); ++i) {
        // Position i must carry number i + 1, so 120 cheques run from 1 to 120. Had two programs
        // both taken 7, the cheque at position 7 would carry 7 and not 8.
        EXPECT_EQ(assegni[i].ordinale, i + 1);
        intestazioni << assegni[i].intestazione;
    }
    // The names, primo-1 to secondo-60, are all different, so 120 cheques with 120 names means
    // none was lost or stored twice.
    EXPECT_EQ(intestazioni.size(), 2 * quanti);
    Integro();
}

// Two `assegni import-list --append` into one list of the archive at `indirizzo` at the same
// moment, while a third program adds cheques one at a time: every cheque is there once, the
// list is numbered 1 to N without gaps, and each import's rows stand together.
void ImportazioniInsieme(const QString& indirizzo, qint32 elenco, const QString& cartella) {
    // Two files of 400 rows and 40 single cheques: 840 in the list at the end.
    constexpr int righe = 400, aggiunti = 40;
    const QStringList sigle = {"primo", "secondo"};
    // QProcess cannot be copied and QList needs elements that can, hence the shared pointers.
    QList<std::shared_ptr<QProcess>> importazioni;
    // Started before the imports, so that single cheques are already going in while the files are
    // prepared and read.
    Aiutante aiutante({"aggiungi-assegni", indirizzo, QString::number(elenco),
                       QString::number(aggiunti), "mano"});
    for (const QString& sigla : sigle) {
        QByteArray testo;
        for (int k = 1; k <= righe; ++k)
            testo += QStringLiteral("%1-%2,%3,Parma\n").arg(sigla).arg(k).arg(k).toUtf8();
        const QString file = cartella + "/" + sigla + ".txt";
        ScriviFile(file, testo);
        auto p = std::make_shared<QProcess>();
        p->start(ASSEGNI_PROGRAMMA, {"import-list", "--database", indirizzo, "--list",
                                     QString::number(elenco), "--file", file, "--separator", ",",
                                     "--payee", "1", "--amount", "2", "--city", "3", "--append"});
        importazioni << p;
    }
    // Both are already running, so the order of waiting does not matter. A failed ASSERT leaves
    // this function alone: the calling test still goes on to its own check of the archive.
    for (const auto& p : importazioni) {
        ASSERT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    const Aiutante::Conti c = aiutante.Fine();
    EXPECT_EQ(c.ok, aggiunti) << aiutante.errori.toStdString();

    const QList<Assegno> assegni = AssegniElenco(Connessione::Apri(indirizzo), elenco);
    ASSERT_EQ(assegni.size(), 2 * righe + aggiunti);
    QSet<QString> intestazioni;
    QHash<QString, QList<int>> posti; // where each import's rows stand
    for (int i = 0; i < assegni.size(); ++i) {
        EXPECT_EQ(assegni[i].ordinale, i + 1);
        intestazioni << assegni[i].intestazione;
        // "primo-17" is filed under "primo". Since i rises, the first position in each list is the
        // lowest and the last the highest.
        posti[assegni[i].intestazione.section('-', 0, 0)] << i;
    }
    EXPECT_EQ(intestazioni.size(), assegni.size()) << "a cheque stored twice";
    for (const QString& sigla : sigle) {
        const QList<int>& p = posti.value(sigla);
        ASSERT_EQ(p.size(), righe) << sigla.toStdString();
        // 400 rows without a stranger among them span 399 places, for instance 12 to 411. One
        // cheque added by hand in between would push the last to 412 and the difference to 400.
        EXPECT_EQ(p.last() - p.first(), righe - 1) << sigla.toStdString() << " split";
        EXPECT_EQ(assegni[p.first()].intestazione, sigla + "-1");
        EXPECT_EQ(assegni[p.last()].intestazione, QStringLiteral("%1-%2").arg(sigla).arg(righe));
    }
    // These may stand before, between or after the two imports; only their number is fixed.
    EXPECT_EQ(posti.value("mano").size(), aggiunti);
}

TEST_P(DueProgrammiSuEntrambi, ImportsAppendedAtOnceStandTogetherAndTheListIsNumberedWithoutGaps) {
    const qint32 elenco = ElencoCondiviso(archivio, GetParam(), cartella);
    ImportazioniInsieme(archivio, elenco, cartella.Percorso(""));
    Integro();
}

TEST_P(DueProgrammiSuEntrambi, ModelsImportedAtOnceAreAllThereEachNameOnce) {
    archivio = DimostrazioneProva(GetParam(), cartella);
    // Each program imports its own 30 names first and then the same Comune-1 to Comune-15, which
    // the other imports too.
    constexpr int propri = 30, comuni = 15;
    Aiutante primo(
        {"importa-modelli", archivio, "primo", QString::number(propri), QString::number(comuni)});
    Aiutante secondo(
        {"importa-modelli", archivio, "secondo", QString::number(propri), QString::number(comuni)});
    // Which program gets a shared name depends on timing, so the counts are added up before they
    // are checked: 2 × 30 + 15 = 75 stored and 15 refused, whoever wins.
    int ok = 0, rifiutati = 0;
    for (Aiutante* a : {&primo, &secondo}) {
        const Aiutante::Conti c = a->Fine();
        EXPECT_EQ(c.falliti, 0) << a->errori.toStdString();
        ok += c.ok;
        rifiutati += c.rifiutati;
    }
    // Each shared name went in once: the other program was told it was taken.
    EXPECT_EQ(ok, 2 * propri + comuni);
    EXPECT_EQ(rifiutati, comuni);
    const Connessione db = Connessione::Apri(archivio);
    // The connection itself writes the LIKE condition and quotes the column, because the same test
    // runs on both engines.
    const auto conta = [&](const QString& like) {
        return db
            .Query("SELECT count(*) AS n FROM TipiAssegni WHERE " +
                       db.Like(db.Identificatore("Descrizione")),
                   {like})
            .Valore("n")
            .toInt();
    };
    EXPECT_EQ(conta("primo-%"), propri);
    EXPECT_EQ(conta("secondo-%"), propri);
    EXPECT_EQ(conta("Comune-%"), comuni);
    // Counts over the whole table, so the models that came with the demonstration are covered too.
    EXPECT_EQ(db.Query("SELECT count(DISTINCT Descrizione) AS n FROM TipiAssegni").Valore("n"),
              db.Query("SELECT count(*) AS n FROM TipiAssegni").Valore("n"));
}

// The new-model dialog found the description free; while its editor was open, the program
// run by another clerk stored it. The editor's save looks again as it stores, and refuses.
TEST_F(DueProgrammi, AModelDescriptionStoredMeanwhileByAnotherProgramIsNotStoredTwice) {
    archivio = CreaDimostrazione(cartella.Percorso("demo"));
    QJsonObject modello =
        QJsonDocument::fromJson(EsportaModelli(Connessione::Apri(archivio))).array()[0].toObject();
    // Differs from what is typed below in case alone, the accented À included. SQLite's built-in
    // NOCASE folds only the letters A to Z, so this pair needs a comparison that knows accents.
    modello["Descrizione"] = QString::fromUtf8("MODELLO CITTÀ");
    ScriviFile(cartella.Percorso("modello.json"), QJsonDocument(modello).toJson());
    // The program's state is global and outlives a test: it is reset before the archive's path
    // goes in, so nothing from an earlier test stays.
    Stato() = StatoProgramma{};
    Stato().PercorsoDatabase = archivio;
    DialoghiScriptati dialoghi;
    FrmAssegni finestra;
    finestra.MostraModelli(Connessione::Apri(archivio));
    bool salvato = false;
    // The steps for a window are registered before the click that opens it. The outer ones serve
    // the new-model dialog; the inner ones, registered before its confirm button is clicked, serve
    // the editor.
    AllaProssimaFinestra([&](QWidget* nuovo) {
        nuovo->findChild<QLineEdit*>("txtDescri")->setText(QString::fromUtf8("Modello città"));
        AllaProssimaFinestra([&](QWidget* editor) {
            // Fills the boxes that have a message for being left empty: 2 in the first, 20 + i in
            // the others, so box 3 gets 23. Without them the editor would complain of an empty box
            // before it came to the description.
            for (int i = 0; i < NumeroCaselle; ++i)
                if (CaselleModello[i].messaggioVuota != T{})
                    editor->findChild<QLineEdit*>(CaselleModello[i].casella)
                        ->setText(QString::number(i == 0 ? 2 : 20 + i));
            // Runs to its end here, after the dialog has accepted the description and before the
            // editor saves: the very gap under test.
            const Esito altro = Esegui({"import-models", "--database", archivio,
                                        cartella.Percorso("modello.json"), "--language", "it"});
            EXPECT_EQ(altro.stato, 0) << altro.errori.toStdString();
            // Forgets earlier messages, so the list compared below holds what the editor's save
            // says and nothing else.
            dialoghi.mostrati.clear();
            editor->findChild<QPushButton*>("cmdConferma")->click();
            EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::DescrizioneNuovoModelloUsata)});
            salvato = !editor->isVisible();
        });
        nuovo->findChild<QPushButton*>("cmdConferma")->click();
    });
    finestra.findChild<QPushButton*>("cmdNuovoModello")->click();
    EXPECT_FALSE(salvato) << "the editor stays open";
    const Connessione db = Connessione::Apri(archivio);
    // Asked in a third spelling, all lower case. A count of 1 means the editor added no second
    // model, and also that the steps above ran: without the import there would be none.
    EXPECT_EQ(db.Query("SELECT count(*) AS n FROM TipiAssegni WHERE Descrizione = ?",
                       {QString::fromUtf8("modello città")})
                  .Valore("n")
                  .toInt(),
              1);
}

TEST_P(DueProgrammiSuEntrambi, ImportsOfTheProgramAtOnceIntoOneListKeepEachFileInOneRun) {
    const qint32 elenco = ElencoCondiviso(archivio, GetParam(), cartella);
    // Three rounds of two files of 400 lines: 2400 cheques in all.
    constexpr int righe = 400, giri = 3;
    const QStringList sigle{"A", "B"};
    for (const QString& s : sigle) {
        QByteArray testo;
        for (int i = 1; i <= righe; ++i)
            testo += QStringLiteral("%1-%2;%3,00\n").arg(s).arg(i).arg(i).toUtf8();
        ScriviFile(cartella.Percorso(s + ".txt"), testo);
    }
    // Both imports of a round end before the next round begins, so a round adds one block of A and
    // one of B, in either order.
    for (int giro = 0; giro < giri; ++giro) {
        std::vector<std::unique_ptr<QProcess>> processi;
        for (const QString& s : sigle) {
            processi.push_back(std::make_unique<QProcess>());
            processi.back()->start(ASSEGNI_PROGRAMMA,
                                   {"import-list", "--database", archivio, "--list",
                                    QString::number(elenco), "--file",
                                    cartella.Percorso(s + ".txt"), "--separator", ";", "--payee",
                                    "1", "--amount", "2", "--append", "--language", "it"});
        }
        for (auto& p : processi) {
            ASSERT_TRUE(p->waitForFinished(60000));
            EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
            EXPECT_EQ(p->readAllStandardOutput(),
                      QByteArray::number(righe) + " assegni aggiunti\n");
        }
    }
    // One transaction a file: its lines follow one another, in their order.
    const QList<Assegno> assegni = AssegniElenco(Connessione::Apri(archivio), elenco);
    ASSERT_EQ(assegni.size(), righe * int(sigle.size()) * giri);
    for (int i = 0; i < assegni.size(); ++i) {
        EXPECT_EQ(assegni[i].ordinale, i + 1);
        // Rounds i down to the start of its block of 400 and takes the letter from there, as
        // either file may have gone in first. For i = 850 the block starts at 800, and the cheque
        // must be that letter's number 51.
        const QString sigla = assegni[i - i % righe].intestazione.section('-', 0, 0);
        EXPECT_EQ(assegni[i].intestazione, QStringLiteral("%1-%2").arg(sigla).arg(i % righe + 1));
    }
}

TEST_F(DueProgrammi, ALockHeldPastTheTimeOutIsNamedAndNothingIsDone) {
    archivio = CreaDimostrazione(cartella.Percorso("demo"));
    ScriviFile(cartella.Percorso("righe.txt"), "Rossi;12,50\n");
    QJsonObject modello =
        QJsonDocument::fromJson(EsportaModelli(Connessione::Apri(archivio))).array()[0].toObject();
    modello["Descrizione"] = "Modello nuovo";
    ScriviFile(cartella.Percorso("modello.json"), QJsonDocument(modello).toJson());
    // Taken once the preparations are over; after each lock the file is compared with it byte by
    // byte.
    const QByteArray prima = LeggiFile(archivio);
    const QString report = cartella.Percorso("report.pdf");
    const QStringList compiti[] = {
        {"import-list", "--database", archivio, "--list", "1", "--file",
         cartella.Percorso("righe.txt"), "--separator", ";", "--payee", "1", "--amount", "2",
         "--append", "--language", "it"},
        {"import-models", "--database", archivio, cartella.Percorso("modello.json"), "--language",
         "it"},
        {"print-report", "--database", archivio, "--list", "1", "--pdf", report, "--language",
         "it"},
    };
    // Another program writing holds the write lock; one in the middle of its commit, every
    // lock: then reading waits too.
    const struct {
        const char* modo;
        // Under BEGIN IMMEDIATE SQLite still lets others read, so the report must succeed; under
        // EXCLUSIVE it must fail like the writing tasks.
        bool letturaBloccata;
    } blocchi[] = {{"IMMEDIATE", false}, {"EXCLUSIVE", true}};
    for (const auto& b : blocchi) {
        SCOPED_TRACE(b.modo);
        Stato() = StatoProgramma{};
        Stato().PercorsoDatabase = archivio;
        DialoghiScriptati dialoghi;
        FrmAssegni finestra;
        // Loaded before the lock is taken, since under EXCLUSIVE the window could not read its
        // models.
        finestra.MostraModelli(Connessione::Apri(archivio));

        Aiutante blocco({"blocca", archivio, b.modo});
        // The tasks may start only after the helper has said "locked"; before that they could slip
        // in ahead of the lock and succeed.
        ASSERT_TRUE(blocco.p.waitForReadyRead(10000));
        ASSERT_EQ(blocco.p.readLine(), "locked\n");
        // The program's tasks all at once, and meanwhile the main window deletes a model.
        std::vector<std::unique_ptr<QProcess>> processi;
        // Started before the window's click, which waits out its own time-out in this process; the
        // tasks' waits run alongside it.
        for (const QStringList& c : compiti) {
            processi.push_back(std::make_unique<QProcess>());
            processi.back()->start(ASSEGNI_PROGRAMMA, c);
        }
        finestra.findChild<QComboBox*>("cmbModuloAssegno")->setEditText("Banca Popolare A4");
        // With reading allowed the window gets as far as asking whether to delete, and needs a
        // yes. With every lock held it fails before the question, so no answer is prepared.
        if (!b.letturaBloccata)
            dialoghi.Rispondi(Risposta::Si);
        finestra.findChild<QPushButton*>("cmdCancellaModello")->click();
        ASSERT_FALSE(dialoghi.mostrati.isEmpty());
        EXPECT_EQ(dialoghi.mostrati.last().stile, Stile::Errore);
        EXPECT_TRUE(dialoghi.mostrati.last().testo.startsWith(Testo(T::ArchivioInUso) + "\n"))
            << dialoghi.mostrati.last().testo.toStdString();

        for (std::size_t i = 0; i < processi.size(); ++i) {
            SCOPED_TRACE(compiti[i][0].toStdString());
            QProcess& p = *processi[i];
            ASSERT_TRUE(p.waitForFinished(60000));
            const QStringList righe = QString::fromUtf8(p.readAllStandardError()).split('\n');
            if (compiti[i][0] == "print-report" && !b.letturaBloccata) {
                EXPECT_EQ(p.exitCode(), 0) << righe.join('\n').toStdString();
                // Removed so that the check after the loop, and the next lock's round, start
                // without a report.
                EXPECT_TRUE(QFile::remove(report));
                continue;
            }
            EXPECT_EQ(p.exitCode(), 1);
            // The first line must name the archive as in use, word for word; the second need only
            // say something more.
            EXPECT_EQ(righe.value(0), "assegni: " + Testo(T::ArchivioInUso, Lingua::Italiano));
            EXPECT_FALSE(righe.value(1).isEmpty());
            EXPECT_EQ(p.readAllStandardOutput(), "");
        }
        EXPECT_FALSE(QFile::exists(report));
        // End of input is the helper's signal to commit and leave. It must come before Fine(),
        // which would otherwise wait out its minute.
        blocco.p.closeWriteChannel();
        blocco.Fine();
        EXPECT_EQ(blocco.p.exitCode(), 0) << blocco.errori.toStdString();
        // The helper's transaction changed nothing, so any difference would come from a task or
        // from the window's deletion.
        EXPECT_EQ(LeggiFile(archivio), prima);
    }
}

// The scripted answers, and at the question for a new sheet what another clerk does meanwhile.
class DialoghiAllaDomanda : public DialoghiScriptati {
public:
    Risposta Messaggio(const QString& testo, const QString& titolo, int stile) override {
        if (DomandaFoglio(testo) && intanto)
            std::exchange(intanto, {})();
        return DialoghiScriptati::Messaggio(testo, titolo, stile);
    }
    // Empty once it has run, which the test uses to tell that the question was asked.
    std::function<void()> intanto;
};

// A clerk's print run stands at its question for a new sheet; meanwhile another program adds
// cheques to the list being printed, imports into it, prints it and reports it. None waits for
// the run, and the run goes on with the list as it stood when it began.
TEST_F(DueProgrammi, ASecondProgramWritesAndPrintsWhileTheFirstWaitsAtItsQuestion) {
    archivio = CreaDimostrazione(cartella.Percorso("demo"));
    ScriviFile(cartella.Percorso("righe.txt"), "Importato Rossi;12,50\n");
    QStringList prima;
    {
        // In a block of its own, so the reader and its connection are gone before the other
        // programs write.
        LettoreRighe righe(Connessione::Apri(archivio),
                           "SELECT Intestazione FROM DettaglioElenco WHERE Elenco = 1 "
                           "ORDER BY Ordinale");
        while (righe.Avanza())
            prima << righe.Testo(0);
    }
    ASSERT_EQ(prima.size(), 5); // three on the first sheet: one question
    Stato() = StatoProgramma{};
    Stato().PercorsoDatabase = archivio;
    DialoghiAllaDomanda dialoghi;
    SuperficieRegistrata superficie;
    // The program keeps a pointer to this local object, so it is set back to null after the run,
    // before the object goes.
    ImpostaStampante(&superficie);
    FrmAssegni finestra;
    finestra.MostraModelli(Connessione::Apri(archivio));
    finestra.show();
    QApplication::setActiveWindow(&finestra);
    finestra.findChild<QComboBox*>("cmbModuloAssegno")->setEditText("Banca Popolare A4");
    auto* elenco = finestra.findChild<QLineEdit*>("txtElencoAssegni");
    elenco->setText("1");
    elenco->setFocus();
    // Shows that the typed description was recognised as a model before the print button relies on
    // it.
    ASSERT_EQ(finestra.IndiceModello, 1);

    const QString pdf = cartella.Percorso("assegni.pdf"), report = cartella.Percorso("report.pdf");
    const QStringList compiti[] = {
        {"import-list", "--database", archivio, "--list", "1", "--file",
         cartella.Percorso("righe.txt"), "--separator", ";", "--payee", "1", "--amount", "2",
         "--append", "--language", "it"},
        // The clerk's first sheet is on paper: the other program prints the list as reprints.
        {"print-cheques", "--database", archivio, "--list", "1", "--model", "banca popolare a4",
         "--reprint", "--pdf", pdf, "--language", "it"},
        {"print-report", "--database", archivio, "--list", "1", "--pdf", report, "--language",
         "it"},
    };
    // Runs inside the print button's click, while the run stands at its question. The run cannot
    // move until this returns, so a lock it still held would make the writers below time out and
    // fail.
    dialoghi.intanto = [&] {
        Aiutante aggiunte({"aggiungi-assegni", archivio, "1", "3", "Aggiunto"});
        std::vector<std::unique_ptr<QProcess>> processi;
        for (const QStringList& c : compiti) {
            processi.push_back(std::make_unique<QProcess>());
            processi.back()->start(ASSEGNI_PROGRAMMA, c);
        }
        for (std::size_t i = 0; i < processi.size(); ++i) {
            SCOPED_TRACE(compiti[i][0].toStdString());
            ASSERT_TRUE(processi[i]->waitForFinished(60000));
            EXPECT_EQ(processi[i]->exitCode(), 0)
                << processi[i]->readAllStandardError().toStdString();
        }
        const Aiutante::Conti c = aggiunte.Fine();
        EXPECT_EQ(c.ok, 3) << aggiunte.errori.toStdString();
        EXPECT_TRUE(QFile::exists(pdf));
        EXPECT_TRUE(QFile::exists(report));
    };
    // Prepared before the click, because the question comes up while click() is still running.
    dialoghi.Rispondi(Risposta::OK);
    finestra.findChild<QPushButton*>("cmdStampa")->click();
    ImpostaStampante(nullptr);

    EXPECT_FALSE(dialoghi.intanto) << "the run asked no question";
    EXPECT_EQ(dialoghi.Testi(), DomandeFogli(2, 2));
    // Five cheques at three to a sheet make two sheets, each closed as a document.
    EXPECT_EQ(superficie.documentiChiusi, 2);
    QStringList stampati;
    // Texts of the cheques added meanwhile are collected as well: had the run picked one up, the
    // list would be longer than `prima` and the comparison would fail.
    for (const SuperficieRegistrata::TestoStampato& t : superficie.testi)
        if (t.testo.startsWith("Importato") || t.testo.startsWith("Aggiunto") ||
            prima.contains(t.testo))
            stampati << t.testo;
    stampati.removeDuplicates(); // each payee stands on the cheque and on its counterfoil
    EXPECT_EQ(stampati, prima);
    // The five there at the start, the one imported and the three added: the run at its question
    // cost the others nothing.
    EXPECT_EQ(AssegniElenco(Connessione::Apri(archivio), 1).size(), 5 + 1 + 3);
    EXPECT_EQ(Integrita(archivio), "ok");
    // The reading's copy went with the run: the file holds what it held, and no more.
    EXPECT_FALSE(QFile::exists(archivio + "-journal"));
}

} // namespace
