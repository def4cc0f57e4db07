#include "lists/ImportaElenco.h"

#include "archive/Connessione.h"
#include "archive/ErroreArchivio.h"
#include "archive/InserimentoRighe.h"
#include "archive/Transazione.h"
#include "archive/Valori.h"
#include "base/FileSicuri.h"
#include "base/Testi.h"
#include "base/ValoriDigitati.h"

#include <QByteArrayView>
#include <QFile>
#include <QHash>
#include <cmath>

namespace {

// The bytes 0x80 to 0x9F of Windows-1252; the five it leaves undefined keep their own code.
constexpr char16_t Cp1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString Da1252(QByteArrayView byte) {
    QString testo(byte.size(), Qt::Uninitialized);
    QChar* c = testo.data();
    for (const char b : byte) {
        const auto u = static_cast<unsigned char>(b);
        *c++ = QChar(u >= 0x80 && u < 0xA0 ? Cp1252[u - 0x80] : char16_t(u));
    }
    return testo;
}

// A Windows-1252 line as UTF-8, in `utf8` (kept from line to line, so that it allocates once).
void Utf8Da1252(QByteArrayView byte, QByteArray& utf8) {
    utf8.resize(byte.size() * 3);
    char* p = utf8.data();
    for (const char b : byte) {
        const auto u = static_cast<unsigned char>(b);
        const char16_t c = u >= 0x80 && u < 0xA0 ? Cp1252[u - 0x80] : char16_t(u);
        if (c < 0x80) {
            *p++ = char(c);
        } else if (c < 0x800) {
            *p++ = char(0xC0 | (c >> 6));
            *p++ = char(0x80 | (c & 0x3F));
        } else {
            *p++ = char(0xE0 | (c >> 12));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
            *p++ = char(0x80 | (c & 0x3F));
        }
    }
    utf8.resize(p - utf8.constData());
}

// The rules of a line hold alike for a line as text and as UTF-8 bytes: a separator's bytes
// never occur inside another character's.
template <typename Vista> Vista SenzaSpazi(Vista testo) {
    qsizetype inizio = 0;
    qsizetype fine = testo.size();
    while (inizio < fine && testo[inizio] == ' ')
        ++inizio;
    while (fine > inizio && testo[fine - 1] == ' ')
        --fine;
    return testo.sliced(inizio, fine - inizio);
}

// The fields of a line as views into it, in `campi` (emptied first): no copies.
template <typename Vista> void Dividi(Vista riga, Vista separatore, QList<Vista>& campi) {
    campi.clear();
    const Vista testo = SenzaSpazi(riga);
    if (testo.isEmpty())
        return;
    qsizetype inizio = 0;
    for (qsizetype i; (i = testo.indexOf(separatore, inizio)) >= 0; inizio = i + separatore.size())
        campi << SenzaSpazi(testo.sliced(inizio, i - inizio));
    campi << SenzaSpazi(testo.sliced(inizio));
}

template <typename Vista> bool Spaiate(Vista campo) {
    const bool apre = campo.startsWith('"');
    const bool chiude = campo.size() > 1 && campo.endsWith('"');
    return apre != chiude;
}

template <typename Vista> Vista SenzaVirgolette(Vista campo) {
    return campo.size() > 1 && campo.startsWith('"') ? campo.sliced(1, campo.size() - 2) : campo;
}

[[noreturn]] void Rifiuta(qint64 riga, const QString& perche) {
    throw ErroreImportazione(Testo(195), Testo(980).arg(riga).arg(perche));
}

// The bytes of a field, its quotes taken off; empty when the line does not hold it.
QByteArrayView CampoRiga(const QList<QByteArrayView>& campi, int posizione) {
    if (posizione <= 0 || posizione > campi.size())
        return {};
    return SenzaVirgolette(campi[posizione - 1]);
}

// Characters, as the store counts them, of UTF-8 bytes.
qsizetype Caratteri(QByteArrayView utf8) {
    qsizetype n = 0;
    for (const char b : utf8)
        n += (static_cast<unsigned char>(b) & 0xC0) != 0x80;
    return n;
}

// The field within the store's length: `nome` is the field's text number for the message.
QByteArrayView Limitato(QByteArrayView valore, int lunghezza, int nome, qint64 riga) {
    if (Caratteri(valore) > lunghezza)
        Rifiuta(riga, Testo(985).arg(Testo(nome)).arg(lunghezza));
    return valore;
}

void ControllaPosizioni(const PosizioniCampi& p) {
    for (const int k : {p.importo, p.data, p.citta, p.intestazione, p.firma, p.causa})
        if (k < 0 || k > CampiMassimi)
            throw ErroreImportazione(Testo(195), Testo(988));
}

} // namespace

