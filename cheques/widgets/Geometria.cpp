#include "widgets/Geometria.h"

#include "base/Carattere.h"

#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <QToolBar>
#include <QWidget>
#include <algorithm>

namespace {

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

// Widens each control whose caption would touch its edge, keeps every control the style's
// margin inside the window's area, and fixes the area at the size that holds them all.
void Adatta(QWidget* finestra, QSize cliente) {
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
    finestra->setFixedSize(cliente);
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
    // Title bar and borders of a typical desktop frame.
    constexpr int bordo = 4, titolo = 26;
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
        // The frame of a typical desktop around it, as DimensioniEsterneTwips counts it.
        constexpr int bordo = 4, titolo = 26;
        const QSize area = schermo->availableGeometry().size();
        // Its pages want room: three quarters of the screen's height at least.
        dimensione.setHeight(std::max(dimensione.height(), area.height() * 3 / 4));
        dimensione = dimensione.boundedTo(
            QSize(area.width() - 2 * bordo, area.height() - 2 * bordo - titolo));
    }
    finestra->resize(dimensione);
    CentraFinestra(finestra);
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
