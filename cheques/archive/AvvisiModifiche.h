#pragma once

#include <QStringList>

class Connessione;

// On a server archive, the triggers that tell every listening program of a change to one of
// `tabelle` as its transaction commits: one notification a statement, on the archive's
// channel (named from the database and the schema), whoever writes, the program or psql. Made
// again as they are over triggers already there, so that it serves a new archive, a copy's
// target and an archive that is brought up to date alike; one transaction, whole or not at
// all. Needs the right to make triggers on the tables (their owner's). A file archive needs
// none: nothing is done.
void CreaAvvisiModifiche(const Connessione& db, const QStringList& tabelle);
// The same for those of the archive's tables that it holds: the three, and the print
// register once it is there.
void CreaAvvisiModifiche(const Connessione& db);
