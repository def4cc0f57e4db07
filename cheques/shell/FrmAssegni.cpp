#include "shell/FrmAssegni.h"

#include "archive/ErroreArchivio.h"
#include "archive/GestioneArchivi.h"
#include "archive/Indirizzi.h"
#include "archive/LuogoArchivio.h"
#include "archive/OsservatoreArchivio.h"
#include "archive/Ricerche.h"
#include "archive/Schema.h"
#include "base/Impostazioni.h"
#include "base/Programma.h"
#include "base/Testi.h"
#include "base/TraduzioniQt.h"
#include "lists/ComandiElenco.h"
#include "lists/FinestraAvanzamento.h"
#include "lists/FrmImportaElenco.h"
#include "lists/FrmReportElenco.h"
#include "lists/FrmRicercaCodici.h"
#include "models/CatalogoModelli.h"
#include "printing/SuperficieFogli.h"
#include "printing/SuperficieStampa.h"
#include "shell/AnteprimaStampa.h"
#include "shell/FrmCalibrazione.h"
#include "shell/FrmCollegaServer.h"
#include "shell/FrmGuida.h"
#include "shell/FrmInformazioniSu.h"
#include "shell/FrmRegistroStampe.h"
#include "shell/FrmSelezionaLingua.h"
#include "widgets/ControlliUscita.h"
#include "widgets/Costruzione.h"
#include "widgets/Finestre.h"
#include "widgets/Geometria.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

const QColor BluScuro(0, 0, 128);
const QColor VerdeScuro(0, 128, 0);

// Text starts at the top left, which suits the wrapped description beside the list box. The
// one-line captions next to a box are centred vertically by the caller afterwards.
QLabel* Etichetta(QWidget* genitore, const char* nome, int x, int y, int w, int h) {
    auto* l = CreaControllo<QLabel>(genitore, nome, x, y, w, h);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ColoraTesto(l, BluScuro);
    return l;
}

// Paints the picture in code, so no image file is needed. The shapes overlap on purpose and their
// order matters: the body (y from 12 to 24) covers the foot of the upper sheet (3 to 13), and the
// lower sheet (20 to 29) is then laid over the body.
QPixmap FiguraStampante() {
    QPixmap pixmap(32, 32);
    // A new pixmap has undefined contents, so it is cleared before anything is painted; what stays
    // unpainted lets the button show through.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 3, 14, 10)); // paper in
    p.setBrush(QColor(150, 150, 160));
    p.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 20, 16, 9)); // paper out
    p.setPen(QPen(QColor(0, 0, 128), 1));
    p.drawLine(QPointF(11, 24), QPointF(21, 24));
    p.drawLine(QPointF(11, 26.5), QPointF(18, 26.5));
    // The painter must let go of the pixmap before the pixmap is handed to the caller.
    p.end();
    return pixmap;
}

QPushButton* PulsanteStampa(QWidget* genitore, const char* nome, int x, int y, int w, int h,
                            const QPixmap& stampante) {
    auto* b = CreaControllo<QPushButton>(genitore, nome, x, y, w, h);
    // The picture beside the caption, as the button's own icon: the caption needs no blanks
    // to stay clear of it, and a screen reader reads the caption alone.
    b->setIcon(stampante);
    b->setIconSize(stampante.size());
    return b;
}

// Rebuilds the list of the box from the archive, its text empty. `avvisaVuota`: an archive
// with no model is reported with the stop icon.
void RicaricaModelli(QComboBox* modelli, const Connessione& db, bool avvisaVuota) {
    // The box is emptied before the archive is looked at, so with no models it stays empty whether
    // or not a message is shown.
    modelli->clear();
    modelli->setEditText(QString());
    const QStringList descrizioni = DescrizioniModelli(db);
    if (descrizioni.isEmpty()) {
        if (avvisaVuota)
            Messaggio(Testo(T::ErroreLetturaTabella) + QStringLiteral(" 'TipiAssegni'"),
                      Stile::Errore);
        return;
    }
    modelli->addItems(descrizioni);
    // Adding items to an empty combo box selects the first one. Going back to -1 leaves no model
    // chosen until the user or MostraModello picks one.
    modelli->setCurrentIndex(-1);
    modelli->setEditText(QString());
}

// Shows the description in the box, as its item when the list holds it.
void MostraModello(QComboBox* modelli, const QString& descrizione) {
    // findText gives -1 when the list does not hold the description; the current item is then left
    // alone and only the text is shown.
    const int voce = modelli->findText(descrizione, Qt::MatchExactly);
    if (voce >= 0)
        modelli->setCurrentIndex(voce);
    // Set after the index, because choosing an item replaces the text of an editable box.
    modelli->setEditText(descrizione);
}

// The application's font for as long as it lives, then the one before it.
class CarattereApplicazione {
public:
    // The member prima is initialised before this body runs, so it holds the font in force before
    // the change, and the destructor puts that one back.
    explicit CarattereApplicazione(const QFont& carattere) { QApplication::setFont(carattere); }
    ~CarattereApplicazione() { QApplication::setFont(prima); }
    // A copy would restore the font a second time, at a moment nobody chose, so copying is ruled
    // out.
    CarattereApplicazione(const CarattereApplicazione&) = delete;
    CarattereApplicazione& operator=(const CarattereApplicazione&) = delete;

private:
    const QFont prima = QApplication::font();
};

} // namespace

