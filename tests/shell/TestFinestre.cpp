// The main window, the language dialog and the About window, as real widgets offscreen;
// message boxes and file dialogs are answered through the dialog seam.
#include "ArchivioDiProva.h"
#include "BoxQt.h"
#include "CartellaTemporanea.h"
#include "DialoghiScriptati.h"
#include "DomandeFogli.h"
#include "ProssimaFinestra.h"
#include "StampaQString.h"
#include "StampaSuFileNelDialogo.h"
#include "archive/Connessione.h"
#include "archive/Dimostrazione.h"
#include "archive/ErroreArchivio.h"
#include "archive/GestioneArchivi.h"
#include "archive/LettoreRighe.h"
#include "archive/LuogoArchivio.h"
#include "archive/Registro.h"
#include "archive/Schema.h"
#include "base/Impostazioni.h"
#include "base/Programma.h"
#include "base/Testi.h"
#include "lists/FinestraAvanzamento.h"
#include "printing/SuperficieQt.h"
#include "printing/SuperficieRegistrata.h"
#include "shell/FrmAssegni.h"
#include "shell/FrmInformazioniSu.h"
#include "shell/Guida.h"
#include "widgets/DialoghiQt.h"
#include "widgets/Geometria.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

void ScriviFile(const QString& percorso, const QByteArray& contenuto) {
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenuto);
}

QByteArray LeggiFile(const QString& percorso) {
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList Voci(QComboBox* cmb) {
    QStringList voci;
    for (int i = 0; i < cmb->count(); ++i)
        voci << cmb->itemText(i);
    return voci;
}

// An archive with the three tables (less those named in `senza`) and the given models.
void CreaArchivio(const QString& percorso, const QStringList& modelli = {},
                  const QStringList& senza = {}) {
    CreaArchivioVuoto(percorso);
    Connessione db = Connessione::Apri(percorso);
    for (const QString& t : senza)
        db.EliminaTabella(t);
    if (senza.contains("TipiAssegni"))
        return;
    for (const QString& m : modelli) {
        QStringList campi{"Descrizione", "UnitàMisura"};
        QVariantList valori{m, "0"};
        for (const Campo& c : DefinizioneTipiAssegni().campi) {
            if (c.tipo != TipoCampo::Testo && !c.autoIncremento) {
                campi << c.nome;
                valori << 1;
            }
        }
        db.Esegui(QStringLiteral("INSERT INTO TipiAssegni (%1) VALUES (%2)")
                      .arg(campi.join(','), QStringList(campi.size(), "?").join(',')),
                  valori);
    }
}

class Finestre : public ::testing::Test {
protected:
    void SetUp() override {
        QSettings(QStringLiteral("Assegni"), QStringLiteral("Assegni")).clear();
        ScriviLinguaCorrente(Lingua::Italiano);
        Stato() = StatoProgramma{};
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    // Loads the main window on the current folder.
    std::unique_ptr<FrmAssegni> Avvia() {
        auto f = std::make_unique<FrmAssegni>();
        f->Carica();
        return f;
    }
    template <class T> T* Controllo(QWidget* w, const char* nome) {
        T* c = w->findChild<T*>(QLatin1String(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }
    CartellaTemporanea cartella;
    DialoghiScriptati dialoghi;
};

TEST_F(Finestre, StartUpWithoutAUsableIniSaysNoArchiveIsSet) {
    struct Caso {
        const char* nome;
        std::optional<QByteArray> ini;
    } casi[] = {
        {"missing", std::nullopt},
        {"empty", QByteArray()},
        {"blank", QByteArray("   \t \nnot this line\n")},
        {"no such archive", QByteArray("/nessuna/parte/archivio.mdb\n")},
        {"not a database", QByteArray("note.txt\n")},
    };
    ScriviFile(cartella.Percorso("note.txt"), "testo qualunque\n");
    for (const Caso& c : casi) {
        QFile::remove(cartella.Percorso("Assegni.ini"));
        if (c.ini)
            ScriviFile(cartella.Percorso("Assegni.ini"), *c.ini);
        dialoghi.mostrati.clear();
        Stato().PercorsoDatabase = "old";
        auto f = Avvia();
        EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::DatabaseNonImpostato)}) << c.nome;
        EXPECT_EQ(dialoghi.mostrati.value(0).stile, 48);
        EXPECT_EQ(dialoghi.mostrati.value(0).titolo, "Stampa assegni");
        EXPECT_TRUE(Stato().PercorsoDatabase.isEmpty()) << c.nome;
        EXPECT_EQ(Controllo<QComboBox>(f.get(), "cmbModuloAssegno")->count(), 0);
    }
}

TEST_F(Finestre, StartUpOpensTheArchiveAndListsItsModels) {
    const QString percorso = cartella.Percorso("archivio.mdb");
    CreaArchivio(percorso, {"Banca d'Italia", "Cassa Rurale"});
    // The path is taken without the blanks around it; the file name in any letter case.
    ScriviFile(cartella.Percorso("assegni.INI"), "   " + percorso.toUtf8() + "  \r\nignored\n");
    auto f = Avvia();
    EXPECT_TRUE(dialoghi.mostrati.isEmpty());
    EXPECT_EQ(Stato().PercorsoDatabase, percorso);
    auto* cmb = Controllo<QComboBox>(f.get(), "cmbModuloAssegno");
    EXPECT_EQ(Voci(cmb), QStringList({"Banca d'Italia", "Cassa Rurale"}));
    EXPECT_EQ(cmb->currentText(), "");
    EXPECT_EQ(Stato().CartellaLavoro, cartella.Percorso());

    // An archive with no models is no error.
    CreaArchivio(cartella.Percorso("vuoto.mdb"));
    ScriviFile(cartella.Percorso("assegni.INI"), cartella.Percorso("vuoto.mdb").toUtf8());
    auto vuoto = Avvia();
    EXPECT_TRUE(dialoghi.mostrati.isEmpty());
    EXPECT_EQ(Controllo<QComboBox>(vuoto.get(), "cmbModuloAssegno")->count(), 0);
}

// The window's font serves as the application's only while the window is built: message
// boxes and the other windows keep the application's own, the controls take the window's.
TEST_F(Finestre, TheWindowsFontStaysTheWindows) {
    const QFont applicazione = QApplication::font();
    ASSERT_NE(applicazione.family(), CarattereFinestre().family());
    auto f = Avvia();
    EXPECT_EQ(QApplication::font(), applicazione);
    auto* cmb = Controllo<QComboBox>(f.get(), "cmbModuloAssegno");
    ASSERT_TRUE(cmb->lineEdit());
    EXPECT_EQ(cmb->lineEdit()->font().family(), CarattereFinestre().family());
    EXPECT_EQ(Controllo<QLineEdit>(f.get(), "txtElencoAssegni")->font(), f->font());
    QMessageBox box;
    EXPECT_EQ(box.font().family(), applicazione.family());
}

TEST_F(Finestre, StartUpWithATableMissingSaysTheArchiveLacksTablesAndKeepsThePath) {
    const QString percorso = cartella.Percorso("parziale.mdb");
    CreaArchivio(percorso, {"Modello"}, {"DettaglioElenco"});
    ScriviFile(cartella.Percorso("Assegni.ini"), percorso.toUtf8() + "\n");
    auto f = Avvia();
    EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::ArchiviAssegniMancanti)});
    EXPECT_EQ(Stato().PercorsoDatabase, percorso);
    EXPECT_EQ(Controllo<QComboBox>(f.get(), "cmbModuloAssegno")->count(), 0);
}

// A later version's archive is neither opened at start-up nor linked, and each time the clerk
// is told why; "Assegni.ini" stays as it was.
TEST_F(Finestre, AnArchiveOfALaterVersionIsRefusedAtStartUpAndWhenLinked) {
    const QString nuovo = cartella.Percorso("nuovo.mdb");
    CreaArchivio(nuovo, {"Banca d'Italia"});
    Connessione::Apri(nuovo).Esegui("PRAGMA user_version = 7");
    const QString rifiuto =
        Testo(T::ArchivioPiuRecente).arg(7).arg(VersioneArchivio) + "\n" + nuovo;
    ScriviFile(cartella.Percorso("Assegni.ini"), nuovo.toUtf8() + "\n");
    auto f = Avvia();
    EXPECT_EQ(dialoghi.Testi(), QList<QString>{rifiuto});
    EXPECT_EQ(dialoghi.mostrati.value(0).stile, 48);
    EXPECT_TRUE(Stato().PercorsoDatabase.isEmpty());
    EXPECT_EQ(Controllo<QComboBox>(f.get(), "cmbModuloAssegno")->count(), 0);

    const QString attuale = cartella.Percorso("attuale.mdb");
    CreaArchivio(attuale, {"Cassa Rurale"});
    ScriviFile(cartella.Percorso("Assegni.ini"), attuale.toUtf8() + "\n");
    auto g = Avvia();
    dialoghi.mostrati.clear();
    dialoghi.RispondiFile(nuovo);
    Controllo<QAction>(g.get(), "mnuFileCollega")->trigger();
    ASSERT_EQ(dialoghi.mostrati.size(), 2);
    EXPECT_EQ(dialoghi.mostrati[1].testo, rifiuto);
    EXPECT_EQ(dialoghi.mostrati[1].stile, 16);
    EXPECT_EQ(Stato().PercorsoDatabase, attuale);
    EXPECT_EQ(LeggiFile(cartella.Percorso("Assegni.ini")), (attuale + "\n").toUtf8());
    EXPECT_EQ(Voci(Controllo<QComboBox>(g.get(), "cmbModuloAssegno")),
              QStringList({"Cassa Rurale"}));
}

// A password someone wrote into "Assegni.ini" still opens the archive, and the clerk is told
// it should not be there; nothing shows it.
TEST_F(Finestre, StartUpWithAPasswordInTheIniOpensTheArchiveWithANotice) {
    const QString uri = DimostrazioneProva(MotoreProva::Server, cartella);
    ASSERT_FALSE(uri.isEmpty());
    const QString conPassword = uri + "&password=segreto";
    ScriviFile(cartella.Percorso("Assegni.ini"), conPassword.toUtf8() + "\n");
    for (const Lingua lingua : {Lingua::Italiano, Lingua::Inglese}) {
        ScriviLinguaCorrente(lingua);
        dialoghi.mostrati.clear();
        auto f = Avvia();
        EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::PasswordNelFileIni, lingua)});
        EXPECT_EQ(dialoghi.mostrati.value(0).stile, 48);
        EXPECT_EQ(Stato().PercorsoDatabase, conPassword);
        EXPECT_EQ(Voci(Controllo<QComboBox>(f.get(), "cmbModuloAssegno")),
                  QStringList({"Banca Popolare A4"}));
        EXPECT_FALSE(f->windowTitle().contains("segreto")) << f->windowTitle();
    }
}

class FinestraAperta : public Finestre {
protected:
    void SetUp() override {
        Finestre::SetUp();
        percorso = cartella.Percorso("archivio.mdb");
        CreaArchivio(percorso, {"Banca d'Italia", "Cassa Rurale"});
        Connessione db = Connessione::Apri(percorso);
        db.Esegui("INSERT INTO Elenchi (Descrizione) VALUES (?)",
                  {QString("Stipendi ") + QString(50, 'x')});
        ScriviFile(cartella.Percorso("Assegni.ini"), percorso.toUtf8());
        f = Avvia();
        f->show();
        QApplication::setActiveWindow(f.get());
        cmb = Controllo<QComboBox>(f.get(), "cmbModuloAssegno");
        txt = Controllo<QLineEdit>(f.get(), "txtElencoAssegni");
        decod = Controllo<QLabel>(f.get(), "lblDecodElenco");
        primo = Controllo<QLineEdit>(f.get(), "txtPrimoFoglio");
    }
    QString percorso;
    std::unique_ptr<FrmAssegni> f;
    QComboBox* cmb;
    QLineEdit* txt;
    QLabel* decod;
    QLineEdit* primo;
};

TEST_F(FinestraAperta, LeavingTheModelBoxLooksTheModelUp) {
    struct Caso {
        const char* testo;
        int indice;
        bool avviso;
    } casi[] = {
        {"  CASSA rurale ", 2, false},
        {"banca d'italia", 1, false},
        {"Nessun modello", 1, true}, // keeps the previous model
        {"   ", 1, false},
    };
    for (const Caso& c : casi) {
        dialoghi.mostrati.clear();
        cmb->setFocus();
        cmb->setEditText(QString::fromUtf8(c.testo));
        primo->setFocus();
        EXPECT_EQ(f->IndiceModello, c.indice) << c.testo;
        EXPECT_EQ(dialoghi.Testi(),
                  c.avviso ? QList<QString>{Testo(T::ModelloInesistente)} : QList<QString>{})
            << c.testo;
        if (c.avviso) {
            EXPECT_TRUE(cmb->hasFocus());
        }
    }
}

TEST_F(FinestraAperta, LeavingTheListBoxShowsTheListDescription) {
    txt->setFocus();
    txt->setText(" 1 ");
    primo->setFocus();
    EXPECT_EQ(decod->text(), "Stipendi " + QString(31, 'x'));
    txt->setFocus();
    txt->setText("12");
    EXPECT_EQ(decod->text(), ""); // cleared at every keystroke
    for (const char* testo : {"12", "uno", "99999999999"}) {
        dialoghi.mostrati.clear();
        txt->setFocus();
        txt->setText(testo);
        primo->setFocus();
        ASSERT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::CodiceInesistente)}) << testo;
        EXPECT_EQ(dialoghi.mostrati[0].stile, 16);
        EXPECT_EQ(txt->text(), testo);
        EXPECT_EQ(decod->text(), "");
    }
}

