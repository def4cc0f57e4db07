#pragma once

#include <QString>

// Creates a folder with a ready archive: an Italian cheque model in millimetres with its
// counterfoil, a list of a few cheques, and "Assegni.ini" naming the archive. A folder that
// already holds "Dimostrazione.mdb" or "Assegni.ini" is refused and left as it is; a failure
// leaves nothing of it. Returns the archive's path; raises ErroreArchivio.
QString CreaDimostrazione(const QString& cartella);

// The new archive with the three tables, as the create command builds it, with no
// question; the file must not exist. A failure leaves no file. A server address takes the
// tables in its database, which must hold none of them; a failure leaves none. Raises
// ErroreArchivio.
void CreaArchivioVuoto(const QString& percorso);
