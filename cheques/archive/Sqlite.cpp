#include "Sqlite.h"

#include "archive/ErroreArchivio.h"
#include "base/Testi.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <charconv>

namespace sqlite {

namespace {

// The program's words for what the engine says: the faults a user can mend are named.
T TestoErrore(sqlite3* db) {
    if (!db)
        return T::ErroreArchivio;
    const int codice = sqlite3_extended_errcode(db);
    switch (codice & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return T::ArchivioInUso;
    case SQLITE_READONLY:
        // A write cut short left its journal, which only a program that may change the
        // file can roll back: until then the archive cannot even be read.
        if (codice == SQLITE_READONLY_ROLLBACK || codice == SQLITE_READONLY_RECOVERY)
            return T::ScritturaInterrotta;
        return codice == SQLITE_READONLY_DBMOVED ? T::ArchivioSpostato : T::ArchivioNonModificabile;
    case SQLITE_FULL:
        return T::DiscoArchivioPieno;
    default:
        return T::ErroreArchivio;
    }
}

} // namespace

void Errore(sqlite3* db, const QString& contesto) {
    const QString dettaglio = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("?");
    // The user reads the program's words in the chosen language; the engine's follow.
    throw ErroreArchivio(Testo(TestoErrore(db)), contesto.isEmpty()
                                                     ? dettaglio
                                                     : contesto + QStringLiteral(": ") + dettaglio);
}

QString Identificatore(const QString& nome) {
    QString s = nome;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

Istruzione::Istruzione(sqlite3* db_, const QString& sql_) : db(db_), sql(sql_) {
    const QByteArray testo = sql.toUtf8();
    if (sqlite3_prepare_v2(db, testo.constData(), int(testo.size()), &stmt, nullptr) != SQLITE_OK)
        Errore(db, {});
}

Istruzione::~Istruzione() {
    sqlite3_finalize(stmt);
}

void Istruzione::Lega(const QVariantList& valori) {
    const int attesi = sqlite3_bind_parameter_count(stmt);
    if (attesi != valori.size())
        throw ErroreArchivio(
            QStringLiteral("%1 values given for %2 parameters").arg(valori.size()).arg(attesi));
    for (int i = 0; i < valori.size(); ++i) {
        const QVariant& v = valori[i];
        const int n = i + 1;
        int rc = SQLITE_OK;
        if (v.isNull()) {
            rc = sqlite3_bind_null(stmt, n);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
                rc = sqlite3_bind_int64(stmt, n, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt, n, v.toDouble());
                break;
            case QMetaType::QDate:
                rc = sqlite3_bind_text(
                    stmt, n,
                    v.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8().constData(),
                    -1, SQLITE_TRANSIENT);
                break;
            case QMetaType::QDateTime:
                rc = sqlite3_bind_text(stmt, n,
                                       v.toDateTime()
                                           .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                           .toUtf8()
                                           .constData(),
                                       -1, SQLITE_TRANSIENT);
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob(stmt, n, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                // The archive holds UTF-8: text bound as UTF-8 is not translated again.
                const QByteArray s = v.toString().toUtf8();
                rc = sqlite3_bind_text(stmt, n, s.constData(), int(s.size()), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK)
            Errore(db, {});
    }
}

void Istruzione::Azzera() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
}

bool Istruzione::Passo() {
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    Errore(db, {});
}

int Istruzione::Colonne() const {
    return sqlite3_column_count(stmt);
}

QString Istruzione::NomeColonna(int i) const {
    return QString::fromUtf8(sqlite3_column_name(stmt, i));
}

QVariant Istruzione::Valore(int i) const {
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT: {
        const auto* p = static_cast<const char16_t*>(sqlite3_column_text16(stmt, i));
        const int byte = sqlite3_column_bytes16(stmt, i);
        return QVariant(QString(reinterpret_cast<const QChar*>(p), byte / 2));
    }
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, i));
        return QVariant(QByteArray(p, sqlite3_column_bytes(stmt, i)));
    }
    default:
        return QVariant();
    }
}

} // namespace sqlite

namespace sqlite {

void Istruzione::AggiungiTesto(int i, QString& testo) const {
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER: {
        char cifre[24];
        const auto fine = std::to_chars(cifre, cifre + sizeof cifre, sqlite3_column_int64(stmt, i));
        testo.append(QLatin1StringView(cifre, fine.ptr - cifre));
        return;
    }
    case SQLITE_FLOAT:
        testo.append(
            QString::number(sqlite3_column_double(stmt, i), 'g', QLocale::FloatingPointShortest));
        return;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        // The byte count is read after the text, as SQLite asks.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        const qsizetype byte = sqlite3_column_bytes(stmt, i);
        // ASCII, the common case, is appended without a text of its own in between.
        bool ascii = true;
        for (qsizetype k = 0; k < byte && ascii; ++k)
            ascii = static_cast<unsigned char>(p[k]) < 0x80;
        if (ascii)
            testo.append(QLatin1StringView(p, byte));
        else
            testo.append(QString::fromUtf8(p, byte));
        return;
    }
    default:
        return;
    }
}

} // namespace sqlite