// The locale of the messages for one test, as the desktop sets it; put back afterwards.
class LocaleProva {
public:
    LocaleProva(const char* lcAll, const char* lcMessages, const char* lang) {
        for (const auto& [nome, valore] :
             {std::pair{"LC_ALL", lcAll}, {"LC_MESSAGES", lcMessages}, {"LANG", lang}}) {
            prima.push_back({nome, qgetenv(nome), qEnvironmentVariableIsSet(nome)});
            if (valore)
                qputenv(nome, valore);
            else
                qunsetenv(nome);
        }
    }
    ~LocaleProva() {
        for (const Variabile& v : prima) {
            if (v.impostata)
                qputenv(v.nome, v.valore);
            else
                qunsetenv(v.nome);
        }
    }

private:
    struct Variabile {
        const char* nome;
        QByteArray valore;
        bool impostata;
    };
    std::vector<Variabile> prima;
};

// At the first start the dialog offers the desktop's language, the first of LC_ALL,
// LC_MESSAGES and LANG that is set, and speaks it; OK stores what it offers.
TEST_F(Finestre, FirstStartAsksTheLanguageOfferingTheDesktopsAndStoresIt) {
    const struct {
        const char *lcAll, *lcMessages, *lang;
        Lingua lingua;
    } casi[] = {
        {"it_IT.UTF-8", "en_US.UTF-8", "en_US.UTF-8", Lingua::Italiano},
        {nullptr, "it_CH.UTF-8", "en_GB.UTF-8", Lingua::Italiano},
        {nullptr, nullptr, "it_IT@euro", Lingua::Italiano},
        {"", "", "it", Lingua::Italiano},
        {"C.UTF-8", "it_IT.UTF-8", "it_IT.UTF-8", Lingua::Inglese},
        {nullptr, "en_GB.UTF-8", "it_IT.UTF-8", Lingua::Inglese},
        {nullptr, nullptr, "de_DE.UTF-8", Lingua::Inglese},
        {nullptr, nullptr, nullptr, Lingua::Inglese},
    };
    for (const auto& c : casi) {
        const std::string caso = std::string(c.lcAll ? c.lcAll : "-") + " " +
                                 (c.lcMessages ? c.lcMessages : "-") + " " +
                                 (c.lang ? c.lang : "-");
        const LocaleProva locale(c.lcAll, c.lcMessages, c.lang);
        QSettings(QStringLiteral("Assegni"), QStringLiteral("Assegni")).clear();
        Stato() = StatoProgramma{};
        dialoghi.mostrati.clear();
        bool italiano = false, usa = false;
        QString titolo;
        AllaProssimaFinestra([&](QWidget* w) {
            EXPECT_EQ(w->objectName(), "frmSelezionaLingua");
            titolo = w->windowTitle();
            italiano = w->findChild<QRadioButton*>("optItaliano")->isChecked();
            usa = w->findChild<QRadioButton*>("optUSA")->isChecked();
            w->close(); // no way out but OK
            EXPECT_TRUE(w->isVisible());
            QTest::mouseClick(w->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        });
        auto f = Avvia();
        EXPECT_EQ(titolo, Testo(T::SelezioneLingua, c.lingua)) << caso;
        EXPECT_EQ(italiano, c.lingua == Lingua::Italiano) << caso;
        EXPECT_EQ(usa, c.lingua == Lingua::Inglese) << caso;
        EXPECT_EQ(LeggiLinguaCorrente(), c.lingua) << caso;
        EXPECT_EQ(f->windowTitle(), Testo(T::TitoloProgramma, c.lingua)) << caso;
        EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::DatabaseNonImpostato, c.lingua)})
            << caso;
    }
}

// Settings whose file is a FIFO would block the start on opening it: the window says so and
// starts on the defaults; the language chosen holds for the session. Should the start still
// open the FIFO, a writer that comes and goes after a while ends the wait and the test fails.
TEST_F(Finestre, SettingsThatAreNoRegularFileAreIgnoredWithANotice) {
    const QString file = QSettings(QStringLiteral("Assegni"), QStringLiteral("Assegni")).fileName();
    QFile::remove(file);
    ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    std::atomic<bool> finito = false;
    std::atomic<bool> atteso = false;
    std::thread sveglia([&] {
        for (int i = 0; i < 200 && !finito; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        while (!finito) {
            const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                atteso = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    dialoghi.Rispondi(Risposta::OK);
    // No language can be read: the notice speaks the desktop's.
    const LocaleProva locale("it_IT.UTF-8", nullptr, nullptr);
    bool chiesta = false;
    AllaProssimaFinestra([&](QWidget* w) {
        chiesta = w->objectName() == "frmSelezionaLingua";
        w->findChild<QRadioButton*>("optInglese")->setChecked(true);
        w->findChild<QPushButton*>("cmdOK")->click();
    });
    auto f = Avvia();
    finito = true;
    sveglia.join();
    QFileInfo fifo(file);
    EXPECT_FALSE(fifo.isFile());
    QFile::remove(file);
    EXPECT_FALSE(atteso) << "the start waited on the settings";
    ASSERT_FALSE(dialoghi.mostrati.isEmpty());
    EXPECT_EQ(dialoghi.mostrati[0].testo,
              Testo(T::ImpostazioniNonFileNormale, Lingua::Italiano) + "\n" + file);
    EXPECT_EQ(dialoghi.mostrati[0].stile, Stile::Avviso);
    EXPECT_TRUE(chiesta);
    EXPECT_EQ(Stato().LinguaCorrente, Lingua::Inglese);
    EXPECT_EQ(f->windowTitle(), "Checks management");
}

TEST_F(Finestre, ChoosingEnglishChangesTheCaptionsAtOnce) {
    ScriviLinguaCorrente(Lingua::Inglese);
    auto f = Avvia();
    EXPECT_EQ(Stato().LinguaCorrente, Lingua::Inglese);
    EXPECT_EQ(f->windowTitle(), "Checks management");
    bool usa = false, inglese = true;
    AllaProssimaFinestra([&](QWidget* w) {
        usa = w->findChild<QRadioButton*>("optUSA")->isChecked();
        inglese = w->findChild<QRadioButton*>("optInglese")->isChecked();
        w->findChild<QRadioButton*>("optItaliano")->setChecked(true);
        w->findChild<QPushButton*>("cmdOK")->click();
    });
    Controllo<QAction>(f.get(), "mnuFileSelezionaLingua")->trigger();
    EXPECT_TRUE(usa);
    EXPECT_FALSE(inglese);
    EXPECT_EQ(LeggiLinguaCorrente(), Lingua::Italiano);
    EXPECT_EQ(Controllo<QPushButton>(f.get(), "cmdStampa")->text(), "Stampa assegni");
    EXPECT_EQ(Controllo<QLineEdit>(f.get(), "txtElencoAssegni")->accessibleName(),
              "Elenco assegni");
    EXPECT_EQ(Controllo<QAction>(f.get(), "mnuFileFine")->text(), "&Fine");

    AllaProssimaFinestra([&](QWidget* w) {
        w->findChild<QRadioButton*>("optInglese")->setChecked(true);
        w->findChild<QPushButton*>("cmdOK")->click();
    });
    Controllo<QAction>(f.get(), "mnuFileSelezionaLingua")->trigger();
    EXPECT_EQ(LeggiLinguaCorrente(), Lingua::Inglese);
    struct Caso {
        const char* nome;
        QString testo;
    } casi[] = {
        {"cmdStampaMaschera", "Print mask"},
        {"cmdEsci", "Exit"},
        {"cmdCopiaElenco", "List copy"},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(Controllo<QPushButton>(f.get(), c.nome)->text(), c.testo);
    // What a screen reader reads each box by: its caption, without the colon.
    const Caso nomi[] = {
        {"cmbModuloAssegno", "Check form"},
        {"txtElencoAssegni", "Checks list"},
    };
    for (const Caso& c : nomi)
        EXPECT_EQ(Controllo<QWidget>(f.get(), c.nome)->accessibleName(), c.testo) << c.nome;
    EXPECT_EQ(Controllo<QAction>(f.get(), "mnuFileSelezionaLingua")->text(), "&Language setup");
    EXPECT_EQ(Controllo<QAction>(f.get(), "mnuAbout")->text(), "&About");
    EXPECT_EQ(Controllo<QMenu>(f.get(), "mnuFile")->title(), "&File");
    EXPECT_EQ(Controllo<QMenu>(f.get(), "mnuFileSetup")->title(), "&Setup");
}

// Qt's own words on a real message box follow the program's language, at start and when the
// language changes.
TEST_F(Finestre, QtsOwnButtonsSpeakTheProgramsLanguage) {
    auto f = Avvia();
    DialoghiQt qt;
    ImpostaDialoghi(&qt);
    auto pulsanti = [] {
        BoxQt persona;
        persona.Rispondi(BoxQt::Clic(QMessageBox::No));
        EXPECT_EQ(Messaggio(QStringLiteral("?"), Stile::SiNo), Risposta::No);
        EXPECT_EQ(persona.visti.size(), 1);
        QStringList testi = persona.visti.value(0).testiPulsanti;
        for (QString& t : testi)
            t.remove(u'&');
        return testi;
    };
    EXPECT_EQ(pulsanti(), (QStringList{QString::fromUtf8("Sì"), "No"}));
    AllaProssimaFinestra([&](QWidget* w) {
        w->findChild<QRadioButton*>("optUSA")->setChecked(true);
        w->findChild<QPushButton*>("cmdOK")->click();
    });
    Controllo<QAction>(f.get(), "mnuFileSelezionaLingua")->trigger();
    EXPECT_EQ(pulsanti(), (QStringList{"Yes", "No"}));
    ImpostaDialoghi(&dialoghi);
}

TEST_F(Finestre, AboutShowsVersionInTheLocaleAndTheArchiveInUse) {
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    Stato().PercorsoDatabase.clear();
    QStringList righe = FrmInformazioniSu::Informazioni().split('\n');
    ASSERT_EQ(righe.size(), 8);
    EXPECT_EQ(righe[5], "Stampa assegni. Versione 1,10");
    EXPECT_EQ(righe[7], "Attuale database in uso: ");

    Stato().LinguaCorrente = Lingua::Inglese;
    Stato().PercorsoDatabase = "/tmp/x.mdb";
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    righe = FrmInformazioniSu::Informazioni().split('\n');
    EXPECT_EQ(righe[5], "Checks management. Version 1.10");
    EXPECT_EQ(righe[7], "Current database is: /tmp/x.mdb");
    FrmInformazioniSu finestra;
    EXPECT_EQ(finestra.windowTitle(), "About");
    EXPECT_EQ(Controllo<QLabel>(&finestra, "lblInformazioni")->text(), righe.join('\n'));
}

TEST_F(Finestre, PrintButtonsCheckTheWindowAndPrintWithTheChosenModel) {
    CreaDimostrazione(cartella.Percorso());
    auto f = Avvia();
    f->show();
    QApplication::setActiveWindow(f.get());
    SuperficieRegistrata superficie;
    ImpostaStampante(&superficie);
    auto* cmb = Controllo<QComboBox>(f.get(), "cmbModuloAssegno");
    auto* txt = Controllo<QLineEdit>(f.get(), "txtElencoAssegni");
    auto* stampa = Controllo<QPushButton>(f.get(), "cmdStampa");
    auto* maschera = Controllo<QPushButton>(f.get(), "cmdStampaMaschera");

    stampa->click();
    EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::IndicareElenco)});
    EXPECT_TRUE(txt->hasFocus());
    txt->setText("1");
    dialoghi.mostrati.clear();
    stampa->click();
    maschera->click();
    EXPECT_EQ(dialoghi.Testi(),
              QList<QString>({Testo(T::IndicareModello), Testo(T::IndicareModello)}));
    EXPECT_TRUE(cmb->hasFocus());
    EXPECT_EQ(superficie.dialoghi, 0);

    // Five cheques, three a sheet: one question before the fourth.
    cmb->setEditText("BANCA POPOLARE A4");
    txt->setFocus();
    EXPECT_EQ(f->IndiceModello, 1);
    dialoghi.mostrati.clear();
    dialoghi.Rispondi(Risposta::OK);
    stampa->click();
    EXPECT_EQ(dialoghi.Testi(), DomandeFogli(2, 2));
    EXPECT_EQ(superficie.documentiChiusi, 2);
    EXPECT_NE(superficie.Trova(1, "Condominio Via Emilia 12"), nullptr);

    maschera->click();
    EXPECT_EQ(superficie.documentiChiusi, 3);
    EXPECT_EQ(dialoghi.RisposteRimaste(), 0);
    ImpostaStampante(nullptr);
}

// On a server the window is one connection: every print it starts goes through it, and one
// the server has closed is made again by the next command.
// A run to a printer fed from its tray asks nothing: its gauge says which sheet goes, and its
// Cancel stops the run once that sheet has gone, the register saying after which.
TEST_F(Finestre, ATrayRunShowsItsSheetsAndCancelStopsItAfterTheSheetThatWent) {
    CreaDimostrazione(cartella.Percorso());
    {
        // List 1 grows to 30 cheques: ten sheets of three.
        const Connessione db = Connessione::Apri(cartella.Percorso("Dimostrazione.mdb"));
        for (int volta = 0; volta < 5; ++volta)
            db.Esegui(QString::fromUtf8(
                "INSERT INTO DettaglioElenco (Elenco, Ordinale, Importo, Data, Città, "
                "Intestazione, Firma, Causa) SELECT Elenco, Ordinale + (SELECT max(Ordinale) FROM "
                "DettaglioElenco WHERE Elenco = 1), Importo, Data, Città, Intestazione, Firma, "
                "Causa FROM DettaglioElenco WHERE Elenco = 1 AND Ordinale <= 5"));
    }
    auto f = Avvia();
    f->show();
    QApplication::setActiveWindow(f.get());
    SuperficieRegistrata superficie;
    superficie.nomeStampante = QStringLiteral("Ufficio");
    ASSERT_TRUE(ScriviCalibrazione(QStringLiteral("Ufficio"), Calibrazione{0, 0, true}));
    ImpostaStampante(&superficie);
    ImpostaAttesaAvanzamento(0);
    Controllo<QComboBox>(f.get(), "cmbModuloAssegno")->setEditText("BANCA POPOLARE A4");
    Controllo<QLineEdit>(f.get(), "txtElencoAssegni")->setText("1");
    QStringList visti;
    QTimer persona;
    QObject::connect(&persona, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<QProgressDialog*>(w);
            if (!d || !d->isVisible() || d->objectName() != QLatin1String("frmAvanzamento"))
                continue;
            if (visti.isEmpty() || visti.last() != d->labelText())
                visti << d->labelText();
            if (d->labelText() == Testo(T::StampaFoglioDi).arg(4).arg(10)) {
                QTest::mouseClick(d->findChild<QPushButton*>("cmdAnnulla"), Qt::LeftButton);
                persona.stop();
            }
        }
    });
    persona.start(0);
    Controllo<QPushButton>(f.get(), "cmdStampa")->click();
    persona.stop();
    ImpostaAttesaAvanzamento(400);
    ImpostaStampante(nullptr);
    EXPECT_EQ(dialoghi.Testi(), QList<QString>{});
    ASSERT_FALSE(visti.isEmpty());
    EXPECT_EQ(visti.last(), Testo(T::StampaFoglioDi).arg(4).arg(10));
    EXPECT_EQ(superficie.documentiChiusi, 3);
    EXPECT_EQ(superficie.registro.count(QStringLiteral("Lavoro unico")), 1);
    EXPECT_GT(superficie.registro.lastIndexOf(QStringLiteral("Lavoro inviato")),
              superficie.registro.lastIndexOf(QStringLiteral("Fine")));
    const Connessione db = Connessione::Apri(cartella.Percorso("Dimostrazione.mdb"));
    const Cursore fine = db.Query("SELECT Esito, Foglio FROM RegistroStampe WHERE Evento = 'end'");
    ASSERT_EQ(fine.RecordCount(), 1);
    EXPECT_EQ(fine.Testo("Esito"), EsitoFermata);
    EXPECT_EQ(fine.Valore("Foglio").toInt(), 3);
    EXPECT_EQ(db.Query("SELECT count(*) AS n FROM RegistroStampe WHERE Evento = 'printed'")
                  .Valore("n")
                  .toInt(),
              9);
}

