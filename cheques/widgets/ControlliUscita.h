#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QAbstractButton;
class QAction;
class QWidget;

// The checks a window runs when the focus leaves one of its boxes, and the guard every
// command of the window goes through.
//
// A check runs whenever the focus moves from its box to another control of the window. A
// command (a button, a menu item) first runs the pending check of the box that still has the
// focus (Enter on a default button, a menu item: the focus never left the box), and runs only
// when no check refused: a click whose press took the focus from a box the check then refused
// does nothing. The focus going to the menu bar (Alt, Alt+F) is no leaving: a command of the
// menu runs the check as a button does, a way out runs none. After a refusal the focus is
// back in the box at fault, and the window stays as it was. Checks and commands run through
// EseguiComando: no error escapes them.
class ControlliUscita : public QObject {
public:
    explicit ControlliUscita(QWidget* finestra);

    // `controllo` gives false when it refused the box's value; it has then shown its message.
    // When `riportaFuoco` is false a refusal on a plain move leaves the focus where it went
    // (it still stops a command and brings the focus back then).
    void Casella(QWidget* casella, std::function<bool()> controllo, bool riportaFuoco = true);

    // The command runs on the button's click or the item's trigger, behind the guard.
    void Comando(QAbstractButton* pulsante, std::function<void()> azione);
    void Comando(QAction* voce, std::function<void()> azione);

    // A way out that stores nothing (cancel, exit, close): it runs at once, whatever the boxes
    // hold, and the focus moving onto its button is no leaving of a box.
    void Uscita(QAbstractButton* pulsante, std::function<void()> azione);
    void Uscita(QAction* voce, std::function<void()> azione);

    // Runs a command behind the guard; false when a check refused or the command failed.
    bool Esegui(const std::function<void()>& azione);

    // Stops watching the focus: a window being torn down moves it without meaning to.
    void Ferma();

private:
    struct Voce {
        QPointer<QWidget> casella;
        std::function<bool()> controllo;
        bool riportaFuoco;
    };

    void FuocoCambiato(QWidget* prima, QWidget* dopo);
    const Voce* VoceDi(QWidget* controllo) const;
    bool Controlla(const Voce& voce);
    void Esci(const std::function<void()>& azione);
    void Riporta(QWidget* casella);

    QWidget* finestra;
    std::vector<Voce> voci;
    std::vector<QPointer<QAbstractButton>> pulsantiUscita;
    QPointer<QWidget> rifiutata;    // refused on leaving, and nothing else done since
    QPointer<QWidget> primaDelMenu; // where the focus was when the menu bar took it
    bool attivo = true;
    bool riportando = false;
};
