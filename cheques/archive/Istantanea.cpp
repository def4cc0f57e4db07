#include "archive/Istantanea.h"

#include "Sqlite.h"
#include "archive/Connessione.h"
#include "archive/LettoreRighe.h"

#include <atomic>

using sqlite::Identificatore;

// A deferred transaction takes only the read lock, at its first read, and holds it to its end:
// another program may write meanwhile, and commits as soon as the reading has ended.
Istantanea::Istantanea(const Connessione& db_) : db(db_), propria(!db_.InTransazione()) {
    if (propria)
        db.Esegui(QStringLiteral("BEGIN DEFERRED"));
    aperta = true;
}

Istantanea::~Istantanea() {
    try {
        if (aperta && propria)
            db.Esegui(QStringLiteral("ROLLBACK"));
        for (const QString& tabella : copie)
            db.Esegui(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(tabella));
    } catch (...) {
        // The connection closes with its temporary store: nothing is left of the copies.
    }
}

QString Istantanea::Copia(const QString& sql, const QVariantList& valori) {
    static std::atomic<int> numero = 0;
    const QString tabella = Identificatore(QStringLiteral("Istantanea%1").arg(++numero));
    // Columns without a declared type keep every value exactly as it was read.
    QStringList colonne;
    const LettoreRighe lettore(db, sql, valori);
    for (const QString& c : lettore.Colonne())
        colonne << Identificatore(c);
    db.Esegui(QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(tabella, colonne.join(u',')));
    copie << tabella;
    // The copy is numbered in the order the rows come.
    db.Esegui(QStringLiteral("INSERT INTO temp.%1 %2").arg(tabella, sql), valori);
    return QStringLiteral("SELECT * FROM temp.%1 ORDER BY rowid").arg(tabella);
}

void Istantanea::Chiudi() {
    if (aperta && propria)
        db.Esegui(QStringLiteral("COMMIT"));
    aperta = false;
}