TEST_F(Finestre, OnAServerTheWindowPrintsThroughItsOneConnection) {
    const QString uri = DimostrazioneProva(MotoreProva::Server, cartella);
    ASSERT_FALSE(uri.isEmpty());
    ServerPostgres& server = ServerPostgres::Condiviso();
    const QString database = server.UltimoDatabase();
    ScriviFile(cartella.Percorso("Assegni.ini"), uri.toUtf8() + "\n");
    const int prima = server.SessioniFinite(database);
    ASSERT_GE(prima, 0);
    SuperficieRegistrata superficie;
    ImpostaStampante(&superficie);
    {
        auto f = Avvia();
        f->show();
        QApplication::setActiveWindow(f.get());
        auto* cmb = Controllo<QComboBox>(f.get(), "cmbModuloAssegno");
        auto* txt = Controllo<QLineEdit>(f.get(), "txtElencoAssegni");
        cmb->setFocus();
        cmb->setEditText("Banca Popolare A4");
        txt->setFocus();
        txt->setText("1");
        ASSERT_EQ(f->IndiceModello, 1);
        dialoghi.Rispondi(Risposta::OK);
        Controllo<QPushButton>(f.get(), "cmdStampa")->click();
        Controllo<QPushButton>(f.get(), "cmdStampaMaschera")->click();
        EXPECT_EQ(superficie.documentiChiusi, 3);
        EXPECT_EQ(server.SessioniAperte(database), 1);

        // The server ends the connection: the next print connects again, once.
        ASSERT_TRUE(server.Sql(QStringLiteral("postgres"),
                               "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE "
                               "datname = '" +
                                   database + "'"));
        ASSERT_GE(server.SessioniFinite(database), 0); // its backend has gone
        Controllo<QPushButton>(f.get(), "cmdStampaMaschera")->click();
        EXPECT_EQ(superficie.documentiChiusi, 4);
        EXPECT_EQ(server.SessioniAperte(database), 1);
        EXPECT_EQ(dialoghi.Testi(), DomandeFogli(2, 2));
    }
    ImpostaStampante(nullptr);
    EXPECT_EQ(server.SessioniFinite(database) - prima, 2);
}

