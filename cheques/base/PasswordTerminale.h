#pragma once

#include <QString>
#include <optional>

// Asks for a password on the terminal, the prompt on standard error and the typing not echoed;
// nothing when standard input or standard error is no terminal (a pipe, a file: no one to
// ask), or when the reading ends before a line.
std::optional<QString> PasswordDaTerminale(const QString& testo);
