#include "Sqlite.h"

#include "Motore.h"
#include "archive/ErroreArchivio.h"
#include "archive/InserimentoRighe.h"
#include "archive/Schema.h"
#include "base/NomiFile.h"
#include "base/Testi.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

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

// The folder the engine writes its temporary files in (sorts, large statements), found as it
// finds it: its own setting, then SQLITE_TMPDIR, TMPDIR and the system's folders.
QByteArray CartellaProvvisoria() {
    const char* candidate[] = {sqlite3_temp_directory,
                               std::getenv("SQLITE_TMPDIR"),
                               std::getenv("TMPDIR"),
                               "/var/tmp",
                               "/usr/tmp",
                               "/tmp",
                               "."};
    for (const char* c : candidate) {
        struct stat s {};
        if (c && ::stat(c, &s) == 0 && S_ISDIR(s.st_mode) && ::access(c, W_OK | X_OK) == 0)
            return c;
    }
    return {};
}

// Whether the disk of the path has next to no room left: less than a few of the engine's
// pages.
bool SenzaSpazio(const char* percorso) {
    struct statvfs s {};
    return percorso && *percorso && ::statvfs(percorso, &s) == 0 &&
           quint64(s.f_bavail) * s.f_frsize < 64 * 1024;
}

// A full disk met by the engine is the archive's, unless the archive's disk has room and the
// temporary folder's has none: then it is that folder, which the user mends elsewhere.
std::optional<QByteArray> CartellaProvvisoriaPiena(sqlite3* db) {
    if ((sqlite3_extended_errcode(db) & 0xff) != SQLITE_FULL)
        return std::nullopt;
    const QByteArray cartella = CartellaProvvisoria();
    if (SenzaSpazio(sqlite3_db_filename(db, "main")) || !SenzaSpazio(cartella.constData()))
        return std::nullopt;
    return cartella;
}

} // namespace