TEST_F(Finestre, ControlsSitWhereTheirTwipsSayAndWindowsCentre) {
    auto f = Avvia();
    struct Caso {
        const char* nome;
        int x, y, w, h;
    } casi[] = {
        {"cmbModuloAssegno", 1680, 240, 2895, 315},  {"txtElencoAssegni", 1680, 720, 975, 285},
        {"lblDecodElenco", 3120, 720, 1455, 495},    {"fraElenco", 7080, 120, 2175, 2295},
        {"cmdCancellaElenco", 360, 1800, 1455, 255}, {"cmdStampa", 5040, 2520, 1935, 855},
        {"cmdEsci", 7320, 2640, 1695, 735},
    };
    // All moved together by as much as keeps them inside the style's margins.
    EXPECT_EQ(Controllo<QWidget>(f.get(), "lblModuloAssegno")->x(),
              MarginiFinestra(f.get()).left());
    for (const Caso& c : casi) {
        auto* controllo = Controllo<QWidget>(f.get(), c.nome);
        EXPECT_EQ(controllo->geometry(),
                  RettangoloTwips(c.x, c.y, c.w, c.h).translated(ScartoMargini(controllo)))
            << c.nome;
    }
    // Nothing is cut off by the window's edge.
    QWidget* area = f->centralWidget();
    for (QWidget* w : area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(area->rect().contains(w->geometry())) << w->objectName().toStdString();
    EXPECT_EQ(Controllo<QLabel>(f.get(), "lblModuloAssegno")->palette().color(QPalette::WindowText),
              QColor(0, 0, 128));
    // The program's green reads at only 4.47:1 on the light window: a shade darker.
    EXPECT_EQ(Controllo<QLabel>(f.get(), "lblDecodElenco")->palette().color(QPalette::WindowText),
              QColor(0, 122, 0));

    struct Centro {
        QSize schermo, finestra;
        QPoint atteso;
    } centri[] = {
        {{1024, 768}, {630, 250}, {197, 259}},
        {{800, 600}, {1000, 700}, {-100, -50}},
    };
    for (const Centro& c : centri)
        EXPECT_EQ(PosizioneCentrata(c.schermo, c.finestra), c.atteso);
}

// ---- creating and linking archives ----

class Archivi : public FinestraAperta {};

TEST_F(Archivi, CreatingANewFileWritesIniInTheFolderBeforeTheDialog) {
    QDir(cartella.Percorso()).mkdir("altrove");
    const QString altrove = cartella.Percorso("altrove");
    dialoghi.RispondiFile(altrove + "/nuovo", [&] { QDir::setCurrent(altrove); });
    Controllo<QAction>(f.get(), "mnuFileCrea")->trigger();
    const QString nuovo = altrove + "/nuovo.mdb";
    EXPECT_TRUE(QFile::exists(nuovo));
    EXPECT_EQ(Stato().PercorsoDatabase, nuovo);
    EXPECT_EQ(LeggiFile(cartella.Percorso("Assegni.ini")), (nuovo + "\n").toUtf8());
    EXPECT_FALSE(QFile::exists(altrove + "/Assegni.ini"));
    EXPECT_EQ(cmb->count(), 0);
    EXPECT_EQ(dialoghi.mostrati.value(0).titolo, "Creazione di un nuovo database");
    EXPECT_EQ(dialoghi.mostrati.value(0).filtro, "Database tipo Access  *.mdb |*.mdb");
    EXPECT_TRUE(TabellaMancante(Connessione::Apri(nuovo)).isEmpty());
}

TEST_F(Archivi, RefusalsOfCreateChangeNothing) {
    const QByteArray ini = LeggiFile(cartella.Percorso("Assegni.ini"));
    const QString altro = cartella.Percorso("altro.mdb");
    CreaArchivio(altro, {"Altro modello"});
    struct Caso {
        const char* nome;
        std::optional<QString> file;
        std::optional<Risposta> risposta;
        QString messaggio;
    } casi[] = {
        {"cancel", std::nullopt, std::nullopt, {}},
        {"empty name", QString(""), std::nullopt, {}},
        {"only the pattern", cartella.Percorso("*.mdb"), std::nullopt, {}},
        {"the archive in use, other case", cartella.Percorso("ARCHIVIO.MDB"), std::nullopt,
         Testo(T::DatabaseInUsoNonSovrascrivibile)},
        {"the archive in use, no ending", cartella.Percorso("archivio"), std::nullopt,
         Testo(T::DatabaseInUsoNonSovrascrivibile)},
        {"another archive, No", altro, Risposta::No,
         Testo(T::IlDatabase) + " " + altro + "\n" + Testo(T::GiaEsistenteSovrascrivere)},
    };
    // On a file system that tells letter case apart, the in-use name in other case is
    // still the same archive for the question.
    ScriviFile(cartella.Percorso("ARCHIVIO.MDB"), LeggiFile(percorso));
    for (const Caso& c : casi) {
        dialoghi.mostrati.clear();
        dialoghi.RispondiFile(c.file);
        if (c.risposta)
            dialoghi.Rispondi(*c.risposta);
        Controllo<QAction>(f.get(), "mnuFileCrea")->trigger();
        EXPECT_EQ(dialoghi.Testi(),
                  c.messaggio.isEmpty() ? QList<QString>{} : QList<QString>{c.messaggio})
            << c.nome;
        EXPECT_EQ(Stato().PercorsoDatabase, percorso) << c.nome;
        EXPECT_EQ(Voci(cmb), QStringList({"Banca d'Italia", "Cassa Rurale"})) << c.nome;
        EXPECT_EQ(LeggiFile(cartella.Percorso("Assegni.ini")), ini) << c.nome;
    }
    EXPECT_EQ(Connessione::Apri(altro).Query("SELECT * FROM TipiAssegni").RecordCount(), 1);
}

TEST_F(Archivi, RebuildingAnExistingArchiveAsksForEachTable) {
    const QString altro = cartella.Percorso("altro.txt");
    CreaArchivio(cartella.Percorso("altro.mdb"), {"Tenuto"});
    Connessione::Apri(cartella.Percorso("altro.mdb"))
        .Esegui("INSERT INTO Elenchi (Descrizione) VALUES ('x')");
    dialoghi.RispondiFile(altro); // ".txt" becomes ".mdb"
    for (Risposta r : {Risposta::Si, Risposta::No, Risposta::Si, Risposta::Si})
        dialoghi.Rispondi(r);
    Controllo<QAction>(f.get(), "mnuFileCrea")->trigger();
    const QString scelto = cartella.Percorso("altro.mdb");
    ASSERT_EQ(dialoghi.mostrati.size(), 5);
    EXPECT_EQ(dialoghi.mostrati[1].stile, 52);
    EXPECT_EQ(dialoghi.mostrati[2].testo, Testo(T::TabellaEsistente) + " 'TipiAssegni' " +
                                              Testo(T::ConfermaSostituisciTabella));
    EXPECT_EQ(dialoghi.mostrati[2].stile, 4);
    EXPECT_EQ(Stato().PercorsoDatabase, scelto);
    EXPECT_EQ(Voci(cmb), QStringList{"Tenuto"});
    Connessione db = Connessione::Apri(scelto);
    EXPECT_EQ(db.Query("SELECT * FROM Elenchi").RecordCount(), 0);
}

TEST_F(Archivi, NewArchiveNames) {
    struct Caso {
        const char* scelto;
        const char* nome;
    } casi[] = {
        {"/a/nuovo", "/a/nuovo.mdb"},           {"/a/nuovo.mdb", "/a/nuovo.mdb"},
        {"/a/NUOVO.MDB", "/a/NUOVO.MDB"},       {"/a/nuovo.txt", "/a/nuovo.mdb"},
        {"/a/nuovo.Mdb", "/a/nuovo.mdb"},       {"/a/nuovo.x", "/a/nuovo.mdb"},
        {"/a/nuovo.text", "/a/nuovo.text.mdb"}, {"/a.b/nuovo", "/a.b/nuovo.mdb"},
        {"/a/b.c/x", "/a/b.c/x.mdb"},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(NomeNuovoArchivio(c.scelto), c.nome) << c.scelto;
}

TEST_F(Archivi, LinkingChecksTheTablesAndWritesIniWhereItWas) {
    const QString parziale = cartella.Percorso("parziale.mdb");
    CreaArchivio(parziale, {}, {"TipiAssegni", "DettaglioElenco"});
    const QString testo = cartella.Percorso("note.mdb");
    ScriviFile(testo, "non sono un archivio\n");
    const QByteArray ini = LeggiFile(cartella.Percorso("Assegni.ini"));

    dialoghi.RispondiFile(std::nullopt);
    dialoghi.RispondiFile(QString());
    dialoghi.RispondiFile(parziale);
    dialoghi.RispondiFile(testo);
    for (int i = 0; i < 4; ++i)
        Controllo<QAction>(f.get(), "mnuFileCollega")->trigger();
    ASSERT_EQ(dialoghi.Testi().size(), 1);
    EXPECT_EQ(dialoghi.Testi()[0],
              "Attenzione: il database selezionato non contiene la tabella 'TipiAssegni'.\n"
              "Impossibile selezionare il database (" +
                  parziale + ").");
    EXPECT_EQ(dialoghi.mostrati[3].stile, 16);
    EXPECT_EQ(dialoghi.mostrati[0].titolo, "Selezione di un database esistente");
    EXPECT_EQ(Stato().PercorsoDatabase, percorso);
    EXPECT_EQ(LeggiFile(cartella.Percorso("Assegni.ini")), ini);
    EXPECT_EQ(LeggiFile(testo), "non sono un archivio\n");

    QDir(cartella.Percorso()).mkdir("sub");
    const QString vuoto = cartella.Percorso("sub/vuoto.mdb");
    CreaArchivio(vuoto);
    dialoghi.RispondiFile(vuoto, [&] { QDir::setCurrent(cartella.Percorso("sub")); });
    Controllo<QAction>(f.get(), "mnuFileCollega")->trigger();
    EXPECT_EQ(QDir::currentPath(), cartella.Percorso());
    EXPECT_EQ(Stato().PercorsoDatabase, vuoto);
    EXPECT_EQ(cmb->count(), 0);
    EXPECT_EQ(LeggiFile(cartella.Percorso("Assegni.ini")), (vuoto + "\n").toUtf8());
    EXPECT_FALSE(QFile::exists(cartella.Percorso("sub/Assegni.ini")));
}

// The link-server window as a clerk uses it: an address with a password is refused and never
// written; Test says what it found; OK links the address, which "Assegni.ini" then holds and
// the title names.
TEST_F(Archivi, LinkingAServerArchiveWritesItsAddressAndNeverAPassword) {
    const QByteArray ini = LeggiFile(cartella.Percorso("Assegni.ini"));
    QStringList provati;
    std::optional<QString> esito = QString("server non raggiungibile");
    f->provaServer = [&](const QString& indirizzo) {
        provati << indirizzo;
        return esito;
    };
    const QString conPassword = "postgresql://clerk:segreto@127.0.0.1:1/ufficio";
    const QString indirizzo = "postgresql://clerk@127.0.0.1:1/ufficio?sslmode=disable";
    bool vista = false;
    AllaProssimaFinestra([&](QWidget* w) {
        vista = true;
        EXPECT_EQ(w->objectName(), "frmCollegaServer");
        EXPECT_EQ(w->windowTitle(), Testo(T::CollegamentoArchivioServer));
        auto* casella = Controllo<QLineEdit>(w, "txtIndirizzo");
        EXPECT_EQ(casella->text(), ""); // a file is in use
        QTest::mouseClick(casella, Qt::LeftButton);
        QTest::keyClicks(casella, conPassword);
        QTest::mouseClick(Controllo<QPushButton>(w, "cmdProva"), Qt::LeftButton);
        esito = std::nullopt;
        QTest::mouseClick(Controllo<QPushButton>(w, "cmdOK"), Qt::LeftButton);
        EXPECT_TRUE(w->isVisible());
        casella->selectAll();
        QTest::keyClicks(casella, indirizzo);
        QTest::mouseClick(Controllo<QPushButton>(w, "cmdProva"), Qt::LeftButton);
        QTest::mouseClick(Controllo<QPushButton>(w, "cmdOK"), Qt::LeftButton);
        EXPECT_FALSE(w->isVisible());
    });
    Controllo<QAction>(f.get(), "mnuFileCollegaServer")->trigger();
    EXPECT_TRUE(vista);
    EXPECT_EQ(provati, QStringList({conPassword, conPassword, indirizzo, indirizzo}));
    const QList<QString> testi = dialoghi.Testi();
    ASSERT_GE(testi.size(), 3);
    EXPECT_EQ(testi[0], "server non raggiungibile");
    EXPECT_EQ(dialoghi.mostrati[0].stile, 16);
    EXPECT_EQ(testi[1], Testo(T::IndirizzoConPassword));
    EXPECT_EQ(dialoghi.mostrati[1].stile, 16);
    EXPECT_EQ(testi[2], Testo(T::ConnessioneRiuscita));
    EXPECT_EQ(dialoghi.mostrati[2].stile, 64);
    // The server of the test does not exist: the models cannot be read, and that is said.
    EXPECT_EQ(testi.size(), 4);
    EXPECT_EQ(LeggiFile(cartella.Percorso("Assegni.ini")), (indirizzo + "\n").toUtf8());
    EXPECT_NE(LeggiFile(cartella.Percorso("Assegni.ini")), ini);
    EXPECT_EQ(Stato().PercorsoDatabase, indirizzo);
    EXPECT_TRUE(f->windowTitle().endsWith("ufficio su 127.0.0.1")) << f->windowTitle();

    // Opened again, the window starts from the address in use.
    AllaProssimaFinestra([&](QWidget* w) {
        EXPECT_EQ(Controllo<QLineEdit>(w, "txtIndirizzo")->text(), indirizzo);
        QTest::mouseClick(Controllo<QPushButton>(w, "cmdAnnulla"), Qt::LeftButton);
    });
    Controllo<QAction>(f.get(), "mnuFileCollegaServer")->trigger();
    EXPECT_EQ(Stato().PercorsoDatabase, indirizzo);
}

// No way of writing "Assegni.ini" takes an address with a password: the old file stays.
TEST_F(Archivi, AssegniIniNeverTakesAPassword) {
    const QByteArray ini = LeggiFile(cartella.Percorso("Assegni.ini"));
    for (const QString uri : {"postgresql://clerk:segreto@127.0.0.1:1/ufficio",
                              "postgres:///ufficio?host=/tmp&password=segreto",
                              "postgresql://127.0.0.1:1/ufficio?user=clerk&PASSWORD=segreto",
                              "host=127.0.0.1 port=1 dbname=ufficio password=segreto",
                              "dbname=ufficio password = 'segreto \\' e basta'"}) {
        EXPECT_THROW(ScriviFileIni(cartella.Percorso(), uri), ErroreArchivio) << uri;
        EXPECT_THROW(CollegaArchivioServer(uri), ErroreArchivio) << uri;
        EXPECT_EQ(ProvaArchivioServer(uri), Testo(T::IndirizzoConPassword)) << uri;
        EXPECT_EQ(LeggiFile(cartella.Percorso("Assegni.ini")), ini) << uri;
        EXPECT_FALSE(ArchivioMostrato(uri).contains("segreto")) << ArchivioMostrato(uri);
        EXPECT_FALSE(NomeBreveArchivio(uri).contains("segreto")) << NomeBreveArchivio(uri);
    }
    EXPECT_EQ(ProvaArchivioServer(percorso), Testo(T::IndicareIndirizzoServer));
}

TEST_F(Archivi, AnIniThatCannotBeWrittenIsReportedAndNothingChanges) {
    // A folder where "Assegni.ini" should be: the write fails, the old state stays.
    QFile::remove(cartella.Percorso("Assegni.ini"));
    QDir(cartella.Percorso()).mkdir("Assegni.ini");
    const QString vuoto = cartella.Percorso("vuoto.mdb");
    CreaArchivio(vuoto);
    dialoghi.RispondiFile(vuoto);
    Controllo<QAction>(f.get(), "mnuFileCollega")->trigger();
    ASSERT_EQ(dialoghi.mostrati.size(), 2);
    EXPECT_EQ(dialoghi.mostrati[1].stile, 16);
    EXPECT_EQ(dialoghi.mostrati[1].titolo, "Stampa assegni");
    EXPECT_EQ(Stato().PercorsoDatabase, percorso);
    EXPECT_EQ(cmb->count(), 2);
}

// The archives of the File menu's list, as its items offer them when it opens: the texts of
// the visible ones.
QStringList OffertiNelMenu(QWidget* f) {
    emit f->findChild<QMenu*>(QStringLiteral("mnuFile"))->aboutToShow();
    QStringList offerti;
    for (int i = 1; i <= ArchiviRecentiMassimi; ++i) {
        auto* voce = f->findChild<QAction*>(QStringLiteral("mnuFileRecente%1").arg(i));
        if (voce && voce->isVisible())
            offerti << voce->text();
    }
    return offerti;
}

// Picks the File menu's item with the keys, as a person does: Alt+F, then its number.
void ScegliDalMenuFile(QWidget* f, int numero) {
    QApplication::setActiveWindow(f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    QWidget* fuoco = QApplication::focusWidget();
    QTest::keyClick(fuoco ? fuoco : f, Qt::Key_F, Qt::AltModifier);
    auto* menu = f->findChild<QMenu*>(QStringLiteral("mnuFile"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == menu; }, 2000));
    QTest::keyClick(menu, Qt::Key(Qt::Key_0 + numero));
    QApplication::processEvents();
}

// The File menu keeps the five archives last linked, the latest first and none twice, in the
// settings; picking one links it as Link does, a file no longer there is told as Link tells
// it and leaves the list.
TEST_F(Archivi, TheFileMenuOffersTheLastFiveArchivesLinked) {
    // The archive opened at the start is the first.
    EXPECT_EQ(OffertiNelMenu(f.get()), QStringList{"&1 " + percorso});
    QStringList archivi;
    for (int i = 1; i <= 6; ++i) {
        // A name with "&" shows it as it is, no key of its own.
        archivi << cartella.Percorso(QStringLiteral("R&D %1.mdb").arg(i));
        CreaArchivio(archivi.last(), {QStringLiteral("Modello %1").arg(i)});
        dialoghi.RispondiFile(archivi.last());
        Controllo<QAction>(f.get(), "mnuFileCollega")->trigger();
    }
    const auto voci = [](const QStringList& nomi) {
        QStringList testi;
        for (int i = 0; i < nomi.size(); ++i)
            testi << QStringLiteral("&%1 %2").arg(i + 1).arg(QString(nomi[i]).replace("&", "&&"));
        return testi;
    };
    EXPECT_EQ(OffertiNelMenu(f.get()),
              voci({archivi[5], archivi[4], archivi[3], archivi[2], archivi[1]}));

    // The third, R&D 4, with the keys: linked as Link links it, and first now.
    dialoghi.mostrati.clear();
    ScegliDalMenuFile(f.get(), 3);
    EXPECT_EQ(dialoghi.Testi(), QList<QString>{});
    EXPECT_EQ(Stato().PercorsoDatabase, archivi[3]);
    EXPECT_EQ(Voci(cmb), QStringList{"Modello 4"});
    EXPECT_EQ(LeggiFile(cartella.Percorso("Assegni.ini")), (archivi[3] + "\n").toUtf8());
    const QStringList attesi = {archivi[3], archivi[5], archivi[4], archivi[2], archivi[1]};
    EXPECT_EQ(OffertiNelMenu(f.get()), voci(attesi));
    // Kept in the settings: the next start offers them too.
    EXPECT_EQ(LeggiArchiviRecenti(), attesi);
    {
        auto dopo = Avvia();
        EXPECT_EQ(OffertiNelMenu(dopo.get()), voci(attesi));
    }

    // R&D 5, removed meanwhile: the message Link gives for it, and gone from the list; the
    // archive in use stays.
    QFile::remove(archivi[4]);
    dialoghi.mostrati.clear();
    ScegliDalMenuFile(f.get(), 3);
    EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::ArchivioInesistente).arg(archivi[4])});
    EXPECT_EQ(dialoghi.mostrati.value(0).stile, 16);
    EXPECT_EQ(Stato().PercorsoDatabase, archivi[3]);
    EXPECT_EQ(LeggiFile(cartella.Percorso("Assegni.ini")), (archivi[3] + "\n").toUtf8());
    EXPECT_EQ(OffertiNelMenu(f.get()), voci({archivi[3], archivi[5], archivi[2], archivi[1]}));
    // Link says the same of a file that went between the dialog and the link.
    dialoghi.mostrati.clear();
    dialoghi.RispondiFile(archivi[4]);
    Controllo<QAction>(f.get(), "mnuFileCollega")->trigger();
    EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::ArchivioInesistente).arg(archivi[4])});
    // A file that is no archive is not linked, silently as Link does, and stays offered.
    ScriviFile(archivi[1], "non sono un archivio\n");
    dialoghi.mostrati.clear();
    ScegliDalMenuFile(f.get(), 4);
    EXPECT_EQ(dialoghi.Testi(), QList<QString>{});
    EXPECT_EQ(Stato().PercorsoDatabase, archivi[3]);
    EXPECT_EQ(OffertiNelMenu(f.get()).size(), 4);
}

