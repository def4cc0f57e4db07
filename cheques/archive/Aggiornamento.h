#pragma once

class Connessione;

// The version of an archive: 1 for one made before the print register (the three tables
// only), VersioneArchivio (Schema.h) once upgraded. On a file it is `PRAGMA user_version`; on a
// server it is kept in the register's comment, as a database has no such number.
int VersioneDi(const Connessione& db);

// Whether the connection works as the archive's owner: on a server the role that owns its
// tables (or a member of it), who alone may upgrade the archive or give clerks their rights;
// on a file always.
bool DelProprietario(const Connessione& db);

// Whether the archive holds the print register.
bool HaRegistro(const Connessione& db);

// Brings an archive of the three tables to VersioneArchivio in one transaction: the print
// register (append-only: triggers refuse to change or delete its rows) and the index on the
// cheques' list and number. Nothing of the three tables changes. On a server only the tables'
// owner may: anyone else is told to have it done with upgrade-archive. Raises ErroreArchivio;
// the archive is then as it was.
void AggiornaArchivio(const Connessione& db);

// As an archive is opened: an archive whose three tables are whole but that lacks the
// register is upgraded where that can be done (a file that can be written, a server archive
// opened by its owner); otherwise it keeps working as it was, without the register.
void AggiornaSePuoi(const Connessione& db);

// Raises ErroreArchivio with the message that names upgrade-archive when the archive lacks
// the register.
void RichiediRegistro(const Connessione& db);
