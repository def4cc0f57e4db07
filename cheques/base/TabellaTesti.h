#pragma once

// One numbered text of the compiled-in table (UTF-8).
struct VoceTesto {
    int numero;
    const char* testo;
};

// The whole table, sorted by number.
extern const VoceTesto TabellaTesti[];
extern const int NumeroVociTesti;