// Server addresses are offered as files are; an address with a password never reaches the
// list nor the settings, and picking an address tries it as the link-server window does.
TEST_F(Archivi, TheFileMenuKeepsServerAddressesAndNeverAPassword) {
    const QString indirizzo = "postgresql://clerk@127.0.0.1:1/ufficio?sslmode=disable";
    const QString conPassword = "postgresql://clerk:segreto@127.0.0.1:1/ufficio";
    QStringList provati;
    std::optional<QString> esito = QString("server non raggiungibile");
    f->provaServer = [&](const QString& a) {
        provati << a;
        return esito;
    };
    // Written by hand, or by another program: left out.
    ScriviArchiviRecenti({conPassword, percorso});
    EXPECT_EQ(ArchiviRecenti(), QStringList{percorso});
    EXPECT_TRUE(RicordaArchivio(conPassword));
    EXPECT_TRUE(RicordaArchivio(indirizzo));
    EXPECT_EQ(OffertiNelMenu(f.get()), QStringList({"&1 " + indirizzo, "&2 " + percorso}));
    const QString impostazioni = QSettings("Assegni", "Assegni").fileName();
    ScriviArchiviRecenti(ArchiviRecenti());
    EXPECT_FALSE(LeggiFile(impostazioni).contains("segreto"));

    // The server does not answer: said as the window says it, nothing changes.
    dialoghi.mostrati.clear();
    ScegliDalMenuFile(f.get(), 1);
    EXPECT_EQ(provati, QStringList{indirizzo});
    EXPECT_EQ(dialoghi.Testi(), QList<QString>{"server non raggiungibile"});
    EXPECT_EQ(dialoghi.mostrati.value(0).stile, 16);
    EXPECT_EQ(Stato().PercorsoDatabase, percorso);
    EXPECT_EQ(OffertiNelMenu(f.get()).size(), 2);
    // It answers: "Assegni.ini" holds the address (the models of the test's server that is no
    // server cannot be read, and that is said).
    esito = std::nullopt;
    ScegliDalMenuFile(f.get(), 1);
    EXPECT_EQ(LeggiFile(cartella.Percorso("Assegni.ini")), (indirizzo + "\n").toUtf8());
    EXPECT_EQ(Stato().PercorsoDatabase, indirizzo);
    // The file picked back from the list.
    ScegliDalMenuFile(f.get(), 2);
    EXPECT_EQ(Stato().PercorsoDatabase, percorso);
    EXPECT_EQ(OffertiNelMenu(f.get()), QStringList({"&1 " + percorso, "&2 " + indirizzo}));
}

// The variable set for the test, and as it was again after it.
class Ambiente {
public:
    Ambiente(const char* nome, const std::optional<QString>& valore)
        : nome(nome),
          prima(qEnvironmentVariableIsSet(nome) ? std::optional<QByteArray>(qgetenv(nome))
                                                : std::nullopt) {
        if (valore)
            qputenv(nome, QFile::encodeName(*valore));
        else
            qunsetenv(nome);
    }
    ~Ambiente() {
        if (prima)
            qputenv(nome, *prima);
        else
            qunsetenv(nome);
    }
    Ambiente(const Ambiente&) = delete;
    Ambiente& operator=(const Ambiente&) = delete;

private:
    const char* nome;
    std::optional<QByteArray> prima;
};

// Started from the desktop's menu, in a folder with no "Assegni.ini", the program reads the
// one in the user's configuration folder and a link writes it there, the folder made when
// it is not there yet; one in the current folder holds as it always did.
TEST_F(Finestre, WithoutAnIniHereTheOneInTheConfigurationFolderIsUsed) {
    const QString configurazione = cartella.Percorso("configurazione");
    const Ambiente xdg("XDG_CONFIG_HOME", configurazione);
    EXPECT_EQ(CartellaConfigurazione(), configurazione + "/Assegni");
    {
        // Not set, or not an absolute path: the home's .config.
        const Ambiente casa("HOME", cartella.Percorso("casa"));
        for (const std::optional<QString>& valore :
             {std::optional<QString>(), std::optional<QString>("relativa/config")}) {
            const Ambiente vuota("XDG_CONFIG_HOME", valore);
            EXPECT_EQ(CartellaConfigurazione(), cartella.Percorso("casa/.config/Assegni"));
        }
    }
    const QString ini = configurazione + "/Assegni/Assegni.ini";
    const QString primo = cartella.Percorso("primo.mdb");
    const QString secondo = cartella.Percorso("secondo.mdb");
    CreaArchivio(primo, {"Primo"});
    CreaArchivio(secondo, {"Secondo"});

    // No "Assegni.ini" anywhere yet: none is set, and the link makes the folder and the file.
    {
        auto f = Avvia();
        EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::DatabaseNonImpostato)});
        dialoghi.RispondiFile(primo);
        Controllo<QAction>(f.get(), "mnuFileCollega")->trigger();
        EXPECT_EQ(LeggiFile(ini), (primo + "\n").toUtf8());
        EXPECT_FALSE(QFile::exists(cartella.Percorso("Assegni.ini")));
    }
    // The next start opens it, and a link rewrites it there.
    dialoghi.mostrati.clear();
    {
        auto f = Avvia();
        EXPECT_EQ(dialoghi.Testi(), QList<QString>{});
        EXPECT_EQ(Stato().PercorsoDatabase, primo);
        EXPECT_EQ(Voci(Controllo<QComboBox>(f.get(), "cmbModuloAssegno")), QStringList{"Primo"});
        dialoghi.RispondiFile(secondo);
        Controllo<QAction>(f.get(), "mnuFileCollega")->trigger();
        EXPECT_EQ(LeggiFile(ini), (secondo + "\n").toUtf8());
        EXPECT_FALSE(QFile::exists(cartella.Percorso("Assegni.ini")));
    }
    // One here holds: it is read and written, the user's stays as it is.
    ScriviFile(cartella.Percorso("Assegni.ini"), primo.toUtf8());
    {
        auto f = Avvia();
        EXPECT_EQ(Stato().PercorsoDatabase, primo);
        dialoghi.RispondiFile(secondo);
        Controllo<QAction>(f.get(), "mnuFileCollega")->trigger();
        EXPECT_EQ(LeggiFile(cartella.Percorso("Assegni.ini")), (secondo + "\n").toUtf8());
        EXPECT_EQ(LeggiFile(ini), (secondo + "\n").toUtf8());
    }
    // A folder of that name in the way of the configuration folder: the link says the file
    // was not written, and nothing changes.
    QFile::remove(cartella.Percorso("Assegni.ini"));
    const Ambiente bloccata("XDG_CONFIG_HOME", cartella.Percorso("primo.mdb"));
    dialoghi.mostrati.clear();
    {
        auto f = Avvia();
        dialoghi.RispondiFile(secondo);
        Controllo<QAction>(f.get(), "mnuFileCollega")->trigger();
        ASSERT_EQ(dialoghi.mostrati.size(), 3);
        EXPECT_EQ(dialoghi.mostrati[2].stile, 16);
        EXPECT_TRUE(Stato().PercorsoDatabase.isEmpty());
    }
    EXPECT_EQ(LeggiFile(ini), (secondo + "\n").toUtf8());
}

} // namespace

// The main window on the demo archive, driven as a person does: a click into a box, the keys,
// then a click on a button, so the checks on leaving run as they do for the user.
class FinestraDaUtente : public Finestre {
protected:
    void SetUp() override {
        Finestre::SetUp();
        CreaDimostrazione(cartella.Percorso());
        f = Avvia();
        f->show();
        QApplication::setActiveWindow(f.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        ImpostaStampante(&superficie);
        cmb = Controllo<QComboBox>(f.get(), "cmbModuloAssegno");
        txt = Controllo<QLineEdit>(f.get(), "txtElencoAssegni");
        primo = Controllo<QLineEdit>(f.get(), "txtPrimoFoglio");
        stampa = Controllo<QPushButton>(f.get(), "cmdStampa");
    }
    void TearDown() override {
        ImpostaStampante(nullptr);
        Finestre::TearDown();
    }
    void Scrivi(QLineEdit* box, const QString& testo) {
        QTest::mouseClick(box, Qt::LeftButton);
        box->selectAll();
        QTest::keyClicks(box, testo);
    }
    // The demo list and model chosen as a user does; the model is then the current one.
    void Scegli() {
        Scrivi(cmb->lineEdit(), QStringLiteral("Banca Popolare A4"));
        Scrivi(txt, QStringLiteral("1"));
        QTest::mouseClick(primo, Qt::LeftButton);
        ASSERT_EQ(f->IndiceModello, 1);
        dialoghi.mostrati.clear();
    }
    SuperficieRegistrata superficie;
    std::unique_ptr<FrmAssegni> f;
    QComboBox* cmb;
    QLineEdit* txt;
    QLineEdit* primo;
    QPushButton* stampa;
};

TEST_F(FinestraDaUtente, AnUnknownModelStopsTheClickThatLeftItsBox) {
    Scegli();
    Scrivi(cmb->lineEdit(), QStringLiteral("Modello ignoto"));
    QTest::mouseClick(stampa, Qt::LeftButton);
    EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::ModelloInesistente)});
    EXPECT_EQ(superficie.dialoghi, 0) << "nothing printed with the previous model";
    EXPECT_TRUE(superficie.testi.isEmpty());
    EXPECT_TRUE(cmb->hasFocus());
    EXPECT_EQ(f->IndiceModello, 1);

    // A menu item reached without moving the focus runs the box's check first.
    dialoghi.mostrati.clear();
    Controllo<QAction>(f.get(), "mnuFileImpostaStampante")->trigger();
    EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::ModelloInesistente)});
    EXPECT_EQ(superficie.dialoghi, 0);
}

TEST_F(FinestraDaUtente, EnterOnAFocusedButtonPressesIt) {
    QString aperta;
    AllaProssimaFinestra([&](QWidget* w) {
        aperta = w->objectName();
        static_cast<QDialog*>(w)->reject();
    });
    auto* nuovo = Controllo<QPushButton>(f.get(), "cmdNuovoModello");
    nuovo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(nuovo, Qt::Key_Return);
    EXPECT_EQ(aperta, "frmNuovoModello");
}

TEST_F(FinestraDaUtente, ExitLeavesAtOnceWhateverTheBoxesHold) {
    for (const char* uscita : {"cmdEsci", "mnuFileFine"}) {
        f->show();
        QApplication::setActiveWindow(f.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        Scrivi(primo, QStringLiteral("-1"));
        Scrivi(cmb->lineEdit(), QStringLiteral("Nessun modello"));
        if (QString(uscita) == "cmdEsci")
            QTest::mouseClick(Controllo<QPushButton>(f.get(), uscita), Qt::LeftButton);
        else
            Controllo<QAction>(f.get(), uscita)->trigger();
        EXPECT_FALSE(f->isVisible()) << uscita;
    }
    EXPECT_TRUE(dialoghi.Testi().isEmpty()) << dialoghi.Testi().join('\n').toStdString();
}

// The keys of a desktop, in both languages: Ctrl+F looks a list up, Ctrl+O links an archive,
// Ctrl+P prints the cheques as the button does, Ctrl+Q quits; every menu and item has its
// access key, none twice in a menu, no English in the Italian menus, and Alt with the keys of
// File and of its last item quits too.
TEST_F(FinestraDaUtente, TheDesktopsKeysReachTheirCommandsInBothLanguages) {
    const auto tasto = [](const QString& voce) {
        const qsizetype i = voce.indexOf('&');
        return i < 0 || i + 1 >= voce.size() ? QChar() : voce[i + 1].toLower();
    };
    const std::function<void(QWidget*, Lingua)> controllaMenu = [&](QWidget* menu, Lingua l) {
        QString usati;
        for (QAction* voce : menu->actions()) {
            if (voce->isSeparator() || !voce->isVisible())
                continue;
            const QString testo = voce->text();
            EXPECT_EQ(testo.count('&'), 1) << testo;
            EXPECT_FALSE(usati.contains(tasto(testo))) << testo;
            usati += tasto(testo);
            for (const char* inglese : {"Setup", "Language", "Help", "About", "Print"})
                EXPECT_FALSE(l == Lingua::Italiano && testo.contains(QLatin1String(inglese)))
                    << testo;
            if (voce->menu())
                controllaMenu(voce->menu(), l);
        }
    };
    // A key reaches the window the desktop has active: again after each window it opened.
    const auto attiva = [&] {
        f->show();
        QApplication::setActiveWindow(f.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    };
    for (Lingua lingua : {Lingua::Italiano, Lingua::Inglese}) {
        Stato().LinguaCorrente = lingua;
        f->CambiaLingua();
        controllaMenu(f->menuBar(), lingua);
        QList<QAction*> aiuto = Controllo<QMenu>(f.get(), "mnuHelp")->actions();
        aiuto.removeIf([](const QAction* a) { return a->isSeparator(); });
        EXPECT_EQ(aiuto, QList<QAction*>({Controllo<QAction>(f.get(), "mnuGuida"),
                                          Controllo<QAction>(f.get(), "mnuAbout")}));

        attiva();
        QString aperta;
        AllaProssimaFinestra([&](QWidget* w) {
            aperta = w->objectName();
            static_cast<QDialog*>(w)->reject();
        });
        QTest::keyClick(f.get(), Qt::Key_F, Qt::ControlModifier);
        EXPECT_EQ(aperta, "frmHelp");

        dialoghi.RispondiFile(std::nullopt);
        attiva();
        QTest::keyClick(f.get(), Qt::Key_O, Qt::ControlModifier);
        ASSERT_EQ(dialoghi.mostrati.size(), 1);
        EXPECT_EQ(dialoghi.mostrati[0].titolo, Testo(T::SelezioneDatabase, lingua));

        Scegli();
        superficie = SuperficieRegistrata();
        // The list printed in the first language is in the register: printed again, as reprints.
        const bool ristampa = lingua == Lingua::Inglese;
        if (ristampa)
            dialoghi.Rispondi(Risposta::Si);
        dialoghi.Rispondi(Risposta::OK);
        attiva();
        QTest::keyClick(f.get(), Qt::Key_P, Qt::ControlModifier);
        ASSERT_EQ(dialoghi.Testi().size(), ristampa ? 2 : 1);
        EXPECT_TRUE(DomandaFoglio(dialoghi.Testi().last()));
        EXPECT_EQ(superficie.documentiChiusi, 2);

        attiva();
        QTest::keyClick(f.get(), Qt::Key_Q, Qt::ControlModifier);
        EXPECT_FALSE(f->isVisible());

        auto* file = Controllo<QMenu>(f.get(), "mnuFile");
        attiva();
        QTest::keyClick(f.get(), Qt::Key_F, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == file; }));
        const QChar fine = tasto(Controllo<QAction>(f.get(), "mnuFileFine")->text());
        QTest::keyClick(file, fine.toLatin1());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !f->isVisible(); }));
        dialoghi.mostrati.clear();
    }
}