bool EsisteChiave(const QString& percorso, const QString& tabella, const QString& chiave) {
    bool numero = false;
    const qint32 valore = chiave.trimmed().toInt(&numero);
    if (!numero)
        return false;
    try {
        const Connessione db = Connessione::Apri(percorso);
        if (!db.Tabelle().contains(tabella))
            return false;
        // The table's name is one of the archive's, never the user's words.
        return !db.Query(QStringLiteral("SELECT 1 FROM \"%1\" WHERE Indice = ?").arg(tabella),
                         {valore})
                    .Vuoto();
    } catch (const ErroreArchivio&) {
        return false;
    }
}

QStringList SeparaCampi(QStringView riga, QChar separatore) {
    QList<QStringView> viste;
    Dividi(riga, QStringView(&separatore, 1), viste);
    QStringList campi;
    for (const QStringView v : viste)
        campi << v.toString();
    return campi;
}

std::optional<QString> TogliVirgolette(const QString& campo) {
    if (Spaiate(QStringView(campo)))
        return std::nullopt;
    return SenzaVirgolette(QStringView(campo)).toString();
}

QString DecodificaTesto(const QByteArray& byte) {
    QByteArrayView v(byte);
    if (v.isValidUtf8()) {
        if (v.startsWith("\xEF\xBB\xBF"))
            v = v.sliced(3);
        return QString::fromUtf8(v);
    }
    return Da1252(v);
}

std::optional<int> PassiIndicatore::Passo(qint64 letti, qint64 totale) {
    if (totale <= 0)
        return std::nullopt;
    const int p = int(std::lround(double(letti) / double(totale) * massimo));
    if (soglia < p && soglia < massimo) {
        const int valore = soglia + 5;
        soglia += 10;
        return valore;
    }
    return std::nullopt;
}

