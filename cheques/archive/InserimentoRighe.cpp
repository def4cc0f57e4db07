/*
 * Gathers cells into a block and hands it to the engine's inserter when the number of rows it asks
 * for is reached. Cells, text bytes and row labels grow side by side in the block, so cells must
 * be given in column order and each row closed with FineRiga; Completa must come last, to send the
 * partly filled block.
 */
#include "archive/InserimentoRighe.h"

#include "Motore.h"
#include "archive/Connessione.h"
#include "base/Testi.h"

InserimentoRighe::InserimentoRighe(const Connessione& connessione, const QString& tabella,
                                   const QStringList& colonne)
    : db(connessione.db), numeroColonne(colonne.size()) {
    connessione.Controlla();
    scrittura = db->NuovoInserimento(tabella, colonne);
    righeBlocco = scrittura->RigheBlocco();
    blocco = std::make_unique<motore::BloccoRighe>();
    blocco->celle.reserve(righeBlocco * numeroColonne);
}

InserimentoRighe::~InserimentoRighe() = default;

void InserimentoRighe::Intero(qint64 valore) {
    blocco->celle.append({motore::Cella::Tipo::Intero, valore, 0});
}

void InserimentoRighe::TestoUtf8(QByteArrayView valore) {
    // The cell keeps offset and length into the shared bytes, so the offset is taken before the
    // append.
    blocco->celle.append({motore::Cella::Tipo::Testo, blocco->testi.size(), valore.size()});
    blocco->testi.append(valore);
}

void InserimentoRighe::Nullo() {
    blocco->celle.append(motore::Cella{});
}

void InserimentoRighe::FineRiga(qint64 etichetta) {
    const qsizetype righe = blocco->etichette.size();
    // With 8 columns and 2 rows closed, 24 cells are expected; 23 raise "7 values given for 8
    // columns".
    if (blocco->celle.size() != (righe + 1) * numeroColonne)
        throw ErroreArchivio(QStringLiteral("%1 values given for %2 columns")
                                 .arg(blocco->celle.size() - righe * numeroColonne)
                                 .arg(numeroColonne));
    blocco->etichette << etichetta;
    if (blocco->etichette.size() == righeBlocco)
        Scrivi();
}

void InserimentoRighe::Completa() {
    if (!blocco->etichette.isEmpty())
        Scrivi();
    scrittura->Completa();
}

void InserimentoRighe::Scrivi() {
    scrittura->Scrivi(*blocco);
    blocco->celle.clear();
    blocco->testi.clear();
    blocco->etichette.clear();
}