TEST_F(FinestraDaUtente, ANegativeFirstSheetCountIsATypeError) {
    Scegli();
    for (const char* conteggio : {"-1", "-0003", "1.5", "99999"}) {
        dialoghi.mostrati.clear();
        Scrivi(primo, QString::fromLatin1(conteggio));
        QTest::mouseClick(stampa, Qt::LeftButton);
        EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::FormatoErrato)}) << conteggio;
        EXPECT_TRUE(primo->hasFocus()) << conteggio;
        EXPECT_EQ(superficie.dialoghi, 0) << conteggio;
    }
}

// The demo model holds three cheques a sheet: a first sheet of four would print its fourth
// cheque past the sheet's foot. Printing and the preview refuse it, the focus back in the box,
// nothing drawn; three print.
TEST_F(FinestraDaUtente, AFirstSheetPastTheModelsSheetIsRefused) {
    Scegli();
    for (const char* voce : {"cmdStampa", "mnuStampaAnteprimaAssegni"}) {
        superficie = SuperficieRegistrata();
        dialoghi.mostrati.clear();
        Scrivi(primo, QStringLiteral("4"));
        if (QString(voce) == "cmdStampa")
            QTest::mouseClick(stampa, Qt::LeftButton);
        else
            Controllo<QAction>(f.get(), voce)->trigger();
        EXPECT_EQ(dialoghi.Testi(),
                  QList<QString>{Testo(T::PrimoFoglioOltreModello) + QStringLiteral(" 3")})
            << voce;
        EXPECT_TRUE(primo->hasFocus()) << voce;
        EXPECT_TRUE(superficie.testi.isEmpty()) << voce;
    }
    superficie = SuperficieRegistrata();
    dialoghi.mostrati.clear();
    Scrivi(primo, QStringLiteral("3"));
    dialoghi.Rispondi(Risposta::OK);
    QTest::mouseClick(stampa, Qt::LeftButton);
    EXPECT_EQ(dialoghi.Testi(), DomandeFogli(2, 2));
    EXPECT_EQ(superficie.documentiChiusi, 2);
}

// The first serial box: empty while the model has printed no form with a serial; a print with
// a serial typed records the forms and the box goes on after them; another model proposes its
// own. The list printed again is asked about through the real message box: No prints nothing,
// Yes reprints it on the next forms. The box is read by its caption in both languages and
// comes between the list and the first sheet's count in the tab order.
TEST_F(FinestraDaUtente, TheFirstSerialBoxProposesTheNextFormAndAReprintIsAsked) {
    auto* seriale = Controllo<QLineEdit>(f.get(), "txtPrimoSeriale");
    for (Lingua lingua : {Lingua::Inglese, Lingua::Italiano}) {
        Stato().LinguaCorrente = lingua;
        f->CambiaLingua();
        // Read as its caption, without the colon.
        EXPECT_EQ(seriale->accessibleName() + u':', Testo(T::PrimoSeriale, lingua));
        EXPECT_EQ(Controllo<QLabel>(f.get(), "lblPrimoSeriale")->text(),
                  Testo(T::PrimoSeriale, lingua));
    }
    auto* aiuto = Controllo<QPushButton>(f.get(), "cmdHelp");
    QWidget* dopo = aiuto->nextInFocusChain();
    while (dopo->focusPolicy() == Qt::NoFocus)
        dopo = dopo->nextInFocusChain();
    EXPECT_EQ(dopo, seriale);
    dopo = seriale->nextInFocusChain();
    while (dopo->focusPolicy() == Qt::NoFocus)
        dopo = dopo->nextInFocusChain();
    EXPECT_EQ(dopo, primo);

    Scegli();
    EXPECT_EQ(seriale->text(), QString());
    Scrivi(seriale, QStringLiteral("4100"));
    superficie = SuperficieRegistrata();
    dialoghi.Rispondi(Risposta::OK);
    QTest::mouseClick(stampa, Qt::LeftButton);
    EXPECT_EQ(superficie.documentiChiusi, 2);
    EXPECT_EQ(seriale->text(), QStringLiteral("4105"));
    Connessione db = Connessione::Apri(Stato().PercorsoDatabase);
    EXPECT_EQ(SerialiOccupati(db, QStringLiteral("Banca Popolare A4"), 4090, 30),
              (QList<qint64>{4100, 4101, 4102, 4103, 4104}));

    // Another model, a copy of the first: no form of its own printed yet.
    QStringList colonne = db.Colonne(QStringLiteral("TipiAssegni"));
    colonne.removeAll(QStringLiteral("Indice"));
    colonne.removeAll(QStringLiteral("Descrizione"));
    db.Esegui(QStringLiteral("INSERT INTO TipiAssegni (Descrizione, %1) SELECT 'Cassa Rurale', %1 "
                             "FROM TipiAssegni WHERE Indice = 1")
                  .arg(colonne.join(QStringLiteral(", "))));
    Scrivi(cmb->lineEdit(), QStringLiteral("Cassa Rurale"));
    QTest::mouseClick(primo, Qt::LeftButton);
    EXPECT_EQ(seriale->text(), QString());
    Scegli();
    EXPECT_EQ(seriale->text(), QStringLiteral("4105"));

    DialoghiQt qt;
    ImpostaDialoghi(&qt);
    {
        superficie = SuperficieRegistrata();
        BoxQt persona;
        persona.Rispondi(BoxQt::Clic(QMessageBox::No));
        QTest::mouseClick(stampa, Qt::LeftButton);
        ASSERT_EQ(persona.visti.size(), 1);
        const BoxQt::Visto& v = persona.visti[0];
        EXPECT_TRUE(v.testo.startsWith(Testo(T::AssegniGiaStampati).arg(5))) << v.testo;
        EXPECT_TRUE(v.testo.contains(Testo(T::NumeriDiSerie).arg(QStringLiteral("4100-4104"))))
            << v.testo;
        EXPECT_TRUE(v.testo.endsWith(Testo(T::StampareComeRistampe)));
        EXPECT_EQ(v.pulsanti, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(v.icona, QMessageBox::Warning);
        EXPECT_EQ(superficie.documentiChiusi, 0);
        EXPECT_EQ(superficie.dialoghi, 1);
    }
    {
        superficie = SuperficieRegistrata();
        BoxQt persona;
        persona.Rispondi(BoxQt::Clic(QMessageBox::Yes));
        persona.Rispondi(BoxQt::Clic(QMessageBox::Ok));
        QTest::mouseClick(stampa, Qt::LeftButton);
        ASSERT_EQ(persona.visti.size(), 2);
        EXPECT_EQ(persona.visti[1].testo, DomandaNuovoFoglio(2, 2));
        EXPECT_EQ(superficie.documentiChiusi, 2);
    }
    ImpostaDialoghi(&dialoghi);
    EXPECT_EQ(seriale->text(), QStringLiteral("4110"));
    QList<qint32> chiavi;
    LettoreRighe righe(db, QStringLiteral("SELECT Indice FROM DettaglioElenco WHERE Elenco = 1"));
    while (righe.Avanza())
        chiavi << qint32(righe.Intero(0));
    QList<qint64> sullaCarta;
    for (const VoceRegistro& v : StampeDegliAssegni(db, chiavi)) {
        EXPECT_EQ(v.evento, EventoRegistro::Ristampato);
        sullaCarta << v.seriale.value_or(0);
    }
    EXPECT_EQ(sullaCarta, (QList<qint64>{4105, 4106, 4107, 4108, 4109}));
    EXPECT_TRUE(SerialiOccupati(db, QStringLiteral("Banca Popolare A4"), 4100, 5).isEmpty())
        << "the forms reprinted are voided";
}

// Seven cheques, three a sheet: the real message box asks for a new sheet before the fourth
// and the seventh cheque, and OK goes on; Cancel at the second question stops after two.
TEST_F(FinestraDaUtente, APrintRunAnsweredThroughTheRealMessageBox) {
    {
        Connessione db = Connessione::Apri(Stato().PercorsoDatabase);
        for (int i = 6; i <= 7; ++i)
            db.Esegui(QString::fromUtf8("INSERT INTO DettaglioElenco (Elenco, Ordinale, Città, "
                                        "Data, Intestazione, Importo, Causa, Firma) VALUES (1, "
                                        "?, 'Bologna', '2026-12-21 00:00:00', ?, 1000000, "
                                        "'', '')"),
                      {i, QStringLiteral("Beneficiario %1").arg(i)});
    }
    Scegli();
    DialoghiQt qt;
    ImpostaDialoghi(&qt);
    // The second run prints the list again: Yes to the reprint first.
    struct Caso {
        QList<BoxQt::Gesto> risposte;
        int fogli;
    } casi[] = {
        {{BoxQt::Clic(QMessageBox::Ok), BoxQt::Tasto(Qt::Key_Return)}, 3},
        {{BoxQt::Clic(QMessageBox::Yes), BoxQt::Clic(QMessageBox::Ok),
          BoxQt::Clic(QMessageBox::Cancel)},
         2},
    };
    for (const Caso& c : casi) {
        superficie = SuperficieRegistrata();
        BoxQt persona;
        for (const BoxQt::Gesto& g : c.risposte)
            persona.Rispondi(g);
        QTest::mouseClick(stampa, Qt::LeftButton);
        ASSERT_EQ(persona.visti.size(), c.risposte.size());
        if (persona.visti.size() == 3)
            persona.visti.removeFirst();
        for (const BoxQt::Visto& v : persona.visti) {
            EXPECT_TRUE(DomandaFoglio(v.testo));
            EXPECT_EQ(v.titolo, Testo(T::TitoloMessaggi));
            EXPECT_EQ(v.pulsanti, QMessageBox::Ok | QMessageBox::Cancel);
        }
        EXPECT_EQ(superficie.documentiChiusi, c.fogli);
        EXPECT_NE(superficie.Trova(c.fogli - 1, c.fogli == 3 ? QStringLiteral("Beneficiario 7")
                                                             : QStringLiteral("Beneficiario 6")),
                  nullptr);
    }
    ImpostaDialoghi(&dialoghi);
}

// Printing to files from the window writes a file a sheet: fogli.pdf, fogli-2.pdf. When files
// of an earlier run are there, the run asks once before replacing any; No leaves every file as
// it was, Yes writes the run's files and removes those of the earlier run it does not write.
TEST_F(FinestraDaUtente, PrintingToFilesAsksOnceAndLeavesNoOlderFileOfItsSet) {
    SuperficieQt qt;
    ImpostaStampante(&qt);
    const QString fogli = cartella.Percorso("fogli.pdf");
    qt.Printer().setOutputFormat(QPrinter::PdfFormat);
    qt.Printer().setOutputFileName(fogli);
    const QString secondo = cartella.Percorso("fogli-2.pdf");
    const QString terzo = cartella.Percorso("fogli-3.pdf");
    const QString altro = cartella.Percorso("fogli-due.pdf");
    ScriviFile(secondo, "the user's own second file");
    ScriviFile(terzo, "an earlier run's third sheet");
    ScriviFile(altro, "another file");
    Scegli();
    const QString domanda = Testo(T::FileStampaPrecedente) + "\n" + secondo + "\n" + terzo + "\n" +
                            Testo(T::SostituireFileStampaPrecedente);
    for (const Risposta risposta : {Risposta::No, Risposta::Si}) {
        dialoghi.mostrati.clear();
        AllaProssimaFinestra([&](QWidget* w) {
            StampaSuFileNelDialogo(qobject_cast<QDialog*>(w), fogli);
            qobject_cast<QDialog*>(w)->accept();
        });
        dialoghi.Rispondi(risposta);
        if (risposta == Risposta::Si)
            dialoghi.Rispondi(Risposta::OK); // the second sheet
        QTest::mouseClick(stampa, Qt::LeftButton);
        ASSERT_FALSE(dialoghi.mostrati.isEmpty());
        EXPECT_EQ(dialoghi.mostrati[0].testo, domanda);
        EXPECT_EQ(dialoghi.mostrati[0].stile, Stile::SiNoAvviso);
        EXPECT_EQ(dialoghi.RisposteRimaste(), 0);
        if (risposta == Risposta::No) {
            EXPECT_EQ(dialoghi.mostrati.size(), 1);
            EXPECT_FALSE(QFile::exists(fogli));
            EXPECT_EQ(LeggiFile(secondo), "the user's own second file");
            EXPECT_EQ(LeggiFile(terzo), "an earlier run's third sheet");
        } else {
            EXPECT_EQ(dialoghi.Testi(), (QStringList{domanda, DomandaNuovoFoglio(2, 2)}));
            EXPECT_TRUE(LeggiFile(fogli).startsWith("%PDF"));
            EXPECT_TRUE(LeggiFile(secondo).startsWith("%PDF"));
            EXPECT_FALSE(QFile::exists(terzo));
        }
        EXPECT_EQ(LeggiFile(altro), "another file");
    }
    ImpostaStampante(&superficie);
}

// The preview of the cheques: the print button's checks, a page for each sheet, and the
// preview's own print button printing those sheets, one job each, the question between.
TEST_F(FinestraDaUtente, ThePreviewShowsTheSheetsAndPrintsThem) {
    txt->clear();
    Controllo<QAction>(f.get(), "mnuStampaAnteprimaAssegni")->trigger();
    EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::IndicareElenco)});
    EXPECT_TRUE(txt->hasFocus());

    Scegli();
    // Five cheques, three a sheet; with none on the first sheet, that empty sheet has its page.
    const struct {
        const char* voce;
        const char* primoFoglio;
        int pagine;
    } casi[] = {{"mnuStampaAnteprimaAssegni", "", 2},
                {"mnuStampaAnteprimaAssegni", "0", 3},
                {"mnuStampaAnteprimaMaschera", "", 1}};
    for (const auto& c : casi) {
        const char* voce = c.voce;
        primo->setText(QString::fromLatin1(c.primoFoglio));
        superficie = SuperficieRegistrata();
        dialoghi.mostrati.clear();
        int pagine = -1;
        AllaProssimaFinestra([&](QWidget* w) {
            auto* anteprima = qobject_cast<QPrintPreviewDialog*>(w);
            ASSERT_NE(anteprima, nullptr);
            EXPECT_EQ(w->windowTitle(), Testo(T::AnteprimaDiStampa));
            auto* pagina = w->findChild<QPrintPreviewWidget*>();
            ASSERT_NE(pagina, nullptr);
            pagine = pagina->pageCount();
            // What the preview's print button does once its printer dialog is accepted.
            pagina->print();
            anteprima->accept();
        });
        // The cheques print through their run: from the second print on, the register's
        // question whether to print them again comes first.
        const bool assegni = voce == std::string("mnuStampaAnteprimaAssegni");
        const bool ristampa = assegni && &c != &casi[0];
        if (ristampa)
            dialoghi.Rispondi(Risposta::Si);
        for (int i = 1; i < c.pagine; ++i)
            dialoghi.Rispondi(Risposta::OK);
        Controllo<QAction>(f.get(), voce)->trigger();
        EXPECT_EQ(pagine, c.pagine) << voce;
        EXPECT_EQ(superficie.dialoghi, 0) << voce;
        EXPECT_EQ(superficie.documentiChiusi, pagine) << voce;
        QStringList testi = dialoghi.Testi();
        if (ristampa && !testi.isEmpty()) {
            EXPECT_TRUE(testi.takeFirst().endsWith(Testo(T::StampareComeRistampe))) << voce;
        }
        EXPECT_EQ(testi, DomandeFogli(2, pagine)) << voce;
        EXPECT_EQ(dialoghi.RisposteRimaste(), 0);
        EXPECT_FALSE(superficie.clessidra);
    }
}

