#pragma once

#include "base/TabellaTesti.h"

#include "base/FileIntero.h"

#include <QIODevice>
#include <QString>

// A file that takes the destination's place only once every byte has been written, synced
// and closed (see FileIntero). A failed or abandoned write leaves the destination as it was
// and no temporary behind; so does a run killed midway.
//
// Every write is checked here, because the PDF writer ignores short and failed writes: a full
// disk would otherwise give a file without its end. The writer's many small writes are
// gathered and go to the file some tens of kilobytes at a time.
class FileUscita : public QIODevice {
public:
    explicit FileUscita(const QString& destinazione);
    ~FileUscita() override; // an unconfirmed temporary is removed

    // Creates the temporary. Refuses a destination that exists and is not a regular file (a
    // folder, a device: a rename would replace it, not write into it). Raises ErroreStampa.
    void Apri();
    // Syncs and closes the temporary and renames it over the destination, which keeps its
    // permissions. Raises ErroreStampa when a write, the sync, the close or the rename failed;
    // the temporary is then removed.
    void Conferma();
    // Removes the temporary; the destination stays as it was.
    void Scarta();

    // A write has failed: nothing more is written and Conferma will refuse. What is gathered
    // goes out in steps of 64 KB, so a failure shows at most that much later than the bytes
    // that met it, and a run of small pages makes a system call every 64 KB, not every page.
    bool Fallito() const { return erroreScrittura != 0; }
    // Why it failed, as the system says it (errno); 0 while no write has failed.
    int ErroreScrittura() const { return erroreScrittura; }
    const QString& Destinazione() const { return file.Destinazione(); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* dati, qint64 lunghezza) override;

private:
    [[noreturn]] void Fallisci(T numeroTesto, int codice);
    void Svuota(); // writes what is gathered; a failure is kept in erroreScrittura

    FileIntero file;
    int erroreScrittura = 0; // errno of the first failed write
    QByteArray raccolti;     // written by the caller, not yet to the file
};
