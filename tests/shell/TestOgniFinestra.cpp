// Every window the program opens, reached as a user reaches it from the main window, on a
// 1024x768 screen (the test runs on an offscreen screen of that size): each one opens wholly
// on the screen, centred on it, wide enough for its title and its tool bars, and carries the
// program's icon, and a screen reader finds a name for each of its controls; under a dark
// palette and the usual light one, every caption reads on what it is drawn on.
#include "CartellaTemporanea.h"
#include "ControlloAspetto.h"
#include "DialoghiScriptati.h"
#include "NomiAccessibili.h"
#include "ProssimaFinestra.h"
#include "StampaQString.h"
#include "archive/Dimostrazione.h"
#include "base/Impostazioni.h"
#include "base/Programma.h"
#include "shell/FrmAssegni.h"
#include "widgets/Contrasto.h"
#include "widgets/Finestre.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QSizeGrip>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

// Notes every window when it has been shown and then does with it what the table says
// (by default: leaves it the way that stores nothing).
class Giro : public QObject {
public:
    struct Vista {
        QString nome;
        QRect cornice;
        QImage icona;
        bool barraTagliata;     // a tool bar's buttons partly behind its extension button
        int titolo;             // the width its title bar needs
        QStringList strette;    // controls at the window's edge, captions at their control's
        QStringList senzaNome;  // focusable controls a screen reader reads without a name
        QStringList senzaTasti; // menu items without one access key of their own in their menu
    };

    explicit Giro(std::map<QString, std::function<void(QWidget*)>> azioni,
                  std::function<void(QWidget*)> osserva)
        : azioni(std::move(azioni)), osserva(std::move(osserva)) {
        qApp->installEventFilter(this);
    }
    ~Giro() override { qApp->removeEventFilter(this); }

