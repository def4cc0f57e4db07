#include "ArchivioProva.h"
#include "CartellaTemporanea.h"
#include "DialoghiScriptati.h"
#include "DomandeFogli.h"
#include "StampaQString.h"
#include "StampaSuFileNelDialogo.h"
#include "base/Carattere.h"
#include "base/Programma.h"
#include "base/Testi.h"
#include "printing/ErroreStampa.h"
#include "printing/StampaElenco.h"
#include "printing/StampaFogli.h"
#include "printing/SuperficieQt.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QMap>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The text of each page of a PDF, as pdftotext reads it back.
QStringList Pagine(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    QStringList pagine = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    if (!pagine.isEmpty() && pagine.last().trimmed().isEmpty())
        pagine.removeLast(); // pdftotext ends every page with a form feed
    return pagine;
}

// Where a word first lies on the first page of a PDF, in millimetres from the page's top-left.
QPointF Posizione(const QString& pdf, const QString& parola) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    const QRegularExpression forma(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>%1</word>)re").arg(parola));
    const QRegularExpressionMatch m = forma.match(html);
    constexpr double PuntiPerMm = 72.0 / 25.4;
    if (!m.hasMatch())
        return {-1, -1};
    return {m.captured(1).toDouble() / PuntiPerMm, m.captured(2).toDouble() / PuntiPerMm};
}

// What a folder holds, hidden entries included: each name with its kind and, for a regular
// file, its contents' hash. A temporary left behind or a file changed shows as a difference.
QMap<QString, QByteArray> Contenuto(const QString& cartella) {
    QMap<QString, QByteArray> r;
    const QDir dir(cartella);
    for (const QFileInfo& f :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (f.isFile() && !f.isSymLink()) {
            QFile file(f.filePath());
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << f.filePath().toStdString();
            r.insert(f.fileName(),
                     QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
        } else {
            r.insert(f.fileName(), f.isSymLink() ? "link " + QFile::encodeName(f.symLinkTarget())
                                   : f.isDir()   ? QByteArray("folder")
                                                 : QByteArray("other"));
        }
    }
    return r;
}

void Scrivi(const QString& percorso, const QByteArray& dati) {
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << percorso.toStdString();
    ASSERT_EQ(f.write(dati), dati.size());
}

// Two sheets on the surface, as the print run draws them, then the file closed; the failure,
// if any. After a failure the file can no longer be closed either.
std::optional<ErroreStampa> DueFogli(SuperficieQt& s) {
    try {
        for (int foglio = 1; foglio <= 2; ++foglio) {
            s.PennaX(10);
            s.PennaY(20);
            s.StampaRiga(QStringLiteral("Foglio %1").arg(foglio));
            s.FineDocumento();
        }
        s.Chiudi();
    } catch (const ErroreStampa& e) {
        EXPECT_THROW(s.Chiudi(), ErroreStampa);
        return e;
    }
    return std::nullopt;
}

// A tiny file system, mounted for the test, so that a disk can really be full; only root may
// mount one.
class DiscoPiccolo {
public:
    explicit DiscoPiccolo(const QString& cartella) : cartella(cartella) {
        QDir().mkpath(cartella);
        montato = geteuid() == 0 && ::mount("tmpfs", QFile::encodeName(cartella).constData(),
                                            "tmpfs", 0, "size=64k") == 0;
    }
    ~DiscoPiccolo() {
        if (montato)
            ::umount2(QFile::encodeName(cartella).constData(), MNT_DETACH);
    }
    bool Montato() const { return montato; }
    // Fills the disk so that only a few kilobytes stay free.
    void Riempi() {
        const QByteArray nome = QFile::encodeName(cartella + QStringLiteral("/riempitivo"));
        const int fd = ::open(nome.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        const QByteArray blocco(4096, 'r');
        off_t scritti = 0;
        for (ssize_t n; (n = ::write(fd, blocco.constData(), size_t(blocco.size()))) > 0;)
            scritti += n;
        ASSERT_GT(scritti, 4096);
        ASSERT_EQ(::ftruncate(fd, scritti - 4096), 0);
        ::close(fd);
    }

private:
    QString cartella;
    bool montato = false;
};

TEST(SuperficieQt, PdfHasOnePagePerDocumentAndEmptyDocumentsAddNone) {
    CartellaTemporanea cartella;
    const QString pdf = cartella.Percorso(QStringLiteral("a.pdf"));
    SuperficieQt s(pdf);
    // The one-file PDF shows no dialog: one shown would be found and closed here, and would
    // answer Cancel.
    bool mostrato = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            mostrato = true;
            w->close();
        }
    });
    EXPECT_TRUE(s.DialogoStampante(true));
    EXPECT_FALSE(mostrato);
    s.UnitaMillimetri();
    s.DimensioneCarattere(8);
    s.FineDocumento(); // nothing drawn yet
    EXPECT_FALSE(s.Iniziato());
    EXPECT_EQ(s.LarghezzaTesto(QString()), 0);
    const double a = s.LarghezzaTesto(QStringLiteral("Stampa assegni"));
    EXPECT_GT(a, 10);
    EXPECT_LT(a, 40);
    EXPECT_EQ(s.LarghezzaTesto(QStringLiteral("Stampa assegni")), a);
    s.DimensioneCarattere(10);
    EXPECT_GT(s.LarghezzaTesto(QStringLiteral("Stampa assegni")), a);
    for (int foglio = 0; foglio < 3; ++foglio) {
        s.PennaX(10);
        s.PennaY(20);
        s.StampaRiga(QStringLiteral("Foglio %1").arg(foglio));
        s.FineDocumento();
        s.FineDocumento(); // a second end adds no page
        // Nor does the dialog end the file: the sheets go on in it.
        EXPECT_TRUE(s.DialogoStampante(true));
    }
    EXPECT_FALSE(QFile::exists(pdf)); // nothing at the file's name until it is whole
    s.Chiudi();
    EXPECT_TRUE(s.Iniziato());
    QCoreApplication::processEvents();
    EXPECT_FALSE(mostrato);
    const QStringList pagine = Pagine(pdf);
    ASSERT_EQ(pagine.size(), 3);
    for (int foglio = 0; foglio < 3; ++foglio)
        EXPECT_EQ(pagine[foglio].trimmed(), QStringLiteral("Foglio %1").arg(foglio));
    EXPECT_EQ(Contenuto(cartella.Percorso()).keys(), QStringList{"a.pdf"});
}