// The calibration window, opened from the main window's menu, with a box typed in as a user
// types.
class Calibrazioni : public FinestraDaUtente {
protected:
    void SetUp() override {
        FinestraDaUtente::SetUp();
        superficie.stampanti = {QStringLiteral("Magazzino"), QStringLiteral("Ufficio")};
    }
    void Calibra(std::function<void(QWidget*)> azione) {
        AllaProssimaFinestra([azione](QWidget* w) {
            QApplication::setActiveWindow(w);
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            azione(w);
        });
        Controllo<QAction>(f.get(), "mnuStampaCalibrazione")->trigger();
    }
    static QLineEdit* Casella(QWidget* w, const char* nome) {
        auto* casella = w->findChild<QLineEdit*>(QLatin1String(nome));
        EXPECT_NE(casella, nullptr) << nome;
        return casella;
    }
    static void ScriviCasella(QWidget* w, const char* nome, const QString& testo) {
        QLineEdit* casella = Casella(w, nome);
        ASSERT_NE(casella, nullptr);
        QTest::mouseClick(casella, Qt::LeftButton);
        casella->selectAll();
        QTest::keyClick(casella, Qt::Key_Delete);
        QTest::keyClicks(casella, testo);
    }
};

// The calibration window keeps each printer's offsets; the calibration print uses them.
TEST_F(Calibrazioni, CalibrationIsKeptPerPrinterAndMovesTheCalibrationPrint) {
    Scegli();
    superficie.nomeStampante = QStringLiteral("Ufficio");
    ASSERT_TRUE(ScriviCalibrazione(QStringLiteral("Magazzino"), {5, 5}));
    Calibra([&](QWidget* w) {
        EXPECT_EQ(w->objectName(), "frmCalibrazione");
        EXPECT_EQ(w->windowTitle(), Testo(T::CalibrazioneStampante));
        auto* cmb = w->findChild<QComboBox*>("cmbStampante");
        EXPECT_EQ(cmb->currentText(), "Ufficio");
        EXPECT_NE(cmb->findText("Magazzino"), -1);
        EXPECT_EQ(Casella(w, "txtScostamentoX")->text(), "0,0");
        ScriviCasella(w, "txtScostamentoX", QStringLiteral("1,5"));
        ScriviCasella(w, "txtScostamentoY", QStringLiteral("-0,7"));
        auto* cassetto = w->findChild<QCheckBox*>("chkCassetto");
        ASSERT_NE(cassetto, nullptr);
        EXPECT_EQ(cassetto->text(), Testo(T::FogliDalCassetto));
        EXPECT_FALSE(cassetto->isChecked());
        QTest::mouseClick(cassetto, Qt::LeftButton);
        QTest::mouseClick(w->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    });
    EXPECT_EQ(LeggiCalibrazione(QStringLiteral("Ufficio")), (Calibrazione{15, -7, true}));
    EXPECT_EQ(LeggiCalibrazione(QStringLiteral("Magazzino")), (Calibrazione{5, 5}));
    Calibra([&](QWidget* w) {
        auto* cmb = w->findChild<QComboBox*>("cmbStampante");
        EXPECT_EQ(Casella(w, "txtScostamentoX")->text(), "1,5");
        EXPECT_TRUE(w->findChild<QCheckBox*>("chkCassetto")->isChecked());
        cmb->setCurrentText("Magazzino");
        EXPECT_EQ(Casella(w, "txtScostamentoY")->text(), "0,5");
        EXPECT_FALSE(w->findChild<QCheckBox*>("chkCassetto")->isChecked());
        ScriviCasella(w, "txtScostamentoY", QStringLiteral("9"));
        QTest::mouseClick(w->findChild<QPushButton*>("cmdAnnulla"), Qt::LeftButton);
    });
    EXPECT_EQ(LeggiCalibrazione(QStringLiteral("Magazzino")), (Calibrazione{5, 5}));
    // A system without printers has none to calibrate.
    superficie.stampanti.clear();
    Calibra([&](QWidget* w) {
        EXPECT_EQ(w->findChild<QComboBox*>("cmbStampante")->count(), 0);
        QTest::mouseClick(w->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        EXPECT_TRUE(w->isVisible());
        w->close();
    });
    EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::IndicareStampante)});
    superficie.stampanti = {QStringLiteral("Magazzino"), QStringLiteral("Ufficio")};

    Controllo<QAction>(f.get(), "mnuStampaProvaCalibrazione")->trigger();
    EXPECT_EQ(superficie.dialoghi, 1);
    EXPECT_EQ(superficie.documentiChiusi, 1);
    ASSERT_FALSE(superficie.linee.isEmpty());
    EXPECT_EQ(superficie.linee.first().x1, 1.5);
    EXPECT_EQ(superficie.linee.first().y1, -0.7);
}

// The printer box offers the printers the system has, and nothing can be typed into it: what
// the clerk types at once is the first offset. Another printer chosen with offsets typed and
// not saved asks first, through the real message box; No keeps the printer and the offsets.
TEST_F(Calibrazioni, OnlyThePrintersThereAreAndTypingGoesToTheOffset) {
    superficie.nomeStampante = QStringLiteral("Ufficio");
    ASSERT_TRUE(ScriviCalibrazione(QStringLiteral("Vecchia"), {9, 9})); // removed since
    ASSERT_TRUE(ScriviCalibrazione(QStringLiteral("Magazzino"), {5, 5}));
    DialoghiQt qt;
    ImpostaDialoghi(&qt);
    BoxQt persona;
    Calibra([&](QWidget* w) {
        auto* cmb = w->findChild<QComboBox*>("cmbStampante");
        EXPECT_FALSE(cmb->isEditable());
        QStringList voci;
        for (int i = 0; i < cmb->count(); ++i)
            voci << cmb->itemText(i);
        EXPECT_EQ(voci, (QStringList{"Magazzino", "Ufficio"}));
        EXPECT_EQ(cmb->currentText(), "Ufficio");
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1,5"));
        EXPECT_EQ(Casella(w, "txtScostamentoX")->text(), "1,5");
        EXPECT_EQ(cmb->currentText(), "Ufficio");

        const struct {
            QMessageBox::StandardButton risposta; // NoButton: no question
            Qt::Key tasto;
            const char* stampante;
            const char* x;
        } passi[] = {
            {QMessageBox::No, Qt::Key_Up, "Ufficio", "1,5"},
            {QMessageBox::Yes, Qt::Key_Up, "Magazzino", "0,5"},
            {QMessageBox::NoButton, Qt::Key_Down, "Ufficio", "0,0"},
        };
        for (const auto& p : passi) {
            if (p.risposta != QMessageBox::NoButton)
                persona.Rispondi(BoxQt::Clic(p.risposta));
            QTest::keyClick(cmb, p.tasto);
            EXPECT_EQ(cmb->currentText(), p.stampante);
            EXPECT_EQ(Casella(w, "txtScostamentoX")->text(), p.x) << p.stampante;
        }
        ScriviCasella(w, "txtScostamentoX", QStringLiteral("2"));
        QTest::keyClick(Casella(w, "txtScostamentoX"), Qt::Key_Return);
        EXPECT_FALSE(w->isVisible());
    });
    ImpostaDialoghi(&dialoghi);
    ASSERT_EQ(persona.visti.size(), 2);
    for (const BoxQt::Visto& v : persona.visti) {
        EXPECT_EQ(v.testo, Testo(T::SpostamentiNonSalvati).arg("Ufficio"));
        EXPECT_EQ(v.pulsanti, QMessageBox::Yes | QMessageBox::No);
    }
    EXPECT_EQ(LeggiCalibrazione(QStringLiteral("Ufficio")), (Calibrazione{20, 0}));
    EXPECT_EQ(LeggiCalibrazione(QStringLiteral("Magazzino")), (Calibrazione{5, 5}));
    QStringList calibrate = StampantiCalibrate();
    calibrate.sort();
    EXPECT_EQ(calibrate, (QStringList{"Magazzino", "Ufficio", "Vecchia"}));
}