    static QString Nome(const QWidget* w) {
        return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                         : w->objectName();
    }
    void Nota(QWidget* w) {
        bool tagliata = false;
        for (const QToolButton* b :
             w->findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
            tagliata = tagliata || b->isVisible();
        // A desktop's title bar: the title in bold 11 points, centred between the window's
        // icon and its close button, each a square as tall as the bar (26 pixels) with a margin.
        QFont carattere = QApplication::font();
        carattere.setPointSizeF(11);
        carattere.setBold(true);
        const int titolo =
            QFontMetrics(carattere).horizontalAdvance(w->windowTitle()) + 2 * (26 + 8);
        viste.append({Nome(w), w->frameGeometry(), w->windowIcon().pixmap(32).toImage(), tagliata,
                      titolo, Strette(w),
                      // Qt's own print dialogs name their controls as Qt does.
                      qobject_cast<QPrintDialog*>(w) || qobject_cast<QPrintPreviewDialog*>(w)
                          ? QStringList()
                          : ControlliSenzaNome(w),
                      MenuSenzaTasti(w)});
    }

    QList<Vista> viste;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        auto* w = qobject_cast<QWidget*>(oggetto);
        if (evento->type() == QEvent::Show && w && w->isWindow() &&
            !(w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)) {
            // Once it is on the screen as the user sees it.
            QTimer::singleShot(0, w, [this, finestra = QPointer<QWidget>(w)] {
                if (!finestra || !finestra->isVisible())
                    return;
                Nota(finestra);
                if (osserva)
                    osserva(finestra);
                const auto azione = azioni.find(Nome(finestra));
                if (azione != azioni.end())
                    azione->second(finestra);
                else
                    Lascia(finestra);
            });
        }
        return false;
    }

private:
    // The controls of an area of the window; bars and the containers that fill the window are
    // no controls.
    static void Controlli(QWidget* w, QWidget* area, const QRect& interno, QStringList& strette) {
        if (auto* principale = qobject_cast<QMainWindow*>(area);
            principale && principale->centralWidget())
            area = principale->centralWidget();
        for (QWidget* c : area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!c->isVisible() || c->isWindow() || qobject_cast<QMenuBar*>(c) ||
                qobject_cast<QStatusBar*>(c) || qobject_cast<QToolBar*>(c) ||
                qobject_cast<QSizeGrip*>(c))
                continue;
            if (qobject_cast<QMainWindow*>(c) || c->metaObject() == &QWidget::staticMetaObject)
                Controlli(w, c, interno, strette);
            else if (!interno.contains(QRect(c->mapTo(w, QPoint()), c->size())))
                strette << Nome(c) + QStringLiteral(" at the window's edge");
        }
    }

    // Every item of the window's menus (its menu bar and their submenus) has exactly one access
    // key, and no two items of one menu share theirs.
    static void TastiDelMenu(const QList<QAction*>& voci, const QString& dove,
                             QStringList& senzaTasti) {
        QSet<QChar> presi;
        for (QAction* voce : voci) {
            if (voce->isSeparator())
                continue;
            const QString testo = QString(voce->text()).replace(QLatin1String("&&"), QString());
            const qsizetype segno = testo.indexOf(u'&');
            if (segno < 0 || segno + 1 >= testo.size() || testo.indexOf(u'&', segno + 1) >= 0)
                senzaTasti << dove + QStringLiteral(" \"%1\" has no access key").arg(voce->text());
            else if (const QChar tasto = testo.at(segno + 1).toLower(); presi.contains(tasto))
                senzaTasti << dove +
                                  QStringLiteral(" \"%1\" repeats '%2'").arg(voce->text(), tasto);
            else
                presi.insert(tasto);
            if (QMenu* sotto = voce->menu())
                TastiDelMenu(sotto->actions(), dove + u'/' + voce->text(), senzaTasti);
        }
    }
    static QStringList MenuSenzaTasti(QWidget* w) {
        QStringList senzaTasti;
        for (QMenuBar* barra : w->findChildren<QMenuBar*>())
            if (barra->window() == w)
                TastiDelMenu(barra->actions(), Nome(w), senzaTasti);
        return senzaTasti;
    }

    // Each control of the window's own area kept the style's margin from the window's edge,
    // and each caption fits inside its control within the style's margins.
    static QStringList Strette(QWidget* w) {
        QStringList strette;
        QStyleOption finestra;
        finestra.initFrom(w);
        finestra.state |= QStyle::State_Window;
        const QStyle* stile = w->style();
        const QMargins margini(stile->pixelMetric(QStyle::PM_LayoutLeftMargin, &finestra, w),
                               stile->pixelMetric(QStyle::PM_LayoutTopMargin, &finestra, w),
                               stile->pixelMetric(QStyle::PM_LayoutRightMargin, &finestra, w),
                               stile->pixelMetric(QStyle::PM_LayoutBottomMargin, &finestra, w));
        Controlli(w, w, w->rect().marginsRemoved(margini), strette);
        for (QWidget* c : w->findChildren<QWidget*>()) {
            if (!c->isVisible() || c->window() != w)
                continue;
            const QFontMetrics misura(c->font());
            QString testo;
            int spazio = 0; // the width the caption has
            if (auto* l = qobject_cast<QLabel*>(c);
                l && !l->wordWrap() && !l->text().contains('<')) {
                testo = l->text();
                spazio = l->contentsRect().width() - 2 * l->margin();
            } else if (auto* b = qobject_cast<QPushButton*>(c)) {
                testo = b->text(); // leading blanks included: they keep clear of a picture
                spazio = b->width() -
                         2 * stile->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b) -
                         2 * stile->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
            } else if (auto* k = qobject_cast<QCheckBox*>(c)) {
                testo = k->text();
                spazio = k->width() - stile->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, k) -
                         stile->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, k);
            }
            testo.remove(QLatin1Char('&'));
            if (!testo.isEmpty() && misura.horizontalAdvance(testo) > spazio)
                strette << Nome(c) + QStringLiteral(" cuts \"%1\"").arg(testo);
        }
        return strette;
    }

    static void Lascia(QWidget* w) {
        if (auto* esci = w->findChild<QPushButton*>(QStringLiteral("cmdEsci")))
            esci->click();
        else if (auto* dialogo = qobject_cast<QDialog*>(w))
            dialogo->reject();
        else
            w->close();
    }

    std::map<QString, std::function<void(QWidget*)>> azioni;
    std::function<void(QWidget*)> osserva;
};

void Premi(QWidget* w, const char* nome) {
    auto* b = w->findChild<QPushButton*>(QLatin1String(nome));
    ASSERT_NE(b, nullptr) << nome;
    b->click();
}

