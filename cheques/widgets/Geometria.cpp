#include "widgets/Geometria.h"

#include "base/Carattere.h"
#include "base/Impostazioni.h"

#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSizeGrip>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <QToolBar>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

// Title bar and borders of a typical desktop frame.
constexpr int bordo = 4, titolo = 26;

// The most a window's client area can be on the screen, in the frame of a typical desktop.
QSize InternoDelloSchermo(const QScreen* schermo) {
    const QSize area = schermo->availableGeometry().size();
    return QSize(area.width() - 2 * bordo, area.height() - 2 * bordo - titolo);
}

// How far the controls of a window placed in twips were moved into its margins.
constexpr const char* ProprietaScarto = "scartoMargini";

void Centra(QWidget* finestra) {
    QScreen* schermo = finestra->screen() ? finestra->screen() : QGuiApplication::primaryScreen();
    if (!schermo)
        return;
    const QRect area = schermo->geometry();
    const QSize esterna = finestra->frameGeometry().size();
    finestra->move(area.topLeft() + PosizioneCentrata(area.size(), esterna));
}

// Centres its window when the window is first shown: Qt lays a window out only then, so a
// window sized by its layout has its final size only then.
class CentraAllaComparsa : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        if (evento->type() == QEvent::Show && oggetto == parent()) {
            Centra(static_cast<QWidget*>(oggetto));
            oggetto->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

} // namespace

QMargins MarginiFinestra(const QWidget* finestra) {
    QStyleOption opzione;
    opzione.initFrom(finestra);
    opzione.state |= QStyle::State_Window;
    const QStyle* stile = finestra->style();
    return QMargins(stile->pixelMetric(QStyle::PM_LayoutLeftMargin, &opzione, finestra),
                    stile->pixelMetric(QStyle::PM_LayoutTopMargin, &opzione, finestra),
                    stile->pixelMetric(QStyle::PM_LayoutRightMargin, &opzione, finestra),
                    stile->pixelMetric(QStyle::PM_LayoutBottomMargin, &opzione, finestra));
}

QPoint ScartoMargini(const QWidget* controllo) {
    const QWidget* finestra = controllo ? controllo->parentWidget() : nullptr;
    return finestra ? finestra->property(ProprietaScarto).toPoint() : QPoint();
}

QRect RettangoloTwips(int sinistra, int alto, int larghezza, int altezza) {
    return QRect(DaTwips(sinistra), DaTwips(alto), DaTwips(larghezza), DaTwips(altezza));
}

void PosizionaTwips(QWidget* controllo, int sinistra, int alto, int larghezza, int altezza) {
    controllo->setGeometry(RettangoloTwips(sinistra, alto, larghezza, altezza));
}

namespace {

// How much wider a button or a label must be for its caption to keep the style's margins.
int LarghezzaMancante(const QWidget* controllo) {
    const QStyle* stile = controllo->style();
    const QFontMetrics misura(controllo->font());
    QString testo;
    int spazio = 0;
    if (auto* l = qobject_cast<const QLabel*>(controllo)) {
        if (l->wordWrap() || l->textFormat() == Qt::RichText || Qt::mightBeRichText(l->text()))
            return 0;
        testo = l->text();
        spazio = l->contentsRect().width() - 2 * l->margin();
    } else if (auto* k = qobject_cast<const QCheckBox*>(controllo)) {
        testo = k->text();
        spazio = k->width() - stile->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, k) -
                 stile->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, k);
    } else if (auto* b = qobject_cast<const QPushButton*>(controllo)) {
        testo = b->text();
        spazio = b->width() - BordiPulsante(b);
    }
    testo.remove(QLatin1Char('&'));
    return testo.isEmpty() ? 0 : std::max(0, misura.horizontalAdvance(testo) - spazio);
}

// The layout of a window that grows: every control of its area at the place it was given for
// the area's base size, its edges moved by their share of what the area has more (or less).
class DisposizioneAncorata : public QLayout {
public:
    DisposizioneAncorata(QWidget* area, const QList<std::pair<QWidget*, Ancora>>& ancore)
        : QLayout(area), ancore(ancore) {
        setContentsMargins(0, 0, 0, 0);
        Riprendi(area->size());
    }

