#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>

// File names as the system has them: bytes, which need not be UTF-8. A name goes into a
// QString byte for byte and comes back the same: valid UTF-8 reads as its characters, and each
// byte that is not (0x80 to 0xFF) as the lone surrogate U+DC80 to U+DCFF, which no text holds.
// Every path the program hands the system goes through ByteNome, every one it gets back through
// NomeDaByte; Qt's own encodeName and decodeName would put U+FFFD, and so another file's name,
// in the place of such a byte.

QString NomeDaByte(QByteArrayView byte);
QByteArray ByteNome(const QString& nome);

// The system's calls on such names. Esiste follows links; a link to nowhere does not exist.
bool Esiste(const QString& percorso);
// The absolute spelling of a path: a relative one after the current folder, "." and ".." left
// for the system to follow (a link before ".." goes where the link goes).
QString PercorsoAssoluto(const QString& percorso);
// The folder of a path, absolute.
QString CartellaDi(const QString& percorso);
// The path with every link resolved; nothing when it does not exist.
std::optional<QString> PercorsoReale(const QString& percorso);
// Whether the path names a folder (a link to one included).
bool Cartella(const QString& percorso);
// Makes the folder and those above it that are missing; whether it is a folder then.
bool CreaCartelle(const QString& cartella);
// The names in a folder, hidden ones included, "." and ".." left out.
QStringList NomiNellaCartella(const QString& cartella);
