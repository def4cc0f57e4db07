#include "widgets/Geometria.h"

#include "base/Carattere.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QToolBar>
#include <QWidget>
#include <algorithm>

namespace {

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

QRect RettangoloTwips(int sinistra, int alto, int larghezza, int altezza) {
    return QRect(DaTwips(sinistra), DaTwips(alto), DaTwips(larghezza), DaTwips(altezza));
}

void PosizionaTwips(QWidget* controllo, int sinistra, int alto, int larghezza, int altezza) {
    controllo->setGeometry(RettangoloTwips(sinistra, alto, larghezza, altezza));
}

void DimensioniEsterneTwips(QWidget* finestra, int larghezza, int altezza) {
    // Title bar and borders of a typical desktop frame.
    constexpr int bordo = 4, titolo = 26, margine = 8;
    QSize cliente(DaTwips(larghezza) - 2 * bordo, DaTwips(altezza) - 2 * bordo - titolo);
    // The frame must never cut a control off: grow to hold every child with a margin.
    for (QObject* o : finestra->children()) {
        auto* figlio = qobject_cast<QWidget*>(o);
        if (figlio && !figlio->isWindow()) {
            cliente = cliente.expandedTo(QSize(figlio->geometry().right() + 1 + margine,
                                               figlio->geometry().bottom() + 1 + margine));
        }
    }
    finestra->setFixedSize(cliente);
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