FrmAssegni::FrmAssegni() {
    setObjectName(QStringLiteral("frmAssegni"));
    setFont(CarattereFinestre());
    {
        // A line edit lays its empty text out in the application's font before it takes the
        // window's: with the window's font as the application's meanwhile, start-up loads one
        // face instead of two.
        const CarattereApplicazione carattere(font());
        CostruisciControlli();
    }
    CostruisciMenu();
    CollegaComandi();
    FinestraFissa(this);
}

// Qt deletes the child controls in the base class destructor, after this body and after the
// window's own members are gone. A check started by a lost focus at that point would work on
// destroyed members, so the checks are stopped first.
FrmAssegni::~FrmAssegni() {
    // Controls lose the focus while the window is torn down: that is no LostFocus.
    uscite->Ferma();
}

void FrmAssegni::CollegaComandi() {
    uscite = new ControlliUscita(this);
    uscite->Casella(cmbModuloAssegno, [this] { return cmbModuloAssegno_LostFocus(); });
    // An unknown list is reported, and the focus goes on where the user sent it.
    uscite->Casella(
        txtElencoAssegni, [this] { return txtElencoAssegni_LostFocus(); }, false);

    uscite->Uscita(cmdEsci, [this] { cmdEsci_Click(); });
    uscite->Comando(cmdStampa, [this] { cmdStampa_Click(); });
    uscite->Comando(cmdStampaMaschera, [this] { cmdStampaMaschera_Click(); });
    uscite->Comando(cmdStampaElenco, [this] { cmdStampaElenco_Click(); });
    uscite->Comando(cmdNuovoModello, [this] { cmdNuovoModello_Click(); });
    uscite->Comando(cmdModificaModello, [this] { cmdModificaModello_Click(); });
    uscite->Comando(cmdCancellaModello, [this] { cmdCancellaModello_Click(); });
    uscite->Comando(cmdHelp, [this] { cmdHelp_Click(); });
    // The import window comes later; until then a click still runs the check of the box it
    // left.
    uscite->Comando(cmdImportaElenco, [this] {
        FrmImportaElenco importazione(archivio, this);
        importazione.Avvia();
    });
    uscite->Comando(cmdNuovoElenco, [this] { SeguiElenco(ComandoNuovoElenco(archivio, this)); });
    uscite->Comando(cmdModificaElenco, [this] {
        SeguiElenco(ComandoModificaElenco(archivio, txtElencoAssegni->text(), this));
    });
    uscite->Comando(cmdCopiaElenco, [this] {
        SeguiElenco(ComandoCopiaElenco(archivio, txtElencoAssegni->text(), this));
    });
    uscite->Comando(cmdCancellaElenco, [this] {
        SeguiElenco(ComandoCancellaElenco(vistaPrincipale.Database(), txtElencoAssegni->text()));
    });

    uscite->Comando(mnuFileCrea, [this] { mnuFileCrea_Click(); });
    uscite->Comando(mnuFileCollega, [this] { mnuFileCollega_Click(); });
    uscite->Comando(mnuFileCollegaServer, [this] { mnuFileCollegaServer_Click(); });
    for (QAction* recente : mnuFileRecenti)
        uscite->Comando(recente,
                        [this, recente] { mnuFileRecente_Click(recente->data().toString()); });
    uscite->Comando(mnuFileSelezionaLingua, [this] { mnuFileSelezionaLingua_Click(); });
    uscite->Comando(mnuFileImpostaStampante, [this] { mnuFileImpostaStampante_Click(); });
    uscite->Uscita(mnuFileFine, [this] { cmdEsci_Click(); });
    uscite->Comando(mnuAbout, [this] { mnuAbout_Click(); });
    uscite->Comando(mnuGuida, [this] { mnuGuida_Click(); });
    uscite->Comando(mnuStampaAssegni, [this] { cmdStampa_Click(); });
    uscite->Comando(mnuCercaElenco, [this] { cmdHelp_Click(); });
    uscite->Comando(mnuStampaAnteprimaAssegni, [this] { mnuStampaAnteprimaAssegni_Click(); });
    uscite->Comando(mnuStampaAnteprimaMaschera, [this] { mnuStampaAnteprimaMaschera_Click(); });
    uscite->Comando(mnuStampaCalibrazione, [this] { mnuStampaCalibrazione_Click(); });
    uscite->Comando(mnuStampaProvaCalibrazione, [this] { mnuStampaProvaCalibrazione_Click(); });
    uscite->Comando(mnuStampaProteggiImporti, [this] { mnuStampaProteggiImporti_Click(); });
    uscite->Comando(mnuStampaRegistro, [this] { mnuStampaRegistro_Click(); });
}