void Scrivi(QWidget* w, const char* nome, const QString& testo) {
    if (auto* riga = w->findChild<QLineEdit*>(QLatin1String(nome)))
        riga->setText(testo);
    else if (auto* righe = w->findChild<QPlainTextEdit*>(QLatin1String(nome)))
        righe->setPlainText(testo);
    else
        ADD_FAILURE() << nome;
}

// Goes round every window in one language, as a user reaches it from the main window:
// `osserva` sees each one once it is on the screen; the windows seen go into `viste`.
void ApriOgniFinestra(Lingua lingua, const std::function<void(QWidget*)>& osserva,
                      QList<Giro::Vista>& viste) {
    CartellaTemporanea cartella;
    CreaDimostrazione(cartella.Percorso());
    for (const char* report : {"ElAsse.rpt", "ElAsseEN.rpt"})
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(ASSEGNI_REPORT "/") + report, cartella.Percorso(report)));
    DialoghiScriptati dialoghi;
    const std::map<QString, std::function<void(QWidget*)>> azioni = {
        {"frmAssegni", [](QWidget*) {}}, // the test goes round from it
        {"frmNuovoModello",
         [](QWidget* w) {
             Scrivi(w, "txtDescri", QStringLiteral("Modello di prova"));
             Premi(w, "cmdConferma"); // opens the layout editor
         }},
        {"frmModificaModello", [](QWidget* w) { static_cast<QDialog*>(w)->reject(); }},
        {"frmNuovoElencoAssegni",
         [](QWidget* w) {
             // Each list a description of its own: two lists never share one.
             static int n = 0;
             Scrivi(w, "txtDescri", QStringLiteral("Elenco di prova %1").arg(++n));
             Premi(w, "cmdConferma"); // opens the compilation window
         }},
        {"frmModificaElencoAssegni", [](QWidget* w) { Premi(w, "cmdConferma"); }},
        {"frmImportaElenco",
         [](QWidget* w) {
             Premi(w, "cmdHelp");
             Premi(w, "cmdNuovoElenco");
             static_cast<QDialog*>(w)->reject();
         }},
        {"StmElencoAssegni",
         [](QWidget* w) {
             Premi(w, "cmdAnteprima");
             static_cast<QDialog*>(w)->reject();
         }},
        {"frmSelezionaLingua", [](QWidget* w) { Premi(w, "cmdOK"); }},
    };
    QSettings(QStringLiteral("Assegni"), QStringLiteral("Assegni")).clear();
    ScriviLinguaCorrente(lingua);
    Stato() = StatoProgramma{};
    Giro giro(azioni, osserva);
    {
        FrmAssegni f;
        f.Carica();
        f.findChild<QComboBox*>("cmbModuloAssegno")->setCurrentIndex(0);
        ASSERT_TRUE(f.cmbModuloAssegno_LostFocus());
        f.findChild<QLineEdit*>("txtElencoAssegni")->setText("1");
        f.txtElencoAssegni_LostFocus();
        f.show();
        QApplication::processEvents();
        for (const char* pulsante :
             {"cmdNuovoModello", "cmdModificaModello", "cmdNuovoElenco", "cmdModificaElenco",
              "cmdCopiaElenco", "cmdImportaElenco", "cmdHelp", "cmdStampaElenco"})
            Premi(&f, pulsante);
        for (const char* voce :
             {"mnuAbout", "mnuGuida", "mnuFileSelezionaLingua", "mnuStampaCalibrazione",
              "mnuStampaAnteprimaAssegni", "mnuFileImpostaStampante", "mnuFileCollegaServer",
              "mnuStampaRegistro"}) {
            auto* a = f.findChild<QAction*>(QLatin1String(voce));
            ASSERT_NE(a, nullptr) << voce;
            a->trigger();
        }
        QApplication::processEvents();
        f.close();
    }
    viste = giro.viste;
    QStringList nomi;
    for (const Giro::Vista& v : viste)
        nomi << v.nome;
    for (const char* atteso : {"frmAssegni",
                               "frmNuovoModello",
                               "frmImpostazioneModuli",
                               "frmModificaModello",
                               "frmNuovoElencoAssegni",
                               "frmCompilaElenco",
                               "frmModificaElencoAssegni",
                               "frmCopiaElenco",
                               "frmImportaElenco",
                               "frmHelp",
                               "StmElencoAssegni",
                               "anteprimaReport",
                               "frmInformazioniSu",
                               "frmSelezionaLingua",
                               "frmCalibrazione",
                               "anteprimaStampa",
                               "QPrintDialog",
                               "frmCollegaServer",
                               "frmGuida",
                               "frmRegistroStampe"})
        EXPECT_TRUE(nomi.contains(QLatin1String(atteso))) << atteso << " was not opened";
    EXPECT_EQ(dialoghi.Testi(), QList<QString>{}) << "every window opened without a message";
}

