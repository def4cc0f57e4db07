#include "lists/ImportaElenco.h"

#include "archive/Connessione.h"
#include "archive/Elenchi.h"
#include "archive/ErroreArchivio.h"
#include "archive/InserimentoRighe.h"
#include "archive/Interrogazioni.h"
#include "archive/Schema.h"
#include "archive/Transazione.h"
#include "archive/Valori.h"
#include "base/CaratteriNascosti.h"
#include "base/NomiFile.h"
#include "base/Testi.h"
#include "base/ValoriDigitati.h"

#include <QByteArrayView>
#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A Windows-1252 line as UTF-8, in `utf8` (kept from line to line, so that it allocates once).
// The five bytes the code page leaves undefined keep their own code, a C1 control that the
// import refuses, whatever the converter makes of them.
void Utf8Da1252(QStringDecoder& decodifica, QByteArrayView byte, QString& testo, QByteArray& utf8) {
    testo = decodifica.decode(byte);
    // Every byte is one character of the code page. A converter that says otherwise (or none
    // at all) leaves the bytes as Latin-1: 0x80 to 0x9F are then C1 controls, refused.
    if (testo.size() != byte.size())
        testo = QString::fromLatin1(byte);
    for (qsizetype i = 0; i < byte.size(); ++i)
        switch (static_cast<unsigned char>(byte[i])) {
        case 0x81:
        case 0x8D:
        case 0x8F:
        case 0x90:
        case 0x9D:
            testo[i] = QChar(char16_t(static_cast<unsigned char>(byte[i])));
            break;
        default:
            break;
        }
    utf8 = testo.toUtf8();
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

// Where the field that starts at `inizio` may next be cut: past its closing quote when it
// opens with one (the end of the line when it never closes), else at its start.
template <typename Vista>
qsizetype FineVirgolette(Vista testo, Vista separatore, qsizetype inizio) {
    qsizetype i = inizio;
    while (i < testo.size() && testo[i] == ' ')
        ++i;
    if (i == testo.size() || testo[i] != '"' || (separatore.size() == 1 && separatore[0] == '"'))
        return inizio;
    const auto taglia = [&](qsizetype j) {
        return j == testo.size() || testo.sliced(j).startsWith(separatore);
    };
    for (qsizetype k = i + 1; k < testo.size(); ++k) {
        if (testo[k] != '"')
            continue;
        if (k + 1 < testo.size() && testo[k + 1] == '"') {
            ++k;
            continue;
        }
        qsizetype j = k + 1;
        if (taglia(j))
            return j;
        while (j < testo.size() && testo[j] == ' ')
            ++j;
        if (taglia(j))
            return j;
    }
    return testo.size();
}

// The fields of a line as views into it, in `campi` (emptied first): no copies.
template <typename Vista> void Dividi(Vista riga, Vista separatore, QList<Vista>& campi) {
    campi.clear();
    const Vista testo = SenzaSpazi(riga);
    if (testo.isEmpty())
        return;
    for (qsizetype inizio = 0;;) {
        const qsizetype i = testo.indexOf(separatore, FineVirgolette(testo, separatore, inizio));
        if (i < 0) {
            campi << SenzaSpazi(testo.sliced(inizio));
            return;
        }
        campi << SenzaSpazi(testo.sliced(inizio, i - inizio));
        inizio = i + separatore.size();
    }
}

// Whether a field's quotes pair (see TogliVirgolette).
template <typename Vista> bool Virgolette(Vista campo) {
    if (!campo.startsWith('"'))
        return !campo.endsWith('"');
    for (qsizetype k = 1; k < campo.size(); ++k)
        if (campo[k] == '"') {
            if (k + 1 == campo.size())
                return true;
            if (campo[k + 1] == '"')
                ++k;
        }
    return false;
}

// The value of a field (see TogliVirgolette): a view into the field, or, when it holds
// doubled quotes, into `spazio`.
template <typename Vista, typename Testo>
std::optional<Vista> Valore(Vista campo, std::optional<Testo>& spazio) {
    if (!campo.startsWith('"'))
        return campo.endsWith('"') ? std::nullopt : std::optional<Vista>(campo);
    bool doppie = false;
    for (qsizetype k = 1; k < campo.size(); ++k) {
        if (campo[k] != '"')
            continue;
        if (k + 1 < campo.size() && campo[k + 1] == '"') {
            doppie = true;
            ++k;
        } else if (k + 1 == campo.size()) {
            const Vista dentro = campo.sliced(1, k - 1);
            if (!doppie)
                return dentro;
            Testo& t = spazio.emplace();
            t.reserve(dentro.size());
            for (qsizetype j = 0; j < dentro.size(); ++j) {
                t.append(dentro[j]);
                if (dentro[j] == '"' && j + 1 < dentro.size() && dentro[j + 1] == '"')
                    ++j;
            }
            return Vista(t);
        }
    }
    return std::nullopt;
}

[[noreturn]] void Rifiuta(qint64 riga, const QString& perche) {
    throw ErroreImportazione(Testo(T::ErroreImportazione),
                             Testo(T::RigaImportazione).arg(riga).arg(perche));
}

// Whether UTF-8 bytes hold a control character other than Tab: C0, DEL or C1.
bool Controllo(QByteArrayView utf8) {
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if ((b < 0x20 && b != '\t') || b == 0x7F)
            return true;
        if (b == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) < 0xA0)
            return true;
    }
    return false;
}