void FrmAssegni::CostruisciControlli() {
    auto* f = new QWidget(this);
    f->setObjectName(QStringLiteral("frmAssegniArea"));
    setCentralWidget(f);

    // Created in reading order, which is also the tab order.
    lblModuloAssegno = Etichetta(f, "lblModuloAssegno", 0, 240, 1815, 255);
    lblModuloAssegno->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    cmbModuloAssegno = CreaControllo<QComboBox>(f, "cmbModuloAssegno", 1680, 240, 2895, 315);
    cmbModuloAssegno->setEditable(true);
    cmbModuloAssegno->setInsertPolicy(QComboBox::NoInsert);
    lblElencoAssegni = Etichetta(f, "lblElencoAssegni", 0, 720, 1575, 255);
    lblElencoAssegni->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    txtElencoAssegni = CreaControllo<QLineEdit>(f, "txtElencoAssegni", 1680, 720, 975, 285);
    cmdHelp = CreaControllo<QPushButton>(f, "cmdHelp", 2760, 720, 255, 255);
    cmdHelp->setText(QStringLiteral("?"));
    QFont grassetto = cmdHelp->font();
    grassetto.setBold(true);
    cmdHelp->setFont(grassetto);
    lblDecodElenco = Etichetta(f, "lblDecodElenco", 3120, 720, 1455, 495);
    lblDecodElenco->setWordWrap(true);
    ColoraTesto(lblDecodElenco, VerdeScuro);
    // The serial of the first form loaded, on the row between the list and the first sheet.
    lblPrimoSeriale = Etichetta(f, "lblPrimoSeriale", 0, 1140, 1575, 255);
    lblPrimoSeriale->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    txtPrimoSeriale = CreaControllo<QLineEdit>(f, "txtPrimoSeriale", 1680, 1140, 975, 285);
    lblPrimoFoglio = Etichetta(f, "lblPrimoFoglio", 120, 1560, 3135, 255);
    lblPrimoFoglio->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    txtPrimoFoglio = CreaControllo<QLineEdit>(f, "txtPrimoFoglio", 3240, 1560, 615, 285);
    chkPretestata = CreaControllo<QCheckBox>(f, "chkPretestata", 120, 2040, 4215, 255);

    fraModello = CreaControllo<QGroupBox>(f, "fraModello", 4680, 120, 2175, 1695);
    ColoraTesto(fraModello, BluScuro);
    cmdNuovoModello =
        CreaControllo<QPushButton>(fraModello, "cmdNuovoModello", 360, 480, 1575, 255);
    cmdModificaModello =
        CreaControllo<QPushButton>(fraModello, "cmdModificaModello", 360, 840, 1575, 255);
    cmdCancellaModello =
        CreaControllo<QPushButton>(fraModello, "cmdCancellaModello", 360, 1200, 1575, 255);
    chkStampaData = CreaControllo<QCheckBox>(f, "chkStampaData", 4680, 2040, 2175, 255);

    fraElenco = CreaControllo<QGroupBox>(f, "fraElenco", 7080, 120, 2175, 2295);
    ColoraTesto(fraElenco, BluScuro);
    cmdNuovoElenco = CreaControllo<QPushButton>(fraElenco, "cmdNuovoElenco", 360, 360, 1455, 255);
    cmdModificaElenco =
        CreaControllo<QPushButton>(fraElenco, "cmdModificaElenco", 360, 720, 1455, 255);
    cmdImportaElenco =
        CreaControllo<QPushButton>(fraElenco, "cmdImportaElenco", 360, 1080, 1455, 255);
    cmdCopiaElenco = CreaControllo<QPushButton>(fraElenco, "cmdCopiaElenco", 360, 1440, 1455, 255);
    cmdCancellaElenco =
        CreaControllo<QPushButton>(fraElenco, "cmdCancellaElenco", 360, 1800, 1455, 255);

    const QPixmap stampante = FiguraStampante(); // drawn once for the three buttons
    cmdStampaMaschera = PulsanteStampa(f, "cmdStampaMaschera", 360, 2520, 2295, 855, stampante);
    cmdStampaElenco = PulsanteStampa(f, "cmdStampaElenco", 2880, 2520, 1935, 855, stampante);
    cmdStampa = PulsanteStampa(f, "cmdStampa", 5040, 2520, 1935, 855, stampante);
    cmdEsci = CreaControllo<QPushButton>(f, "cmdEsci", 7320, 2640, 1695, 735);
    cmdEsci->setFont(grassetto);

    for (QPushButton* b : f->findChildren<QPushButton*>())
        b->setAutoDefault(false);

    connect(txtElencoAssegni, &QLineEdit::textChanged, this, &FrmAssegni::txtElencoAssegni_Change);

    DimensioniEsterneTwips(f, 9435, 3360);
}

