/*
 * Sets up behaviour shared by the program's windows: the icon, Enter on push buttons, menu access
 * keys and the keys of standard commands. The Enter handling is an event filter on the application
 * object, so it needs the QApplication to exist and then reaches windows created later. The menu
 * functions work on whatever texts the actions hold when called.
 */
#include "widgets/Finestre.h"

#include "base/Testi.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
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
        // Enter on the numeric keypad carries KeypadModifier, which must not count as a held
        // modifier.
        const Qt::KeyboardModifiers modificatori = tasto->modifiers() & ~Qt::KeypadModifier;
        auto* pulsante = qobject_cast<QPushButton*>(oggetto);
        if (!invio || modificatori != Qt::NoModifier || tasto->isAutoRepeat() || !pulsante ||
            !pulsante->hasFocus() || !pulsante->isEnabled())
            return false;
        // Returning true afterwards stops the event, so a dialog does not press its default button
        // as well.
        pulsante->click();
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

namespace {

// The texts of the actions with their keys; a submenu's title is its action's text.
void AssegnaTasti(const QList<QAction*>& voci) {
    // Separators stay in the list as empty texts, so that conTasti[i] still belongs to voci[i].
    QStringList testi;
    for (const QAction* voce : voci)
        testi << (voce->isSeparator() ? QString() : voce->text());
    const QStringList conTasti = ConTastiAccesso(testi);
    for (qsizetype i = 0; i < voci.size(); ++i) {
        QAction* voce = voci[i];
        if (voce->isSeparator())
            continue;
        voce->setText(conTasti[i]);
        // Each submenu is a separate call, so its keys may repeat those of its parent menu.
        if (QMenu* sotto = voce->menu())
            AssegnaTasti(sotto->actions());
    }
}

} // namespace

void AssegnaTastiAccesso(QMenuBar* barra) {
    AssegnaTasti(barra->actions());
}

QList<QKeySequence> TastiDelDesktop(QKeySequence::StandardKey comando,
                                    const QKeySequence& riserva) {
    QList<QKeySequence> tasti = QKeySequence::keyBindings(comando);
    if (tasti.isEmpty())
        tasti.append(riserva);
    return tasti;
}