// Fusion's dark palette, as a desktop in a dark colour scheme hands it to the program.
QPalette PaletteScura() {
    const QColor finestra(53, 53, 53);
    const QColor spento(127, 127, 127);
    QPalette p;
    p.setColor(QPalette::Window, finestra);
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, QColor(42, 42, 42));
    p.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    p.setColor(QPalette::ToolTipBase, finestra);
    p.setColor(QPalette::ToolTipText, Qt::white);
    p.setColor(QPalette::PlaceholderText, spento);
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::Button, finestra);
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Link, QColor(42, 130, 218));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::Light, QColor(80, 80, 80));
    p.setColor(QPalette::Midlight, QColor(66, 66, 66));
    p.setColor(QPalette::Mid, QColor(40, 40, 40));
    p.setColor(QPalette::Dark, QColor(35, 35, 35));
    p.setColor(QPalette::Shadow, QColor(20, 20, 20));
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, r, spento);
    return p;
}

// The commonest colour of a part of the window as drawn: what a caption's text stands on.
QColor Fondo(const QImage& immagine, const QRect& parte) {
    QHash<QRgb, int> conti;
    for (int y = parte.top(); y <= parte.bottom(); ++y)
        for (int x = parte.left(); x <= parte.right(); ++x)
            ++conti[immagine.pixel(x, y)];
    QRgb fondo = 0;
    int massimo = 0;
    for (auto c = conti.cbegin(); c != conti.cend(); ++c)
        if (c.value() > massimo)
            fondo = c.key(), massimo = c.value();
    return QColor::fromRgb(fondo);
}

// Every caption of a window that a user can read (a label's, a frame's, an option's): its
// text colour against the background it is drawn on in the window's picture.
void VerificaContrasti(QWidget* finestra) {
    const QImage immagine = finestra->grab().toImage();
    const double scala = immagine.devicePixelRatio();
    for (QWidget* c : finestra->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(finestra) || !c->isEnabled() || c->window() != finestra)
            continue;
        QString testo;
        QRect parte = c->rect();
        if (auto* l = qobject_cast<QLabel*>(c))
            testo = l->text();
        else if (auto* g = qobject_cast<QGroupBox*>(c)) {
            testo = g->title();
            parte.setHeight(g->fontMetrics().height()); // the caption's strip
        } else if (qobject_cast<QCheckBox*>(c) || qobject_cast<QRadioButton*>(c))
            testo = static_cast<QAbstractButton*>(c)->text();
        if (testo.trimmed().isEmpty())
            continue;
        const QRect nellaFinestra(c->mapTo(finestra, parte.topLeft()), parte.size());
        const QRect inPixel = QRect((QRectF(nellaFinestra).topLeft() * scala).toPoint(),
                                    (QSizeF(nellaFinestra.size()) * scala).toSize())
                                  .intersected(immagine.rect());
        if (inPixel.isEmpty())
            continue;
        const QColor colore = c->palette().color(c->foregroundRole());
        const QColor fondo = Fondo(immagine, inPixel);
        EXPECT_GE(RapportoContrasto(colore, fondo), ContrastoMinimo)
            << Giro::Nome(finestra).toStdString() << "/" << c->objectName().toStdString() << " \""
            << testo.toStdString() << "\": " << colore.name().toStdString() << " on "
            << fondo.name().toStdString();
    }
}

} // namespace