    // The places the controls have now are theirs at the base size `nuovaBase`.
    void Riprendi(QSize nuovaBase) {
        base = nuovaBase;
        posti.clear();
        for (QWidget* figlio : parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            // A dialog's size grip keeps to its corner by itself.
            if (!figlio->isWindow() && !qobject_cast<QSizeGrip*>(figlio))
                posti.append({figlio, figlio->geometry()});
        invalidate();
    }
    QSize Base() const { return base; }

    // Every control at its place for an area of size `dimensione`.
    void Disponi(QSize dimensione) {
        const double dx = dimensione.width() - base.width();
        const double dy = dimensione.height() - base.height();
        for (const auto& [controllo, posto] : std::as_const(posti)) {
            if (!controllo)
                continue;
            const Ancora a = AncoraDi(controllo);
            const auto sposta = [](int lato, double quota, double crescita) {
                return lato + int(std::lround(quota * crescita));
            };
            const int sinistra = sposta(posto.x(), a.sinistra, dx);
            const int alto = sposta(posto.y(), a.alto, dy);
            const int destra = sposta(posto.x() + posto.width(), a.destra, dx);
            const int basso = sposta(posto.y() + posto.height(), a.basso, dy);
            controllo->setGeometry(
                QRect(sinistra, alto, std::max(0, destra - sinistra), std::max(0, basso - alto)));
        }
    }

    void setGeometry(const QRect& rettangolo) override {
        QLayout::setGeometry(rettangolo);
        Disponi(rettangolo.size());
    }
    QSize sizeHint() const override { return base; }
    QSize minimumSize() const override { return base; }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal | Qt::Vertical; }
    // The controls are the area's own: the layout holds no items.
    void addItem(QLayoutItem* elemento) override { delete elemento; }
    QLayoutItem* itemAt(int) const override { return nullptr; }
    QLayoutItem* takeAt(int) override { return nullptr; }
    int count() const override { return 0; }

private:
    Ancora AncoraDi(const QWidget* controllo) const {
        for (const auto& [c, a] : ancore)
            if (c == controllo)
                return a;
        return {};
    }

    QList<std::pair<QWidget*, Ancora>> ancore;
    QList<std::pair<QPointer<QWidget>, QRect>> posti;
    QSize base;
};

// Widens each control whose caption would touch its edge, keeps every control the style's
// margin inside the window's area, and fixes the area at the size that holds them all.
void Adatta(QWidget* finestra, QSize cliente) {
    // A growing area is fitted at its base size, its controls at their base places; then they
    // follow the area's size again.
    auto* ancorata = dynamic_cast<DisposizioneAncorata*>(finestra->layout());
    if (ancorata) {
        cliente = ancorata->Base();
        ancorata->Disponi(cliente);
    }
    for (QWidget* controllo : finestra->findChildren<QWidget*>()) {
        if (controllo->window() == finestra->window())
            if (const int manca = LarghezzaMancante(controllo); manca > 0)
                controllo->resize(controllo->width() + manca, controllo->height());
    }
    const QMargins margini = MarginiFinestra(finestra->window());
    QList<QWidget*> figli;
    QRect occupato;
    for (QWidget* figlio : finestra->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!figlio->isWindow()) {
            figli.append(figlio);
            occupato |= figlio->geometry();
        }
    }
    // The controls move together, as they were drawn, far enough from the top and the left.
    const QPoint scarto(std::max(0, margini.left() - occupato.left()),
                        std::max(0, margini.top() - occupato.top()));
    for (QWidget* figlio : figli)
        figlio->move(figlio->pos() + scarto);
    finestra->setProperty(ProprietaScarto, finestra->property(ProprietaScarto).toPoint() + scarto);
    occupato.translate(scarto);
    // The frame must never cut a control off: grow to hold every child with a margin.
    if (!figli.isEmpty())
        cliente = cliente.expandedTo(QSize(occupato.right() + 1 + margini.right(),
                                           occupato.bottom() + 1 + margini.bottom()));
    if (!ancorata) {
        finestra->setFixedSize(cliente);
        return;
    }
    ancorata->Riprendi(cliente);
    ancorata->Disponi(finestra->size());
    // The window grows at once to the least that now holds the area.
    if (QLayout* esterna = finestra->window()->layout())
        esterna->activate();
}

// Fits the window again when it is shown, its captions then in the language it shows.
class AdattaAllaComparsa : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        if (evento->type() == QEvent::Show && oggetto == parent()) {
            auto* finestra = static_cast<QWidget*>(oggetto);
            Adatta(finestra, finestra->size());
        }
        return false;
    }
};

} // namespace

void DimensioniEsterneTwips(QWidget* finestra, int larghezza, int altezza) {
    Adatta(finestra, QSize(DaTwips(larghezza) - 2 * bordo, DaTwips(altezza) - 2 * bordo - titolo));
    finestra->installEventFilter(new AdattaAllaComparsa(finestra));
}

QPoint PosizioneCentrata(const QSize& schermo, const QSize& finestra) {
    return QPoint((schermo.width() - finestra.width()) / 2,
                  (schermo.height() - finestra.height()) / 2);
}

void CentraFinestra(QWidget* finestra) {
    if (finestra->isVisible())
        Centra(finestra);
    else
        finestra->installEventFilter(new CentraAllaComparsa(finestra));
}

