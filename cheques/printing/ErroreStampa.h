#pragma once

#include "base/Errore.h"

// A failure of the printer or of the output file.
class ErroreStampa : public Errore {
public:
    using Errore::Errore;
};

// The user chose not to print (not to replace files asked about): the run ends with nothing
// printed and no message.
class StampaRinunciata {};
