#pragma once

#include <QString>

// Private profile files ("ini" files) with the rules the link files and our settings were
// written for: sections and keys compared without regard to case, the first match wins,
// blanks around keys and values dropped, one pair of enclosing quotes removed, and a value cut
// to the caller's buffer size (which counts the terminating zero).
namespace velquor {

QString ReadProfileString(const QString& path, const QString& section, const QString& key,
                          const QString& defaultValue, int bufferSize);

// Replaces the key's value or adds the key (and its section) and rewrites the file in one step.
// Returns false when the file could not be written, so a lost save is never reported as done.
bool WriteProfileString(const QString& path, const QString& section, const QString& key,
                        const QString& value);

} // namespace velquor