// In either language both "." (what the numeric keypad types) and "," are the decimal mark,
// never a thousands mark; one decimal at most, within 30.0 mm either way. Anything else is
// refused, the focus back in its box and nothing stored.
TEST_F(Calibrazioni, TheOffsetBoxesTakeEitherDecimalMarkAndRefuseAnythingElse) {
    superficie.nomeStampante = QStringLiteral("Ufficio");
    const Calibrazione prima{12, -34};
    const struct {
        const char* x;
        const char* y;
        std::optional<Calibrazione> salvata; // nothing when refused
        const char* rifiutata = nullptr;     // the box refused
    } casi[] = {
        {"1.5", "-0,7", Calibrazione{15, -7}},
        {"1,5", "-0.7", Calibrazione{15, -7}},
        {"+30.0", " -30 ", Calibrazione{300, -300}},
        {"2", "0,0", Calibrazione{20, 0}},
        {"1.55", "0", std::nullopt, "txtScostamentoX"},
        {"1,234", "0", std::nullopt, "txtScostamentoX"},
        {"1.5.0", "0", std::nullopt, "txtScostamentoX"},
        {"0", "30,1", std::nullopt, "txtScostamentoY"},
        {"-30.1", "0", std::nullopt, "txtScostamentoX"},
        {"30,0", "-30.0", Calibrazione{300, -300}},
        {"0", "-100", std::nullopt, "txtScostamentoY"},
        {"0", ",5", std::nullopt, "txtScostamentoY"},
        {"0", "1.", std::nullopt, "txtScostamentoY"},
        {"0", "1 5", std::nullopt, "txtScostamentoY"},
        {"0", "", std::nullopt, "txtScostamentoY"},
        {"mezzo", "1,0,0", std::nullopt, "txtScostamentoX"},
    };
    for (const Lingua lingua : {Lingua::Italiano, Lingua::Inglese}) {
        Stato().LinguaCorrente = lingua;
        for (const auto& c : casi) {
            const std::string caso = std::string(c.x) + " / " + c.y;
            ASSERT_TRUE(ScriviCalibrazione(QStringLiteral("Ufficio"), prima));
            dialoghi.mostrati.clear();
            bool aperta = true;
            QWidget* fuoco = nullptr;
            Calibra([&](QWidget* w) {
                ScriviCasella(w, "txtScostamentoX", QString::fromUtf8(c.x));
                ScriviCasella(w, "txtScostamentoY", QString::fromUtf8(c.y));
                QTest::mouseClick(w->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
                aperta = w->isVisible();
                fuoco = QApplication::focusWidget();
                if (c.rifiutata) {
                    EXPECT_EQ(fuoco, Casella(w, c.rifiutata)) << caso;
                    w->close();
                }
            });
            EXPECT_EQ(aperta, c.rifiutata != nullptr) << caso;
            EXPECT_EQ(dialoghi.Testi(),
                      c.rifiutata ? QStringList{Testo(T::SpostamentoNonValido)} : QStringList())
                << caso;
            EXPECT_EQ(LeggiCalibrazione(QStringLiteral("Ufficio")), c.salvata.value_or(prima))
                << caso;
        }
    }
    EXPECT_EQ(dialoghi.mostrati.value(0).stile, 48);

    // What is stored is shown with the language's mark, and taken back as it is.
    for (const auto& [lingua, testo] :
         {std::pair{Lingua::Italiano, "-3,4"}, std::pair{Lingua::Inglese, "-3.4"}}) {
        Stato().LinguaCorrente = lingua;
        Calibra([&](QWidget* w) {
            EXPECT_EQ(Casella(w, "txtScostamentoY")->text(), testo);
            QTest::mouseClick(w->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        });
        EXPECT_EQ(LeggiCalibrazione(QStringLiteral("Ufficio")), prima);
    }

    // The real message box: once it is answered the focus is in the box at fault.
    Stato().LinguaCorrente = Lingua::Italiano;
    DialoghiQt qt;
    ImpostaDialoghi(&qt);
    BoxQt persona;
    persona.Rispondi(BoxQt::Tasto(Qt::Key_Return));
    Calibra([&](QWidget* w) {
        ScriviCasella(w, "txtScostamentoX", QStringLiteral("1.25"));
        QTest::keyClick(Casella(w, "txtScostamentoX"), Qt::Key_Return);
        EXPECT_TRUE(w->isVisible());
        // Offscreen, the window is not made active again: its own focus is what it gets back.
        EXPECT_EQ(w->focusWidget(), Casella(w, "txtScostamentoX"));
        EXPECT_EQ(Casella(w, "txtScostamentoX")->text(), "1.25");
        w->close();
    });
    ImpostaDialoghi(&dialoghi);
    ASSERT_EQ(persona.visti.size(), 1);
    EXPECT_EQ(persona.visti[0].testo, Testo(T::SpostamentoNonValido));
    EXPECT_EQ(persona.visti[0].icona, QMessageBox::Warning);
    EXPECT_EQ(LeggiCalibrazione(QStringLiteral("Ufficio")), prima);
}

// The preview is drawn for the printer used last; printing from it to another printer, or to
// a file, puts every sheet where printing there at once puts it, that printer's calibration
// and no other.
TEST_F(Calibrazioni, PrintingFromThePreviewMovesTheSheetsByThePrinterChosenThere) {
    Scegli();
    ASSERT_TRUE(ScriviCalibrazione(QStringLiteral("Ufficio"), {15, -7}));
    ASSERT_TRUE(ScriviCalibrazione(QStringLiteral("Magazzino"), {-23, 41}));
    // Every text and line drawn, sheet by sheet, at its place; the blank a sheet begins with
    // stands wherever the pen was.
    auto disegno = [&] {
        QStringList d;
        for (const SuperficieRegistrata::TestoStampato& t : superficie.testi)
            if (!t.testo.trimmed().isEmpty())
                d << QStringLiteral("%1: %2 %3 %4")
                         .arg(t.documento)
                         .arg(t.x, 0, 'f', 3)
                         .arg(t.y, 0, 'f', 3)
                         .arg(t.testo);
        for (const SuperficieRegistrata::LineaTracciata& l : superficie.linee)
            d << QStringLiteral("%1: %2 %3 %4 %5")
                     .arg(l.documento)
                     .arg(l.x1, 0, 'f', 3)
                     .arg(l.y1, 0, 'f', 3)
                     .arg(l.x2, 0, 'f', 3)
                     .arg(l.y2, 0, 'f', 3);
        return d;
    };
    const struct {
        const char* voce;
        const char* pulsante;
        int fogli;
    } casi[] = {{"mnuStampaAnteprimaAssegni", "cmdStampa", 2},
                {"mnuStampaAnteprimaMaschera", "cmdStampaMaschera", 1}};
    int stampe = 0; // of the list: from the second on, reprints
    for (const auto& c : casi) {
        for (const QString& scelta :
             {QStringLiteral("Magazzino"), QString(), QStringLiteral("Ufficio")}) {
            const std::string caso = std::string(c.voce) + " → " + scelta.toStdString();
            superficie = SuperficieRegistrata();
            superficie.nomeStampante = scelta;
            if (c.pulsante == std::string("cmdStampa") && stampe++ > 0)
                dialoghi.Rispondi(Risposta::Si);
            for (int i = 1; i < c.fogli; ++i)
                dialoghi.Rispondi(Risposta::OK);
            QTest::mouseClick(Controllo<QPushButton>(f.get(), c.pulsante), Qt::LeftButton);
            const QStringList subito = disegno();
            ASSERT_EQ(superficie.documentiChiusi, c.fogli) << caso;

            superficie = SuperficieRegistrata();
            superficie.nomeStampante = QStringLiteral("Ufficio");
            AllaProssimaFinestra([&](QWidget* w) {
                auto* pagina = w->findChild<QPrintPreviewWidget*>();
                ASSERT_NE(pagina, nullptr);
                // The preview's printer dialog chose this printer, then its print button.
                superficie.nomeStampante = scelta;
                pagina->print();
                qobject_cast<QDialog*>(w)->accept();
            });
            // Printed from the preview, the list goes through its run: a reprint by now.
            if (c.pulsante == std::string("cmdStampa"))
                dialoghi.Rispondi(Risposta::Si);
            for (int i = 1; i < c.fogli; ++i)
                dialoghi.Rispondi(Risposta::OK);
            Controllo<QAction>(f.get(), c.voce)->trigger();
            EXPECT_EQ(superficie.documentiChiusi, c.fogli) << caso;
            EXPECT_EQ(disegno(), subito) << caso;
            EXPECT_EQ(dialoghi.RisposteRimaste(), 0) << caso;
        }
    }
}

// Amount protection is a check mark of the menu, kept in the settings, off at first.
TEST_F(FinestraDaUtente, AmountProtectionIsAMenuChoiceKeptInTheSettings) {
    auto* voce = Controllo<QAction>(f.get(), "mnuStampaProteggiImporti");
    EXPECT_TRUE(voce->isCheckable());
    EXPECT_FALSE(voce->isChecked());
    Scegli();
    int stampe = 0; // the list printed again is a reprint
    auto asterischi = [&] {
        superficie = SuperficieRegistrata();
        if (stampe++ > 0)
            dialoghi.Rispondi(Risposta::Si);
        dialoghi.Rispondi(Risposta::OK);
        QTest::mouseClick(stampa, Qt::LeftButton);
        EXPECT_EQ(superficie.documentiChiusi, 2);
        int n = 0;
        for (const auto& t : superficie.testi)
            n += t.testo.startsWith(u'*');
        return n;
    };
    EXPECT_EQ(asterischi(), 0);
    voce->trigger();
    EXPECT_TRUE(voce->isChecked());
    EXPECT_TRUE(LeggiProteggiImporti());
    EXPECT_EQ(asterischi(), 5 * 3); // amount, words and counterfoil amount of each cheque
    FrmAssegni altra;
    EXPECT_TRUE(altra.findChild<QAction*>("mnuStampaProteggiImporti")->isChecked());
    voce->trigger();
    EXPECT_FALSE(LeggiProteggiImporti());
}

TEST_F(Finestre, ThePrintMenuInBothLanguages) {
    const struct {
        const char* nome;
        T testo;
    } voci[] = {{"mnuStampaAnteprimaAssegni", T::AnteprimaAssegni},
                {"mnuStampaAnteprimaMaschera", T::AnteprimaMaschera},
                {"mnuStampaCalibrazione", T::CalibrazioneStampante},
                {"mnuStampaProvaCalibrazione", T::StampaCalibrazione},
                {"mnuStampaProteggiImporti", T::ProteggiImporti}};
    for (Lingua lingua : {Lingua::Italiano, Lingua::Inglese}) {
        ScriviLinguaCorrente(lingua);
        dialoghi.mostrati.clear();
        auto f = Avvia();
        EXPECT_EQ(Controllo<QMenu>(f.get(), "mnuStampa")->title().remove('&'),
                  Testo(T::StampaTitolo, lingua));
        for (const auto& v : voci)
            EXPECT_EQ(Controllo<QAction>(f.get(), v.nome)->text().remove('&'),
                      Testo(v.testo, lingua))
                << v.nome;
    }
    EXPECT_EQ(Testo(T::AnteprimaAssegni, Lingua::Inglese), "Checks preview");
}

// The guide in both languages: the same pages, each with its text, every link between them
// leading to one of them, and every page reachable from the contents.
TEST_F(Finestre, TheGuideHasEveryPageInBothLanguagesLinkedFromItsContents) {
    static const QRegularExpression collegamento(QStringLiteral("href=\"([^\"#]+)\""));
    for (const Lingua lingua : {Lingua::Italiano, Lingua::Inglese}) {
        QSet<QString> raggiunte{QStringLiteral("index.html")};
        for (const QString& pagina : PagineGuida()) {
            QFile file(IndirizzoGuida(lingua, pagina).toString().mid(3)); // ":/guida/…"
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << pagina.toStdString();
            const QString html = QString::fromUtf8(file.readAll());
            EXPECT_GT(TestoPagina(lingua, pagina).size(), 200) << pagina.toStdString();
            for (const QRegularExpressionMatch& m : collegamento.globalMatch(html)) {
                EXPECT_TRUE(PagineGuida().contains(m.captured(1)))
                    << pagina.toStdString() << " links to " << m.captured(1).toStdString();
                if (pagina == QLatin1String("index.html"))
                    raggiunte << m.captured(1);
            }
            // The English windows say "check", as the program's English texts do.
            if (lingua == Lingua::Inglese) {
                EXPECT_FALSE(html.contains(QStringLiteral("cheque"), Qt::CaseInsensitive))
                    << pagina.toStdString();
            }
        }
        EXPECT_EQ(raggiunte, QSet<QString>(PagineGuida().begin(), PagineGuida().end()));
    }
    // A search goes on past the page it starts from and comes round to it last.
    EXPECT_EQ(PagineCon(Lingua::Inglese, QStringLiteral("sha-256")),
              QStringList{QStringLiteral("register.html")});
    EXPECT_EQ(PagineCon(Lingua::Italiano, QStringLiteral("pg_dump"), QStringLiteral("server.html")),
              QStringList{QStringLiteral("server.html")});
    EXPECT_TRUE(PagineCon(Lingua::Italiano, QStringLiteral("   ")).isEmpty());
}

// F1 opens the guide in the language in use; a search finds the next page that holds its
// text, and Back returns to where the clerk was.
TEST_F(Finestre, F1OpensTheGuideWhoseSearchGoesFromPageToPage) {
    for (const Lingua lingua : {Lingua::Italiano, Lingua::Inglese}) {
        ScriviLinguaCorrente(lingua);
        auto f = Avvia();
        f->show();
        QApplication::setActiveWindow(f.get());
        QTest::keyClick(f.get(), Qt::Key_F1);
        auto* guida = f->findChild<QWidget*>(QStringLiteral("frmGuida"));
        ASSERT_NE(guida, nullptr);
        EXPECT_TRUE(guida->isVisible());
        EXPECT_EQ(guida->windowTitle(), Testo(T::GuidaAssegni, lingua));
        auto* pagina = Controllo<QTextBrowser>(guida, "txtPagina");
        EXPECT_EQ(pagina->source(), IndirizzoGuida(lingua));
        auto* cerca = Controllo<QLineEdit>(guida, "txtCerca");
        QTest::keyClicks(cerca, QStringLiteral("verify-register"));
        QTest::keyClick(cerca, Qt::Key_Return);
        EXPECT_EQ(pagina->source(), IndirizzoGuida(lingua, QStringLiteral("register.html")));
        EXPECT_EQ(pagina->textCursor().selectedText(), QStringLiteral("verify-register"));
        // Enter again: the next place is on another page.
        QTest::keyClick(cerca, Qt::Key_Return);
        EXPECT_EQ(pagina->source(), IndirizzoGuida(lingua, QStringLiteral("tasks.html")));
        auto* indietro = Controllo<QPushButton>(guida, "cmdIndietro");
        ASSERT_TRUE(indietro->isEnabled());
        QTest::mouseClick(indietro, Qt::LeftButton);
        EXPECT_EQ(pagina->source(), IndirizzoGuida(lingua, QStringLiteral("register.html")));
        QTest::keyClicks(cerca, QStringLiteral("zzz"));
        QTest::keyClick(cerca, Qt::Key_Return);
        EXPECT_EQ(Controllo<QLabel>(guida, "lblEsito")->text(),
                  Testo(T::NessunaPaginaCon, lingua).arg(QStringLiteral("verify-registerzzz")));
        guida->close();
    }
}