// The surface keeps what it measured and cuts by its own search: the widths must still be
// exactly Qt's, the cuts exactly the ones that removing a character at a time reaches, and a
// text drawn from the shaping it was measured with must stand where drawText puts it.
TEST(SuperficieQt, WidthsAndCutsAreQtsOwnAndKeptTextsAreDrawnInTheirPlace) {
    CartellaTemporanea cartella;
    const QString pdf = cartella.Percorso(QStringLiteral("a.pdf"));
    SuperficieQt s(pdf);
    s.UnitaMillimetri();
    QPrinter misura(QPrinter::HighResolution);
    QFont carattere = CarattereProgramma(8);
    const QStringList testi = {
        QStringLiteral("Impresa Castellani Giulio & Moretti S.n.c."),
        QString::fromUtf8("Società Agricola Città di Castello — lavori"),
        QStringLiteral("AVAVA To Ty Wa yo LT"),
        QStringLiteral("  spazi ai lati  "),
        QString::fromUtf8("Żółw ćma ﬁ ligature"),
        QString(200, u'm'),
    };
    for (const int punti : {8, 11}) {
        s.DimensioneCarattere(punti);
        carattere.setPointSize(punti);
        const QFontMetricsF qt(carattere, &misura);
        const auto larghezzaQt = [&](const QString& t) {
            return qt.horizontalAdvance(t) / (misura.resolution() / 25.4);
        };
        for (const QString& testo : testi) {
            for (int volta = 0; volta < 2; ++volta) // measured anew, then remembered
                EXPECT_EQ(s.LarghezzaTesto(testo), larghezzaQt(testo)) << testo.toStdString();
            for (int mm = 0; mm <= 60; mm += 3) {
                qsizetype atteso = testo.size();
                while (atteso > 0 && larghezzaQt(testo.left(atteso)) > mm)
                    --atteso;
                if (atteso < testo.size()) {
                    EXPECT_EQ(s.InizioCheEntra(testo, mm), atteso) << testo.toStdString() << mm;
                }
            }
        }
    }
    // Each text drawn three times, so that it is drawn plainly and from its kept shaping.
    s.DimensioneCarattere(8);
    for (int volta = 0; volta < 3; ++volta)
        for (int i = 0; i < 3; ++i) {
            s.PennaX(10 + 60 * volta);
            s.PennaY(20 + 10 * i);
            s.StampaRiga(i == 0 ? QStringLiteral("Bologna") : QStringLiteral("Firma%1").arg(i));
        }
    s.FineDocumento();
    s.Chiudi();
    for (int i = 0; i < 3; ++i) {
        const QString parola =
            i == 0 ? QStringLiteral("Bologna") : QStringLiteral("Firma%1").arg(i);
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        const QString html = QString::fromUtf8(p.readAllStandardOutput());
        const QRegularExpression forma(
            QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>%1</word>)re")
                .arg(parola));
        QList<double> y;
        for (auto m = forma.globalMatch(html); m.hasNext();)
            y << m.next().captured(2).toDouble();
        ASSERT_EQ(y.size(), 3) << parola.toStdString();
        EXPECT_EQ(y[1], y[0]) << parola.toStdString();
        EXPECT_EQ(y[2], y[0]) << parola.toStdString();
    }
}