// A line of UTF-8 without the byte-order marks among the blanks it starts with: files joined
// one after another keep each one's mark at the start of a line, several where some were
// empty, and a mark is no character a person sees. The line itself when it has none, else a
// copy in `spazio`.
QByteArrayView SenzaMarche(QByteArrayView riga, QByteArray& spazio) {
    static constexpr QByteArrayView Marca("\xEF\xBB\xBF");
    qsizetype i = 0;
    bool marche = false;
    for (;;) {
        if (i < riga.size() && riga[i] == ' ')
            ++i;
        else if (riga.sliced(i).startsWith(Marca))
            i += Marca.size(), marche = true;
        else
            break;
    }
    if (!marche)
        return riga;
    spazio.clear();
    for (qsizetype j = 0; j < i; ++j)
        if (riga[j] == ' ')
            spazio += ' ';
    spazio += riga.sliced(i);
    return spazio;
}

// The longest line the import reads, in the file's bytes. Twenty fields of the longest text a
// cheque holds (50 characters), each between quotes with every character a doubled quote of
// four bytes, take some 8 KB: a line of more, blanks and columns left out included, is no
// list's line, and is refused before it is read whole.
constexpr qsizetype RigaMassima = 64 * 1024;

// The lines of a file, read in blocks from `leggi` (which gives 0 at the end, -1 on a
// failure), each as UTF-8: a file that starts with a UTF-16 byte-order mark is UTF-16
// throughout, any other is decided line by line (UTF-8 when valid, else Windows-1252).
class RigheFile {
public:
    using Sorgente = std::function<qint64(char* dove, qint64 quanti)>;
    enum class Esito { Riga, NonValida, TroppoLunga, Fine };

    explicit RigheFile(Sorgente leggi) : leggi(std::move(leggi)) {
        while (byte.size() < 3 && Riempi()) {
        }
        if (byte.startsWith("\xFF\xFE"))
            unita = 2, grande = false;
        else if (byte.startsWith("\xFE\xFF"))
            unita = 2, grande = true;
        pos = unita == 2 ? 2 : byte.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    }

    // The next line in `riga`, valid until the next call; NonValida for a line of UTF-16 that
    // is not valid, TroppoLunga for one longer than RigaMassima (read no further: what is
    // kept never grows past it and a block), Fine past the last line.
    Esito Prossima(QByteArrayView& riga) {
        qsizetype cercato = pos; // no line ends before it
        for (;;) {
            while (cercato + unita <= byte.size() && Unita(cercato) != '\n' &&
                   Unita(cercato) != '\r')
                cercato += unita;
            if (cercato - pos > RigaMassima)
                return Esito::TroppoLunga;
            // A CR may be the first half of CR LF: the unit after it must be there too.
            const bool decisa = cercato + unita <= byte.size() &&
                                (Unita(cercato) == '\n' || cercato + 2 * unita <= byte.size());
            if (decisa || finito)
                break;
            const qsizetype tolti = pos;
            Riempi();
            cercato -= tolti;
        }
        const bool fine = cercato + unita <= byte.size();
        if (!fine && pos == byte.size())
            return Esito::Fine;
        const qsizetype ultimo = fine ? cercato : byte.size();
        const QByteArrayView grezza = QByteArrayView(byte).sliced(pos, ultimo - pos);
        pos = ultimo;
        if (fine) {
            pos += unita;
            if (Unita(ultimo) == '\r' && pos + unita <= byte.size() && Unita(pos) == '\n')
                pos += unita;
        }
        return Converti(grezza, riga) ? Esito::Riga : Esito::NonValida;
    }