void Errore(sqlite3* db, const QString& contesto) {
    const QString dettaglio = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("?");
    const QString tutto =
        contesto.isEmpty() ? dettaglio : contesto + QStringLiteral(": ") + dettaglio;
    if (const std::optional<QByteArray> cartella = db ? CartellaProvvisoriaPiena(db) : std::nullopt)
        throw ErroreArchivio(Testo(T::CartellaProvvisoriaPiena) + u' ' + NomeDaByte(*cartella),
                             tutto);
    // The user reads the program's words in the chosen language; the engine's follow.
    throw ErroreArchivio(Testo(TestoErrore(db)), tutto);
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
        switch (motore::GenereValore(v)) {
        case motore::Genere::Nullo:
            rc = sqlite3_bind_null(stmt, n);
            break;
        case motore::Genere::Intero:
            rc = sqlite3_bind_int64(stmt, n, v.toLongLong());
            break;
        case motore::Genere::Reale:
            rc = sqlite3_bind_double(stmt, n, v.toDouble());
            break;
        case motore::Genere::Byte: {
            const QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob(stmt, n, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        case motore::Genere::Testo: {
            // The archive holds UTF-8: text bound as UTF-8 is not translated again.
            const QByteArray s = motore::TestoValore(v);
            rc = sqlite3_bind_text(stmt, n, s.constData(), int(s.size()), SQLITE_TRANSIENT);
            break;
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

// The file engine.
namespace {

using sqlite::Identificatore;

QString Utf8(const void* dati, int byte) {
    return QString::fromUtf8(static_cast<const char*>(dati), byte);
}

// A text as the archive compares it: its compatibility forms replaced by the letters they
// stand for ("ﬀ" by "ff", a full-width "Ａ" by "A") and a letter written with its accent apart
// composed, then folded to one case. A server's case-blind collation takes such texts as one,
// so the file refuses the same descriptions; like it, "ß" stays apart from "ss" and accents
// still count.
QString Piegatura(const QString& testo) {
    return testo.normalized(QString::NormalizationForm_KC)
        .toCaseFolded()
        .normalized(QString::NormalizationForm_C);
}

// A text without its accents: its letters taken apart from them (NFD), the non-spacing marks
// left out, the rest composed again.
QString SenzaAccenti(const QString& testo) {
    QString scomposto = testo.normalized(QString::NormalizationForm_D);
    scomposto.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    return scomposto.normalized(QString::NormalizationForm_C);
}

bool Ascii(const void* testo, int byte) {
    const auto* p = static_cast<const unsigned char*>(testo);
    unsigned char alti = 0;
    for (int i = 0; i < byte; ++i)
        alti |= p[i];
    return alti < 0x80;
}

// Replaces SQLite's ASCII-only NOCASE (registered for UTF-8, the archive's encoding, so it wins):
// "CITTÀ" equals "città", "café" written either way is one text. ASCII, the common case,
// folds to its lower case, in the same order as the folded texts.
int ConfrontaSenzaMaiuscole(void*, int n1, const void* s1, int n2, const void* s2) {
    if (Ascii(s1, n1) && Ascii(s2, n2)) {
        const auto* a = static_cast<const unsigned char*>(s1);
        const auto* b = static_cast<const unsigned char*>(s2);
        const auto minuscola = [](unsigned char c) {
            return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : int(c);
        };
        for (int i = 0; i < n1 && i < n2; ++i)
            if (const int d = minuscola(a[i]) - minuscola(b[i]))
                return d < 0 ? -1 : 1;
        return n1 < n2 ? -1 : (n1 > n2 ? 1 : 0);
    }
    const int r = Piegatura(Utf8(s1, n1)).compare(Piegatura(Utf8(s2, n2)));
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// An ASCII text seen as its case-folded characters, without making a string of it: the
// folding of ASCII is its lower case.
struct TestoAscii {
    const unsigned char* byte;
    qsizetype lunghezza;
    qsizetype size() const { return lunghezza; }
    QChar operator[](qsizetype i) const {
        const unsigned char c = byte[i];
        return QChar(char16_t(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c));
    }
};

// LIKE with % and _ (and an optional escape character) on case-folded texts.
template <class Testo> bool Corrisponde(const Testo& testo, QStringView modello, QChar fuga) {
    qsizetype t = 0, m = 0, ritornoM = -1, ritornoT = 0;
    while (t < testo.size()) {
        if (m < modello.size()) {
            QChar c = modello[m];
            if (c == QLatin1Char('%')) {
                ritornoM = ++m;
                ritornoT = t;
                continue;
            }
            bool letterale = false;
            if (!fuga.isNull() && c == fuga && m + 1 < modello.size()) {
                c = modello[m + 1];
                letterale = true;
            }
            if ((!letterale && c == QLatin1Char('_')) || c == testo[t]) {
                m += letterale ? 2 : 1;
                ++t;
                continue;
            }
        }
        if (ritornoM < 0)
            return false;
        m = ritornoM;
        t = ++ritornoT;
    }
    while (m < modello.size() && modello[m] == QLatin1Char('%'))
        ++m;
    return m == modello.size();
}

// A LIKE pattern, case-folded; when it reads "%text%" with no other wildcard and the text is
// ASCII, that text: the common search for a root, answered by a plain search.
struct ModelloLike {
    QString piegato;
    std::optional<QByteArray> sottostringa;
};

ModelloLike AnalizzaModello(const QString& piegato, QChar fuga) {
    ModelloLike m{piegato, std::nullopt};
    const qsizetype fine = piegato.size() - 1;
    if (piegato.size() < 2 || piegato[0] != u'%' || piegato[fine] != u'%')
        return m;
    QByteArray letterale;
    // Read as Corrisponde reads it: % first, then the escape character, then _.
    for (qsizetype i = 1; i < fine; ++i) {
        QChar c = piegato[i];
        if (c == u'%')
            return m;
        if (!fuga.isNull() && c == fuga) {
            if (i + 1 >= fine) // it escapes the closing %
                return m;
            c = piegato[++i];
        } else if (c == u'_') {
            return m;
        }
        if (c.unicode() >= 0x80)
            return m;
        letterale += char(c.unicode());
    }
    m.sottostringa = letterale;
    return m;
}

// Whether the ASCII text holds the folded ASCII `cercato`, letter case ignored: the text is
// lowered into a buffer and searched with memmem.
bool ContieneAscii(const unsigned char* testo, qsizetype lunghezza, const QByteArray& cercato) {
    char minuscolo[512];
    QByteArray lungo;
    char* dove = minuscolo;
    if (lunghezza > qsizetype(sizeof minuscolo)) {
        lungo.resize(lunghezza);
        dove = lungo.data();
    }
    for (qsizetype i = 0; i < lunghezza; ++i) {
        const unsigned char c = testo[i];
        dove[i] = char(unsigned(c - 'A') < 26u ? c + ('a' - 'A') : c);
    }
    return memmem(dove, size_t(lunghezza), cercato.constData(), size_t(cercato.size())) != nullptr;
}

void FunzioneLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    auto testo16 = [](sqlite3_value* v) {
        const unsigned char* p = sqlite3_value_text(v);
        return Utf8(p, sqlite3_value_bytes(v));
    };
    QChar fuga;
    if (argc == 3 && sqlite3_value_type(argv[2]) != SQLITE_NULL) {
        // Read on every row: a one-byte escape, the usual one, needs no text made of it.
        const unsigned char* e = sqlite3_value_text(argv[2]);
        const QString f = sqlite3_value_bytes(argv[2]) == 1 && e[0] < 0x80
                              ? QString(QChar(char16_t(e[0])))
                              : testo16(argv[2]);
        if (f.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        fuga = f[0];
    }
    // A pattern that stays the same for the whole statement (a bound value) is read once.
    ModelloLike proprio;
    const auto* modello = static_cast<const ModelloLike*>(sqlite3_get_auxdata(ctx, 0));
    if (!modello) {
        proprio = AnalizzaModello(testo16(argv[0]).toCaseFolded(), fuga);
        modello = &proprio;
        sqlite3_set_auxdata(ctx, 0, new ModelloLike(proprio),
                            [](void* p) { delete static_cast<ModelloLike*>(p); });
    }
    const unsigned char* byte = sqlite3_value_text(argv[1]);
    const int lunghezza = sqlite3_value_bytes(argv[1]);
    const bool ascii = Ascii(byte, lunghezza);
    bool si;
    if (ascii && modello->sottostringa)
        si = ContieneAscii(byte, lunghezza, *modello->sottostringa);
    else if (ascii)
        si = Corrisponde(TestoAscii{byte, lunghezza}, modello->piegato, fuga);
    else
        si = Corrisponde(QStringView(Utf8(byte, lunghezza).toCaseFolded()), modello->piegato, fuga);
    sqlite3_result_int(ctx, si ? 1 : 0);
}

// senza_accenti(testo): the text with its letters taken apart from their accents (NFD) and the
// accents (the non-spacing marks) left out, put together again: "Città" gives "Citta". The
// searches that ignore accents compare both sides through it; the file stays readable by any
// SQLite tool, since no stored value or index depends on it.
void FunzioneSenzaAccenti(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const unsigned char* byte = sqlite3_value_text(argv[0]);
    const int lunghezza = sqlite3_value_bytes(argv[0]);
    if (Ascii(byte, lunghezza)) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    const QByteArray senza = SenzaAccenti(Utf8(byte, lunghezza)).toUtf8();
    sqlite3_result_text(ctx, senza.constData(), int(senza.size()), SQLITE_TRANSIENT);
}

void Prepara(sqlite3* db) {
    if (sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, ConfrontaSenzaMaiuscole,
                                    nullptr) != SQLITE_OK ||
        sqlite3_create_function_v2(db, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   FunzioneLike, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_create_function_v2(db, "like", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   FunzioneLike, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_create_function_v2(db, "senza_accenti", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                   nullptr, FunzioneSenzaAccenti, nullptr, nullptr,
                                   nullptr) != SQLITE_OK)
        sqlite::Errore(db, {});
    sqlite3_busy_timeout(db, sqlite::AttesaOccupato);
}

std::shared_ptr<sqlite3> ApriFile(const QString& percorso, int flag) {
    sqlite3* grezzo = nullptr;
    // An absolute path: a name beginning with "file:" is a file, never a URI with options.
    const QByteArray nome = ByteNome(PercorsoAssoluto(percorso));
    // The program has one thread: a connection needs no mutex of its own around every call.
    const int rc = sqlite3_open_v2(nome.constData(), &grezzo, flag | SQLITE_OPEN_NOMUTEX, nullptr);
    std::shared_ptr<sqlite3> db(grezzo, [](sqlite3* d) { sqlite3_close_v2(d); });
    if (rc != SQLITE_OK)
        sqlite::Errore(grezzo, percorso);
    sqlite3_extended_result_codes(grezzo, 1);
    Prepara(grezzo);
    return db;
}

// `unico` is a server's rule only (see the schema's descriptions).
QString DichiarazioneCampo(const Campo& c, bool chiavePrimaria) {
    const QString n = Identificatore(c.nome);
    if (c.autoIncremento) {
        if (!chiavePrimaria)
            throw ErroreArchivio(
                QStringLiteral("auto-number %1 needs the primary index").arg(c.nome));
        return n + QStringLiteral(" INTEGER CONSTRAINT \"PrimaryKey\" PRIMARY KEY AUTOINCREMENT");
    }
    // Declared type, the rule a value must keep, and the rule's name: what a failing write
    // reports.
    QString tipo, condizione, regola;
    switch (c.tipo) {
    case TipoCampo::Intero32:
        tipo = QStringLiteral("LONG");
        condizione =
            QStringLiteral("typeof(%1) = 'integer' AND %1 BETWEEN -2147483648 AND 2147483647")
                .arg(n);
        regola = QStringLiteral("%1: 32-bit whole number").arg(c.nome);
        break;
    case TipoCampo::Intero16:
        tipo = QStringLiteral("SHORT");
        condizione =
            QStringLiteral("typeof(%1) = 'integer' AND %1 BETWEEN -32768 AND 32767").arg(n);
        regola = QStringLiteral("%1: 16-bit whole number").arg(c.nome);
        break;
    case TipoCampo::Intero64:
        tipo = QStringLiteral("INTEGER");
        condizione = QStringLiteral("typeof(%1) = 'integer'").arg(n);
        regola = QStringLiteral("%1: 64-bit whole number").arg(c.nome);
        break;
    case TipoCampo::Valuta:
        tipo = QStringLiteral("CURRENCY");
        condizione = QStringLiteral("typeof(%1) = 'integer'").arg(n);
        regola = QStringLiteral("%1: currency").arg(c.nome);
        break;
    case TipoCampo::Data:
        tipo = QStringLiteral("DATETIME");
        condizione = QStringLiteral("typeof(%1) = 'text' AND length(%1) = 19").arg(n);
        regola = QStringLiteral("%1: date and time").arg(c.nome);
        break;
    case TipoCampo::Testo: {
        const int minimo = c.testoVuotoAmmesso ? 0 : 1;
        tipo = QStringLiteral("TEXT(%1)").arg(c.dimensione);
        condizione = QStringLiteral("typeof(%1) = 'text' AND length(%1) BETWEEN %2 AND %3")
                         .arg(n)
                         .arg(minimo)
                         .arg(c.dimensione);
        regola = QStringLiteral("%1: text of %2 to %3 characters")
                     .arg(c.nome)
                     .arg(minimo)
                     .arg(c.dimensione);
        break;
    }
    }
    QString sql = n + QLatin1Char(' ') + tipo;
    if (c.obbligatorio)
        sql += QStringLiteral(" NOT NULL");
    if (c.tipo == TipoCampo::Testo)
        sql += QStringLiteral(" COLLATE NOCASE");
    sql += QStringLiteral(" CONSTRAINT %1 CHECK (%2 IS NULL OR (%3))")
               .arg(Identificatore(regola), n, condizione);
    return sql;
}

class IstruzioneSqlite : public motore::Istruzione {
public:
    IstruzioneSqlite(std::shared_ptr<sqlite3> db_, const QString& sql)
        : db(std::move(db_)), istruzione(db.get(), sql) {}
    void Lega(const QVariantList& valori) override { istruzione.Lega(valori); }
    void Azzera() override { istruzione.Azzera(); }
    bool Passo() override { return istruzione.Passo(); }
    int Colonne() const override { return istruzione.Colonne(); }
    QString NomeColonna(int i) const override { return istruzione.NomeColonna(i); }
    QVariant Valore(int i) const override { return istruzione.Valore(i); }
    void AggiungiTesto(int i, QString& testo) const override { istruzione.AggiungiTesto(i, testo); }
    qint64 Intero(int i) const override { return sqlite3_column_int64(istruzione.Stmt(), i); }

private:
    std::shared_ptr<sqlite3> db; // kept open while the statement lives
    sqlite::Istruzione istruzione;
};

// Several rows to a statement: the table's checks and its key counter then cost once a block
// instead of once a row.
class InseritoreSqlite : public motore::Inseritore {
public:
    InseritoreSqlite(std::shared_ptr<sqlite3> db_, const QString& tabella_,
                     const QStringList& colonne_)
        : db(std::move(db_)), tabella(tabella_), colonne(colonne_),
          blocco(db.get(), Inserimento(Blocco)) {}

    int RigheBlocco() const override { return Blocco; }

    void Scrivi(const motore::BloccoRighe& righe) override {
        bool scritte = false;
        if (righe.etichette.size() == Blocco) {
            try {
                Lega(blocco, righe, 0, righe.celle.size());
                while (blocco.Passo()) {
                }
                scritte = true;
            } catch (const ErroreArchivio&) {
                // A refused statement leaves nothing of itself: the rows go again one at a
                // time below, so that the refusal names its row.
            }
            blocco.Azzera();
        }
        if (scritte)
            return;
        if (!singola)
            singola = std::make_unique<sqlite::Istruzione>(db.get(), Inserimento(1));
        const qsizetype perRiga = colonne.size();
        for (qsizetype r = 0; r < righe.etichette.size(); ++r) {
            try {
                Lega(*singola, righe, r * perRiga, perRiga);
                while (singola->Passo()) {
                }
            } catch (const ErroreArchivio& e) {
                // Only the row's own fault names it; a full disk or a lock is the archive's.
                const bool dellaRiga = (sqlite3_errcode(db.get()) & 0xFF) == SQLITE_CONSTRAINT;
                singola->Azzera();
                if (!dellaRiga)
                    throw;
                throw ErroreRigaInserita(righe.etichette[r], e);
            }
            singola->Azzera();
        }
    }

private:
    // Rows a statement writes at once: enough to spread the statement's own cost thin, few
    // enough to stay far below the engine's limit on bound values.
    static constexpr int Blocco = 64;

    QString Inserimento(int numero) const {
        QStringList nomi;
        for (const QString& c : colonne)
            nomi << Identificatore(c);
        QString segnaposti = QStringLiteral("(?");
        for (qsizetype i = 1; i < colonne.size(); ++i)
            segnaposti += QStringLiteral(", ?");
        segnaposti += u')';
        QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES ")
                          .arg(Identificatore(tabella), nomi.join(QStringLiteral(", ")));
        for (int r = 0; r < numero; ++r)
            sql += (r ? QStringLiteral(", ") : QString()) + segnaposti;
        return sql;
    }

    void Lega(sqlite::Istruzione& istruzione, const motore::BloccoRighe& righe,
              qsizetype primaCella, qsizetype numero) {
        istruzione.Azzera();
        sqlite3_stmt* stmt = istruzione.Stmt();
        for (qsizetype i = 0; i < numero; ++i) {
            const motore::Cella& c = righe.celle[primaCella + i];
            const int n = int(i + 1);
            int rc = SQLITE_OK;
            switch (c.tipo) {
            case motore::Cella::Tipo::Nullo:
                rc = sqlite3_bind_null(stmt, n);
                break;
            case motore::Cella::Tipo::Intero:
                rc = sqlite3_bind_int64(stmt, n, c.intero);
                break;
            case motore::Cella::Tipo::Testo:
                // The bytes stay where they are until the statement has run.
                rc = sqlite3_bind_text(stmt, n, righe.testi.constData() + c.intero,
                                       int(c.lunghezza), SQLITE_STATIC);
                break;
            }
            if (rc != SQLITE_OK)
                sqlite::Errore(db.get(), {});
        }
    }

    std::shared_ptr<sqlite3> db;
    QString tabella;
    QStringList colonne;
    sqlite::Istruzione blocco;
    std::unique_ptr<sqlite::Istruzione> singola;
};

class MotoreSqlite : public motore::Motore {
public:
    MotoreSqlite(std::shared_ptr<sqlite3> db_, const QString& percorso_)
        : db(std::move(db_)), percorso(percorso_) {}

    QString Percorso() const override { return percorso; }

    void Controlla() override {
        // Checked as a command begins, not at every statement of a transaction, nor at its
        // end.
        if (InTransazione())
            return;
        int spostato = 0;
        if (sqlite3_file_control(db.get(), "main", SQLITE_FCNTL_HAS_MOVED, &spostato) ==
                SQLITE_OK &&
            spostato)
            throw ErroreArchivio(Testo(T::ArchivioSpostato), percorso);
    }

    bool InTransazione() const override { return sqlite3_get_autocommit(db.get()) == 0; }

    std::unique_ptr<motore::Istruzione> Prepara(const QString& sql, bool) override {
        return std::make_unique<IstruzioneSqlite>(db, sql);
    }

    int Modificate() const override { return sqlite3_changes(db.get()); }

    qint64 Inserisci(const QString&, const QString& sql, const QVariantList& valori) override {
        sqlite::Istruzione q(db.get(), sql);
        q.Lega(valori);
        q.Passo();
        return sqlite3_last_insert_rowid(db.get());
    }

    QStringList Tabelle() override {
        QStringList nomi;
        sqlite::Istruzione q(db.get(),
                             QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                            "AND substr(name, 1, 7) <> 'sqlite_' ORDER BY rowid"));
        while (q.Passo())
            nomi << q.Valore(0).toString();
        return nomi;
    }

    QStringList Colonne(const QString& tabella) override {
        QStringList nomi;
        sqlite::Istruzione q(db.get(),
                             QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"));
        q.Lega({tabella});
        while (q.Passo())
            nomi << q.Valore(0).toString();
        return nomi;
    }

    std::optional<bool> ColonnaTesto(const QString& tabella, const QString& colonna) override {
        sqlite::Istruzione q(
            db.get(), QStringLiteral("SELECT type FROM pragma_table_info(?) WHERE name = ?"));
        q.Lega({tabella, colonna});
        if (!q.Passo())
            return std::nullopt;
        return q.Valore(0).toString().startsWith(QLatin1String("TEXT"), Qt::CaseInsensitive);
    }

    QString ChiavePrimaria(const QString& tabella) override {
        sqlite::Istruzione pk(db.get(),
                              QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk = 1"));
        pk.Lega({tabella});
        return pk.Passo() ? pk.Valore(0).toString() : QString();
    }

    QString Riga(const QString&) override { return QStringLiteral("rowid"); }

    void CreaTabella(const DefinizioneTabella& definizione) override {
        QStringList parti;
        bool indicePosto = false;
        for (const Campo& c : definizione.campi) {
            const bool primaria = definizione.indice.primario && c.nome == definizione.indice.campo;
            parti << DichiarazioneCampo(c, primaria);
            indicePosto = indicePosto || (primaria && c.autoIncremento);
        }
        if (!indicePosto && !definizione.indice.campo.isEmpty()) {
            const QString tipo = definizione.indice.primario ? QStringLiteral("PRIMARY KEY")
                                                             : QStringLiteral("UNIQUE");
            parti << QStringLiteral("CONSTRAINT %1 %2 (%3)")
                         .arg(Identificatore(definizione.indice.nome), tipo,
                              Identificatore(definizione.indice.campo));
        }
        Esegui(QStringLiteral("CREATE TABLE %1 (\n  %2\n)")
                   .arg(Identificatore(definizione.nome), parti.join(QStringLiteral(",\n  "))));
    }

    QString Identificatore(const QString& nome) const override {
        return sqlite::Identificatore(nome);
    }

    QString Like(const QString& campo) const override {
        return campo + QStringLiteral(" LIKE ? ESCAPE '\\'");
    }

    QString LikeSenzaAccenti(const QString& campo) const override {
        return QStringLiteral("senza_accenti(%1) LIKE senza_accenti(?) ESCAPE '\\'").arg(campo);
    }

    // An AUTOINCREMENT key already continues after the highest ever written.
    void ContinuaChiavi(const QString&) override {}

    // Its counter is a row of the file, written and rolled back with the transaction.
    std::optional<qint64> ProssimaChiave(const QString&) override { return std::nullopt; }

    // The write lock at once: a read followed by a write (the next Ordinale, a description
    // checked then stored) would otherwise let another program write in between, or fail at
    // once instead of waiting. A deferred transaction takes only the read lock, at its first
    // read, and holds it to its end: another program may write meanwhile, and commits as
    // soon as the reading has ended.
    void Inizia(bool scrittura) override {
        Esegui(scrittura ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN DEFERRED"));
    }

    QString Copia(const QString& nome, const QString& sql, const QVariantList& valori) override {
        const QString tabella = Identificatore(nome);
        // Columns without a declared type keep every value exactly as it was read.
        QStringList colonne;
        {
            sqlite::Istruzione q(db.get(), sql);
            for (int i = 0; i < q.Colonne(); ++i)
                colonne << Identificatore(q.NomeColonna(i));
        }
        Esegui(QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(tabella, colonne.join(u',')));
        // The copy is numbered in the order the rows come.
        Esegui(QStringLiteral("INSERT INTO temp.%1 %2").arg(tabella, sql), valori);
        return QStringLiteral("SELECT * FROM temp.%1 ORDER BY rowid").arg(tabella);
    }

    void EliminaCopia(const QString& nome) override {
        Esegui(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(Identificatore(nome)));
    }

    std::unique_ptr<motore::Inseritore> NuovoInserimento(const QString& tabella,
                                                         const QStringList& colonne) override {
        return std::make_unique<InseritoreSqlite>(db, tabella, colonne);
    }

    // The file's counter of other connections' commits, read without waiting for a lock: a
    // writer finishing its commit just then is caught at the next call.
    std::optional<quint64> Cambiamenti() override {
        if (InTransazione())
            return versione;
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db.get(), "PRAGMA data_version", -1, &q, nullptr) != SQLITE_OK)
            return versione;
        sqlite3_busy_timeout(db.get(), 0);
        if (sqlite3_step(q) == SQLITE_ROW)
            versione = quint64(sqlite3_column_int64(q, 0));
        sqlite3_finalize(q);
        sqlite3_busy_timeout(db.get(), sqlite::AttesaOccupato);
        return versione;
    }

private:
    void Esegui(const QString& sql, const QVariantList& valori = {}) {
        sqlite::Istruzione q(db.get(), sql);
        q.Lega(valori);
        while (q.Passo()) {
        }
    }

    std::shared_ptr<sqlite3> db;
    QString percorso;
    quint64 versione = 0; // PRAGMA data_version, as last read
};

} // namespace

namespace motore {

std::shared_ptr<Motore> ApriSqlite(const QString& percorso, bool crea) {
    if (crea) {
        auto m = std::make_shared<MotoreSqlite>(
            ApriFile(percorso, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE), percorso);
        // Write the header now, so that the new file is a database even with no tables.
        m->Prepara(QStringLiteral("PRAGMA user_version = %1").arg(VersioneArchivio), false)
            ->Passo();
        return m;
    }
    auto m = std::make_shared<MotoreSqlite>(ApriFile(percorso, SQLITE_OPEN_READWRITE), percorso);
    // SQLite reads the file lazily: make it prove now that it is a database.
    m->Prepara(QStringLiteral("SELECT count(*) FROM sqlite_master"), false)->Passo();
    // A later program may keep rows or rules this one knows nothing of: a write would break
    // them, a read could mislead.
    const std::unique_ptr<Istruzione> q = m->Prepara(QStringLiteral("PRAGMA user_version"), false);
    q->Passo();
    const qint64 versione = q->Intero(0);
    if (versione > VersioneArchivio)
        throw ErroreVersioneArchivio(
            Testo(T::ArchivioPiuRecente).arg(versione).arg(VersioneArchivio), percorso);
    return m;
}

QString IdentificatoreFile(const QString& nome) {
    return sqlite::Identificatore(nome);
}

} // namespace motore
