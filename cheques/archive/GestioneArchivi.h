#pragma once

#include "base/FileIntero.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// "Assegni.ini" holds on its first line the path of the archive in use. Its name is
// matched without regard to letter case.
inline constexpr const char* NomeFileIni = "Assegni.ini";

// The file in the folder whose name matches "Assegni.ini" in any letter case; the
// canonical name when there is none.
QString PercorsoFileIni(const QString& cartella);
// The most of the file that is read: as much as a path can hold.
inline constexpr qint64 LunghezzaMassimaPercorso = 4096;

// The per-user folder of the program's configuration, where "Assegni.ini" is kept when the
// program does not start in a folder that holds one (as from the desktop's menu):
// $XDG_CONFIG_HOME/Assegni, or ~/.config/Assegni when XDG_CONFIG_HOME is unset or not an
// absolute path. The per-user settings are in the same folder.
QString CartellaConfigurazione();
// Where "Assegni.ini" is read and written in a run that starts in `corrente`: there when the
// folder holds one, else in CartellaConfigurazione().
QString CartellaFileIniAllAvvio(const QString& corrente);
// The folder settled at start-up (Stato().CartellaIni), else the current one: where the
// commands that link an archive write "Assegni.ini".
QString CartellaFileIni();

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
std::optional<QString> ProvaArchivioServer(const QString& indirizzo);
// Links the file or server archive named, as CollegaArchivi does once a file is chosen, and as
// the link-server window does once an address is given: what is missing, or what the server
// said, is shown; a file no longer there is told as such. The path or address now in use, or
// nothing when nothing changed.
// `prova` is what the link-server window asks of an address.
std::optional<QString> CollegaArchivio(
    const QString& archivio,
    const std::function<std::optional<QString>(const QString&)>& prova = ProvaArchivioServer);

// The archives last linked, the most recent first (at most ArchiviRecentiMassimi), from the
// settings. RicordaArchivio puts one first (a repeat moves up, an address with a password is
// never kept); DimenticaArchivio takes one away. False when the settings could not be written.
QStringList ArchiviRecenti();
bool RicordaArchivio(const QString& archivio);
bool DimenticaArchivio(const QString& archivio);

// Whether the server archive can be linked: nothing when the address connects to a database
// holding the three tables with their fields (as a linked file must); else what the user is
// told. An address with a password is refused before any connection.
std::optional<QString> ProvaArchivioServer(const QString& indirizzo);
// Makes the server archive the one in use: "Assegni.ini" in the current folder is rewritten
// with the address (never with a password). Raises ErroreArchivio, nothing changed.
void CollegaArchivioServer(const QString& indirizzo);
