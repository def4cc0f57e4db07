#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <optional>

// Whether two paths name the same file, whatever their spelling: relative or absolute,
// through links, "..". Existing files are compared by device and inode; a path that does not
// exist is compared by its absolute, cleaned spelling (a file that is not there cannot be
// another name of one that is).
bool StessoFile(const QString& primo, const QString& secondo);

// True when the path names a regular file (a link is followed): not a folder, a FIFO or a
// device, which could block a read or never end it.
bool FileRegolare(const QString& percorso);

// The first `massimo` bytes at most of a regular file; nothing when it is not a regular file
// or cannot be read.
std::optional<QByteArray> LeggiInizioFile(const QString& percorso, qint64 massimo);

// Writes out what the file holds back and has the system put it on the disk; false, with
// errno set, when either fails. QSaveFile::commit syncs too, but renames even when the sync
// failed.
bool Sincronizza(QFileDevice& file);
