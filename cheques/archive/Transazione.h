#pragma once

class Connessione;

// What runs on the connection between the start and Conferma is written whole or not at
// all: a transaction not confirmed is rolled back when it goes out of scope. Transactions
// nest; only the outermost one writes. The outermost one holds the archive's write lock from
// its start (another program waits, up to the busy time-out) to its end.
class Transazione {
public:
    explicit Transazione(const Connessione& db);
    ~Transazione();
    Transazione(const Transazione&) = delete;
    Transazione& operator=(const Transazione&) = delete;

    // Raises ErroreArchivio when the changes could not be written; they are then undone.
    void Conferma();

private:
    const Connessione& db;
    bool esterna;
    bool aperta = false;
};