TEST(SuperficieQt, AnUnwritableFileIsAPrinterError) {
    CartellaTemporanea cartella;
    SuperficieQt s(cartella.Percorso(QStringLiteral("missing/dir/a.pdf")));
    EXPECT_THROW(s.StampaRiga(QStringLiteral("x")), ErroreStampa);
}

class FileDiStampa : public ::testing::Test {
protected:
    void SetUp() override { Scrivi(vecchio, "the sheets of last month"); }

    // The archive, a model of three cheques a sheet and a list of four: two sheets.
    ArchivioProva archivio;
    QString cartella = archivio.cartella.Percorso();
    QString vecchio = archivio.cartella.Percorso(QStringLiteral("vecchio.pdf"));
};

// The targets a PDF must never be written over, and a folder that is not there. Each row says
// which text the refusal begins with.
struct Bersaglio {
    const char* nome;
    std::function<QString(const QString& cartella)> prepara; // gives the file to print to
    T testo;
};

const Bersaglio Bersagli[] = {
    {"a device", [](const QString&) { return QStringLiteral("/dev/full"); },
     T::StampaSuFileNonNormale},
    {"a folder",
     [](const QString& c) {
         QDir(c).mkpath(QStringLiteral("cartella.pdf/dentro"));
         return c + QStringLiteral("/cartella.pdf");
     },
     T::StampaSuFileNonNormale},
    {"under a missing folder",
     [](const QString& c) { return c + QStringLiteral("/manca/fogli.pdf"); },
     T::ImpossibileStampareSu},
    {"the archive in use, spelt otherwise",
     [](const QString& c) {
         QDir(c).mkpath(QStringLiteral("sotto"));
         return c + QStringLiteral("/sotto/../Assegni.mdb");
     },
     T::StampaSullArchivio},
    {"the archive in use through a link",
     [](const QString& c) {
         QFile::link(c + QStringLiteral("/Assegni.mdb"), c + QStringLiteral("/collegamento.pdf"));
         return c + QStringLiteral("/collegamento.pdf");
     },
     T::StampaSullArchivio},
    {"a link to a folder",
     [](const QString& c) {
         QDir(c).mkpath(QStringLiteral("altrove"));
         QFile::link(c + QStringLiteral("/altrove"), c + QStringLiteral("/verso.pdf"));
         return c + QStringLiteral("/verso.pdf");
     },
     T::StampaSuFileNonNormale},
    {"a link to nowhere",
     [](const QString& c) {
         QFile::link(c + QStringLiteral("/mancante.pdf"), c + QStringLiteral("/a-nulla.pdf"));
         return c + QStringLiteral("/a-nulla.pdf");
     },
     T::StampaSuFileNonNormale},
};

