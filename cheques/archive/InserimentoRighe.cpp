#include "archive/InserimentoRighe.h"

#include "Sqlite.h"
#include "archive/Connessione.h"
#include "base/Testi.h"

namespace {

// Rows a statement writes at once: enough to spread the statement's own cost thin, few
// enough to stay far below the engine's limit on bound values.
constexpr int RigheBlocco = 64;

QString Inserimento(const QString& tabella, const QStringList& colonne, int righe) {
    QStringList nomi;
    for (const QString& c : colonne)
        nomi << sqlite::Identificatore(c);
    QString segnaposti = QStringLiteral("(?");
    for (qsizetype i = 1; i < colonne.size(); ++i)
        segnaposti += QStringLiteral(", ?");
    segnaposti += u')';
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES ")
                      .arg(sqlite::Identificatore(tabella), nomi.join(QStringLiteral(", ")));
    for (int r = 0; r < righe; ++r)
        sql += (r ? QStringLiteral(", ") : QString()) + segnaposti;
    return sql;
}

} // namespace

InserimentoRighe::InserimentoRighe(const Connessione& connessione, const QString& tabella_,
                                   const QStringList& colonne_)
    : db(connessione.db), tabella(tabella_), colonne(colonne_) {
    connessione.Controlla();
    blocco =
        std::make_unique<sqlite::Istruzione>(db.get(), Inserimento(tabella, colonne, RigheBlocco));
    celle.reserve(RigheBlocco * colonne.size());
}

InserimentoRighe::~InserimentoRighe() = default;

void InserimentoRighe::Intero(qint64 valore) {
    celle.append({Cella::Tipo::Intero, valore, 0});
}

void InserimentoRighe::TestoUtf8(QByteArrayView valore) {
    celle.append({Cella::Tipo::Testo, testi.size(), valore.size()});
    testi.append(valore);
}

void InserimentoRighe::Nullo() {
    celle.append(Cella{});
}

void InserimentoRighe::FineRiga(qint64 etichetta) {
    if (celle.size() != (etichette.size() + 1) * colonne.size())
        throw ErroreArchivio(QStringLiteral("%1 values given for %2 columns")
                                 .arg(celle.size() - etichette.size() * colonne.size())
                                 .arg(colonne.size()));
    etichette << etichetta;
    if (etichette.size() == RigheBlocco)
        Scrivi();
}

void InserimentoRighe::Completa() {
    if (!etichette.isEmpty())
        Scrivi();
}

void InserimentoRighe::Lega(sqlite::Istruzione& istruzione, qsizetype primaCella,
                            qsizetype numero) {
    istruzione.Azzera();
    sqlite3_stmt* stmt = istruzione.Stmt();
    for (qsizetype i = 0; i < numero; ++i) {
        const Cella& c = celle[primaCella + i];
        const int n = int(i + 1);
        int rc = SQLITE_OK;
        switch (c.tipo) {
        case Cella::Tipo::Nullo:
            rc = sqlite3_bind_null(stmt, n);
            break;
        case Cella::Tipo::Intero:
            rc = sqlite3_bind_int64(stmt, n, c.intero);
            break;
        case Cella::Tipo::Testo:
            // The bytes stay where they are until the statement has run.
            rc = sqlite3_bind_text(stmt, n, testi.constData() + c.intero, int(c.lunghezza),
                                   SQLITE_STATIC);
            break;
        }
        if (rc != SQLITE_OK)
            sqlite::Errore(db.get(), {});
    }
}

void InserimentoRighe::Scrivi() {
    bool scritte = false;
    if (etichette.size() == RigheBlocco) {
        try {
            Lega(*blocco, 0, celle.size());
            while (blocco->Passo()) {
            }
            scritte = true;
        } catch (const ErroreArchivio&) {
            // A refused statement leaves nothing of itself: the rows go again one at a time
            // below, so that the refusal names its row.
        }
        blocco->Azzera();
    }
    if (!scritte) {
        if (!singola)
            singola =
                std::make_unique<sqlite::Istruzione>(db.get(), Inserimento(tabella, colonne, 1));
        const qsizetype perRiga = colonne.size();
        for (qsizetype r = 0; r < etichette.size(); ++r) {
            try {
                Lega(*singola, r * perRiga, perRiga);
                while (singola->Passo()) {
                }
            } catch (const ErroreArchivio& e) {
                // Only the row's own fault names it; a full disk or a lock is the archive's.
                const bool dellaRiga = (sqlite3_errcode(db.get()) & 0xFF) == SQLITE_CONSTRAINT;
                singola->Azzera();
                if (!dellaRiga)
                    throw;
                throw ErroreRigaInserita(etichette[r], e);
            }
            singola->Azzera();
        }
    }
    celle.clear();
    testi.clear();
    etichette.clear();
}