QFont CarattereFinestre(double punti) {
    // The program's face, so captions fit the sizes the windows were designed for.
    return CarattereProgramma(punti);
}

void ApriConBarreIntere(QWidget* finestra) {
    QScreen* schermo = finestra->screen() ? finestra->screen() : QGuiApplication::primaryScreen();
    finestra->ensurePolished();
    // Its bars and pages keep the style's margin from the window's edge.
    if (finestra->layout())
        finestra->layout()->setContentsMargins(MarginiFinestra(finestra));
    QSize dimensione = finestra->size().expandedTo(finestra->sizeHint());
    const QMargins margini =
        finestra->layout() ? finestra->layout()->contentsMargins() : QMargins();
    for (const QToolBar* barra : finestra->findChildren<QToolBar*>())
        dimensione.setWidth(std::max(dimensione.width(),
                                     barra->sizeHint().width() + margini.left() + margini.right()));
    if (schermo) {
        // Its pages want room: three quarters of the screen's height at least.
        dimensione.setHeight(
            std::max(dimensione.height(), schermo->availableGeometry().height() * 3 / 4));
        dimensione = dimensione.boundedTo(InternoDelloSchermo(schermo));
    }
    finestra->resize(dimensione);
    CentraFinestra(finestra);
}

void FinestraFissa(QWidget* finestra) {
    Qt::WindowFlags segni = finestra->windowFlags();
    // A window that names its buttons gets no others from Qt: the title, its menu, minimise
    // and close, never maximise.
    if ((segni & Qt::WindowType_Mask) == Qt::Window)
        segni |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint;
    segni &= ~Qt::WindowMaximizeButtonHint;
    finestra->setWindowFlags(segni | Qt::MSWindowsFixedSizeDialogHint);
    if (QLayout* disposizione = finestra->layout())
        disposizione->setSizeConstraint(QLayout::SetFixedSize);
    else
        finestra->setFixedSize(finestra->size());
}

namespace {

// The size of a window that is not maximised, as it is kept.
QSize DimensioneNormale(const QWidget* finestra) {
    if (finestra->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return finestra->normalGeometry().size();
    return finestra->size();
}

// Keeps the window's size in the settings when it is closed. A size that cannot be written is
// not kept: the window opens next time as it always did (settings that cannot be used at all
// were reported at the start).
class RicordaDimensione : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        if (evento->type() == QEvent::Hide && !evento->spontaneous() && oggetto == parent()) {
            const auto* finestra = static_cast<QWidget*>(oggetto);
            const QSize dimensione = DimensioneNormale(finestra);
            if (dimensione.isValid() && !dimensione.isEmpty() &&
                LeggiDimensioneFinestra(finestra->objectName()) != dimensione)
                ScriviDimensioneFinestra(finestra->objectName(), dimensione);
        }
        return false;
    }
};

} // namespace

void FinestraCrescente(QWidget* area, const QList<std::pair<QWidget*, Ancora>>& ancore) {
    // The area was fixed at the size it was laid out at; it now takes what its window gives.
    area->setMinimumSize(0, 0);
    area->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    new DisposizioneAncorata(area, ancore);
    QWidget* finestra = area->window();
    finestra->setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    finestra->setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, false);
    if (finestra != area && finestra->layout())
        finestra->layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    TieniDimensione(finestra);
}

void TieniDimensione(QWidget* finestra) {
    finestra->installEventFilter(new RicordaDimensione(finestra));
}

void RipristinaDimensione(QWidget* finestra) {
    const std::optional<QSize> tenuta = LeggiDimensioneFinestra(finestra->objectName());
    if (!tenuta)
        return;
    if (QLayout* disposizione = finestra->layout())
        disposizione->activate(); // its least, from its layout
    QSize dimensione = *tenuta;
    QScreen* schermo = finestra->screen() ? finestra->screen() : QGuiApplication::primaryScreen();
    if (schermo)
        dimensione = dimensione.boundedTo(InternoDelloSchermo(schermo));
    finestra->resize(
        dimensione.expandedTo(finestra->minimumSizeHint()).expandedTo(finestra->minimumSize()));
    // Its controls at their places for that size already, before it is shown.
    if (QLayout* disposizione = finestra->layout()) {
        disposizione->invalidate();
        disposizione->activate();
    }
}

int BordiPulsante(const QPushButton* pulsante) {
    const QStyle* stile = pulsante->style();
    return 2 * stile->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, pulsante) +
           2 * stile->pixelMetric(QStyle::PM_ButtonMargin, nullptr, pulsante);
}

void LargoPerDidascalia(QPushButton* pulsante) {
    QString testo = pulsante->text();
    testo.remove(QLatin1Char('&'));
    pulsante->setMinimumWidth(QFontMetrics(pulsante->font()).horizontalAdvance(testo) +
                              BordiPulsante(pulsante));
}
