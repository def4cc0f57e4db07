// Whole import files into a real archive: the same lines with LF, CR LF or CR ends, with a
// byte-order mark, in Windows-1252 or in UTF-16, store the same cheques or are refused with
// the same message; a refused file leaves the list as it was, an accepted one adds one cheque
// a line.
#include "Fuzz.h"
#include "archive/Connessione.h"
#include "archive/Dimostrazione.h"
#include "archive/Elenchi.h"
#include "base/Errore.h"
#include "base/Programma.h"
#include "lists/ImportaElenco.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

struct Archivio {
    Archivio() {
        Stato().LinguaCorrente = Lingua::Italiano;
        CreaArchivioVuoto(cartella.filePath(QStringLiteral("archivio.mdb")));
        db = Connessione::Apri(cartella.filePath(QStringLiteral("archivio.mdb")));
        // Durability is not what is looked at here; speed is.
        db.Esegui(QStringLiteral("PRAGMA synchronous = OFF"));
        db.Query(QStringLiteral("PRAGMA journal_mode = MEMORY"));
        elenco = InserisciElenco(db, QStringLiteral("Fuzz"));
        Assegno primo;
        primo.elenco = elenco;
        primo.importo = 12345;
        primo.data = QDate(2026, 1, 2);
        primo.citta = QStringLiteral("Roma");
        primo.intestazione = QStringLiteral("Primo");
        AggiungiAssegno(db, primo);
        prima = AssegniElenco(db, elenco);
    }
    QTemporaryDir cartella;
    Connessione db;
    qint32 elenco = 0;
    QList<Assegno> prima;
};

struct Esito {
    bool riuscito = false;
    int aggiunti = 0;
    QString messaggio;
    QStringList righe; // the cheques added, Indice left out
};

QString Riga(const Assegno& a) {
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
        .arg(a.ordinale)
        .arg(a.importo)
        .arg(a.data.toString(Qt::ISODate), a.citta, a.intestazione,
             a.firma ? u'+' + *a.firma : QStringLiteral("null"),
             a.causa ? u'+' + *a.causa : QStringLiteral("null"));
}

bool Uguali(const QList<Assegno>& a, const QList<Assegno>& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].indice != b[i].indice || Riga(a[i]) != Riga(b[i]))
            return false;
    return true;
}

Esito Importa(Archivio& archivio, RichiestaImportazione r, const QByteArray& contenuto) {
    r.file = archivio.cartella.filePath(QStringLiteral("elenco.txt"));
    {
        QFile f(r.file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            f.write(contenuto) != contenuto.size())
            std::abort();
    }
    Esito e;
    try {
        e.aggiunti = ImportaElenco(archivio.db, r);
        e.riuscito = true;
    } catch (const ErroreImportazione& errore) {
        e.messaggio = errore.Messaggio();
    }
    const QList<Assegno> dopo = AssegniElenco(archivio.db, archivio.elenco);
    const QString caso = QString::fromLatin1(contenuto.toHex()) + u'\n' + e.messaggio;
    if (!e.riuscito) {
        // All or nothing: a refused file leaves the list exactly as it was.
        VERIFICA(Uguali(dopo, archivio.prima), caso);
        return e;
    }
    VERIFICA(dopo.size() == archivio.prima.size() + e.aggiunti, caso);
    VERIFICA(Uguali(dopo.mid(0, archivio.prima.size()), archivio.prima), caso);
    for (qsizetype i = archivio.prima.size(); i < dopo.size(); ++i) {
        VERIFICA(dopo[i].ordinale == i + 1, caso);
        e.righe << Riga(dopo[i]);
    }
    archivio.db.Esegui(QStringLiteral("DELETE FROM DettaglioElenco WHERE Elenco = ? AND "
                                      "Ordinale > ?"),
                       {archivio.elenco, qint32(archivio.prima.size())});
    return e;
}

void Stesso(const Esito& a, const Esito& b, const QString& come, const QByteArray& contenuto) {
    const QString caso = come + u' ' + QString::fromLatin1(contenuto.toHex()) + u'\n' +
                         a.messaggio + u'\n' + b.messaggio;
    VERIFICA(a.riuscito == b.riuscito, caso);
    VERIFICA(a.messaggio == b.messaggio, caso);
    VERIFICA(a.righe == b.righe,
             caso + u'\n' + a.righe.join(u'\n') + QStringLiteral("\n--\n") + b.righe.join(u'\n'));
}