TEST(OgniFinestra, EveryCaptionReadsUnderADarkPaletteAndUnderTheUsualOne) {
    const QPalette prima = QApplication::palette();
    const QString stilePrima = QApplication::style()->name();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const struct {
        const char* nome;
        QPalette palette;
    } palette[] = {
        {"dark", PaletteScura()},
        {"usual", QApplication::style()->standardPalette()},
    };
    for (const auto& p : palette) {
        SCOPED_TRACE(p.nome);
        QApplication::setPalette(p.palette);
        for (Lingua lingua : {Lingua::Italiano, Lingua::Inglese}) {
            SCOPED_TRACE(lingua == Lingua::Italiano ? "Italian" : "English");
            QList<Giro::Vista> viste;
            ApriOgniFinestra(lingua, VerificaContrasti, viste);
        }
    }
    QApplication::setStyle(QStyleFactory::create(stilePrima));
    QApplication::setPalette(prima);
}

TEST(OgniFinestra, OpensWhollyOnTheScreenCentredAndWithTheProgramsIcon) {
    const QRect schermo(0, 0, 1024, 768);
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), schermo)
        << "the test needs the offscreen screen of its own size";
    const QImage icona = IconaProgramma().pixmap(32).toImage();
    // The installed picture: the cheque drawn, the space above it clear.
    ASSERT_FALSE(icona.isNull());
    EXPECT_EQ(icona.pixelColor(16, 16).alpha(), 255);
    EXPECT_EQ(icona.pixelColor(16, 3).alpha(), 0);

    for (Lingua lingua : {Lingua::Italiano, Lingua::Inglese}) {
        SCOPED_TRACE(lingua == Lingua::Italiano ? "Italian" : "English");
        QList<Giro::Vista> viste;
        ApriOgniFinestra(lingua, {}, viste);
        for (const Giro::Vista& v : viste) {
            const std::string nome = v.nome.toStdString();
            EXPECT_TRUE(schermo.contains(v.cornice)) << nome << " leaves the screen";
            const QPoint scarto = v.cornice.center() - schermo.center();
            EXPECT_LE(std::abs(scarto.x()), 3) << nome << " is off-centre";
            EXPECT_LE(std::abs(scarto.y()), 3) << nome << " is off-centre";
            EXPECT_EQ(v.icona, icona) << nome << " lacks the program's icon";
            EXPECT_FALSE(v.barraTagliata) << nome << " hides tool bar buttons behind its \"»\"";
            EXPECT_LE(v.titolo, v.cornice.width()) << nome << " is too narrow for its title";
            if (v.nome != QLatin1String("QPrintDialog")) { // Qt's own, laid out by Qt
                EXPECT_EQ(v.strette, QStringList{}) << nome << " leaves no margin";
            }
            EXPECT_EQ(v.senzaNome.join(QStringLiteral(", ")), QString())
                << nome << " has controls a screen reader finds no name for";
            EXPECT_EQ(v.senzaTasti, QStringList{}) << nome << " has menus a keyboard cannot reach";
        }
    }
}

namespace {

// The windows whose content grows (a grid), and those that are not the program's own to size:
// a print preview grows with its pages, Qt's print dialog is laid out by Qt.
const QStringList Crescenti = {QStringLiteral("frmCompilaElenco"), QStringLiteral("frmHelp"),
                               QStringLiteral("frmGuida"), QStringLiteral("frmRegistroStampe")};
const QStringList NonNostre = {QStringLiteral("anteprimaReport"), QStringLiteral("anteprimaStampa"),
                               QStringLiteral("QPrintDialog")};

} // namespace

