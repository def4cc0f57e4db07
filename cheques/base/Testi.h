#pragma once

#include "base/Dialoghi.h"
#include "base/Lingua.h"
#include "base/TabellaTesti.h"

#include <QList>
#include <QString>

#include <iosfwd>

// The numbered texts of the program: N is the Italian text, N + 1000 its English twin.
QString Testo(T nome);
// The text in this language, whatever the current one.
QString Testo(T nome, Lingua lingua);

// The number of a named text in the table (the Italian one).
constexpr int Numero(T nome) {
    return static_cast<int>(nome);
}

// A name in messages and test failures: its number.
std::ostream& operator<<(std::ostream& uscita, T nome);

// The text with exactly this number, whatever the language; empty when unknown.
QString TestoNumero(int numero);

// Every number in the table, in ascending order (tests check the twins).
QList<int> NumeriTesti();

// The standard notice: the named text, the messages title, exclamation icon, OK.
void MostraAvviso(T nome);

// A message box with the messages title.
Risposta Messaggio(const QString& testo, int stile);

// One menu's texts with an access key each ("&" before it), in order: a text that has one
// keeps it, every other takes the first letter of one of its words that no other text of the
// menu holds, else any such letter of it; a text with none left stays as it is. Empty texts
// (separators) stay empty.
QStringList ConTastiAccesso(const QStringList& voci);
