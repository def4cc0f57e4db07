#pragma once

#include "base/Errore.h"

// A failure of the printer or of the output file.
class ErroreStampa : public Errore {
public:
    using Errore::Errore;
};
