#include "lists/ImportaElenco.h"

#include "archive/Connessione.h"
#include "archive/ErroreArchivio.h"
#include "archive/Transazione.h"
#include "archive/Valori.h"
#include "base/FileSicuri.h"
#include "base/Testi.h"
#include "base/ValoriDigitati.h"

#include <QByteArrayView>
#include <QFile>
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

QStringView SenzaSpazi(QStringView testo) {
    qsizetype inizio = 0;
    qsizetype fine = testo.size();
    while (inizio < fine && testo[inizio] == u' ')
        ++inizio;
    while (fine > inizio && testo[fine - 1] == u' ')
        --fine;
    return testo.sliced(inizio, fine - inizio);
}

// The fields of a line as views into it, in `campi` (emptied first): no copies.
void Dividi(QStringView riga, QChar separatore, QList<QStringView>& campi) {
    campi.clear();
    const QStringView testo = SenzaSpazi(riga);
    if (testo.isEmpty())
        return;
    qsizetype inizio = 0;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        if (testo[i] == separatore) {
            campi << SenzaSpazi(testo.sliced(inizio, i - inizio));
            inizio = i + 1;
        }
    }
    campi << SenzaSpazi(testo.sliced(inizio));
}

bool Spaiate(QStringView campo) {
    const bool apre = campo.startsWith(u'"');
    const bool chiude = campo.size() > 1 && campo.endsWith(u'"');
    return apre != chiude;
}

[[noreturn]] void Rifiuta(qint64 riga, const QString& perche) {
    throw ErroreImportazione(Testo(195), Testo(980).arg(riga).arg(perche));
}

// The text of a field, its quotes taken off; empty when the file does not hold it.
QString CampoRiga(const QList<QStringView>& campi, int posizione) {
    if (posizione <= 0 || posizione > campi.size())
        return {};
    QStringView c = campi[posizione - 1];
    if (c.size() > 1 && c.startsWith(u'"'))
        c = c.sliced(1, c.size() - 2);
    return c.toString();
}

// The field within the store's length: `nome` is the field's text number for the message.
QString Limitato(const QString& valore, int lunghezza, int nome, qint64 riga) {
    if (valore.size() > lunghezza)
        Rifiuta(riga, Testo(985).arg(Testo(nome)).arg(lunghezza));
    return valore;
}

void ControllaPosizioni(const PosizioniCampi& p) {
    for (const int k : {p.importo, p.data, p.citta, p.intestazione, p.firma, p.causa})
        if (k < 0 || k > CampiMassimi)
            throw ErroreImportazione(Testo(195), Testo(988));
}

// The rows go to the store through one statement compiled once for the whole file: compiling
// the table's checks anew for every row would cost more than the rows themselves. A refused
// row names its line.
class Lotto {
public:
    explicit Lotto(const Connessione& db)
        : inserimento(db, QString::fromUtf8("INSERT INTO DettaglioElenco (Elenco, Ordinale, "
                                            "Importo, Data, Città, Intestazione, Firma, Causa) "
                                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")) {}

    void Aggiungi(qint64 riga, const QVariantList& campi) {
        try {
            if (inserimento.Esegui(campi) != 1)
                throw ErroreArchivio(Testo(195));
        } catch (const ErroreArchivio& e) {
            throw ErroreImportazione(Testo(195), Testo(980).arg(riga).arg(e.Messaggio()));
        }
    }

private:
    IstruzioneRipetuta inserimento;
};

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
    Dividi(riga, separatore, viste);
    QStringList campi;
    for (const QStringView v : viste)
        campi << v.toString();
    return campi;
}

std::optional<QString> TogliVirgolette(const QString& campo) {
    const bool apre = campo.startsWith(u'"');
    const bool chiude = campo.size() > 1 && campo.endsWith(u'"');
    if (apre != chiude)
        return std::nullopt;
    return apre ? campo.sliced(1, campo.size() - 2) : campo;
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
    Lotto lotto(db);
    const QString dataZero = DataArchivio::Testo(DataArchivio::Zero);

    QList<QStringView> campi;
    // Lines of one file mostly share a few dates: the last one read is kept.
    QString ultimaData;
    QString ultimaDataArchivio;
    int aggiunti = 0;
    qint64 numeroRiga = 0;
    qsizetype inizio = 0;
    while (inizio < byte.size()) {
        // A line ends at LF, CR LF or a lone CR.
        qsizetype fine = inizio;
        while (fine < byte.size() && byte[fine] != '\n' && byte[fine] != '\r')
            ++fine;
        const QByteArrayView grezza = byte.sliced(inizio, fine - inizio);
        inizio = fine;
        if (inizio < byte.size() && byte[inizio] == '\r')
            ++inizio;
        if (fine < byte.size() && byte[fine] == '\r' && inizio < byte.size() &&
            byte[inizio] == '\n')
            ++inizio;
        else if (fine < byte.size() && byte[fine] == '\n')
            ++inizio;
        ++numeroRiga;

        const QString riga = utf8 ? QString::fromUtf8(grezza) : Da1252(grezza);
        Dividi(riga, r.separatore, campi);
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
                const std::optional<qint64> v = LeggiImporto(CampoRiga(campi, p.importo), r.lingua);
                if (!v)
                    Rifiuta(numeroRiga, Testo(983).arg(p.importo));
                importo = *v;
            }
            QString data = dataZero;
            if (p.data) {
                const QString testoData = CampoRiga(campi, p.data);
                if (ultimaDataArchivio.isEmpty() || testoData != ultimaData) {
                    const std::optional<QDate> v = LeggiData(testoData, r.lingua, r.oggi);
                    if (!v)
                        Rifiuta(numeroRiga, Testo(984).arg(p.data));
                    ultimaData = testoData;
                    ultimaDataArchivio = DataArchivio::Testo(*v);
                }
                data = ultimaDataArchivio;
            }
            const QString citta = Limitato(CampoRiga(campi, p.citta), 30, 174, numeroRiga);
            const QString intestazione =
                Limitato(CampoRiga(campi, p.intestazione), 50, 175, numeroRiga);
            const QVariant firma =
                p.firma ? QVariant(Limitato(CampoRiga(campi, p.firma), 30, 176, numeroRiga))
                        : QVariant();
            const QVariant causa =
                p.causa ? QVariant(Limitato(CampoRiga(campi, p.causa), 20, 177, numeroRiga))
                        : QVariant();
            lotto.Aggiungi(numeroRiga,
                           {r.elenco, ordinale, importo, data, citta, intestazione, firma, causa});
            ++ordinale;
            ++aggiunti;
        }
        if (avanzamento)
            avanzamento(scarto + inizio, lunghezza);
    }

    t.Conferma();
    return aggiunti;
}
