#pragma once

#include <QString>

// Private profile files ("ini" files) with the rules the link files and our settings were
// written for: sections and keys compared without regard to case, the first match wins,
// blanks around keys and values dropped, one pair of enclosing quotes removed, and a value cut
// to the caller's buffer size (which counts the terminating zero).
namespace velquor {

// Link files and our settings are small; anything larger is refused rather than read.
inline constexpr qint64 kMaxSmallFileSize = 64 * 1024;

// The text of a regular file of at most kMaxSmallFileSize bytes, read in one go: UTF-8 when the
// bytes are valid UTF-8, Windows-1252 otherwise. False when the file is missing, is no regular
// file, cannot be read or is too large.
bool ReadSmallTextFile(const QString& path, QString& text);

// The value of a key in the text of a profile file.
QString ProfileString(const QString& text, const QString& section, const QString& key,
                      const QString& defaultValue, int bufferSize);

// The file's value, or the default when the file cannot be read by ReadSmallTextFile.
QString ReadProfileString(const QString& path, const QString& section, const QString& key,
                          const QString& defaultValue, int bufferSize);

// Replaces the key's value or adds the key (and its section) and rewrites the file in one step.
// Returns false when the file could not be written, when a file is there that
// ReadSmallTextFile cannot read, or when the section, key or value holds a line break (it would
// read back as other lines), so a lost save is never reported as done.
bool WriteProfileString(const QString& path, const QString& section, const QString& key,
                        const QString& value);

} // namespace velquor
