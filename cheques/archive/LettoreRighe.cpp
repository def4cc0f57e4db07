/*
 * Prepares a query for reading in blocks, binds its values and hands out one row at a time. Avanza
 * moves the statement on and records whether it stands on a row; the value getters pass through
 * Controlla before they touch the statement. The column names are gathered at the start, so they
 * outlast the statement.
 */
#include "archive/LettoreRighe.h"

#include "Motore.h"
#include "archive/Connessione.h"
#include "archive/ErroreArchivio.h"
#include "base/Testi.h"

LettoreRighe::LettoreRighe(const Connessione& connessione, const QString& sql,
                           const QVariantList& valori)
    : db(connessione.db) {
    connessione.Controlla();
    Connessione::Osserva(sql, valori);
    istruzione = db->Prepara(sql, true);
    istruzione->Lega(valori);
    for (int i = 0; i < istruzione->Colonne(); ++i)
        colonne << istruzione->NomeColonna(i);
}

// Defined here, where Istruzione is complete, as its unique_ptr needs.
LettoreRighe::~LettoreRighe() = default;
LettoreRighe::LettoreRighe(LettoreRighe&&) noexcept = default;
LettoreRighe& LettoreRighe::operator=(LettoreRighe&&) noexcept = default;

bool LettoreRighe::Avanza() {
    // Further calls after the end stay false and do not run the query again.
    if (!istruzione)
        return false;
    suRiga = istruzione->Passo();
    // A finished statement lets go of its read lock at once.
    if (!suRiga)
        istruzione.reset();
    return suRiga;
}

int LettoreRighe::Colonna(const QString& nome) const {
    // Callers mostly spell a field as the table does: that is found without folding case.
    for (int i = 0; i < colonne.size(); ++i)
        if (colonne[i] == nome)
            return i;
    // A second pass, so an exact name wins over an earlier one differing in case: with Firma and
    // firma, firma gives 1 and FIRMA gives 0.
    for (int i = 0; i < colonne.size(); ++i)
        if (colonne[i].compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    throw ErroreArchivio(QStringLiteral("%1: no such field").arg(nome));
}

void LettoreRighe::Controlla(int colonna) const {
    // Also keeps the getters off the statement that Avanza releases at the end.
    if (!suRiga)
        throw ErroreArchivio(QStringLiteral("no current record"));
    if (colonna < 0 || colonna >= colonne.size())
        throw ErroreArchivio(QStringLiteral("no such field"));
}

QVariant LettoreRighe::Valore(int colonna) const {
    Controlla(colonna);
    return istruzione->Valore(colonna);
}

void LettoreRighe::AggiungiTesto(int colonna, QString& testo) const {
    Controlla(colonna);
    istruzione->AggiungiTesto(colonna, testo);
}

qint64 LettoreRighe::Intero(int colonna) const {
    Controlla(colonna);
    return istruzione->Intero(colonna);
}
