#pragma once

#include <QByteArray>
#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QUrl>
#include <QVariant>
#include <gtest/gtest-printers.h>
#include <ostream>

// Readable Qt values in test failures: Google Test would otherwise show their bytes. A list
// of them is shown element by element through these. A text streamed into a failure's
// message (`EXPECT_TRUE(...) << errori`) is shown as text too.
inline std::ostream& operator<<(std::ostream& os, const QString& s) {
    return os << s.toStdString();
}
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QByteArray& b, std::ostream* os) {
    *os << "b\"" << b.toStdString() << '"';
}
inline void PrintTo(QChar c, std::ostream* os) {
    *os << '\'' << QString(c).toStdString() << "' (U+"
        << QString::number(c.unicode(), 16).toStdString() << ')';
}
inline void PrintTo(const QDate& d, std::ostream* os) {
    *os << (d.isValid() ? d.toString(Qt::ISODate).toStdString() : std::string("invalid date"));
}
inline void PrintTo(const QTime& t, std::ostream* os) {
    *os << (t.isValid() ? t.toString(Qt::ISODateWithMs).toStdString()
                        : std::string("invalid time"));
}
inline void PrintTo(const QDateTime& t, std::ostream* os) {
    *os << (t.isValid() ? t.toString(Qt::ISODateWithMs).toStdString()
                        : std::string("invalid time"));
}
inline void PrintTo(const QUrl& u, std::ostream* os) {
    *os << '<' << u.toString().toStdString() << '>';
}
inline void PrintTo(const QVariant& v, std::ostream* os) {
    if (!v.isValid()) {
        *os << "QVariant()";
        return;
    }
    *os << v.typeName() << '(' << v.toString().toStdString() << ')';
}

// A literal compared with a text shows as that literal, not as its address.
namespace testing::internal {
struct LetteraleComeTesto {
    static std::string Format(const char* valore) { return PrintToString(valore); }
};
template <> class FormatForComparison<const char*, QString> : public LetteraleComeTesto {};
template <> class FormatForComparison<char*, QString> : public LetteraleComeTesto {};
template <> class FormatForComparison<const char*, QByteArray> : public LetteraleComeTesto {};
template <> class FormatForComparison<char*, QByteArray> : public LetteraleComeTesto {};
} // namespace testing::internal
