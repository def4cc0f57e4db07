#pragma once

#include "base/Dialoghi.h"

#include <QList>
#include <QString>
#include <functional>

// Records every message box and file dialog and answers them from a script. A dialog with
// no scripted answer fails the test and is answered with OK, No or Cancel.
class DialoghiScriptati : public Dialoghi {
public:
    struct Mostrato {
        enum Tipo { MessaggioBox, Salva, Apri, Password, Attesa } tipo;
        QString testo; // prompt of a message box
        QString titolo;
        int stile = 0;
        QString filtro;
    };

    DialoghiScriptati();           // installs itself
    ~DialoghiScriptati() override; // restores the Qt dialogs

    // Answers are taken in order.
    void Rispondi(Risposta risposta) { risposte.append({risposta, {}}); }
    // The same; the action runs while the question is "open" (another program writing while
    // the user reads it).
    void Rispondi(Risposta risposta, std::function<void()> azione) {
        risposte.append({risposta, std::move(azione)});
    }
    // A file dialog answer: a path, or std::nullopt for Cancel. The action runs while the
    // dialog is "open" (for example to move the current directory as a real dialog may).
    void RispondiFile(std::optional<QString> file, std::function<void()> azione = {});
    // A password dialog's answer: the password, or std::nullopt for Cancel.
    void RispondiPassword(std::optional<QString> password) { passwordRisposte.append(password); }

    Risposta Messaggio(const QString& testo, const QString& titolo, int stile) override;
    std::optional<QString> FileDaSalvare(const QString& titolo, const QString& filtro) override;
    std::optional<QString> FileDaAprire(const QString& titolo, const QString& filtro) override;
    std::optional<QString> Password(const QString& testo) override;
    // Each wait once, as it begins.
    void Attesa(const QString& testo) override;

    QList<Mostrato> mostrati;
    QList<QString> Testi() const; // prompts of the message boxes shown, in order
    int RisposteRimaste() const {
        return int(risposte.size() + fileRisposte.size() + passwordRisposte.size());
    }

private:
    std::optional<QString> File(Mostrato::Tipo tipo, const QString& titolo, const QString& filtro);
    struct RispostaMessaggio {
        Risposta risposta;
        std::function<void()> azione;
    };
    QList<RispostaMessaggio> risposte;
    struct RispostaFile {
        std::optional<QString> file;
        std::function<void()> azione;
    };
    QList<RispostaFile> fileRisposte;
    QList<std::optional<QString>> passwordRisposte;
    bool inAttesa = false;
};
