#include "TabellaTesti.h"

// Italian texts are numbered 2 to 889, their English twins N + 1000.
const VoceTesto TabellaTesti[] = {
    {2, "Esci"},
    {39, "Stampa assegni"},
    {1002, "Exit"},
    {1039, "Checks management"},
};

const int NumeroVociTesti = sizeof(TabellaTesti) / sizeof(TabellaTesti[0]);
