#pragma once

#include "base/Errore.h"

// A failure of the record store or of an archive file.
class ErroreArchivio : public Errore {
public:
    using Errore::Errore;
};

// An archive written by a later version of the program, which this one neither reads nor
// writes: said even where an archive that cannot be opened is otherwise passed over.
class ErroreVersioneArchivio : public ErroreArchivio {
public:
    using ErroreArchivio::ErroreArchivio;
};
