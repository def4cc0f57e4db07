#pragma once

#include "base/PasswordTerminale.h"

#include <QString>
#include <cstdio>
#include <optional>

// Answers of a message box, numbered as the classic message-box return values.
enum class Risposta { OK = 1, Annulla = 2, Si = 6, No = 7 };

// Message-box styles: buttons and icon of a message box.
namespace Stile {
constexpr int OK = 0;
constexpr int OKAnnulla = 1;
constexpr int SiNo = 4;
constexpr int Errore = 16;       // OK + stop icon
constexpr int Avviso = 48;       // OK + exclamation
constexpr int SiNoAvviso = 52;   // Yes/No + exclamation
constexpr int Informazione = 64; // OK + information
} // namespace Stile

// Every message box and file dialog of the cheque program goes through this interface,
// so that tests can answer them from a script.
class Dialoghi {
public:
    virtual ~Dialoghi() = default;

    virtual Risposta Messaggio(const QString& testo, const QString& titolo, int stile) = 0;

    // Filters are written as "description|pattern[|description|pattern...]".
    // An empty optional is Cancel.
    virtual std::optional<QString> FileDaSalvare(const QString& titolo, const QString& filtro) = 0;
    virtual std::optional<QString> FileDaAprire(const QString& titolo, const QString& filtro) = 0;

    // Asks for a password, never shown as it is typed; nothing is Cancel, or no one to ask.
    // Without a window, on the terminal.
    virtual std::optional<QString> Password(const QString& testo) {
        return PasswordDaTerminale(testo);
    }

    // A wait the user is told of while it lasts (the program cannot go on until it ends);
    // called again as it goes on, an empty text when it is over. Without a window, the text
    // goes once to standard error.
    virtual void Attesa(const QString& testo) {
        if (!testo.isEmpty() && testo != attesaDetta)
            std::fprintf(stderr, "%s\n", testo.toLocal8Bit().constData());
        attesaDetta = testo;
    }

private:
    QString attesaDetta;
};
