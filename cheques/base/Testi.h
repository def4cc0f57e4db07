#pragma once

#include "base/Dialoghi.h"
#include "base/Lingua.h"
#include "base/TabellaTesti.h"

#include <QList>
#include <QString>

#include <iosfwd>

// The numbered texts of the program: N is the Italian text, N + 1000 its English twin.
// Testo(N) gives text N + LinguaCorrente; an unknown number gives an empty text.
QString Testo(int numero);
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

// The standard notice: text N, title text 39, exclamation icon, OK.
void MostraAvviso(int numero);
void MostraAvviso(T nome);

// A message box with the title text 39.
Risposta Messaggio(const QString& testo, int stile);
