#pragma once

#include <QString>

// A file that takes its destination's place only once every byte of it has been written and
// synced: an existing file is replaced at once by a rename and keeps its permissions; a link
// stays and its target is replaced. Until then the file has no name where the system allows
// it (O_TMPFILE), so a run killed midway leaves nothing behind; elsewhere it has a temporary
// name that the next run writing in that folder removes.
//
// Results are 0 or the errno of the failure; after a failure the destination is as it was
// and no temporary is left.
class FileIntero {
public:
    explicit FileIntero(const QString& destinazione);
    ~FileIntero(); // an unconfirmed file is thrown away
    FileIntero(const FileIntero&) = delete;
    FileIntero& operator=(const FileIntero&) = delete;

    // The destination is not checked here: see UscitaAmmessa.
    int Apri();
    // Writes every byte, or fails.
    int Scrivi(const char* dati, qsizetype lunghezza);
    // Syncs and closes the file and puts it in the destination's place.
    int Conferma();
    void Scarta();

    bool Aperto() const { return fd >= 0; }
    const QString& Destinazione() const { return destinazione; }

private:
    int Fallisci(int codice);

    QString destinazione; // as the caller named it
    QString reale;        // the file replaced: a link's target, so that the link stays
    QString provvisorio;  // the temporary name, once it has one
    int fd = -1;
    bool senzaNome = false;
};

// The second line of a failed write's message: a full disk, which the user can mend, in the
// program's own words; anything else in the system's.
QString DettaglioScrittura(int codice);