void FrmAssegni::CostruisciMenu() {
    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFileSetup = mnuFile->addMenu(QString());
    mnuFileSetup->setObjectName(QStringLiteral("mnuFileSetup"));
    auto voce = [](QMenu* menu, const char* nome) {
        QAction* a = menu->addAction(QString());
        a->setObjectName(QLatin1String(nome));
        return a;
    };
    mnuFileCrea = voce(mnuFileSetup, "mnuFileCrea");
    mnuFileCollega = voce(mnuFileSetup, "mnuFileCollega");
    mnuFileCollegaServer = voce(mnuFileSetup, "mnuFileCollegaServer");
    mnuFileSelezionaLingua = voce(mnuFile, "mnuFileSelezionaLingua");
    mnuFileImpostaStampante = voce(mnuFile, "mnuFileImpostaStampante");
    // The archives last linked, each with its number as its key.
    mnuFileSepRecenti = mnuFile->addSeparator();
    mnuFileSepRecenti->setObjectName(QStringLiteral("mnuFileSepRecenti"));
    for (int i = 0; i < ArchiviRecentiMassimi; ++i) {
        QAction* recente = mnuFile->addAction(QString());
        recente->setObjectName(QStringLiteral("mnuFileRecente%1").arg(i + 1));
        mnuFileRecenti.append(recente);
    }
    connect(mnuFile, &QMenu::aboutToShow, this, [this] { MostraRecenti(); });
    mnuFileSep = mnuFile->addSeparator();
    mnuFileSep->setObjectName(QStringLiteral("mnuFileSep"));
    mnuFileFine = voce(mnuFile, "mnuFileFine");
    // The desktop's keys: Ctrl+Q quits, Ctrl+O links an archive, Ctrl+P prints the cheques,
    // Ctrl+F looks a list up, F1 opens the guide.
    mnuFileFine->setShortcuts(TastiDelDesktop(QKeySequence::Quit, Qt::CTRL | Qt::Key_Q));
    mnuFileCollega->setShortcuts(TastiDelDesktop(QKeySequence::Open, Qt::CTRL | Qt::Key_O));
    // What an office needs beyond the buttons: a look before the paper is used, the printer's
    // calibration, and the amounts protected.
    mnuStampa = menuBar()->addMenu(QString());
    mnuStampa->setObjectName(QStringLiteral("mnuStampa"));
    mnuStampaAssegni = voce(mnuStampa, "mnuStampaAssegni");
    mnuStampaAssegni->setShortcuts(TastiDelDesktop(QKeySequence::Print, Qt::CTRL | Qt::Key_P));
    mnuStampaAnteprimaAssegni = voce(mnuStampa, "mnuStampaAnteprimaAssegni");
    mnuStampaAnteprimaMaschera = voce(mnuStampa, "mnuStampaAnteprimaMaschera");
    mnuStampa->addSeparator();
    mnuStampaCalibrazione = voce(mnuStampa, "mnuStampaCalibrazione");
    mnuStampaProvaCalibrazione = voce(mnuStampa, "mnuStampaProvaCalibrazione");
    mnuStampa->addSeparator();
    // What was printed, when, by whom and on which form.
    mnuStampaRegistro = voce(mnuStampa, "mnuStampaRegistro");
    mnuStampa->addSeparator();
    mnuStampaProteggiImporti = voce(mnuStampa, "mnuStampaProteggiImporti");
    mnuStampaProteggiImporti->setCheckable(true);
    // The check mark shows what the settings hold, even after a click a box's check stopped.
    connect(mnuStampa, &QMenu::aboutToShow, this,
            [this] { mnuStampaProteggiImporti->setChecked(LeggiProteggiImporti()); });
    mnuStampaProteggiImporti->setChecked(LeggiProteggiImporti());
    mnuHelp = menuBar()->addMenu(QString());
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuGuida = voce(mnuHelp, "mnuGuida");
    mnuGuida->setShortcuts(TastiDelDesktop(QKeySequence::HelpContents, Qt::Key_F1));
    mnuHelp->addSeparator();
    mnuAbout = voce(mnuHelp, "mnuAbout");
    mnuAbout->setMenuRole(QAction::AboutRole);
    // The code lookup of the "?" button, reached from the keyboard.
    mnuCercaElenco = new QAction(this);
    mnuCercaElenco->setObjectName(QStringLiteral("mnuCercaElenco"));
    mnuCercaElenco->setShortcuts(TastiDelDesktop(QKeySequence::Find, Qt::CTRL | Qt::Key_F));
    addAction(mnuCercaElenco);
}