TEST(OgniFinestra, WindowsWithoutAGridHaveAFixedSizeAndNoMaximiseButton) {
    for (Lingua lingua : {Lingua::Italiano, Lingua::Inglese}) {
        SCOPED_TRACE(lingua == Lingua::Italiano ? "Italian" : "English");
        QStringList fisse;
        const auto osserva = [&](QWidget* w) {
            const QString nome = Giro::Nome(w);
            const std::string n = nome.toStdString();
            if (NonNostre.contains(nome))
                return;
            const Qt::WindowFlags segni = w->windowFlags();
            if (Crescenti.contains(nome)) {
                EXPECT_TRUE(segni & Qt::WindowMaximizeButtonHint) << n << " cannot be maximised";
                EXPECT_LT(w->minimumWidth(), w->maximumWidth()) << n << " cannot grow";
                EXPECT_LT(w->minimumHeight(), w->maximumHeight()) << n << " cannot grow";
                return;
            }
            fisse << nome;
            EXPECT_FALSE(segni & Qt::WindowMaximizeButtonHint) << n << " has a maximise button";
            EXPECT_TRUE(segni & Qt::MSWindowsFixedSizeDialogHint) << n;
            EXPECT_EQ(w->minimumSize(), w->maximumSize()) << n << " can be resized";
            // As a desktop's frame asks it: larger, then smaller.
            const QSize prima = w->size();
            for (const QSize altra : {prima + QSize(120, 90), prima - QSize(40, 30)}) {
                w->resize(altra);
                QApplication::processEvents();
                EXPECT_EQ(w->size(), prima) << n << " was resized";
            }
        };
        QList<Giro::Vista> viste;
        ApriOgniFinestra(lingua, osserva, viste);
        for (const char* atteso :
             {"frmAssegni", "frmNuovoModello", "frmImpostazioneModuli", "frmModificaModello",
              "frmNuovoElencoAssegni", "frmModificaElencoAssegni", "frmCopiaElenco",
              "frmImportaElenco", "StmElencoAssegni", "frmInformazioniSu", "frmSelezionaLingua",
              "frmCalibrazione", "frmCollegaServer"})
            EXPECT_TRUE(fisse.contains(QLatin1String(atteso))) << atteso << " was not looked at";
    }
}

namespace {

// Where a control stands from the grid's corner nearest to it, which it keeps as the window
// grows: its own corner on the same side, from the grid's corner.
QPoint DalBordoDellaGriglia(const QWidget* griglia, const QWidget* controllo) {
    const QWidget* w = griglia->window();
    const QRect g(griglia->mapTo(w, QPoint()), griglia->size());
    const QRect c(controllo->mapTo(w, QPoint()), controllo->size());
    const bool destra = c.center().x() > g.center().x();
    const bool sotto = c.center().y() > g.center().y();
    const QPoint angoloGriglia(destra ? g.right() : g.left(), sotto ? g.bottom() : g.top());
    const QPoint angolo(destra ? c.right() : c.left(), sotto ? c.bottom() : c.top());
    return angolo - angoloGriglia;
}

struct Crescita {
    const char* finestra;
    const char* apri;    // the main window's button that opens it (through a dialog first)
    const char* griglia; // the control that takes the room
    QStringList fermi;   // controls that keep their place from the grid's edge
};

// Resized larger and maximised, the grid takes every pixel the window gains and the other
// controls keep their place from its edges; the pictures of it go to `foto`.
void VerificaCrescita(QWidget* w, const Crescita& c, const QString& foto) {
    auto* griglia = w->findChild<QTableView*>(QLatin1String(c.griglia));
    ASSERT_NE(griglia, nullptr);
    QHash<QString, QPoint> posti;
    for (const QString& nome : c.fermi) {
        auto* controllo = w->findChild<QWidget*>(nome);
        ASSERT_NE(controllo, nullptr) << nome.toStdString();
        posti[nome] = DalBordoDellaGriglia(griglia, controllo);
    }
    const auto fermi = [&](const char* quando) {
        SCOPED_TRACE(quando);
        for (const QString& nome : c.fermi)
            EXPECT_EQ(DalBordoDellaGriglia(griglia, w->findChild<QWidget*>(nome)), posti[nome])
                << nome.toStdString() << " left its place by the grid";
        NienteTagliato(w, QLatin1String(c.finestra));
    };
    EXPECT_TRUE(w->grab().save(foto + QStringLiteral(".png")));
    const QSize prima = w->size();
    const QSize grigliaPrima = griglia->size();

    w->resize(prima + QSize(150, 100));
    QApplication::processEvents();
    EXPECT_EQ(w->size(), prima + QSize(150, 100));
    EXPECT_EQ(griglia->size(), grigliaPrima + QSize(150, 100));
    fermi("resized");
    // Never smaller than it opens: nothing is cut off.
    w->resize(prima - QSize(100, 80));
    QApplication::processEvents();
    EXPECT_EQ(w->size(), prima);

    w->showMaximized();
    QApplication::processEvents();
    EXPECT_EQ(w->frameGeometry().size(), w->screen()->availableGeometry().size());
    EXPECT_EQ(griglia->size() - grigliaPrima, w->size() - prima);
    fermi("maximised");
    EXPECT_TRUE(w->grab().save(foto + QStringLiteral("-ingrandita.png")));
    w->showNormal();
    QApplication::processEvents();
}

} // namespace

