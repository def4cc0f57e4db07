#include "archive/Transazione.h"

#include "Motore.h"
#include "archive/Connessione.h"

// The outermost transaction takes the archive's write lock at once: a read followed by a
// write (the next Ordinale, a description checked then stored) would otherwise let another
// program write in between, or fail at once instead of waiting. Inner ones are savepoints, so
// that a builder may run inside a larger transaction.
Transazione::Transazione(const Connessione& db_) : db(db_), esterna(!db_.InTransazione()) {
    if (esterna) {
        db.Controlla();
        db.db->Inizia(true);
    } else {
        db.Esegui(QStringLiteral("SAVEPOINT transazione"));
    }
    aperta = true;
}

Transazione::~Transazione() {
    if (!aperta)
        return;
    try {
        if (esterna) {
            db.Esegui(QStringLiteral("ROLLBACK"));
        } else {
            db.Esegui(QStringLiteral("ROLLBACK TO transazione"));
            db.Esegui(QStringLiteral("RELEASE transazione"));
        }
    } catch (...) {
        // A failed commit may have ended the transaction already: nothing is left to undo.
    }
}

void Transazione::Conferma() {
    db.Esegui(esterna ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE transazione"));
    aperta = false;
}
