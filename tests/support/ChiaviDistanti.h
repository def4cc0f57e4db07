#pragma once

#include "archive/Connessione.h"
#include "archive/Elenchi.h"

// In a fresh archive the first list is number 1 and its cheques have keys 1, 2, 3 and numbers
// 1, 2, 3: a window that takes a list's number for a cheque's key, or a cheque's key for its
// number, shows nothing wrong. Lists and cheques made and dropped here move the keys on, as
// in an archive in use: the next list is number 4 and its first cheque's key is 11.
inline void DistanziaChiavi(const Connessione& db) {
    for (int i = 0; i < 3; ++i) {
        const qint32 via = InserisciElenco(db, QStringLiteral("Eliminato %1").arg(i));
        for (int k = 0; k < (i == 0 ? 10 : 0); ++k) {
            Assegno a;
            a.elenco = via;
            a.importo = 10000;
            a.data = QDate(2026, 1, 2);
            a.citta = QStringLiteral("Roma");
            a.intestazione = QStringLiteral("Eliminato");
            AggiungiAssegno(db, a);
        }
        EliminaElenco(db, via);
    }
}
