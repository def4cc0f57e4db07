#include "archive/Connessione.h"

#include "Sqlite.h"
#include "archive/ErroreArchivio.h"
#include "base/FileSicuri.h"
#include "base/Testi.h"

#include <QFileInfo>
#include <cstring>
#include <optional>

using sqlite::Identificatore;
using sqlite::Istruzione;

namespace {

QString Utf8(const void* dati, int byte) {
    return QString::fromUtf8(static_cast<const char*>(dati), byte);
}

// Replaces SQLite's ASCII-only NOCASE (registered for UTF-8, the archive's encoding, so it wins):
// "CITTÀ" equals "città".
int ConfrontaSenzaMaiuscole(void*, int n1, const void* s1, int n2, const void* s2) {
    const int r = Utf8(s1, n1).compare(Utf8(s2, n2), Qt::CaseInsensitive);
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
    unsigned char alti = 0;
    for (int i = 0; i < lunghezza; ++i)
        alti |= byte[i];
    const bool ascii = alti < 0x80;
    bool si;
    if (ascii && modello->sottostringa)
        si = ContieneAscii(byte, lunghezza, *modello->sottostringa);
    else if (ascii)
        si = Corrisponde(TestoAscii{byte, lunghezza}, modello->piegato, fuga);
    else
        si = Corrisponde(QStringView(Utf8(byte, lunghezza).toCaseFolded()), modello->piegato, fuga);
    sqlite3_result_int(ctx, si ? 1 : 0);
}

void Prepara(sqlite3* db) {
    if (sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, ConfrontaSenzaMaiuscole,
                                    nullptr) != SQLITE_OK ||
        sqlite3_create_function_v2(db, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   FunzioneLike, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_create_function_v2(db, "like", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   FunzioneLike, nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite::Errore(db, {});
    sqlite3_busy_timeout(db, 2000);
}

std::shared_ptr<sqlite3> ApriFile(const QString& percorso, int flag) {
    sqlite3* grezzo = nullptr;
    // An absolute path: a name beginning with "file:" is a file, never a URI with options.
    const QByteArray nome = QFileInfo(percorso).absoluteFilePath().toUtf8();
    // The program has one thread: a connection needs no mutex of its own around every call.
    const int rc = sqlite3_open_v2(nome.constData(), &grezzo, flag | SQLITE_OPEN_NOMUTEX, nullptr);
    std::shared_ptr<sqlite3> db(grezzo, [](sqlite3* d) { sqlite3_close_v2(d); });
    if (rc != SQLITE_OK)
        sqlite::Errore(grezzo, percorso);
    sqlite3_extended_result_codes(grezzo, 1);
    Prepara(grezzo);
    return db;
}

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

} // namespace

Connessione Connessione::Apri(const QString& percorso) {
    // SQLite would wait on a FIFO and read a device for ever.
    if (!FileRegolare(percorso))
        throw ErroreArchivio(Testo(T::ErroreArchivio),
                             QFileInfo::exists(percorso)
                                 ? QStringLiteral("%1: not a regular file").arg(percorso)
                                 : QStringLiteral("%1: file not found").arg(percorso));
    Connessione c;
    c.db = ApriFile(percorso, SQLITE_OPEN_READWRITE);
    c.percorso = percorso;
    // SQLite reads the file lazily: make it prove now that it is a database.
    Istruzione prova(c.db.get(), QStringLiteral("SELECT count(*) FROM sqlite_master"));
    prova.Passo();
    return c;
}

Connessione Connessione::Crea(const QString& percorso, const QString& locale) {
    Q_UNUSED(locale); // texts are Unicode; the locale only names the original engine's
    // A link, even one to nowhere, is an existing name: SQLite would create its target.
    const QFileInfo info(percorso);
    if (percorso.isEmpty() || info.exists() || info.isSymLink())
        throw ErroreArchivio(QStringLiteral("%1: file already exists").arg(percorso));
    Connessione c;
    c.db = ApriFile(percorso, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    c.percorso = percorso;
    // Write the header now, so that the new file is a database even with no tables.
    c.Esegui(QStringLiteral("PRAGMA user_version = 1"));
    return c;
}

bool Connessione::InTransazione() const {
    return db && sqlite3_get_autocommit(db.get()) == 0;
}

void Connessione::Controlla() const {
    if (!db)
        throw ErroreArchivio(Testo(T::DatabaseNonAperto));
    // Checked as a command begins, not at every statement of a transaction, nor at its end.
    if (InTransazione())
        return;
    int spostato = 0;
    if (sqlite3_file_control(db.get(), "main", SQLITE_FCNTL_HAS_MOVED, &spostato) == SQLITE_OK &&
        spostato)
        throw ErroreArchivio(Testo(T::ArchivioSpostato), percorso);
}

QStringList Connessione::Tabelle() const {
    Controlla();
    QStringList nomi;
    Istruzione q(db.get(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                          "AND substr(name, 1, 7) <> 'sqlite_' ORDER BY rowid"));
    while (q.Passo())
        nomi << q.Valore(0).toString();
    return nomi;
}

void Connessione::EliminaTabella(const QString& nome) {
    Esegui(QStringLiteral("DROP TABLE %1").arg(Identificatore(nome)));
}

void Connessione::CreaTabella(const DefinizioneTabella& definizione) {
    QStringList parti;
    bool indicePosto = false;
    for (const Campo& c : definizione.campi) {
        const bool primaria = definizione.indice.primario && c.nome == definizione.indice.campo;
        parti << DichiarazioneCampo(c, primaria);
        indicePosto = indicePosto || (primaria && c.autoIncremento);
    }
    if (!indicePosto && !definizione.indice.campo.isEmpty()) {
        const QString tipo =
            definizione.indice.primario ? QStringLiteral("PRIMARY KEY") : QStringLiteral("UNIQUE");
        parti << QStringLiteral("CONSTRAINT %1 %2 (%3)")
                     .arg(Identificatore(definizione.indice.nome), tipo,
                          Identificatore(definizione.indice.campo));
    }
    Esegui(QStringLiteral("CREATE TABLE %1 (\n  %2\n)")
               .arg(Identificatore(definizione.nome), parti.join(QStringLiteral(",\n  "))));
}

QStringList Connessione::Colonne(const QString& tabella) const {
    QStringList nomi;
    Istruzione q(db.get(), QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"));
    q.Lega({tabella});
    while (q.Passo())
        nomi << q.Valore(0).toString();
    return nomi;
}

bool Connessione::ColonnaTesto(const QString& tabella, const QString& colonna) const {
    Istruzione q(db.get(), QStringLiteral("SELECT type FROM pragma_table_info(?) WHERE name = ?"));
    q.Lega({tabella, colonna});
    if (!q.Passo())
        throw ErroreArchivio(QStringLiteral("%1.%2: no such column").arg(tabella, colonna));
    return q.Valore(0).toString().startsWith(QLatin1String("TEXT"), Qt::CaseInsensitive);
}

Cursore Connessione::Query(const QString& sql, const QVariantList& valori) const {
    Controlla();
    Istruzione q(db.get(), sql);
    q.Lega(valori);
    Cursore c;
    c.db = db;
    for (int i = 0; i < q.Colonne(); ++i)
        c.colonne << q.NomeColonna(i);
    while (q.Passo()) {
        QList<QVariant> riga;
        riga.reserve(c.colonne.size());
        for (int i = 0; i < c.colonne.size(); ++i)
            riga << q.Valore(i);
        c.righe << riga;
    }
    return c;
}

Cursore Connessione::ApriTabella(const QString& tabella, const QString& condizione,
                                 const QVariantList& valori) const {
    QString sql = QStringLiteral("SELECT rowid, * FROM %1").arg(Identificatore(tabella));
    if (!condizione.isEmpty())
        sql += QLatin1Char(' ') + condizione;
    Cursore c = Query(sql, valori);
    c.colonne.removeFirst();
    for (auto& riga : c.righe)
        c.rowid << riga.takeFirst().toLongLong();
    c.tabella = tabella;
    Istruzione pk(db.get(), QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk = 1"));
    pk.Lega({tabella});
    if (pk.Passo())
        c.campoChiave = pk.Valore(0).toString();
    return c;
}

int Connessione::Esegui(const QString& sql, const QVariantList& valori) const {
    Controlla();
    Istruzione q(db.get(), sql);
    q.Lega(valori);
    while (q.Passo()) {
    }
    return sqlite3_changes(db.get());
}

QString Connessione::Identificatore(const QString& nome) const {
    return sqlite::Identificatore(nome);
}

void Connessione::ContinuaChiavi(const QString& tabella) const {
    // An AUTOINCREMENT key already continues after the highest ever written.
    Q_UNUSED(tabella);
    Controlla();
}

Vista::Vista(const QString& percorso, const QString& sorgente_, const QVariantList& valori_) {
    Lega(percorso);
    Sorgente(sorgente_, valori_);
    Refresh();
}

void Vista::Lega(const QString& percorso) {
    Lega(Connessione::Apri(percorso));
}

void Vista::Lega(const Connessione& aperta) {
    connessione = aperta;
    cursore = Cursore();
}

void Vista::Sorgente(const QString& sorgente_, const QVariantList& valori_) {
    sorgente = sorgente_;
    valori = valori_;
}

void Vista::Refresh() {
    // A bare name is a table; anything else is a query.
    const bool tabella = !sorgente.contains(QLatin1Char(' '));
    cursore = tabella ? connessione.ApriTabella(sorgente) : connessione.Query(sorgente, valori);
}