void FrmAssegni::ImpostaDidascalie() {
    MostraArchivio();
    lblModuloAssegno->setText(Testo(T::ModuloAssegno));
    lblElencoAssegni->setText(Testo(T::ElencoAssegni));
    lblPrimoFoglio->setText(Testo(T::AssegniPrimoModulo));
    lblPrimoSeriale->setText(Testo(T::PrimoSeriale));
    chkPretestata->setText(Testo(T::SenzaPretestataPrimoFoglio));
    chkStampaData->setText(Testo(T::StampaDataAssegni));
    fraModello->setTitle(Testo(T::FunzioniModulo));
    fraElenco->setTitle(Testo(T::FunzioniElenco));
    NomeAccessibile(cmbModuloAssegno, Testo(T::ModuloAssegno));
    NomeAccessibile(txtElencoAssegni, Testo(T::ElencoAssegni));
    NomeAccessibile(txtPrimoFoglio, Testo(T::AssegniPrimoModulo));
    NomeAccessibile(txtPrimoSeriale, Testo(T::PrimoSeriale));
    // The "?" opens the search for a list's code: read as the window it opens.
    NomeAccessibile(cmdHelp, Testo(T::FinestraAiuto));
    cmdStampaMaschera->setText(Testo(T::StampaMaschera));
    cmdStampa->setText(Testo(T::StampaAssegni));
    cmdStampaElenco->setText(Testo(T::StampaElenco));
    cmdEsci->setText(Testo(T::Esci));
    cmdNuovoModello->setText(Testo(T::NuovoModulo));
    cmdModificaModello->setText(Testo(T::ModificaModulo));
    cmdCancellaModello->setText(Testo(T::CancellaModulo));
    cmdNuovoElenco->setText(Testo(T::NuovoElenco));
    cmdModificaElenco->setText(Testo(T::ModificaElenco));
    cmdImportaElenco->setText(Testo(T::ImportaElenco));
    cmdCopiaElenco->setText(Testo(T::CopiaElenco));
    cmdCancellaElenco->setText(Testo(T::CancellaElenco));
    mnuFileCrea->setText(Testo(T::CreazioneNuoviArchivi));
    mnuFileCollega->setText(Testo(T::CollegamentoArchivi));
    mnuFileCollegaServer->setText(Testo(T::CollegaArchivioServer));
    mnuFileSetup->setTitle(Testo(T::MenuArchivi));
    mnuFileSelezionaLingua->setText(Testo(T::MenuLingua));
    mnuFileImpostaStampante->setText(Testo(T::ImpostaStampante));
    mnuFileFine->setText(Testo(T::Fine));
    MostraRecenti();
    mnuAbout->setText(Testo(T::InformazioniSu));
    mnuGuida->setText(Testo(T::MenuGuida));
    // The guide's window is made again in the new language when next asked for.
    if (guida)
        guida->deleteLater();
    mnuStampa->setTitle(Testo(T::StampaTitolo));
    mnuStampaAssegni->setText(Testo(T::StampaAssegni));
    mnuStampaAnteprimaAssegni->setText(Testo(T::AnteprimaAssegni));
    mnuStampaAnteprimaMaschera->setText(Testo(T::AnteprimaMaschera));
    mnuStampaCalibrazione->setText(Testo(T::CalibrazioneStampante));
    mnuStampaProvaCalibrazione->setText(Testo(T::StampaCalibrazione));
    mnuStampaProteggiImporti->setText(Testo(T::ProteggiImporti));
    mnuStampaRegistro->setText(Testo(T::RegistroStampeMenu));
    mnuHelp->setTitle(Testo(T::MenuAiuto));
    AssegnaTastiAccesso(menuBar());
}

void FrmAssegni::Carica() {
    // 1-2: the language, asked at the first start, where the dialog offers the desktop's. A
    // value the program never writes is treated like no value at all. Settings that cannot be
    // opened leave the defaults, and the language chosen holds for this session.
    Stato().LinguaCorrente = LinguaDellUtente();
    const std::optional<QString> avviso = AvvisoImpostazioni();
    if (avviso)
        Messaggio(*avviso, Stile::Avviso);
    if (!LeggiLinguaCorrente()) {
        FrmSelezionaLingua dialogo([this] { CambiaLingua(); });
        dialogo.exec();
    }
    Stato().LinguaCorrente =
        LeggiLinguaCorrente().value_or(avviso ? Stato().LinguaCorrente : Lingua::Inglese);
    CambiaLingua();
    CentraFinestra(this);
    Stato().CartellaLavoro = QDir::currentPath();
    // Started from the desktop's menu, in a folder of no archive: the user's own.
    Stato().CartellaIni = CartellaFileIniAllAvvio(Stato().CartellaLavoro);

    try {
        Stato().PercorsoDatabase = LeggiFileIni(Stato().CartellaIni);
        if (Stato().PercorsoDatabase.isEmpty())
            throw ErroreArchivio(QStringLiteral("Assegni.ini: empty"));
        // Written by hand or by another program: the program itself never stores one.
        if (IndirizzoConPassword(Stato().PercorsoDatabase))
            MostraAvviso(T::PasswordNelFileIni);
        archivio = Connessione::Apri(Stato().PercorsoDatabase);
        if (!TabellaMancante(archivio).isEmpty()) {
            MostraAvviso(T::ArchiviAssegniMancanti);
            MostraArchivio();
            return;
        }
        MostraModelli(archivio);
        RicordaRecente(Stato().PercorsoDatabase);
    } catch (const ErroreArchivio& e) {
        // A later version's archive is not opened, and the clerk is told why.
        if (dynamic_cast<const ErroreVersioneArchivio*>(&e))
            Messaggio(e.Messaggio(), Stile::Avviso);
        else
            MostraAvviso(T::DatabaseNonImpostato);
        archivio = Connessione();
        Stato().PercorsoDatabase.clear();
        MostraArchivio();
    }
}

// Builds the title from the path in Stato(), so the path must be updated before the call. Without
// an archive name the program's title stands alone, with no dash.
void FrmAssegni::MostraArchivio() {
    const QString archivio = NomeBreveArchivio(Stato().PercorsoDatabase);
    setWindowTitle(archivio.isEmpty()
                       ? Testo(T::TitoloProgramma)
                       : Testo(T::TitoloProgramma) + QStringLiteral(" - ") + archivio);
}

void FrmAssegni::MostraModelli(const Connessione& aperto) {
    archivio = aperto;
    MostraArchivio();
    vistaPrincipale.Lega(archivio);
    delete osservatore;
    osservatore = OsservatoreArchivio::Segui(archivio, this, [this] { AggiornaDaAltri(); });
    const QStringList modelli = DescrizioniModelli(vistaPrincipale.Database());
    cmbModuloAssegno->clear();
    cmbModuloAssegno->addItems(modelli);
    cmbModuloAssegno->setCurrentIndex(-1);
    cmbModuloAssegno->setEditText(QString());
}

