#include "archive/Transazione.h"

#include "archive/Connessione.h"

// Savepoints rather than BEGIN, so that a builder may run inside a larger transaction.
Transazione::Transazione(const Connessione& db_) : db(db_) {
    db.Esegui(QStringLiteral("SAVEPOINT transazione"));
    aperta = true;
}

Transazione::~Transazione() {
    if (!aperta)
        return;
    try {
        db.Esegui(QStringLiteral("ROLLBACK TO transazione"));
        db.Esegui(QStringLiteral("RELEASE transazione"));
    } catch (...) {
        // A failed commit may have ended the transaction already: nothing is left to undo.
    }
}

void Transazione::Conferma() {
    db.Esegui(QStringLiteral("RELEASE transazione"));
    aperta = false;
}
