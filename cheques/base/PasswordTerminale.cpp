/*
 * Reads one line from the terminal while its echo is off. SenzaEco changes the terminal when made
 * and restores it when destroyed, so every return after that point puts the echo back. The prompt
 * appears only once the echo is known to be off.
 */
#include "base/PasswordTerminale.h"

#include <QByteArray>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace {

// The terminal's echo off for as long as it lives, then as it was.
class SenzaEco {
public:
    SenzaEco() {
        if (tcgetattr(STDIN_FILENO, &prima) != 0)
            return;
        termios nuovo = prima;
        nuovo.c_lflag &= ~tcflag_t(ECHO);
        // The Enter key still shows as a new line, so later output does not continue the prompt's
        // line.
        nuovo.c_lflag |= ECHONL;
        // TCSAFLUSH also drops whatever was typed before the echo went off.
        attivo = tcsetattr(STDIN_FILENO, TCSAFLUSH, &nuovo) == 0;
    }
    ~SenzaEco() {
        if (attivo)
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &prima);
    }
    SenzaEco(const SenzaEco&) = delete;
    SenzaEco& operator=(const SenzaEco&) = delete;
    bool Attivo() const { return attivo; }

private:
    termios prima{};
    bool attivo = false;
};

} // namespace

std::optional<QString> PasswordDaTerminale(const QString& testo) {
    if (!isatty(STDIN_FILENO) || !isatty(STDERR_FILENO))
        return std::nullopt;
    const SenzaEco eco;
    if (!eco.Attivo())
        return std::nullopt; // typing it in clear is no answer
    std::fputs((testo + u' ').toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    QByteArray riga;
    for (;;) {
        const int c = std::fgetc(stdin);
        if (c == EOF) {
            // No Enter was echoed in this case, so the line is ended here.
            std::fputc('\n', stderr);
            return std::nullopt;
        }
        if (c == '\n')
            break;
        riga.append(char(c));
    }
    const QString password = QString::fromLocal8Bit(riga);
    riga.fill('\0');
    return password;
}
