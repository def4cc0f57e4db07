#include "ProfileFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace velquor {
namespace {

QStringList ReadLines(const QString& path, bool* opened = nullptr) {
    QFile file(path);
    const bool ok = file.open(QIODevice::ReadOnly);
    if (opened)
        *opened = ok;
    if (!ok)
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool IsSectionLine(const QString& trimmed) {
    return trimmed.startsWith(QLatin1Char('[')) && trimmed.contains(QLatin1Char(']'));
}

QString SectionName(const QString& trimmed) {
    return trimmed.mid(1, trimmed.indexOf(QLatin1Char(']')) - 1).trimmed();
}

// Key of a "key=value" line, or a null string when the line holds no pair.
QString KeyOf(const QString& trimmed) {
    const qsizetype eq = trimmed.indexOf(QLatin1Char('='));
    if (eq <= 0 || trimmed.startsWith(QLatin1Char(';')))
        return {};
    return trimmed.left(eq).trimmed();
}

QString ValueOf(const QString& trimmed) {
    QString value = trimmed.mid(trimmed.indexOf(QLatin1Char('=')) + 1).trimmed();
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            value = value.mid(1, value.size() - 2);
    }
    return value;
}

} // namespace

QString ReadProfileString(const QString& path, const QString& section, const QString& key,
                          const QString& defaultValue, int bufferSize) {
    const qsizetype limit = bufferSize > 0 ? bufferSize - 1 : 0;
    bool inSection = false;
    bool sectionSeen = false;
    for (const QString& line : ReadLines(path)) {
        const QString trimmed = line.trimmed();
        if (IsSectionLine(trimmed)) {
            if (sectionSeen && inSection)
                break;
            inSection = SectionName(trimmed).compare(section, Qt::CaseInsensitive) == 0;
            sectionSeen = sectionSeen || inSection;
            continue;
        }
        if (inSection && KeyOf(trimmed).compare(key, Qt::CaseInsensitive) == 0 &&
            !KeyOf(trimmed).isEmpty())
            return ValueOf(trimmed).left(limit);
    }
    return defaultValue.left(limit);
}

bool WriteProfileString(const QString& path, const QString& section, const QString& key,
                        const QString& value) {
    QStringList lines = ReadLines(path);
    const QString pair = key + QLatin1Char('=') + value;

    qsizetype sectionStart = -1;  // index of the section's header line
    qsizetype lastInSection = -1; // last non-empty line that belongs to the section
    bool replaced = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString trimmed = lines[i].trimmed();
        if (IsSectionLine(trimmed)) {
            if (sectionStart >= 0)
                break;
            if (SectionName(trimmed).compare(section, Qt::CaseInsensitive) == 0)
                sectionStart = lastInSection = i;
            continue;
        }
        if (sectionStart < 0)
            continue;
        if (!trimmed.isEmpty())
            lastInSection = i;
        const QString lineKey = KeyOf(trimmed);
        if (!lineKey.isEmpty() && lineKey.compare(key, Qt::CaseInsensitive) == 0) {
            lines[i] = pair;
            replaced = true;
            break;
        }
    }
    if (!replaced) {
        if (sectionStart >= 0) {
            lines.insert(lastInSection + 1, pair);
        } else {
            if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
                lines.append(QString());
            lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
            lines.append(pair);
        }
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    return file.commit();
}

} // namespace velquor