    // The bytes of the file up to the end of the line last given.
    qint64 Letti() const { return prima + pos; }

private:
    char16_t Unita(qsizetype i) const {
        if (unita == 1)
            return char16_t(static_cast<unsigned char>(byte[i]));
        const auto a = static_cast<unsigned char>(byte[i]);
        const auto b = static_cast<unsigned char>(byte[i + 1]);
        return grande ? char16_t(a << 8 | b) : char16_t(b << 8 | a);
    }

    // One more block after what is still to read; false at the end of the file.
    bool Riempi() {
        if (finito)
            return false;
        if (pos > 0) {
            byte.remove(0, pos);
            prima += pos;
            pos = 0;
        }
        constexpr qint64 Blocco = 1 << 20;
        const qsizetype n = byte.size();
        byte.resize(n + Blocco);
        const qint64 letti = leggi(byte.data() + n, Blocco);
        byte.resize(n + std::max<qint64>(letti, 0));
        finito = letti <= 0;
        return !finito;
    }

    bool Converti(QByteArrayView grezza, QByteArrayView& riga) {
        if (unita == 1) {
            if (!grezza.isValidUtf8()) {
                Utf8Da1252(da1252, grezza, testo1252, convertita);
                riga = convertita;
            } else {
                riga = SenzaMarche(grezza, convertita);
            }
            return true;
        }
        if (grezza.size() % 2)
            return false;
        QString testo(grezza.size() / 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < testo.size(); ++i) {
            const auto a = static_cast<unsigned char>(grezza[2 * i]);
            const auto b = static_cast<unsigned char>(grezza[2 * i + 1]);
            testo[i] = QChar(grande ? char16_t(a << 8 | b) : char16_t(b << 8 | a));
        }
        for (qsizetype i = 0; i < testo.size(); ++i) {
            if (testo[i].isHighSurrogate() && i + 1 < testo.size() && testo[i + 1].isLowSurrogate())
                ++i;
            else if (testo[i].isSurrogate())
                return false;
        }
        QByteArray utf8 = testo.toUtf8();
        riga = SenzaMarche(utf8, convertita);
        if (riga.data() == utf8.constData()) {
            convertita = std::move(utf8);
            riga = convertita;
        }
        return true;
    }

    Sorgente leggi;
    QByteArray byte;
    qsizetype pos = 0; // where the next line starts in `byte`
    qint64 prima = 0;  // the file's bytes before `byte`
    bool finito = false;
    int unita = 1;       // bytes of a code unit
    bool grande = false; // UTF-16 big endian
    QByteArray convertita;
    QStringDecoder da1252{"Windows-1252"};
    QString testo1252;
};

// The import file, open for reading: what it was when opened is what it must be at the end.
class FileImportato {
public:
    explicit FileImportato(const QString& percorso) : percorso(percorso) {
        // Without waiting: a FIFO could block the opening itself.
        fd = ::open(ByteNome(percorso).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0 || ::fstat(fd, &inizio) != 0 || !S_ISREG(inizio.st_mode))
            NonLeggibile();
    }
    ~FileImportato() {
        if (fd >= 0)
            ::close(fd);
    }
    FileImportato(const FileImportato&) = delete;
    FileImportato& operator=(const FileImportato&) = delete;

    qint64 Lunghezza() const { return inizio.st_size; }

    // Read, not mapped: a file cut short under a mapping kills the program.
    qint64 Leggi(char* dove, qint64 quanti) {
        qint64 n;
        do
            n = ::read(fd, dove, size_t(quanti));
        while (n < 0 && errno == EINTR);
        if (n < 0)
            NonLeggibile();
        letti += n;
        if (letti > Lunghezza() || (n == 0 && letti != Lunghezza()))
            Cambiato();
        return n;
    }

