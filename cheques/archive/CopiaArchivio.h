#pragma once

#include <QString>

class Connessione;

// How many rows of each table a copy wrote.
struct ConteggioCopia {
    qint64 modelli = 0;
    qint64 elenchi = 0;
    qint64 assegni = 0;
    qint64 registro = 0; // rows of the print register
};

// Copies the open archive whole, keys included (list numbers stay the same), into
// `destinazione` (a new file, built under a temporary name, or a server database that holds
// none of the tables): the three tables and the print register, its chain as it was (a source
// made before the register gives an empty one), with the register's triggers, indexes and
// version of an upgraded archive. The source is read as it stood at one moment; the target is
// written in one transaction, whole or not at all, and the keys it gives next continue after
// the highest copied. An existing file or a database holding any of the tables is refused
// and left as it is. Raises ErroreArchivio.
ConteggioCopia CopiaArchivio(const Connessione& sorgente, const QString& destinazione);
