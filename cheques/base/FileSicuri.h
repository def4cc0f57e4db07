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

// Whether a file may be written at the path: nothing is there yet, or a regular file is,
// directly or through links. A folder, a FIFO, a device, a link to one or a link to nowhere
// would block the write, or be replaced by the new file.
bool UscitaAmmessa(const QString& percorso);

// A temporary file of this program's own beside `destinazione`, created new and held (flock)
// for as long as `fd` stays open. Files named after it (its name, a dash, anything) go with
// it. A run that dies holding it leaves it unheld: the next run that writes in that folder
// removes it. On failure fd is -1 and errore the errno.
struct Provvisorio {
    int fd = -1;
    QString nome;
    int errore = 0;
};
Provvisorio CreaProvvisorio(const QString& destinazione, unsigned modo);
// A name for a temporary beside `destinazione` that the next runs recognise as this program's.
QString NomeProvvisorio(const QString& destinazione);
// Removes the temporaries, and the files named after them, that runs which are gone left in
// the folder; those still held by a running program stay.
void RimuoviProvvisoriAbbandonati(const QString& cartella);

// Writes out what the file holds back and has the system put it on the disk; false, with
// errno set, when either fails. QSaveFile::commit syncs too, but renames even when the sync
// failed.
bool Sincronizza(QFileDevice& file);