int ImportaElenco(const Connessione& db, const RichiestaImportazione& r,
                  const AvanzamentoImportazione& avanzamento) {
    const PosizioniCampi& p = r.posizioni;
    ControllaPosizioni(p);
    // A folder, a FIFO or a device could block the read or never end it.
    QFile file(r.file);
    if (!FileRegolare(r.file) || !file.open(QIODevice::ReadOnly))
        throw ErroreImportazione(Testo(195), Testo(987) + u' ' + r.file);
    // Mapped rather than read: the file costs no memory of its own, whatever its size.
    const qint64 lunghezza = file.size();
    QByteArray letto;
    QByteArrayView byte;
    if (lunghezza > 0) {
        if (const uchar* mappa = file.map(0, lunghezza))
            byte = QByteArrayView(mappa, lunghezza);
        else {
            letto = file.readAll();
            if (letto.size() != lunghezza)
                throw ErroreImportazione(Testo(195), Testo(987) + u' ' + r.file);
            byte = letto;
        }
    }
    const bool utf8 = byte.isValidUtf8();
    if (utf8 && byte.startsWith("\xEF\xBB\xBF"))
        byte = byte.sliced(3);
    const qint64 scarto = lunghezza - byte.size();

    Transazione t(db);
    // Checked again here: the list may have gone since its box was left.
    if (db.Query(QStringLiteral("SELECT 1 FROM Elenchi WHERE Indice = ?"), {r.elenco}).Vuoto())
        throw ErroreImportazione(Testo(195), Testo(13));
    const Cursore ultimo = db.Query(
        QStringLiteral("SELECT max(Ordinale) AS Ultimo FROM DettaglioElenco WHERE Elenco = ?"),
        {r.elenco});
    qint64 ordinale = ultimo.Valore(QStringLiteral("Ultimo")).toLongLong() + 1;
    if (r.soloElencoVuoto && ordinale > 1)
        throw ErroreImportazione(Testo(185));
    InserimentoRighe righe(db, QStringLiteral("DettaglioElenco"),
                           {QStringLiteral("Elenco"), QStringLiteral("Ordinale"),
                            QStringLiteral("Importo"), QStringLiteral("Data"),
                            QString::fromUtf8("Città"), QStringLiteral("Intestazione"),
                            QStringLiteral("Firma"), QStringLiteral("Causa")});
    const QByteArray dataZero = DataArchivio::Testo(DataArchivio::Zero).toUtf8();
    const QString separatore(r.separatore);
    const QByteArray separatoreUtf8 = separatore.toUtf8();

    // The line as UTF-8: a view into the file, or its conversion from Windows-1252.
    QByteArray convertita;
    QList<QByteArrayView> campi;
    // Lines of one file mostly share a few dates: each is read once.
    QHash<QByteArray, QByteArray> dateLette;
    int aggiunti = 0;
    qint64 numeroRiga = 0;
    qsizetype inizio = 0;
    try {
        while (inizio < byte.size()) {
            // A line ends at LF, CR LF or a lone CR.
            qsizetype fine = inizio;
            while (fine < byte.size() && byte[fine] != '\n' && byte[fine] != '\r')
                ++fine;
            QByteArrayView riga = byte.sliced(inizio, fine - inizio);
            inizio = fine;
            if (inizio < byte.size() && byte[inizio] == '\r')
                ++inizio;
            if (fine < byte.size() && byte[fine] == '\r' && inizio < byte.size() &&
                byte[inizio] == '\n')
                ++inizio;
            else if (fine < byte.size() && byte[fine] == '\n')
                ++inizio;
            ++numeroRiga;

            if (!utf8) {
                Utf8Da1252(riga, convertita);
                riga = convertita;
            } else if (riga.startsWith("\xEF\xBB\xBF")) {
                // Files joined one after another keep each one's byte-order mark at the start
                // of a line: it is no part of the line's first field.
                riga = riga.sliced(3);
            }
            Dividi(riga, QByteArrayView(separatoreUtf8), campi);
            if (!campi.isEmpty()) {
                if (campi.size() > CampiMassimi)
                    Rifiuta(numeroRiga, Testo(981));
                for (qsizetype i = 0; i < campi.size(); ++i)
                    if (Spaiate(campi[i]))
                        Rifiuta(numeroRiga, Testo(982).arg(i + 1));
                if (ordinale > 32767)
                    Rifiuta(numeroRiga, Testo(986));
                qint64 importo = 0;
                if (p.importo) {
                    const std::optional<qint64> v =
                        LeggiImporto(QString::fromUtf8(CampoRiga(campi, p.importo)), r.lingua);
                    if (!v)
                        Rifiuta(numeroRiga, Testo(983).arg(p.importo));
                    if (ImportoNullo(*v))
                        Rifiuta(numeroRiga, Testo(396).arg(p.importo));
                    importo = *v;
                }
                QByteArrayView data = dataZero;
                if (p.data) {
                    const QByteArray testoData = CampoRiga(campi, p.data).toByteArray();
                    auto letta = dateLette.constFind(testoData);
                    if (letta == dateLette.cend()) {
                        const std::optional<QDate> v =
                            LeggiData(QString::fromUtf8(testoData), r.lingua, r.oggi);
                        if (!v)
                            Rifiuta(numeroRiga, Testo(984).arg(p.data));
                        // A file of all different dates keeps no more than a few.
                        if (dateLette.size() >= 512)
                            dateLette.clear();
                        letta = dateLette.insert(testoData, DataArchivio::Testo(*v).toUtf8());
                    }
                    data = *letta;
                }
                righe.Intero(r.elenco);
                righe.Intero(ordinale);
                righe.Intero(importo);
                righe.TestoUtf8(data);
                righe.TestoUtf8(Limitato(CampoRiga(campi, p.citta), 30, 174, numeroRiga));
                righe.TestoUtf8(Limitato(CampoRiga(campi, p.intestazione), 50, 175, numeroRiga));
                if (p.firma)
                    righe.TestoUtf8(Limitato(CampoRiga(campi, p.firma), 30, 176, numeroRiga));
                else
                    righe.Nullo();
                if (p.causa)
                    righe.TestoUtf8(Limitato(CampoRiga(campi, p.causa), 20, 177, numeroRiga));
                else
                    righe.Nullo();
                righe.FineRiga(numeroRiga);
                ++ordinale;
                ++aggiunti;
            }
            if (avanzamento)
                avanzamento(scarto + inizio, lunghezza);
        }
        righe.Completa();
    } catch (const ErroreRigaInserita& e) {
        throw ErroreImportazione(Testo(195), Testo(980).arg(e.etichetta).arg(e.Messaggio()));
    }

    t.Conferma();
    return aggiunti;
}
