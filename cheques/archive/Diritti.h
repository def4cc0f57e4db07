#pragma once

#include <QString>
#include <QStringList>

class Connessione;

// What a role may do on a server archive: a clerk's rights, or a reader's.
enum class Incarico { Impiegato, Lettore };

// Gives `ruolo` exactly the rights of a clerk or of a reader on the archive, in one
// transaction: a clerk reads, adds, changes and deletes models, lists and cheques, and reads
// and adds to the print register (never changes or deletes its rows); a reader only reads.
// What the role had before on the four tables and their sequences is replaced. CONNECT and
// TEMPORARY on the database and USAGE on the schema are granted where the role lacks them
// (they are PUBLIC's by default). Only the archive's owner may; the role must exist and must
// not be the owner. `ruolo` is the role's name as the server keeps it, letter case included;
// it reaches SQL only quoted by the server. Returns the GRANT statements run. Raises
// ErroreArchivio.
QStringList DaiDiritti(const Connessione& db, const QString& ruolo, Incarico incarico);