void FrmAssegni::AggiornaDaAltri() {
    if (!vistaPrincipale.Legata())
        return;
    const Connessione& db = vistaPrincipale.Database();
    const QStringList modelli = DescrizioniModelli(db);
    QStringList prima;
    for (int i = 0; i < cmbModuloAssegno->count(); ++i)
        prima << cmbModuloAssegno->itemText(i);
    if (modelli != prima) {
        // The box keeps its text, the cursor and the selection in it; a model chosen from the
        // list, and renamed since, shows its new description.
        QString testo = cmbModuloAssegno->currentText();
        if (IndiceModello != 0 && prima.contains(testo) && !modelli.contains(testo))
            if (const std::optional<QString> ora = DescrizioneModello(db, IndiceModello))
                testo = *ora;
        QLineEdit* riga = cmbModuloAssegno->lineEdit();
        const int cursore = riga->cursorPosition();
        const int inizio = riga->selectionStart();
        const int scelti = riga->selectionLength();
        const QSignalBlocker blocco(cmbModuloAssegno);
        cmbModuloAssegno->clear();
        cmbModuloAssegno->addItems(modelli);
        cmbModuloAssegno->setCurrentIndex(modelli.indexOf(testo));
        cmbModuloAssegno->setEditText(testo);
        if (testo == riga->text() && scelti > 0)
            riga->setSelection(inizio, scelti);
        else
            riga->setCursorPosition(cursore);
    }
    // The description beside the list box, once shown, follows the list; the box's text stays.
    if (!lblDecodElenco->text().isEmpty()) {
        const std::optional<QString> descrizione = DescrizioneElenco(db, txtElencoAssegni->text());
        lblDecodElenco->setText(descrizione ? descrizione->left(40) : QString());
    }
}

bool FrmAssegni::cmbModuloAssegno_LostFocus() {
    if (cmbModuloAssegno->currentText().trimmed().isEmpty())
        return true;
    const std::optional<qint32> modello =
        CercaModello(vistaPrincipale.Database(), cmbModuloAssegno->currentText());
    if (!modello) {
        MostraAvviso(T::ModelloInesistente);
        return false;
    }
    CambiaModello(*modello);
    return true;
}

void FrmAssegni::CambiaModello(qint32 modello) {
    const bool altro = modello != IndiceModello;
    IndiceModello = modello;
    if (altro)
        ProponiSeriale();
}

void FrmAssegni::ProponiSeriale() {
    const std::optional<qint64> seriale =
        IndiceModello != 0 && vistaPrincipale.Legata()
            ? SerialeProposto(vistaPrincipale.Database(), IndiceModello)
            : std::nullopt;
    txtPrimoSeriale->setText(seriale ? QString::number(*seriale) : QString());
}

// What the catalogue did, shown in the model box; then the model that prints is the one the
// box shows.
void FrmAssegni::SeguiModello(const EsitoModelli& esito) {
    // A model can be stored while the view is unbound (an archive short of a table): the list
    // is then read from the archive in use.
    if (esito.ricarica)
        RicaricaModelli(cmbModuloAssegno,
                        vistaPrincipale.Legata() ? vistaPrincipale.Database() : archivio,
                        esito.avvisaVuota);
    if (esito.mostra)
        MostraModello(cmbModuloAssegno, *esito.mostra);
    if (esito.fuoco)
        cmbModuloAssegno->setFocus();
    const std::optional<qint32> modello =
        vistaPrincipale.Legata()
            ? CercaModello(vistaPrincipale.Database(), cmbModuloAssegno->currentText())
            : std::nullopt;
    CambiaModello(modello.value_or(0));
}

void FrmAssegni::cmdNuovoModello_Click() {
    SeguiModello(NuovoModello(archivio, this));
}

void FrmAssegni::cmdModificaModello_Click() {
    SeguiModello(
        ModificaModello(vistaPrincipale.Database(), cmbModuloAssegno->currentText(), this));
}

void FrmAssegni::cmdCancellaModello_Click() {
    SeguiModello(CancellaModello(vistaPrincipale.Database(), cmbModuloAssegno->currentText()));
}

// What a list command did, shown in the list box and the description beside it.
void FrmAssegni::SeguiElenco(const EsitoComandoElenco& esito) {
    // Clearing the box also clears the description through textChanged, but that signal does not
    // come when the box is already empty; the label is therefore cleared as well.
    if (esito.svuota) {
        txtElencoAssegni->clear();
        lblDecodElenco->clear();
    }
    // Must follow the clearing above, or the new description would be lost. Texts longer than 40
    // characters are cut, shorter ones are kept whole.
    if (esito.descrizione)
        lblDecodElenco->setText(esito.descrizione->left(40));
    if (esito.fuoco)
        txtElencoAssegni->setFocus();
}

// An old description must not stay beside a changed code. The new one appears when the box is left
// and its check finds the list.
void FrmAssegni::txtElencoAssegni_Change() {
    lblDecodElenco->clear();
}

// Unlike the model's check, this one stores no index: the print commands read the box's text
// again. An empty box passes, with nothing to describe.
bool FrmAssegni::txtElencoAssegni_LostFocus() {
    if (txtElencoAssegni->text().trimmed().isEmpty())
        return true;
    const std::optional<QString> descrizione =
        DescrizioneElenco(vistaPrincipale.Database(), txtElencoAssegni->text());
    if (!descrizione) {
        Messaggio(Testo(T::CodiceInesistente), Stile::Errore);
        return false;
    }
    lblDecodElenco->setText(descrizione->left(40));
    return true;
}