TEST_F(FileDiStampa, OneFilePdfRefusesWhatItMustNotWriteOverAndChangesNothing) {
    for (const Bersaglio& b : Bersagli) {
        const QString bersaglio = b.prepara(cartella);
        const auto prima = Contenuto(cartella);
        std::optional<ErroreStampa> errore;
        {
            SuperficieQt s(bersaglio);
            s.ProteggiArchivio(archivio.percorso);
            errore = DueFogli(s);
            EXPECT_FALSE(s.Iniziato()) << b.nome;
        }
        ASSERT_TRUE(errore) << b.nome;
        EXPECT_EQ(errore->Testo(), Testo(b.testo) + QStringLiteral(" \"%1\"").arg(bersaglio))
            << b.nome;
        EXPECT_EQ(Contenuto(cartella), prima) << b.nome;
        EXPECT_TRUE(QDir(QStringLiteral("/dev")).entryList({".full*"}, QDir::Hidden).isEmpty());
    }
    struct stat st {};
    ASSERT_EQ(::stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST_F(FileDiStampa, OneFilePdfReplacesAFileOnlyWhenWholeAndKeepsItsPermissionsAndLinks) {
    ASSERT_TRUE(QFile::setPermissions(vecchio, QFile::ReadOwner | QFile::WriteOwner));
    const QString collegamento = archivio.cartella.Percorso(QStringLiteral("ultimo.pdf"));
    ASSERT_TRUE(QFile::link(vecchio, collegamento));
    const auto prima = Contenuto(cartella);

    // Abandoned: the surface goes away before closing, or after a failed command.
    {
        SuperficieQt s(vecchio);
        s.StampaRiga(QStringLiteral("Foglio 1"));
        s.FineDocumento();
        s.StampaRiga(QStringLiteral("Foglio 2"));
    }
    EXPECT_EQ(Contenuto(cartella), prima);
    {
        SuperficieQt s(vecchio);
        s.StampaRiga(QStringLiteral("Foglio 1"));
        s.AnnullaDocumento();
        try {
            s.Chiudi();
            ADD_FAILURE() << "an abandoned file was closed";
        } catch (const ErroreStampa& e) {
            EXPECT_EQ(e.Testo(), Testo(T::ErroreStampa));
        }
        EXPECT_FALSE(s.Iniziato());
    }
    EXPECT_EQ(Contenuto(cartella), prima);

    // Whole: through the link, the file it names is replaced and the link stays.
    {
        SuperficieQt s(collegamento);
        EXPECT_FALSE(DueFogli(s));
        EXPECT_TRUE(s.Iniziato());
    }
    EXPECT_EQ(QFileInfo(collegamento).symLinkTarget(), vecchio);
    EXPECT_EQ(Pagine(vecchio), (QStringList{"Foglio 1\n", "Foglio 2\n"}));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(vecchio).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(Contenuto(cartella).keys(), prima.keys());
}

TEST_F(FileDiStampa, OneFilePdfOnAFullDiskFailsAndLeavesTheOldFile) {
    DiscoPiccolo disco(archivio.cartella.Percorso(QStringLiteral("piccolo")));
    if (!disco.Montato())
        GTEST_SKIP() << "mounting a small file system needs root";
    const QString pdf = archivio.cartella.Percorso(QStringLiteral("piccolo/fogli.pdf"));
    Scrivi(pdf, "the sheets of last month");
    disco.Riempi();
    const auto prima = Contenuto(QFileInfo(pdf).path());
    std::optional<ErroreStampa> errore;
    {
        SuperficieQt s(pdf);
        errore = DueFogli(s);
        EXPECT_FALSE(s.Iniziato());
    }
    ASSERT_TRUE(errore);
    EXPECT_EQ(errore->Testo(), Testo(T::FileNonScritto) + QStringLiteral(" \"%1\"").arg(pdf));
    EXPECT_FALSE(errore->Dettaglio().isEmpty()); // the system's words: no space left
    EXPECT_EQ(Contenuto(QFileInfo(pdf).path()), prima);
}

// The window's print run on the real surface, with the printer dialog as it is left when the
// user chose "print to file": a file per sheet, the later ones numbered.
class StampaSuFile : public FileDiStampa {
protected:
    void SetUp() override {
        FileDiStampa::SetUp();
        modello = archivio.AggiungiModello(ModelloProva());
        elenco = archivio.AggiungiElenco(4);
    }

    // Runs the print run, printing to the file chosen in the printer dialog.
    void Stampa(SuperficieQt& s, const QString& file) {
        s.Printer().setOutputFormat(QPrinter::PdfFormat);
        s.Printer().setOutputFileName(file);
        QTimer::singleShot(0, [file] {
            if (auto* dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                StampaSuFileNelDialogo(dialogo, file);
                dialogo->accept();
            }
        });
        StampaElencoAssegni(Richiesta(), s);
        EXPECT_EQ(s.Printer().outputFileName(), file); // as the dialog left it
    }

    RichiestaStampa Richiesta() const {
        RichiestaStampa r;
        r.elenco = elenco;
        r.indiceModello = modello;
        r.archivio = archivio.db;
        return r;
    }

    qint32 modello = 0;
    qint32 elenco = 0;
    DialoghiScriptati script;
};

TEST_F(StampaSuFile, TwoSheetsGiveTwoFilesWithTheirCheques) {
    const QString fogli = archivio.cartella.Percorso(QStringLiteral("fogli.pdf"));
    SuperficieQt s;
    script.Rispondi(Risposta::OK);
    Stampa(s, fogli);
    EXPECT_EQ(script.Testi(), DomandeFogli(2, 2));
    EXPECT_TRUE(s.Iniziato());

    const QStringList primo = Pagine(fogli);
    ASSERT_EQ(primo.size(), 1);
    for (const char* payee : {"Payee 1", "Payee 2", "Payee 3"})
        EXPECT_EQ(primo[0].count(QLatin1String(payee)), 2) << payee; // cheque and counterfoil
    EXPECT_FALSE(primo[0].contains(QLatin1String("Payee 4")));
    EXPECT_EQ(primo[0].count(QLatin1String("Roma")), 3);
    const QStringList secondo = Pagine(archivio.cartella.Percorso(QStringLiteral("fogli-2.pdf")));
    ASSERT_EQ(secondo.size(), 1);
    EXPECT_EQ(secondo[0].count(QLatin1String("Payee 4")), 2);
    EXPECT_FALSE(secondo[0].contains(QLatin1String("Payee 1")));
    EXPECT_TRUE(secondo[0].contains(QLatin1String("cento")));
    EXPECT_TRUE(secondo[0].contains(QLatin1String("15/03/2024")));
    // On a printer, positions count from the printable area: the margins the dialog left.
    const QMarginsF margini = s.Printer().pageLayout().margins(QPageLayout::Millimeter);
    const ModelloProva m;
    const QPointF citta = Posizione(fogli, QStringLiteral("Roma"));
    EXPECT_NEAR(citta.x(), margini.left() + m.campi[CampoAssegno::Citta].x, 1.0);
    EXPECT_NEAR(citta.y(), margini.top() + m.pretestata + m.campi[CampoAssegno::Citta].y, 1.0);

    // A second run starts again from the first name, over the files of the first run, once
    // asked whether to replace them.
    script.mostrati.clear();
    script.Rispondi(Risposta::Si);
    script.Rispondi(Risposta::OK);
    Stampa(s, fogli);
    EXPECT_EQ(script.Testi(), (QStringList{Testo(T::FileStampaPrecedente) + '\n' +
                                               archivio.cartella.Percorso("fogli-2.pdf") + '\n' +
                                               Testo(T::SostituireFileStampaPrecedente),
                                           DomandaNuovoFoglio(2, 2)}));
    EXPECT_EQ(Pagine(fogli), primo);
    EXPECT_EQ(Contenuto(cartella).keys(),
              (QStringList{"Assegni.mdb", "fogli-2.pdf", "fogli.pdf", "vecchio.pdf"}));
}

// Fed from its tray, the printer takes the run as one job: printing to a file, one file of
// every sheet, put in place whole once the last sheet is drawn, and no question asked.
TEST_F(StampaSuFile, ARunFedFromTheTrayIsOneFileOfEverySheet) {
    const QString fogli = archivio.cartella.Percorso(QStringLiteral("fogli.pdf"));
    SuperficieQt s;
    s.Printer().setOutputFormat(QPrinter::PdfFormat);
    s.Printer().setOutputFileName(fogli);
    QTimer::singleShot(0, [fogli] {
        if (auto* dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            StampaSuFileNelDialogo(dialogo, fogli);
            dialogo->accept();
        }
    });
    RichiestaStampa r = Richiesta();
    r.calibrazione = Calibrazione{0, 0, true};
    StampaElencoAssegni(r, s);
    EXPECT_EQ(script.Testi(), QStringList{});
    const QStringList pagine = Pagine(fogli);
    ASSERT_EQ(pagine.size(), 2);
    EXPECT_TRUE(pagine[0].contains(QLatin1String("Payee 3")));
    EXPECT_TRUE(pagine[1].contains(QLatin1String("Payee 4")));
    EXPECT_FALSE(QFile::exists(archivio.cartella.Percorso(QStringLiteral("fogli-2.pdf"))));
}

// The pages asked for in the real printer dialog are sheets of the run: after a jam only
// sheet 2 prints. The next run's dialog starts again from every sheet.
TEST_F(StampaSuFile, ThePagesOfThePrinterDialogAreSheets) {
    const QString fogli = archivio.cartella.Percorso(QStringLiteral("fogli.pdf"));
    SuperficieQt s;
    s.Printer().setOutputFormat(QPrinter::PdfFormat);
    s.Printer().setOutputFileName(fogli);
    bool intervallo = false;
    QTimer::singleShot(0, [&] {
        auto* dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialogo, nullptr);
        auto* pagine = dialogo->findChild<QRadioButton*>(QStringLiteral("printRange"));
        auto* da = dialogo->findChild<QSpinBox*>(QStringLiteral("from"));
        auto* a = dialogo->findChild<QSpinBox*>(QStringLiteral("to"));
        ASSERT_TRUE(pagine && da && a);
        StampaSuFileNelDialogo(dialogo, fogli);
        intervallo = pagine->isEnabled();
        pagine->setChecked(true);
        da->setValue(2);
        a->setValue(2);
        dialogo->accept();
    });
    StampaElencoAssegni(Richiesta(), s);
    EXPECT_TRUE(intervallo);
    EXPECT_TRUE(script.Testi().isEmpty());
    const QStringList pagine = Pagine(fogli);
    ASSERT_EQ(pagine.size(), 1);
    EXPECT_EQ(pagine[0].count(QLatin1String("Payee 4")), 2);
    EXPECT_FALSE(pagine[0].contains(QLatin1String("Payee 3")));
    EXPECT_FALSE(QFile::exists(archivio.cartella.Percorso(QStringLiteral("fogli-2.pdf"))));
    EXPECT_EQ(s.FogliScelti(), (IntervalloFogli{2, 2}));

    script.Rispondi(Risposta::OK);
    Stampa(s, fogli);
    EXPECT_EQ(s.FogliScelti(), std::nullopt);
    EXPECT_EQ(Pagine(fogli).value(0).count(QLatin1String("Payee 1")), 2);
}

// A preview's pages are one job; the sheets then printed from it are one job each, named from
// the first file again.
TEST_F(StampaSuFile, PreviewPagesAreOneJobAndItsSheetsOneJobEach) {
    const QString fogli = archivio.cartella.Percorso(QStringLiteral("fogli.pdf"));
    SuperficieQt s;
    script.Rispondi(Risposta::OK);
    Stampa(s, fogli); // a run before: two sheets, two files
    SuperficieFogli anteprima(s);
    AnteprimaElencoAssegni(Richiesta(), anteprima);
    ASSERT_EQ(anteprima.Fogli().size(), 2);
    const QString pagine = archivio.cartella.Percorso(QStringLiteral("pagine.pdf"));
    s.Printer().setOutputFileName(pagine);
    s.PagineInUnLavoro();
    for (const SuperficieFogli::Foglio& foglio : anteprima.Fogli()) {
        SuperficieFogli::Ridisegna(foglio, s, {});
        s.FineDocumento();
    }
    s.Chiudi();
    EXPECT_EQ(Pagine(pagine).size(), 2);
    EXPECT_FALSE(QFile::exists(archivio.cartella.Percorso(QStringLiteral("pagine-2.pdf"))));

    s.Printer().setOutputFileName(fogli);
    QFile::remove(fogli);
    script.Rispondi(Risposta::Si); // the earlier run's fogli-2.pdf is replaced
    script.Rispondi(Risposta::OK);
    StampaFogli(anteprima.Fogli(), s, std::nullopt);
    ASSERT_EQ(script.Testi().size(), 3);
    EXPECT_TRUE(DomandaFoglio(script.Testi()[0]));
    EXPECT_TRUE(script.Testi()[1].startsWith(Testo(T::FileStampaPrecedente)));
    EXPECT_TRUE(DomandaFoglio(script.Testi()[2]));
    EXPECT_EQ(Pagine(fogli).size(), 1);
    EXPECT_TRUE(Pagine(fogli).value(0).contains(QLatin1String("Payee 1")));
    EXPECT_TRUE(Pagine(archivio.cartella.Percorso(QStringLiteral("fogli-2.pdf")))
                    .value(0)
                    .contains(QLatin1String("Payee 4")));
    EXPECT_FALSE(QFile::exists(archivio.cartella.Percorso(QStringLiteral("fogli-3.pdf"))));
}

TEST_F(StampaSuFile, AFailedSheetStopsTheRunWithoutAskingForANewSheet) {
    for (const Bersaglio& b : Bersagli) {
        const QString bersaglio = b.prepara(cartella);
        const auto prima = Contenuto(cartella);
        script.mostrati.clear();
        {
            SuperficieQt s;
            Stampa(s, bersaglio);
            EXPECT_FALSE(s.Iniziato()) << b.nome;
        }
        ASSERT_EQ(script.mostrati.size(), 1) << b.nome;
        EXPECT_TRUE(script.mostrati[0].testo.startsWith(Testo(b.testo) +
                                                        QStringLiteral(" \"%1\"").arg(bersaglio)))
            << b.nome << ": " << script.mostrati[0].testo.toStdString();
        EXPECT_EQ(script.mostrati[0].stile, Stile::Errore) << b.nome;
        EXPECT_EQ(Contenuto(cartella), prima) << b.nome;
    }
}

TEST_F(StampaSuFile, ASecondSheetThatCannotBeWrittenLeavesTheFirstWhole) {
    const QString fogli = archivio.cartella.Percorso(QStringLiteral("fogli.pdf"));
    QDir(cartella).mkpath(QStringLiteral("fogli-2.pdf"));
    script.Rispondi(Risposta::OK);
    SuperficieQt s;
    Stampa(s, fogli);
    ASSERT_EQ(script.Testi().size(), 2);
    EXPECT_EQ(script.Testi()[0], DomandaNuovoFoglio(2, 2));
    EXPECT_TRUE(script.Testi()[1].startsWith(
        Testo(T::StampaSuFileNonNormale) +
        QStringLiteral(" \"%1\"").arg(archivio.cartella.Percorso("fogli-2.pdf"))));
    ASSERT_EQ(Pagine(fogli).size(), 1);
    EXPECT_TRUE(Pagine(fogli)[0].contains(QLatin1String("Payee 3")));
    EXPECT_EQ(Contenuto(cartella).keys(),
              (QStringList{"Assegni.mdb", "fogli-2.pdf", "fogli.pdf", "vecchio.pdf"}));
}

TEST_F(StampaSuFile, ASheetOnAFullDiskStopsTheRunAndLeavesTheOldFile) {
    DiscoPiccolo disco(archivio.cartella.Percorso(QStringLiteral("piccolo")));
    if (!disco.Montato())
        GTEST_SKIP() << "mounting a small file system needs root";
    const QString fogli = archivio.cartella.Percorso(QStringLiteral("piccolo/fogli.pdf"));
    Scrivi(fogli, "the sheets of last month");
    disco.Riempi();
    const auto prima = Contenuto(QFileInfo(fogli).path());
    {
        SuperficieQt s;
        Stampa(s, fogli);
    }
    ASSERT_EQ(script.mostrati.size(), 1); // no new sheet asked for after the failed one
    EXPECT_TRUE(script.mostrati[0].testo.startsWith(Testo(T::FileNonScritto) +
                                                    QStringLiteral(" \"%1\"").arg(fogli)));
    EXPECT_EQ(script.mostrati[0].stile, Stile::Errore);
    EXPECT_EQ(Contenuto(QFileInfo(fogli).path()), prima);
}

} // namespace
