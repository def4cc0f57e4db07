#pragma once

#include <QList>
#include <QString>

// Field types of the record store.
enum class TipoCampo {
    Intero32, // signed 32-bit whole number
    Intero16, // signed 16-bit whole number
    Intero64, // signed 64-bit whole number
    Testo,    // text of at most `dimensione` characters
    Valuta,   // a 64-bit count of ten-thousandths
    Data,     // "YYYY-MM-DD HH:MM:SS"
};

struct Campo {
    QString nome;
    TipoCampo tipo = TipoCampo::Intero32;
    int dimensione = 0;             // texts only
    bool obbligatorio = false;      // Null refused
    bool testoVuotoAmmesso = false; // texts only: "" accepted
    bool autoIncremento = false;    // a 32-bit number the store gives each added row
    bool unico = false;             // no two rows hold equal values (on a server only)
};

struct Indice {
    QString nome;
    QString campo;
    bool unico = true;
    bool primario = true;
};

struct DefinizioneTabella {
    QString nome;
    QList<Campo> campi;
    Indice indice;
};
