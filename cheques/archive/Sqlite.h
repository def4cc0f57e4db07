#pragma once

// Small internal helpers over the SQLite C API shared by the connection and the cursor.
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <sqlite3.h>

namespace sqlite {

// How long a connection waits for another program's lock before it gives up, in milliseconds.
inline constexpr int AttesaOccupato = 2000;

// A prepared statement, finalized when it goes out of scope.
class Istruzione {
public:
    Istruzione(sqlite3* db, const QString& sql);
    ~Istruzione();
    Istruzione(const Istruzione&) = delete;
    Istruzione& operator=(const Istruzione&) = delete;

    void Lega(const QVariantList& valori);
    // Ready to run again with new values.
    void Azzera();
    // True while rows come; raises ErroreArchivio on an error.
    bool Passo();
    int Colonne() const;
    QString NomeColonna(int i) const;
    QVariant Valore(int i) const;
    sqlite3_stmt* Stmt() const { return stmt; }
    // Appends the value as text (a Null as nothing) to `testo`.
    void AggiungiTesto(int i, QString& testo) const;

private:
    sqlite3* db;
    sqlite3_stmt* stmt = nullptr;
    QString sql;
};

[[noreturn]] void Errore(sqlite3* db, const QString& contesto);
QString Identificatore(const QString& nome); // "name" with inner quotes doubled

} // namespace sqlite
