#pragma once

#include "archive/Connessione.h"

#include <QString>

// A new archive built under a temporary name in its destination's folder, which takes the
// destination's name only once it is complete: a build that fails or is abandoned leaves
// nothing behind, and the name stays free for the next attempt. What a run killed midway
// leaves (the archive, its journal) is removed by the next run that writes in that folder.
class NuovoArchivio {
public:
    // Raises ErroreArchivio when the destination exists (a link included) or the temporary
    // file cannot be made.
    explicit NuovoArchivio(const QString& destinazione);
    ~NuovoArchivio(); // an archive not concluded is removed
    NuovoArchivio(const NuovoArchivio&) = delete;
    NuovoArchivio& operator=(const NuovoArchivio&) = delete;

    Connessione& Database() { return db; }
    // Closes the archive and gives it its name; raises ErroreArchivio, and removes it, when
    // the name has been taken in the meantime or cannot be given.
    void Concludi();

private:
    void Rimuovi();
    void LasciaMarca(); // the temporaries are no longer held

    QString destinazione;
    QString provvisorio;
    QString nomeMarca; // held while the archive is built
    int fdMarca = -1;
    Connessione db;
    bool concluso = false;
};