void FrmAssegni::cmdEsci_Click() {
    close();
}

void FrmAssegni::DaiFuoco(FuocoStampa fuoco) {
    switch (fuoco) {
    case FuocoStampa::Elenco:
        txtElencoAssegni->setFocus();
        break;
    case FuocoStampa::Modello:
        cmbModuloAssegno->setFocus();
        break;
    case FuocoStampa::PrimoFoglio:
        txtPrimoFoglio->setFocus();
        break;
    case FuocoStampa::PrimoSeriale:
        txtPrimoSeriale->setFocus();
        break;
    case FuocoStampa::Nessuno:
        break;
    }
}

std::optional<RichiestaStampa> FrmAssegni::RichiestaAssegni() {
    RichiestaStampa richiesta;
    const CaselleStampa caselle{txtElencoAssegni->text(), cmbModuloAssegno->currentText(),
                                txtPrimoFoglio->text(), txtPrimoSeriale->text()};
    if (const std::optional<FuocoStampa> fuoco = LeggiCaselleStampa(caselle, richiesta)) {
        DaiFuoco(*fuoco);
        return std::nullopt;
    }
    richiesta.indiceModello = IndiceModello;
    richiesta.senzaPretestataPrimoFoglio = chkPretestata->isChecked();
    richiesta.stampaData = chkStampaData->isChecked();
    richiesta.archivio = archivio;
    richiesta.proteggiImporti = LeggiProteggiImporti();
    return richiesta;
}

RichiestaMaschera FrmAssegni::RichiestaDellaMaschera() const {
    RichiestaMaschera richiesta;
    richiesta.modello = cmbModuloAssegno->currentText();
    richiesta.indiceModello = IndiceModello;
    richiesta.archivio = archivio;
    return richiesta;
}

void FrmAssegni::cmdStampa_Click() {
    if (const std::optional<RichiestaStampa> richiesta = RichiestaAssegni())
        StampaAssegni(*richiesta);
}

void FrmAssegni::StampaAssegni(RichiestaStampa richiesta) {
    // The run's gauge and its Cancel, between its sheets.
    auto gauge = std::make_shared<AvanzamentoStampa>(this, Testo(T::StampaAssegni));
    richiesta.avanzamento = [gauge](int foglio, int ultimo) {
        return gauge->Foglio(foglio, ultimo);
    };
    const FuocoStampa fuoco = StampaElencoAssegni(richiesta, Stampante());
    // The forms used: the next run starts after them. A serial refused stays for the clerk
    // to change.
    if (richiesta.primoSeriale && fuoco != FuocoStampa::PrimoSeriale)
        ProponiSeriale();
    DaiFuoco(fuoco);
}

void FrmAssegni::cmdStampaMaschera_Click() {
    DaiFuoco(StampaMaschera(RichiestaDellaMaschera(), Stampante()));
}

void FrmAssegni::mnuStampaAnteprimaAssegni_Click() {
    const std::optional<RichiestaStampa> richiesta = RichiestaAssegni();
    if (!richiesta)
        return;
    SuperficieFogli fogli(Stampante());
    DaiFuoco(AnteprimaElencoAssegni(*richiesta, fogli));
    if (fogli.Fogli().isEmpty())
        return;
    // Printed from the preview, the cheques go through the print run as from the button: the
    // register's questions and its record, on the printer and pages the preview chose.
    MostraAnteprima(fogli.Fogli(), this, [this, r = *richiesta]() mutable {
        r.stampanteScelta = true;
        StampaAssegni(r);
    });
}

void FrmAssegni::mnuStampaAnteprimaMaschera_Click() {
    SuperficieFogli fogli(Stampante());
    // The very routine that prints the mask, given another surface, so preview and print cannot
    // drift apart in layout.
    DaiFuoco(StampaMaschera(RichiestaDellaMaschera(), fogli));
    if (!fogli.Fogli().isEmpty())
        MostraAnteprima(fogli.Fogli(), this);
}

void FrmAssegni::mnuStampaCalibrazione_Click() {
    FrmCalibrazione finestra(Stampante().NomeStampante(), Stampante().Stampanti(), this);
    finestra.Avvia();
}

void FrmAssegni::mnuStampaProvaCalibrazione_Click() {
    RichiestaMaschera richiesta = RichiestaDellaMaschera();
    // The only difference from printing the mask with its button.
    richiesta.righello = true;
    DaiFuoco(StampaMaschera(richiesta, Stampante()));
}

void FrmAssegni::mnuStampaRegistro_Click() {
    if (!archivio.Aperta()) {
        Messaggio(Testo(T::DatabaseNonImpostato), Stile::Avviso);
        return;
    }
    FrmRegistroStampe finestra(archivio, this);
    finestra.Avvia();
}

void FrmAssegni::mnuStampaProteggiImporti_Click() {
    // The click turns the stored choice over; a failed write leaves it, and the mark, as they
    // were.
    const bool proteggi = !LeggiProteggiImporti();
    const bool scritto = ScriviProteggiImporti(proteggi);
    // For example, with protection stored as off, proteggi is true; if the write fails the mark is
    // set to off again, undoing the turn Qt gave it at the click.
    mnuStampaProteggiImporti->setChecked(scritto ? proteggi : !proteggi);
    if (!scritto)
        Messaggio(Testo(T::ImpostazioniNonSalvate), Stile::Errore);
}

