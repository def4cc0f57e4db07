#include "widgets/ControlliUscita.h"

#include "base/EseguiComando.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QWidget>
#include <algorithm>

ControlliUscita::ControlliUscita(QWidget* finestra) : QObject(finestra), finestra(finestra) {
    connect(qApp, &QApplication::focusChanged, this, &ControlliUscita::FuocoCambiato);
}

void ControlliUscita::Casella(QWidget* casella, std::function<bool()> controllo,
                              bool riportaFuoco) {
    voci.push_back({casella, std::move(controllo), riportaFuoco});
}

void ControlliUscita::Comando(QAbstractButton* pulsante, std::function<void()> azione) {
    connect(pulsante, &QAbstractButton::clicked, this, [this, azione] { Esegui(azione); });
}

void ControlliUscita::Comando(QAction* voce, std::function<void()> azione) {
    connect(voce, &QAction::triggered, this, [this, azione] { Esegui(azione); });
}

void ControlliUscita::Uscita(QAbstractButton* pulsante, std::function<void()> azione) {
    pulsantiUscita.emplace_back(pulsante);
    connect(pulsante, &QAbstractButton::clicked, this, [this, azione] { Esci(azione); });
}

void ControlliUscita::Uscita(QAction* voce, std::function<void()> azione) {
    connect(voce, &QAction::triggered, this, [this, azione] { Esci(azione); });
}

void ControlliUscita::Esci(const std::function<void()>& azione) {
    rifiutata = nullptr;
    EseguiComando(azione);
}

void ControlliUscita::Ferma() {
    attivo = false;
    disconnect(qApp, &QApplication::focusChanged, this, &ControlliUscita::FuocoCambiato);
}

const ControlliUscita::Voce* ControlliUscita::VoceDi(QWidget* controllo) const {
    for (const Voce& v : voci)
        if (controllo && v.casella &&
            (controllo == v.casella || v.casella->isAncestorOf(controllo)))
            return &v;
    return nullptr;
}

bool ControlliUscita::Controlla(const Voce& voce) {
    bool accettata = false;
    if (!EseguiComando([&] { accettata = voce.controllo(); }))
        accettata = false;
    return accettata;
}

void ControlliUscita::FuocoCambiato(QWidget* prima, QWidget* dopo) {
    // Only a move inside this window counts: a message box or another window taking the
    // focus, or giving it back, is no leaving.
    if (!attivo || riportando || !prima || !dopo || prima->window() != finestra ||
        dopo->window() != finestra)
        return;
    // The menu bar takes the focus from the keyboard (Alt, Alt+F) only while a menu is used,
    // and gives it back to the box: a command of the menu runs the box's check then, a way
    // out of it none.
    if (qobject_cast<QMenuBar*>(dopo)) {
        primaDelMenu = prima;
        return;
    }
    const Voce* lasciata = VoceDi(prima);
    const Voce* raggiunta = VoceDi(dopo);
    const bool versoUscita =
        std::find(pulsantiUscita.begin(), pulsantiUscita.end(), dopo) != pulsantiUscita.end();
    if (!lasciata || lasciata == raggiunta || versoUscita) {
        // Not a leaving. The focus put back into the refused box keeps the refusal for the
        // click under way; any other move forgets it.
        if (!(rifiutata && raggiunta && raggiunta->casella == rifiutata))
            rifiutata = nullptr;
        return;
    }
    const QPointer<QWidget> casella = lasciata->casella;
    const bool riporta = lasciata->riportaFuoco;
    if (Controlla(*lasciata)) {
        rifiutata = nullptr;
        return;
    }
    rifiutata = casella;
    if (riporta)
        Riporta(casella);
}

void ControlliUscita::Riporta(QWidget* casella) {
    // Putting the focus back is no leaving of the box it comes from: two refusing boxes would
    // otherwise send it to and fro for ever.
    if (!casella || casella->hasFocus())
        return;
    riportando = true;
    casella->setFocus(Qt::OtherFocusReason);
    riportando = false;
}

bool ControlliUscita::Esegui(const std::function<void()>& azione) {
    if (rifiutata) {
        // The press that started this click took the focus from a box whose check refused.
        const QPointer<QWidget> casella = rifiutata;
        rifiutata = nullptr;
        Riporta(casella);
        return false;
    }
    QWidget* fuoco = QApplication::focusWidget();
    if (qobject_cast<QMenuBar*>(fuoco))
        fuoco = primaDelMenu;
    if (const Voce* inAttesa = VoceDi(fuoco); inAttesa && fuoco->window() == finestra) {
        const QPointer<QWidget> casella = inAttesa->casella;
        if (!Controlla(*inAttesa)) {
            Riporta(casella);
            return false;
        }
    }
    return EseguiComando(azione);
}