    // After the last line: the file still has the length and the time of change it had.
    void ControllaFine() const {
        struct stat ora {};
        if (::fstat(fd, &ora) != 0)
            NonLeggibile();
        if (letti != Lunghezza() || ora.st_size != inizio.st_size ||
            ora.st_mtim.tv_sec != inizio.st_mtim.tv_sec ||
            ora.st_mtim.tv_nsec != inizio.st_mtim.tv_nsec)
            Cambiato();
    }

private:
    [[noreturn]] void NonLeggibile() const {
        throw ErroreImportazione(Testo(T::ErroreImportazione),
                                 Testo(T::FileIlleggibile) + u' ' + percorso);
    }
    [[noreturn]] void Cambiato() const {
        throw ErroreImportazione(Testo(T::ErroreImportazione), Testo(T::FileIlleggibile) + u' ' +
                                                                   percorso + QStringLiteral(": ") +
                                                                   Testo(T::FileCambiato));
    }

    QString percorso;
    int fd = -1;
    struct stat inizio {};
    qint64 letti = 0;
};

// The value of a field, its quotes taken off; empty when the line does not hold it. Nothing
// when its quotes do not pair.
std::optional<QByteArrayView> CampoRiga(const QList<QByteArrayView>& campi, int posizione,
                                        std::optional<QByteArray>& spazio) {
    if (posizione <= 0 || posizione > campi.size())
        return QByteArrayView();
    return Valore(campi[posizione - 1], spazio);
}

// Characters, as the store counts them, of UTF-8 bytes.
qsizetype Caratteri(QByteArrayView utf8) {
    qsizetype n = 0;
    for (const char b : utf8)
        n += (static_cast<unsigned char>(b) & 0xC0) != 0x80;
    return n;
}

// The field within the store's length: `nome` is the field's text number for the message.
QByteArrayView Limitato(QByteArrayView valore, int lunghezza, T nome, qint64 riga) {
    if (Caratteri(valore) > lunghezza)
        Rifiuta(riga, Testo(T::CampoTroppoLungo).arg(Testo(nome)).arg(lunghezza));
    return valore;
}

void ControllaPosizioni(const PosizioniCampi& p) {
    for (const int k : {p.importo, p.data, p.citta, p.intestazione, p.firma, p.causa})
        if (k < 0 || k > CampiMassimi)
            throw ErroreImportazione(Testo(T::ErroreImportazione),
                                     Testo(T::PosizioneMaggioreDiVenti));
}

} // namespace

