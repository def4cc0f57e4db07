#pragma once

#include <QString>

class Connessione;

// How many rows of each table a copy wrote.
struct ConteggioCopia {
    qint64 modelli = 0;
    qint64 elenchi = 0;
    qint64 assegni = 0;
};

// Copies the three tables of the open archive whole, keys included (list numbers stay the
// same), into `destinazione`: a new file, built under a temporary name, or a server database
// that holds none of the tables. The source is read as it stood at one moment; the target is
// written in one transaction, whole or not at all, and the keys it gives next continue after
// the highest copied. An existing file or a database holding any of the tables is refused
// and left as it is. Raises ErroreArchivio.
ConteggioCopia CopiaArchivio(const Connessione& sorgente, const QString& destinazione);
