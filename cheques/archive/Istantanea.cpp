#include "archive/Istantanea.h"

#include "Motore.h"
#include "archive/Connessione.h"

#include <atomic>

// The engine's reading: on a file a deferred transaction, which takes only the read lock and
// lets another program write meanwhile; on a server a repeatable-read transaction, which
// blocks nobody.
Istantanea::Istantanea(const Connessione& db_) : db(db_), propria(!db_.InTransazione()) {
    if (propria) {
        db.Controlla();
        db.db->Inizia(false);
    }
    aperta = true;
}

Istantanea::~Istantanea() {
    try {
        if (aperta && propria)
            db.Esegui(QStringLiteral("ROLLBACK"));
        for (const QString& tabella : copie)
            db.db->EliminaCopia(tabella);
    } catch (...) {
        // The connection closes with its temporary store: nothing is left of the copies.
    }
}

QString Istantanea::Copia(const QString& sql, const QVariantList& valori) {
    static std::atomic<int> numero = 0;
    const QString tabella = QStringLiteral("Istantanea%1").arg(++numero);
    db.Controlla();
    Connessione::Osserva(sql, valori);
    const QString lettura = db.db->Copia(tabella, sql, valori);
    copie << tabella;
    return lettura;
}

void Istantanea::Chiudi() {
    if (aperta && propria)
        db.Esegui(QStringLiteral("COMMIT"));
    aperta = false;
}