bool EsisteChiave(const Connessione& db, const QString& tabella, const QString& chiave) {
    bool numero = false;
    const qint32 valore = chiave.trimmed().toInt(&numero);
    if (!numero)
        return false;
    try {
        return db.Aperta() && EsisteRiga(db, tabella, valore);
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
    std::optional<QString> spazio;
    const std::optional<QStringView> v = Valore(QStringView(campo), spazio);
    if (!v)
        return std::nullopt;
    return v->toString();
}

std::optional<QStringList> LeggiRighe(const QByteArray& byte) {
    qsizetype dato = 0;
    RigheFile righe([&](char* dove, qint64 quanti) {
        const qint64 n = std::min<qint64>(quanti, byte.size() - dato);
        std::memcpy(dove, byte.constData() + dato, size_t(n));
        dato += n;
        return n;
    });
    QStringList testo;
    QByteArrayView riga;
    for (RigheFile::Esito e; (e = righe.Prossima(riga)) != RigheFile::Esito::Fine;) {
        if (e != RigheFile::Esito::Riga)
            return std::nullopt;
        testo << QString::fromUtf8(riga);
    }
    return testo;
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

namespace {

// The cheques of a file as read, before any is written: each its line, its amount and its
// texts (the date as the archive writes it, the city, the payee, the signature, the reason) in
// one buffer, so that reading the file takes no lock of the archive and one allocation a block.
class AssegniLetti {
public:
    static constexpr int Testi = 5;
    void Aggiungi(qint64 numero, qint64 importo, const std::optional<QByteArrayView> (&t)[Testi]) {
        Riga riga{numero, importo, {}, {}};
        for (int k = 0; k < Testi; ++k) {
            riga.inizio[k] = testi.size();
            riga.lunghezza[k] = t[k] ? t[k]->size() : -1;
            if (t[k])
                testi.append(*t[k]);
        }
        righe.append(riga);
    }
    qsizetype Quanti() const { return righe.size(); }
    qint64 Numero(qsizetype i) const { return righe[i].numero; }
    // Writes them with the numbers from `primo` on.
    void Scrivi(InserimentoRighe& scrittura, qint32 elenco, qint64 primo) const {
        for (qsizetype i = 0; i < righe.size(); ++i) {
            const Riga& riga = righe[i];
            scrittura.Intero(elenco);
            scrittura.Intero(primo + i);
            scrittura.Intero(riga.importo);
            for (int k = 0; k < Testi; ++k) {
                if (riga.lunghezza[k] < 0)
                    scrittura.Nullo();
                else
                    scrittura.TestoUtf8(
                        QByteArrayView(testi.constData() + riga.inizio[k], riga.lunghezza[k]));
            }
            scrittura.FineRiga(riga.numero);
        }
        scrittura.Completa();
    }

private:
    struct Riga {
        qint64 numero;
        qint64 importo;
        qsizetype inizio[Testi];
        qsizetype lunghezza[Testi]; // -1 for Null
    };
    QList<Riga> righe;
    QByteArray testi;
};

// The list as the import needs it: there, and empty when it must be; the number its next cheque
// takes.
qint64 PrimoOrdinale(const Connessione& db, const RichiestaImportazione& r) {
    if (!EsisteElenco(db, r.elenco))
        throw ErroreImportazione(Testo(T::ErroreImportazione), Testo(T::CodiceInesistente));
    const qint64 primo = ProssimoOrdinale(db, r.elenco);
    if (r.soloElencoVuoto && primo > 1)
        throw ErroreImportazione(Testo(T::ElencoNonVuoto));
    return primo;
}

// Refuses the first line whose cheque would be numbered past 32767.
void ControllaMassimo(const AssegniLetti& letti, qint64 primo) {
    constexpr qint64 Massimo = 32767;
    if (letti.Quanti() > 0 && primo + letti.Quanti() - 1 > Massimo)
        Rifiuta(letti.Numero(std::max<qint64>(0, Massimo - primo + 1)),
                Testo(T::ElencoSupererebbeMassimo));
}

} // namespace

int ImportaElenco(const Connessione& db, const RichiestaImportazione& r,
                  const AvanzamentoImportazione& avanzamento) {
    const PosizioniCampi& p = r.posizioni;
    ControllaPosizioni(p);
    FileImportato file(r.file);
    const qint64 lunghezza = file.Lunghezza();

    // The file is read and checked whole before anything is written, without the archive's
    // write lock: other clerks keep working while it is read, however slow the file or the
    // gauge. The list is looked at now, so that a list gone or full is told before the file is
    // read, and again under the lock, where the numbers are taken.
    AssegniLetti letti;
    const qint64 primoLetto = PrimoOrdinale(db, r);
    const QByteArray dataZero = DataArchivio::Testo(DataArchivio::Zero).toUtf8();
    const QString separatore(r.separatore);
    const QByteArray separatoreUtf8 = separatore.toUtf8();

    RigheFile testo([&file](char* dove, qint64 quanti) { return file.Leggi(dove, quanti); });
    QByteArrayView riga;
    QList<QByteArrayView> campi;
    // Where the value of a field with doubled quotes is written, one a field.
    std::optional<QByteArray> spazi[6];
    // Lines of one file mostly share a few dates: each is read once.
    QHash<QByteArray, QByteArray> dateLette;
    qint64 numeroRiga = 0;
    for (RigheFile::Esito e; (e = testo.Prossima(riga)) != RigheFile::Esito::Fine;) {
        ++numeroRiga;
        // Even as a first line to skip: reading it whole is what is refused.
        if (e == RigheFile::Esito::TroppoLunga)
            Rifiuta(numeroRiga, Testo(T::RigaTroppoLunga).arg(RigaMassima));
        if (numeroRiga == 1 && r.saltaPrimaRiga)
            campi.clear();
        else if (e == RigheFile::Esito::NonValida)
            Rifiuta(numeroRiga, Testo(T::TestoNonUtf16));
        else
            Dividi(riga, QByteArrayView(separatoreUtf8), campi);
        if (!campi.isEmpty()) {
            if (campi.size() > CampiMassimi)
                Rifiuta(numeroRiga, Testo(T::OltreVentiCampi));
            if (primoLetto + letti.Quanti() > 32767)
                Rifiuta(numeroRiga, Testo(T::ElencoSupererebbeMassimo));
            // Every field's quotes pair, whether it is stored or not.
            for (qsizetype i = 0; i < campi.size(); ++i)
                if (!Virgolette(campi[i]))
                    Rifiuta(numeroRiga, Testo(T::VirgoletteSpaiate).arg(i + 1));
            const auto campo = [&](int posizione, int quale) {
                return CampoRiga(campi, posizione, spazi[quale]).value_or(QByteArrayView());
            };
            // The text fields, as they are stored.
            const int testi[] = {p.citta, p.intestazione, p.firma, p.causa};
            QByteArrayView valori[4];
            for (int k = 0; k < 4; ++k) {
                valori[k] = campo(testi[k], k);
                if (testi[k] && Controllo(valori[k]))
                    Rifiuta(numeroRiga, Testo(T::CampoConCarattereControllo).arg(testi[k]));
                if (testi[k] && TestoConCaratteriNascosti(valori[k]))
                    Rifiuta(numeroRiga, Testo(T::CampoConCarattereNascosto).arg(testi[k]));
            }
            qint64 importo = 0;
            if (p.importo) {
                const QString testoImporto = QString::fromUtf8(campo(p.importo, 4));
                const std::optional<qint64> v = LeggiImporto(testoImporto, r.lingua);
                if (!v)
                    Rifiuta(numeroRiga, Testo(T::ImportoNonValidoNelCampo).arg(p.importo));
                if (OltreCentesimi(testoImporto, r.lingua))
                    Rifiuta(numeroRiga, Testo(T::ImportoOltreCentesimiNelCampo).arg(p.importo));
                if (ImportoNullo(*v))
                    Rifiuta(numeroRiga, Testo(T::ImportoZeroNelCampo).arg(p.importo));
                importo = *v;
            }
            QByteArrayView data = dataZero;
            if (p.data) {
                const QByteArray testoData = campo(p.data, 5).toByteArray();
                auto letta = dateLette.constFind(testoData);
                if (letta == dateLette.cend()) {
                    const std::optional<QDate> v =
                        LeggiData(QString::fromUtf8(testoData), r.lingua, r.oggi);
                    if (!v)
                        Rifiuta(numeroRiga, Testo(T::DataNonValidaNelCampo).arg(p.data));
                    // A file of all different dates keeps no more than a few.
                    if (dateLette.size() >= 512)
                        dateLette.clear();
                    letta = dateLette.insert(testoData, DataArchivio::Testo(*v).toUtf8());
                }
                data = *letta;
            }
            const std::optional<QByteArrayView> celle[AssegniLetti::Testi] = {
                data,
                Limitato(valori[0], LunghezzaCitta, T::CampoCitta, numeroRiga),
                Limitato(valori[1], LunghezzaIntestazione, T::CampoIntestazione, numeroRiga),
                p.firma
                    ? std::optional(Limitato(valori[2], LunghezzaFirma, T::CampoFirma, numeroRiga))
                    : std::nullopt,
                p.causa ? std::optional(
                              Limitato(valori[3], LunghezzaCausa, T::CampoCausale, numeroRiga))
                        : std::nullopt,
            };
            letti.Aggiungi(numeroRiga, importo, celle);
        }
        if (avanzamento)
            avanzamento(testo.Letti(), lunghezza);
    }
    file.ControllaFine();

    // The write: the lock from here to the end. Another clerk may have added to the list
    // meanwhile; the numbers follow what the list holds now.
    Transazione t(db);
    const qint64 primo = PrimoOrdinale(db, r);
    ControllaMassimo(letti, primo);
    try {
        InserimentoRighe righe = InserimentoAssegni(db);
        letti.Scrivi(righe, r.elenco, primo);
    } catch (const ErroreRigaInserita& e) {
        throw ErroreImportazione(Testo(T::ErroreImportazione),
                                 Testo(T::RigaImportazione).arg(e.etichetta).arg(e.Messaggio()));
    }

    // What the list holds now, not what was sent: a trigger or a rule of the archive may have
    // kept some rows out.
    const qint64 aggiunti = letti.Quanti();
    const qint64 scritti = AssegniDaOrdinale(db, r.elenco, primo);
    if (scritti != aggiunti)
        throw ErroreImportazione(Testo(T::ErroreImportazione),
                                 Testo(T::AssegniNuoviDiversi).arg(scritti).arg(aggiunti));
    t.Conferma();
    return int(scritti);
}
