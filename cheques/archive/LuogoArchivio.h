#pragma once

#include <QString>

// The archive in use as the program keeps, compares and shows it: a file's path, or a server
// address (archive/Indirizzi.h), which is never made a path nor checked as a file.

// The text as it is kept: a file's absolute path; a server address as written.
QString LuogoArchivio(const QString& testo);

// Raises ErroreArchivio when the text is a server address that holds a password: it is about
// to be stored, and no password is ever written by the program.
void RifiutaPassword(const QString& archivio);

// Whether writing the file would write over the archive; never for a server archive.
bool SovrascriveArchivio(const QString& file, const QString& archivio);

// The archive in a few words, for the main window: a file's name, "database on host" for a
// server. Never a password.
QString NomeBreveArchivio(const QString& archivio);

// The archive as the About box shows it: the path, or the address with any password hidden.
QString ArchivioMostrato(const QString& archivio);

// Makes the server's password, when one is needed, asked through the program's dialogs: a
// masked box in the window, the terminal (without echo) on the command line.
void ChiediPasswordAllUtente();
