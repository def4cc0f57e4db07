#pragma once

#include "base/Errore.h"

// A failure of the record store or of an archive file.
class ErroreArchivio : public Errore {
public:
    using Errore::Errore;
};
