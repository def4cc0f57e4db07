/*
 * Sets the application icon and installs on qApp an event filter that sees key presses before
 * their targets and turns a plain Enter on a focused, enabled QPushButton into a click.
 */
#include "widgets/Finestre.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace {

class InvioPremePulsante : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        if (evento->type() != QEvent::KeyPress)
            return false;
        auto* tasto = static_cast<QKeyEvent*>(evento);
        const bool invio = tasto->key() == Qt::Key_Return || tasto->key() == Qt::Key_Enter;
        // Enter on the number pad carries KeypadModifier, which must not count as a modifier here.
        const Qt::KeyboardModifiers modificatori = tasto->modifiers() & ~Qt::KeypadModifier;
        auto* pulsante = qobject_cast<QPushButton*>(oggetto);
        if (!invio || modificatori != Qt::NoModifier || tasto->isAutoRepeat() || !pulsante ||
            !pulsante->hasFocus() || !pulsante->isEnabled())
            return false;
        pulsante->click();
        // The key is consumed, so that neither the button nor its dialog acts on the same Enter
        // again.
        return true;
    }
};

} // namespace

QIcon IconaProgramma() {
    return QIcon(QStringLiteral(":/icone/assegni.svg"));
}

void ImpostaFinestre() {
    QApplication::setWindowIcon(IconaProgramma());
    qApp->installEventFilter(new InvioPremePulsante(qApp));
}
