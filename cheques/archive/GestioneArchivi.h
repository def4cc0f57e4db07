#pragma once

#include "base/FileIntero.h"

#include <QString>
#include <optional>

// "Assegni.ini" holds on its first line the path of the archive in use. Its name is
// matched without regard to letter case.
inline constexpr const char* NomeFileIni = "Assegni.ini";

// The file in the folder whose name matches "Assegni.ini" in any letter case; the
// canonical name when there is none.
QString PercorsoFileIni(const QString& cartella);
// The most of the file that is read: as much as a path can hold.
inline constexpr qint64 LunghezzaMassimaPercorso = 4096;

// The first line, without surrounding blanks; raises ErroreArchivio when it cannot be read
// or is not a regular file.
QString LeggiFileIni(const QString& cartella);
// Replaces the file atomically with one line holding the path (or server address): a failure
// leaves the old file as it was. Raises ErroreArchivio; an address with a password is refused.
void ScriviFileIni(const QString& cartella, const QString& percorso);

// The new "Assegni.ini", written under a temporary name beside the old one: a folder, a disk
// or a name that cannot take it is found before the command changes anything else. Nothing
// replaces the old file until Conferma; dropped unconfirmed, it leaves the old one as it was.
// Both raise ErroreArchivio.
class NuovoFileIni {
public:
    NuovoFileIni(const QString& cartella, const QString& percorso);
    ~NuovoFileIni();
    NuovoFileIni(const NuovoFileIni&) = delete;
    NuovoFileIni& operator=(const NuovoFileIni&) = delete;
    void Conferma();

private:
    [[noreturn]] void Fallisci(int codice);
    FileIntero file;
};

// The name a new archive gets: ".mdb" is added unless it ends in ".mdb" or ".MDB"; an
// ending of up to three characters is dropped first.
QString NomeNuovoArchivio(const QString& scelto);

// Makes a new archive or rebuilds an existing one, asking through the dialogs. Returns
// the path of the archive that is now in use, or nothing when nothing changed. Writes
// "Assegni.ini" in the working folder; the caller shows the new archive's models. The archive
// in use, `inUso` (empty when none is), is never rebuilt.
std::optional<QString> CreaNuoviArchivi(const QString& inUso);

// Links an existing archive that holds the three tables with their fields; same result as
// above.
std::optional<QString> CollegaArchivi();

// Whether the server archive can be linked: nothing when the address connects to a database
// holding the three tables with their fields (as a linked file must); else what the user is
// told. An address with a password is refused before any connection.
std::optional<QString> ProvaArchivioServer(const QString& indirizzo);
// Makes the server archive the one in use: "Assegni.ini" in the current folder is rewritten
// with the address (never with a password). Raises ErroreArchivio, nothing changed.
void CollegaArchivioServer(const QString& indirizzo);