// The text in Windows-1252, when every character has a byte there.
std::optional<QByteArray> In1252(const QString& testo) {
    QByteArray byte;
    for (const QChar c : testo) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            byte += char(u);
            continue;
        }
        const char16_t* trovato = std::find(std::begin(Alti1252), std::end(Alti1252), u);
        if (trovato == std::end(Alti1252))
            return std::nullopt;
        byte += char(0x80 + (trovato - Alti1252));
    }
    return byte;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
    static Archivio archivio;
    LettoreFuzz lettore(dati, n);
    static const char16_t separatori[] = {u',', u';', u'\t', u'|'};
    RichiestaImportazione r;
    r.elenco = archivio.elenco;
    r.separatore = QChar(separatori[lettore.Byte() % 4]);
    int* posizioni[] = {&r.posizioni.importo,      &r.posizioni.data,  &r.posizioni.citta,
                        &r.posizioni.intestazione, &r.posizioni.firma, &r.posizioni.causa};
    for (int* p : posizioni)
        *p = lettore.Byte() % 8;
    const uint8_t scelta = lettore.Byte();
    r.lingua = scelta & 1 ? Lingua::Inglese : Lingua::Italiano;
    r.oggi = QDate(2026, 6, 15);
    const QByteArray contenuto = lettore.Resto();

    const Esito originale = Importa(archivio, r, contenuto);
    const bool utf16 = contenuto.startsWith("\xFF\xFE") || contenuto.startsWith("\xFE\xFF");
    if (originale.riuscito) {
        // A line of blanks alone is no cheque, nor one of blanks and byte-order marks (in UTF-8
        // or in UTF-16: a mark is no character a person sees); any other is one.
        int piene = 0;
        if (utf16) {
            for (const QString& riga : LeggiRighe(contenuto).value_or(QStringList()))
                piene += !QString(riga).remove(u' ').remove(u'\uFEFF').isEmpty();
        } else {
            for (QByteArray riga : Righe(contenuto)) {
                if (QByteArrayView(riga).isValidUtf8())
                    riga.replace("\xEF\xBB\xBF", "");
                piene += !riga.replace(' ', "").isEmpty();
            }
        }
        VERIFICA(originale.aggiunti == piene, QString::fromLatin1(contenuto.toHex()));
    }
    // One other form of the same file each run, so that a run costs two imports.
    const int forma = scelta / 2 % 6;
    const bool utf8 =
        QByteArrayView(contenuto).isValidUtf8() && !contenuto.startsWith("\xEF\xBB\xBF");
    if (forma < 3 && !utf16) {
        const char* fine = forma == 0 ? "\n" : forma == 1 ? "\r\n" : "\r";
        Stesso(originale, Importa(archivio, r, Righe(contenuto).join(fine)),
               QString::fromLatin1(fine), contenuto);
    } else if (forma == 3 && utf8) {
        Stesso(originale, Importa(archivio, r, "\xEF\xBB\xBF" + contenuto), QStringLiteral("BOM"),
               contenuto);
    } else if (forma == 4 && utf8) {
        // Each line in Windows-1252, where that is not also valid UTF-8 of other characters.
        QList<QByteArray> righe;
        for (const QByteArray& riga : Righe(contenuto)) {
            const std::optional<QByteArray> cp1252 = In1252(QString::fromUtf8(riga));
            if (!cp1252 || (*cp1252 != riga && QByteArrayView(*cp1252).isValidUtf8()))
                return 0;
            righe << *cp1252;
        }
        const QByteArray cp1252 = righe.join('\n');
        if (!cp1252.startsWith("\xFF\xFE") && !cp1252.startsWith("\xFE\xFF"))
            Stesso(originale, Importa(archivio, r, cp1252), QStringLiteral("1252"), contenuto);
    } else if (forma == 5 && utf8) {
        // The same text in UTF-16, either byte order, behind its mark.
        const bool grande = scelta & 0x80;
        QByteArray byte = grande ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
        for (const QChar c : QString::fromUtf8(contenuto)) {
            const char alto = char(c.unicode() >> 8), basso = char(c.unicode() & 0xFF);
            byte += grande ? alto : basso;
            byte += grande ? basso : alto;
        }
        Stesso(originale, Importa(archivio, r, byte), QStringLiteral("UTF-16"), contenuto);
    }
    return 0;
}