TEST(OgniFinestra, WindowsWithAGridGrowAndOpenAgainAtTheSizeTheyWereLeft) {
    const QString chiesta = qEnvironmentVariable("ASSEGNI_SHOTS");
    CartellaTemporanea cartella;
    const QString cartellaFoto = chiesta.isEmpty() ? cartella.Percorso("foto") : chiesta;
    ASSERT_TRUE(QDir().mkpath(cartellaFoto));
    CreaDimostrazione(cartella.Percorso());
    DialoghiScriptati dialoghi;
    const Crescita crescite[] = {
        {"frmCompilaElenco",
         "cmdModificaElenco",
         "Grid1",
         {"lblCittà", "txtCittà", "txtData", "txtFirma", "cmdAggiungi", "cmdAnnulla", "cmdModifica",
          "cmdElimina", "cmdConferma", "cmdStampa", "cmdEsci"}},
        {"frmHelp", "cmdHelp", "Griglia", {"lblResoconto", "cmdAvvia", "cmdOk", "cmdAnnulla"}},
    };
    for (Lingua lingua : {Lingua::Italiano, Lingua::Inglese}) {
        const QString suffisso = lingua == Lingua::Italiano ? "it" : "en";
        SCOPED_TRACE(suffisso.toStdString());
        QSettings(QStringLiteral("Assegni"), QStringLiteral("Assegni")).clear();
        ScriviLinguaCorrente(lingua);
        Stato() = StatoProgramma{};
        FrmAssegni f;
        f.Carica();
        f.findChild<QLineEdit*>("txtElencoAssegni")->setText("1");
        f.show();
        QApplication::processEvents();
        for (const Crescita& c : crescite) {
            SCOPED_TRACE(c.finestra);
            QSize lasciata;
            // Opened three times: the second at the size the first left it, the third after
            // a size larger than the screen was put in the settings, within the screen.
            for (int volta = 0; volta < 3; ++volta) {
                const auto prova = [&](QWidget* w) {
                    ASSERT_EQ(w->objectName(), QLatin1String(c.finestra));
                    if (volta == 0) {
                        VerificaCrescita(w, c,
                                         cartellaFoto + u'/' + QLatin1String(c.finestra) + u'-' +
                                             suffisso);
                        lasciata = w->size() + QSize(110, 70);
                        w->resize(lasciata);
                        QApplication::processEvents();
                    } else {
                        if (volta == 1) {
                            EXPECT_EQ(w->size(), lasciata) << "the size it was left at is lost";
                        }
                        const QRect schermo = w->screen()->geometry();
                        EXPECT_TRUE(schermo.contains(w->frameGeometry())) << "beyond the screen";
                        EXPECT_LE(
                            (w->frameGeometry().center() - schermo.center()).manhattanLength(), 4)
                            << "off-centre at the size it keeps";
                    }
                    if (auto* esci = w->findChild<QPushButton*>(QStringLiteral("cmdEsci")))
                        esci->click();
                    else
                        static_cast<QDialog*>(w)->reject();
                };
                if (QLatin1String(c.apri) == QLatin1String("cmdModificaElenco"))
                    AllaProssimaFinestra([&](QWidget* descrizione) {
                        AllaProssimaFinestra(prova);
                        Premi(descrizione, "cmdConferma");
                    });
                else
                    AllaProssimaFinestra(prova);
                if (volta == 2) {
                    ASSERT_TRUE(
                        ScriviDimensioneFinestra(QLatin1String(c.finestra), QSize(3000, 2000)));
                }
                Premi(&f, c.apri);
                QApplication::processEvents();
            }
        }
        f.close();
    }
    EXPECT_EQ(dialoghi.Testi(), QList<QString>{});
}
