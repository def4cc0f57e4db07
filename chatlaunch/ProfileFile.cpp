#include "ProfileFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringConverter>
#include <QStringList>

namespace velquor {
namespace {

// Windows-1252 where it differs from Latin-1; its five unused bytes stay C1 controls.
constexpr char16_t kWindows1252High[32] = {
    0x20ac, 0x0081, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008d, 0x017d, 0x008f, 0x0090, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
    0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0x009d, 0x017e, 0x0178};

QString DecodeText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    text.clear();
    text.reserve(bytes.size());
    for (char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        text += QChar(b >= 0x80 && b < 0xa0 ? kWindows1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

QStringList Lines(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'));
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

bool ReadSmallTextFile(const QString& path, QString& text) {
    // A FIFO or a device could block the helper or never end.
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // One byte more than allowed tells a file that is too large, whatever its size said.
    const QByteArray bytes = file.read(kMaxSmallFileSize + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > kMaxSmallFileSize)
        return false;
    text = DecodeText(bytes);
    return true;
}

QString ProfileString(const QString& text, const QString& section, const QString& key,
                      const QString& defaultValue, int bufferSize) {
    const qsizetype limit = bufferSize > 0 ? bufferSize - 1 : 0;
    bool inSection = false;
    bool sectionSeen = false;
    for (const QString& line : Lines(text)) {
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

QString ReadProfileString(const QString& path, const QString& section, const QString& key,
                          const QString& defaultValue, int bufferSize) {
    QString text;
    ReadSmallTextFile(path, text);
    return ProfileString(text, section, key, defaultValue, bufferSize);
}

bool WriteProfileString(const QString& path, const QString& section, const QString& key,
                        const QString& value) {
    // A line break would write lines of its own, which the next read takes for other keys or
    // another section: such a save cannot be done as asked, so it is refused.
    for (const QString* text : {&section, &key, &value})
        if (text->contains(QLatin1Char('\n')) || text->contains(QLatin1Char('\r')))
            return false;
    // What we could not read is not ours to replace.
    QString text;
    if (QFileInfo::exists(path) && !ReadSmallTextFile(path, text))
        return false;
    QStringList lines = Lines(text);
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
    const QByteArray content = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    // The bytes wait in the file's buffer: a full disk refuses them only when they go out, and
    // the commit would not say so.
    if (file.write(content) != content.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace velquor