void FrmAssegni::cmdHelp_Click() {
    FrmRicercaCodici aiuto(this);
    aiuto.Avvia(vistaPrincipale, QStringLiteral("Elenchi"), QStringLiteral("Indice,Descrizione"),
                Testo(T::ColonneIndiceDescrizione), txtElencoAssegni);
    txtElencoAssegni->setFocus();
}

void FrmAssegni::cmdStampaElenco_Click() {
    const QString testo = txtElencoAssegni->text().trimmed();
    if (testo.isEmpty()) {
        MostraAvviso(T::IndicareElenco);
        txtElencoAssegni->setFocus();
        return;
    }
    // Whether the number names a list with cheques is the report's to say; a text that is
    // no number names none.
    bool numero = false;
    const qint32 elenco = testo.toInt(&numero);
    if (!numero) {
        Messaggio(Testo(T::CodiceInesistente), Stile::Errore);
        txtElencoAssegni->setFocus();
        return;
    }
    FrmReportElenco finestra(archivio, this);
    finestra.Avvia(elenco);
}

void FrmAssegni::Collegato(const QString& percorso) {
    // Linked, with "Assegni.ini" written, even when its models cannot be read just now.
    Stato().PercorsoDatabase = percorso;
    RicordaRecente(percorso);
    MostraArchivio();
    MostraModelli(Connessione::Apri(percorso));
}

void FrmAssegni::RicordaRecente(const QString& archivio) {
    // Settings that cannot be used at all were told at the start; a write that fails is told.
    if (!RicordaArchivio(archivio) && !AvvisoImpostazioni())
        Messaggio(Testo(T::ImpostazioniNonSalvate), Stile::Avviso);
    MostraRecenti();
}

void FrmAssegni::MostraRecenti() {
    const QStringList archivi = ArchiviRecenti();
    mnuFileSepRecenti->setVisible(!archivi.isEmpty());
    for (int i = 0; i < mnuFileRecenti.size(); ++i) {
        QAction* recente = mnuFileRecenti[i];
        const QString archivio = archivi.value(i);
        recente->setVisible(!archivio.isEmpty());
        recente->setData(archivio);
        // A server's address as the About window shows it, a long path cut in its middle; "&"
        // in a name is no key.
        QString testo = QFontMetrics(mnuFile->font())
                            .elidedText(ArchivioMostrato(archivio), Qt::ElideMiddle, DaTwips(7500));
        testo.replace(u'&', QLatin1String("&&"));
        recente->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(testo));
    }
}

void FrmAssegni::mnuFileCrea_Click() {
    if (const std::optional<QString> percorso = CreaNuoviArchivi(archivio.Percorso()))
        Collegato(*percorso);
}

void FrmAssegni::mnuFileCollega_Click() {
    if (const std::optional<QString> percorso = CollegaArchivi())
        Collegato(*percorso);
}

void FrmAssegni::mnuFileCollegaServer_Click() {
    const QString inUso = Stato().PercorsoDatabase;
    FrmCollegaServer finestra(IndirizzoServer(inUso) ? inUso : QString(), provaServer, this);
    if (const std::optional<QString> indirizzo = finestra.Avvia())
        Collegato(*indirizzo);
}

void FrmAssegni::mnuFileRecente_Click(const QString& scelto) {
    if (const std::optional<QString> percorso = CollegaArchivio(scelto, provaServer)) {
        Collegato(*percorso);
        return;
    }
    // A file no longer there leaves the list; any other refusal was told, and it stays.
    if (!IndirizzoServer(scelto) && !QFileInfo::exists(LuogoArchivio(scelto))) {
        if (!DimenticaArchivio(scelto) && !AvvisoImpostazioni())
            Messaggio(Testo(T::ImpostazioniNonSalvate), Stile::Avviso);
        MostraRecenti();
    }
}

// The new language must already be in Stato() when this runs. It is also handed to the language
// window as a callback, so that the main window can follow a choice made there.
void FrmAssegni::CambiaLingua() {
    // Qt's own dialogs speak the program's language too; without Qt's translation they stay
    // in English, which the user can still read.
    CaricaTraduzioniQt(Stato().LinguaCorrente);
    ImpostaDidascalie();
}

void FrmAssegni::mnuFileSelezionaLingua_Click() {
    FrmSelezionaLingua dialogo([this] { CambiaLingua(); }, this);
    dialogo.exec();
}

void FrmAssegni::mnuFileImpostaStampante_Click() {
    // With false, cancelling is not reported and the result is true either way, so there is
    // nothing to test.
    Stampante().DialogoStampante(false);
}

void FrmAssegni::mnuGuida_Click() {
    if (!guida) {
        guida = new FrmGuida(this);
        guida->setAttribute(Qt::WA_DeleteOnClose);
        guida->Mostra();
    }
    guida->show();
    guida->raise();
    guida->activateWindow();
}

void FrmAssegni::mnuAbout_Click() {
    FrmInformazioniSu finestra(this);
    finestra.exec();
}
