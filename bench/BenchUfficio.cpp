// An office under load: clerks, each a process of its own with its own connection, working
// at once on one archive through the very functions the windows call, for a bounded time:
// - on a PostgreSQL server of the bench's own on this machine (20 clerks by default);
// - on a file archive (4 clerks by default).
// Each clerk repeats, in a random mix and with a short pause between actions (a clerk reads and
// types; --pause 0 runs flat out):
//   add        a cheque added to the end of a list that several clerks share, as the compilation
//              window confirms one (ConvalidaAssegno, AggiungiAssegno);
//   modify     a cheque of the grid it read changed (ModificaAssegno); a row another clerk
//              changed meanwhile is refused, counted, and the grid read again, as the window does;
//   open list  the compilation grid read again (AssegniElenco);
//   import     a new list made as the import window's new-list dialog makes one, and 100 lines
//              imported into it (CreaElenco, ImportaElenco);
//   print      a 100-cheque list printed to a PDF file, as print-cheques does (StampaSuPdf,
//              StampaElencoAssegni);
//   lookup     the code lookup over the lists (CercaCodici read to the end);
//   register   the print register's last 50 rows, as its window reads them.
// With --long-import N, the first clerk also imports N lines into a new list once, a third of the
// way in: what one clerk's long work costs the others shows in their latencies.
// The same 100-cheque print is first timed alone, 15 times after a warm-up, on the same archive.
// At the end it prints per action the count, p50, p99 and maximum latency and the throughput,
// then checks that nothing was lost: every add present once, where it was added; every list
// numbered 1..N without a gap; every import's list holding a cheque for each line; the register's
// chain whole and, once prints are recorded there, each print's run whole (a start, its 100
// printed rows, an end that says finished). It ends with the targets, met or not.
// Exit status 1 when a check fails or an action failed for any reason but a refused conflict
// ("archive in use" counts as a failure on the server; on the file only when it came before
// the busy time-out had run out), never on a time.
//
// Run with: bench_ufficio [--seconds S] [--clerks N] [--file-clerks N] [--pause MS]
//                         [--engine server|file|both] [--long-import N] [--trace-slow MS]
//                         [--pdf-folder DIR] [--seed N]
// Needs no display.
#include "ServerPostgres.h"
#include "TestoImportazione.h"
#include "archive/Connessione.h"
#include "archive/CopiaArchivio.h"
#include "archive/Elenchi.h"
#include "archive/ErroreArchivio.h"
#include "archive/LettoreRighe.h"
#include "archive/Registro.h"
#include "archive/Ricerche.h"
#include "archive/Transazione.h"
#include "base/Impostazioni.h"
#include "base/Programma.h"
#include "base/Testi.h"
#include "lists/ImportaElenco.h"
#include "lists/RegoleElenchi.h"
#include "lists/RicercaCodici.h"
#include "printing/StampaElenco.h"
#include "printing/SuperficieQt.h"
#include "shell/compiti/Stampa.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <execinfo.h>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace {

enum Azione {
    Aggiunta,
    Modifica,
    Apertura,
    Importazione,
    Stampa,
    Ricerca,
    Registro,
    ImportazioneLunga,
    Azioni
};
constexpr std::array<const char*, Azioni> NomiAzioni = {
    "add", "modify", "open list", "import 100", "print 100", "lookup", "register", "long import"};
// How often a clerk does each, out of 100; the long import only once, when asked for.
constexpr std::array<int, Azioni> Pesi = {30, 20, 8, 7, 5, 20, 10, 0};

constexpr int ElenchiCondivisi = 4;
constexpr int AssegniIniziali = 20; // in each shared list at the start
constexpr int AssegniStampa = 100;
constexpr int RigheImportate = 100;
constexpr int ElenchiRicerca = 2000;
constexpr int StampeDaSole = 15;
const QString Marca = QStringLiteral("Impiegato ");

// Targets with the office's clerks on the server.
constexpr double P99AggiuntaMs = 50;
constexpr double P99RicercaMs = 100;
constexpr double StampaSottoCarico = 1.2;

QString Chi = QStringLiteral("bench_ufficio"); // or the clerk whose process this is

[[noreturn]] void Fallisci(const QString& testo) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(Chi), qPrintable(testo));
    std::exit(1);
}

// The archive the clerks share: the list printed, the model it is printed with, the lists
// that several clerks add to.
struct Ufficio {
    QString percorso;
    qint32 elencoStampa = 0;
    qint32 modello = 0;
    QList<qint32> condivisi;
};

// A new archive at `percorso` holding the office's model, its 100-cheque list (bench_stampa's
// model "Banca" and list, copied from a file that bench makes), the shared lists and the lists
// the lookup searches.
Ufficio PreparaUfficio(const QString& percorso, bool suFile, const QString& cartella) {
    const QString sorgente = cartella + QStringLiteral("/sorgente.mdb");
    QProcess p;
    p.start(QStringLiteral(BENCH_STAMPA), {QStringLiteral("--write-archive=") + sorgente,
                                           QStringLiteral("--cheques=%1").arg(AssegniStampa)});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        Fallisci(QStringLiteral("bench_stampa --write-archive failed: ") +
                 QString::fromLocal8Bit(p.readAllStandardError()));
    if (!suFile)
        CopiaArchivio(Connessione::Apri(sorgente), percorso);
    else if (!QFile::rename(sorgente, percorso))
        Fallisci(QStringLiteral("cannot move the archive to ") + percorso);
    Ufficio u;
    u.percorso = percorso;
    const Connessione db = Connessione::Apri(percorso);
    const std::optional<qint32> modello = CercaModello(db, QStringLiteral("Banca"));
    if (!modello)
        Fallisci(QStringLiteral("no model \"Banca\" in the archive"));
    u.modello = *modello;
    u.elencoStampa = 1;
    if (AssegniElenco(db, u.elencoStampa).size() != AssegniStampa)
        Fallisci(QStringLiteral("the list to print does not hold %1 cheques").arg(AssegniStampa));
    static const char* const mesi[] = {"gennaio",   "febbraio", "marzo",    "aprile",
                                       "maggio",    "giugno",   "luglio",   "agosto",
                                       "settembre", "ottobre",  "novembre", "dicembre"};
    Transazione t(db);
    for (int i = 0; i < ElenchiRicerca; ++i)
        InserisciElenco(db, QStringLiteral("Fornitori %1 %2 lotto %3")
                                .arg(QString::fromUtf8(mesi[i % 12]))
                                .arg(2000 + i % 27)
                                .arg(i));
    for (int i = 1; i <= ElenchiCondivisi; ++i) {
        const qint32 elenco =
            InserisciElenco(db, QStringLiteral("Ufficio, elenco comune %1").arg(i));
        u.condivisi << elenco;
        for (int k = 1; k <= AssegniIniziali; ++k) {
            Assegno a;
            a.elenco = elenco;
            a.importo = qint64(k) * 1234500;
            a.data = QDate(2026, 3, k % 28 + 1);
            a.citta = QStringLiteral("Parma");
            a.intestazione = QStringLiteral("Fornitore di partenza %1-%2").arg(i).arg(k);
            a.firma = QStringLiteral("Il tesoriere");
            a.causa = QStringLiteral("Saldo %1").arg(k);
            AggiungiAssegno(db, a);
        }
    }
    t.Conferma();
    return u;
}

// ---- one clerk ----

// What a clerk did, as it writes it for the bench and the bench reads it back.
struct Resoconto {
    std::array<std::vector<double>, Azioni> latenze; // milliseconds
    std::array<std::vector<double>, Azioni> cpu;     // the clerk's processor time, milliseconds
    std::array<int, Azioni> conflitti{};             // refused: another clerk changed the row
    std::array<int, Azioni> inUso{};                 // "archive in use": the busy time-out ran out
    std::vector<double> attesaInUso;                 // how long each of those waited, ms
    QStringList errori;                              // every other failure, with its action
    struct Aggiunto {
        QString marca;
        qint32 indice, elenco;
    };
    QList<Aggiunto> aggiunti;
    QList<std::pair<qint32, int>> importati; // the lists imported into, and their lines
    int stampe = 0;

    QByteArray Testo() const {
        QByteArray t;
        for (int a = 0; a < Azioni; ++a) {
            for (const auto& [segno, serie] : {std::pair{"L ", &latenze}, std::pair{"P ", &cpu}}) {
                t += segno + QByteArray::number(a);
                for (double ms : (*serie)[size_t(a)])
                    t += ' ' + QByteArray::number(ms, 'f', 3);
                t += '\n';
            }
            t += "C " + QByteArray::number(a) + ' ' + QByteArray::number(conflitti[size_t(a)]) +
                 ' ' + QByteArray::number(inUso[size_t(a)]) + '\n';
        }
        for (const Aggiunto& x : aggiunti)
            t += "A " + QByteArray::number(x.indice) + ' ' + QByteArray::number(x.elenco) + ' ' +
                 x.marca.toUtf8() + '\n';
        for (const auto& [e, n] : importati)
            t += "I " + QByteArray::number(e) + ' ' + QByteArray::number(n) + '\n';
        t += "S " + QByteArray::number(stampe) + "\nW";
        for (double ms : attesaInUso)
            t += ' ' + QByteArray::number(ms, 'f', 3);
        t += '\n';
        for (QString e : errori)
            t += "E " + e.replace(u'\n', u' ').toUtf8() + '\n';
        return t;
    }

    void Aggiungi(const QByteArray& testo) {
        for (const QByteArray& riga : testo.split('\n')) {
            if (riga.isEmpty())
                continue;
            const QList<QByteArray> parti = riga.mid(2).split(' ');
            switch (riga[0]) {
            case 'L':
            case 'P':
                for (qsizetype i = 1; i < parti.size(); ++i)
                    (riga[0] == 'L' ? latenze : cpu)[size_t(parti[0].toInt())].push_back(
                        parti[i].toDouble());
                break;
            case 'C':
                conflitti[size_t(parti[0].toInt())] += parti[1].toInt();
                inUso[size_t(parti[0].toInt())] += parti[2].toInt();
                break;
            case 'A':
                aggiunti << Aggiunto{
                    QString::fromUtf8(riga.mid(2 + parti[0].size() + 1 + parti[1].size() + 1)),
                    parti[0].toInt(), parti[1].toInt()};
                break;
            case 'I':
                importati << std::pair{qint32(parti[0].toInt()), parti[1].toInt()};
                break;
            case 'S':
                stampe += parti[0].toInt();
                break;
            case 'W':
                for (const QByteArray& ms : parti)
                    if (!ms.isEmpty())
                        attesaInUso.push_back(ms.toDouble());
                break;
            case 'E':
                errori << QString::fromUtf8(riga.mid(2));
                break;
            }
        }
    }
};

// The processor time of this process so far, in milliseconds: beside the wall time, it shows
// how much of a slow action was waiting (for a lock, the server or a processor).
double Processore() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The cheque the boxes hold, as cmdConferma checks it; a refusal raises its notice.
Assegno Convalida(const TestiAssegno& testi, bool aggiunta) {
    std::variant<Assegno, RifiutoAssegno> esito =
        ConvalidaAssegno(testi, Lingua::Italiano, Oggi(), aggiunta);
    if (const RifiutoAssegno* rifiuto = std::get_if<RifiutoAssegno>(&esito))
        throw Errore(Testo(rifiuto->testo));
    return std::get<Assegno>(esito);
}

class Impiegato {
public:
    // `righeLunghe`: the lines of the long import this clerk may do, 0 for none; the PDF goes
    // to `cartellaStampe`, else to `cartella` with the files it imports.
    Impiegato(const Ufficio& ufficio, int numero, quint32 seme, const QString& cartella,
              int righeLunghe = 0, const QString& cartellaStampe = {})
        : ufficio(ufficio), numero(numero), caso(seme), db(Connessione::Apri(ufficio.percorso)),
          pdf((cartellaStampe.isEmpty() ? cartella : cartellaStampe) +
              QStringLiteral("/impiegato-%1.pdf").arg(numero)),
          importa(cartella + QStringLiteral("/impiegato-%1.txt").arg(numero)),
          importaLungo(cartella + QStringLiteral("/impiegato-%1-lungo.txt").arg(numero)),
          righeLunghe(righeLunghe) {
        Scrivi(importa, RigheImportate);
        if (righeLunghe > 0)
            Scrivi(importaLungo, righeLunghe);
        ApriElenco();
    }

    // One action, timed; a refusal or a failure is counted, never raised.
    void Esegui(Azione azione) {
        QElapsedTimer t;
        t.start();
        const double cpu0 = Processore();
        try {
            switch (azione) {
            case Aggiunta:
                Aggiungi();
                break;
            case Modifica:
                Modifica_();
                break;
            case Apertura:
                ApriElenco();
                break;
            case ImportazioneLunga:
                Importa(importaLungo, righeLunghe);
                break;
            case Importazione:
                Importa(importa, RigheImportate);
                break;
            case Stampa:
                Stampa_();
                break;
            case Ricerca:
                Cerca();
                break;
            case Registro:
                LeggiRegistro();
                break;
            case Azioni:
                break;
            }
        } catch (const Errore& e) {
            if (e.Testo() == Testo(T::ArchivioInUso)) {
                ++resoconto.inUso[azione];
                resoconto.attesaInUso.push_back(t.nsecsElapsed() / 1e6);
            } else
                resoconto.errori << QString::fromUtf8(NomiAzioni[azione]) + QStringLiteral(": ") +
                                        e.Messaggio();
            return;
        }
        resoconto.latenze[azione].push_back(t.nsecsElapsed() / 1e6);
        resoconto.cpu[azione].push_back(Processore() - cpu0);
        if (lento > 0 && t.elapsed() >= lento)
            std::fprintf(stderr, "slow: clerk %d, %s at %s took %.1f ms (cpu %.1f ms)\n", numero,
                         NomiAzioni[azione],
                         qPrintable(QDateTime::currentDateTime()
                                        .addMSecs(-t.elapsed())
                                        .toString(QStringLiteral("hh:mm:ss.zzz"))),
                         t.nsecsElapsed() / 1e6, resoconto.cpu[azione].back());
    }

    Azione Scegli() {
        std::discrete_distribution<int> d(Pesi.begin(), Pesi.end());
        return Azione(d(caso));
    }
    std::mt19937& Caso() { return caso; }
    int lento = 0; // an action that takes this many ms or more is named on standard error
    Resoconto resoconto;

private:
    // The compilation window opened on one of the shared lists: its grid read.
    void ApriElenco() {
        if (elenco == 0)
            elenco = ufficio.condivisi[int(caso() % ufficio.condivisi.size())];
        griglia = AssegniElenco(db, elenco);
    }

    void Aggiungi() {
        const QString marca = Marca + QStringLiteral("%1, assegno %2").arg(numero).arg(++aggiunte);
        const TestiAssegno testi{
            QStringLiteral("Reggio nell'Emilia"),
            QStringLiteral("%1/03/2026").arg(aggiunte % 28 + 1, 2, 10, QLatin1Char('0')),
            marca,
            QStringLiteral("%1,%2").arg(caso() % 90000 + 1).arg(caso() % 90 + 10),
            QStringLiteral("Fattura %1").arg(aggiunte),
            QStringLiteral("Il tesoriere")};
        Assegno assegno = Convalida(testi, true);
        assegno.elenco = elenco;
        AggiungiAssegno(db, assegno);
        griglia << assegno;
        resoconto.aggiunti << Resoconto::Aggiunto{marca, assegno.indice, assegno.elenco};
    }

    // The amount and the reason of a cheque of the grid changed, as typed into the boxes; the
    // payee stays, so that every add can be found again.
    void Modifica_() {
        if (griglia.isEmpty())
            return ApriElenco();
        const int riga = int(caso() % griglia.size());
        const Assegno primo = griglia[riga];
        TestiAssegno testi = TestiAssegnoDi(primo, Lingua::Italiano);
        testi.importo = QStringLiteral("%1,%2").arg(caso() % 90000 + 1).arg(caso() % 90 + 10);
        testi.causale = QStringLiteral("Cambiata da %1").arg(numero);
        Assegno nuovo = Convalida(testi, false);
        nuovo.indice = primo.indice;
        nuovo.elenco = primo.elenco;
        nuovo.ordinale = primo.ordinale;
        if (ModificaAssegno(db, primo, nuovo) == EsitoAssegno::Fatto) {
            griglia[riga] = nuovo;
            return;
        }
        // The window shows the list as it is now.
        ++resoconto.conflitti[Modifica];
        griglia = AssegniElenco(db, elenco);
    }

    static void Scrivi(const QString& file, int righe) {
        QFile f(file);
        const QByteArray testo = TestoImportazione(righe);
        if (!f.open(QIODevice::WriteOnly) || f.write(testo) != testo.size() || !f.flush())
            Fallisci(QStringLiteral("cannot write ") + file);
    }

    void Importa(const QString& file, int righe) {
        const std::variant<qint32, T> nuovo = CreaElenco(
            db,
            QStringLiteral("Importazione %1-%2").arg(numero).arg(resoconto.importati.size() + 1));
        if (const T* rifiuto = std::get_if<T>(&nuovo))
            throw Errore(Testo(*rifiuto));
        RichiestaImportazione r;
        r.file = file;
        r.elenco = std::get<qint32>(nuovo);
        r.separatore = u'|';
        r.posizioni = {4, 2, 1, 3, 6, 5};
        r.lingua = Lingua::Italiano;
        r.oggi = Oggi();
        r.soloElencoVuoto = true;
        if (const int n = ImportaElenco(db, r); n != righe)
            throw Errore(QStringLiteral("the import stored %1 cheques").arg(n));
        resoconto.importati << std::pair{r.elenco, righe};
    }

    void Stampa_() {
        StampaSuPdf(pdf, [&](SuperficieQt& superficie) {
            RichiestaStampa r;
            r.elenco = ufficio.elencoStampa;
            r.indiceModello = ufficio.modello;
            r.archivio = db;
            // The same list again and again: each print after the first is a reprint.
            r.ristampe = Ristampe::Ammesse;
            r.calibrazione = Calibrazione{};
            StampaElencoAssegni(r, superficie);
        });
        ++resoconto.stampe;
    }

    void Cerca() {
        static const char* const radici[] = {"2013", "marzo", "lotto 1", "dicembre 20", "comune"};
        LeggiTesti(CercaCodici(db, QStringLiteral("Elenchi"),
                               {QStringLiteral("Indice"), QStringLiteral("Descrizione")},
                               QString::fromUtf8(radici[caso() % 5])));
    }

    // The register's window opened on no filter: its newest rows.
    void LeggiRegistro() {
        QVariantList valori;
        const QString dove = CondizioneRegistro(db, FiltroRegistro{}, valori);
        LettoreRighe righe(db,
                           QStringLiteral("SELECT %1 FROM RegistroStampe r WHERE %2 ORDER BY "
                                          "Voce DESC LIMIT 50")
                               .arg(ColonneRegistro(), dove),
                           valori);
        while (righe.Avanza())
            LeggiVoceRegistro(righe);
    }

    const Ufficio& ufficio;
    int numero;
    std::mt19937 caso;
    Connessione db;
    QString pdf, importa, importaLungo;
    int righeLunghe;
    qint32 elenco = 0;
    QList<Assegno> griglia;
    int aggiunte = 0;
};

// A clerk's process: waits for the start, works until the end, writes what it did.
int Lavora(const QCommandLineParser& riga) {
    Ufficio u;
    u.percorso = riga.value(QStringLiteral("database"));
    u.elencoStampa = riga.value(QStringLiteral("print-list")).toInt();
    u.modello = riga.value(QStringLiteral("model")).toInt();
    for (const QString& e : riga.value(QStringLiteral("shared")).split(u','))
        u.condivisi << e.toInt();
    const int numero = riga.value(QStringLiteral("clerk")).toInt();
    const qint64 inizio = riga.value(QStringLiteral("start")).toLongLong();
    const qint64 fine = riga.value(QStringLiteral("end")).toLongLong();
    const int pausa = riga.value(QStringLiteral("pause")).toInt();
    const QString uscita = riga.value(QStringLiteral("out"));
    const int lento = riga.value(QStringLiteral("trace-slow")).toInt();
    Impiegato impiegato(
        u, numero, riga.value(QStringLiteral("seed")).toUInt() * 7919u + quint32(numero),
        QFileInfo(uscita).absolutePath(), riga.value(QStringLiteral("long-import")).toInt(),
        riga.value(QStringLiteral("pdf-folder")));
    impiegato.lento = lento;
    // A first print loads the fonts: done before the start, as a clerk's program has printed
    // before; it counts among the runs, not among the times.
    impiegato.Esegui(Stampa);
    impiegato.resoconto.latenze[Stampa].clear();
    impiegato.resoconto.cpu[Stampa].clear();
    if (const qint64 attesa = inizio - QDateTime::currentMSecsSinceEpoch(); attesa > 0)
        QThread::msleep(quint64(attesa));
    std::uniform_int_distribution<int> pause(0, 2 * pausa);
    // The long import, when this clerk has one, a third of the way in.
    bool lungaFatta = riga.value(QStringLiteral("long-import")).toInt() <= 0;
    const qint64 terzo = inizio + (fine - inizio) / 3;
    while (QDateTime::currentMSecsSinceEpoch() < fine) {
        const bool lunga = !lungaFatta && QDateTime::currentMSecsSinceEpoch() >= terzo;
        lungaFatta = lungaFatta || lunga;
        impiegato.Esegui(lunga ? ImportazioneLunga : impiegato.Scegli());
        if (pausa > 0)
            QThread::msleep(quint64(pause(impiegato.Caso())));
    }
    QFile f(uscita);
    const QByteArray testo = impiegato.resoconto.Testo();
    if (!f.open(QIODevice::WriteOnly) || f.write(testo) != testo.size() || !f.flush())
        Fallisci(QStringLiteral("cannot write ") + uscita);
    f.close();
    if (f.error() != QFile::NoError)
        Fallisci(QStringLiteral("cannot write ") + uscita);
    return 0;
}

// ---- the office ----

double Percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t rango = size_t(std::ceil(p * double(v.size())));
    return v[std::clamp<size_t>(rango, 1, v.size()) - 1];
}

double Mediana(std::vector<double> v) {
    return Percentile(std::move(v), 0.5);
}

// What the end of a run found lost or broken; empty when nothing.
QStringList Verifica(const Ufficio& u, const Resoconto& r, int stampeDaSole) {
    QStringList guasti;
    const Connessione db = Connessione::Apri(u.percorso);
    // Every add present once, where it was added.
    QHash<QString, QList<std::pair<qint32, qint32>>> trovati;
    for (qint32 e : u.condivisi)
        for (const Assegno& a : AssegniElenco(db, e))
            if (a.intestazione.startsWith(Marca))
                trovati[a.intestazione] << std::pair{a.indice, a.elenco};
    int persi = 0, doppi = 0, altrove = 0;
    QSet<QString> attesi;
    for (const Resoconto::Aggiunto& a : r.aggiunti) {
        attesi << a.marca;
        const auto& t = trovati.value(a.marca);
        if (t.isEmpty())
            ++persi;
        else if (t.size() > 1)
            ++doppi;
        else if (t.first() != std::pair{a.indice, a.elenco})
            ++altrove;
    }
    int ignoti = 0;
    for (auto i = trovati.cbegin(); i != trovati.cend(); ++i)
        ignoti += attesi.contains(i.key()) ? 0 : int(i.value().size());
    std::printf("  adds: %lld done, %d lost, %d twice, %d elsewhere, %d stored but not reported\n",
                qlonglong(r.aggiunti.size()), persi, doppi, altrove, ignoti);
    if (persi || doppi || altrove || ignoti)
        guasti << QStringLiteral("adds lost or doubled");
    // Every list numbered 1..N.
    const RigheTesto elenchi =
        LeggiTesti(CercaCodici(db, QStringLiteral("Elenchi"), {QStringLiteral("Indice")}, {}));
    QHash<qint32, int> assegniDi;
    int buchi = 0;
    for (int i = 0; i < elenchi.Righe(); ++i) {
        const qint32 e = elenchi.Cella(i, 0).toInt();
        const QList<Assegno> assegni = AssegniElenco(db, e);
        assegniDi[e] = int(assegni.size());
        for (int k = 0; k < assegni.size(); ++k)
            if (assegni[k].ordinale != k + 1) {
                ++buchi;
                break;
            }
    }
    std::printf("  lists: %d, %d not numbered 1..N\n", elenchi.Righe(), buchi);
    if (buchi)
        guasti << QStringLiteral("lists with gaps");
    int importazioniMonche = 0;
    for (const auto& [e, n] : r.importati)
        importazioniMonche += assegniDi.value(e) != n;
    std::printf("  imports: %lld done, %d not holding the cheques of their lines\n",
                qlonglong(r.importati.size()), importazioniMonche);
    if (importazioniMonche)
        guasti << QStringLiteral("imports incomplete");
    // The register: its chain, and each print's run.
    const VerificaRegistro catena = VerificaCatena(db);
    std::printf("  register: %s\n", qPrintable(catena.Messaggio()));
    if (!catena.Integro())
        guasti << QStringLiteral("register chain broken");
    struct Corsa {
        int inizi = 0, stampati = 0, fini = 0;
        bool finita = false;
    };
    std::map<qint64, Corsa> corse;
    LettoreRighe righe(
        db, QStringLiteral("SELECT %1 FROM RegistroStampe ORDER BY Voce").arg(ColonneRegistro()));
    qint64 senzaCorsa = 0;
    while (righe.Avanza()) {
        const VoceRegistro v = LeggiVoceRegistro(righe);
        if (!v.esecuzione) {
            ++senzaCorsa;
            continue;
        }
        Corsa& c = corse[*v.esecuzione];
        c.inizi += v.evento == EventoRegistro::Inizio;
        // A reprint of the list counts as its print: each cheque on paper once a run.
        c.stampati += v.Stampa();
        if (v.evento == EventoRegistro::Fine) {
            ++c.fini;
            c.finita = v.esito == EsitoFinita;
        }
    }
    const int stampe = r.stampe + stampeDaSole;
    if (corse.empty() && senzaCorsa == 0) {
        std::printf("  print runs: %d printed, none recorded in the register\n", stampe);
    } else {
        int monche = 0;
        for (const auto& [voce, c] : corse)
            monche += c.inizi != 1 || c.fini != 1 || !c.finita || c.stampati != AssegniStampa;
        std::printf("  print runs: %d printed, %zu recorded, %d not whole (a start, %d printed, "
                    "a finished end), %lld rows outside a run\n",
                    stampe, corse.size(), monche, AssegniStampa, qlonglong(senzaCorsa));
        if (monche || senzaCorsa || int(corse.size()) != stampe)
            guasti << QStringLiteral("print runs not whole in the register");
    }
    return guasti;
}

struct Esito {
    bool sano = true;
    double aggiuntaP99 = 0, ricercaP99 = 0, stampaDaSola = 0, stampaSottoCarico = 0;
    int inUso = 0;
    int inUsoPrima = 0; // "archive in use" after a shorter wait than the engine's time-out
};

// How a run goes, as the command line sets it.
struct Prova {
    int secondi = 60;
    int pausa = 200;
    int righeLunghe = 0;
    int lento = 0;
    quint32 seme = 1;
    QString cartellaStampe; // where the prints go; empty: the bench's temporary folder
};

// A run of `impiegati` clerks on the archive at `percorso` (made there); `attesaMassima` is the
// engine's time-out for the write lock, after which a clerk is told "archive in use".
Esito MisuraUfficio(const QString& nome, const QString& percorso, int impiegati, int attesaMassima,
                    const Prova& prova, const QTemporaryDir& cartella) {
    const int secondi = prova.secondi, pausa = prova.pausa;
    const quint32 seme = prova.seme;
    std::printf("\n== %s: %d clerks for %d s, pause 0-%d ms between actions ==\n", qPrintable(nome),
                impiegati, secondi, 2 * pausa);
    const QString sua = cartella.filePath(nome);
    QDir().mkpath(sua);
    const Ufficio u = PreparaUfficio(percorso, nome == QStringLiteral("file"), sua);

    // The print alone, on the same archive, before anyone works.
    Esito esito;
    std::vector<double> sola, solaCpu;
    {
        Impiegato solo(u, 0, seme, sua, 0, prova.cartellaStampe);
        for (int i = 0; i <= StampeDaSole; ++i)
            solo.Esegui(Stampa);
        if (!solo.resoconto.errori.isEmpty())
            Fallisci(solo.resoconto.errori.first());
        sola.assign(solo.resoconto.latenze[Stampa].begin() + 1,
                    solo.resoconto.latenze[Stampa].end());
        solaCpu.assign(solo.resoconto.cpu[Stampa].begin() + 1, solo.resoconto.cpu[Stampa].end());
    }
    esito.stampaDaSola = Mediana(sola);

    const qint64 inizio = QDateTime::currentMSecsSinceEpoch() + 3000 + 100 * impiegati;
    const qint64 fine = inizio + qint64(secondi) * 1000;
    QStringList condivisi;
    for (qint32 e : u.condivisi)
        condivisi << QString::number(e);
    std::vector<std::unique_ptr<QProcess>> processi;
    for (int k = 1; k <= impiegati; ++k) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--clerk"),       QString::number(k),
             QStringLiteral("--database"),    u.percorso,
             QStringLiteral("--print-list"),  QString::number(u.elencoStampa),
             QStringLiteral("--model"),       QString::number(u.modello),
             QStringLiteral("--shared"),      condivisi.join(u','),
             QStringLiteral("--start"),       QString::number(inizio),
             QStringLiteral("--end"),         QString::number(fine),
             QStringLiteral("--pause"),       QString::number(pausa),
             QStringLiteral("--seed"),        QString::number(seme),
             QStringLiteral("--long-import"), QString::number(k == 1 ? prova.righeLunghe : 0),
             QStringLiteral("--trace-slow"),  QString::number(prova.lento),
             QStringLiteral("--pdf-folder"),  prova.cartellaStampe,
             QStringLiteral("--out"),         sua + QStringLiteral("/impiegato-%1.log").arg(k)});
        processi.push_back(std::move(p));
    }
    Resoconto tutti;
    for (int k = 1; k <= impiegati; ++k) {
        QProcess& p = *processi[size_t(k - 1)];
        if (!p.waitForFinished(int(fine - QDateTime::currentMSecsSinceEpoch()) + 300000) ||
            p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            Fallisci(QStringLiteral("clerk %1 did not end well: %2, exit code %3")
                         .arg(k)
                         .arg(p.exitStatus() == QProcess::CrashExit ? QStringLiteral("crashed")
                                                                    : p.errorString())
                         .arg(p.exitCode()));
        QFile f(sua + QStringLiteral("/impiegato-%1.log").arg(k));
        if (!f.open(QIODevice::ReadOnly))
            Fallisci(QStringLiteral("no log of clerk %1").arg(k));
        tutti.Aggiungi(f.readAll());
    }

    std::printf("%-12s %7s %9s %9s %9s %9s %8s %9s %7s\n", "action", "count", "p50 ms", "p99 ms",
                "max ms", "cpu p50", "per s", "conflicts", "in use");
    size_t totale = 0;
    for (int a = 0; a < Azioni; ++a) {
        const std::vector<double>& v = tutti.latenze[size_t(a)];
        totale += v.size();
        std::printf("%-12s %7zu %9.1f %9.1f %9.1f %9.1f %8.1f %9d %7d\n", NomiAzioni[size_t(a)],
                    v.size(), Percentile(v, 0.5), Percentile(v, 0.99),
                    v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()),
                    Percentile(tutti.cpu[size_t(a)], 0.5), double(v.size()) / secondi,
                    tutti.conflitti[size_t(a)], tutti.inUso[size_t(a)]);
        esito.inUso += tutti.inUso[size_t(a)];
    }
    std::printf("%-12s %7zu %49.1f actions/s\n", "all", totale, double(totale) / secondi);
    std::printf("print 100 alone: median %.1f ms (cpu %.1f ms) over %d; under load: median %.1f ms "
                "(cpu %.1f ms), %.2fx\n",
                esito.stampaDaSola, Mediana(solaCpu), StampeDaSole, Mediana(tutti.latenze[Stampa]),
                Mediana(tutti.cpu[Stampa]), Mediana(tutti.latenze[Stampa]) / esito.stampaDaSola);
    esito.aggiuntaP99 = Percentile(tutti.latenze[Aggiunta], 0.99);
    esito.ricercaP99 = Percentile(tutti.latenze[Ricerca], 0.99);
    esito.stampaSottoCarico = Mediana(tutti.latenze[Stampa]);
    QMap<QString, int> errori;
    for (const QString& e : tutti.errori)
        ++errori[e];
    for (auto i = errori.cbegin(); i != errori.cend(); ++i)
        std::printf("  %d times: %s\n", i.value(), qPrintable(i.key()));
    for (double ms : tutti.attesaInUso)
        esito.inUsoPrima += ms < 0.95 * attesaMassima;
    std::printf("errors other than refused conflicts: %lld, archive in use: %d",
                qlonglong(tutti.errori.size()), esito.inUso);
    if (!tutti.attesaInUso.empty())
        std::printf(" (after waits of %.0f to %.0f ms; %d before the %d ms time-out)",
                    *std::min_element(tutti.attesaInUso.begin(), tutti.attesaInUso.end()),
                    *std::max_element(tutti.attesaInUso.begin(), tutti.attesaInUso.end()),
                    esito.inUsoPrima, attesaMassima);
    std::printf("\n");
    std::printf("checks:\n");
    const QStringList guasti = Verifica(u, tutti, StampeDaSole + 1);
    esito.sano = guasti.isEmpty() && tutti.errori.isEmpty() && esito.inUsoPrima == 0;
    return esito;
}

const char* Si(bool ok) {
    return ok ? "met" : "NOT met";
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's own folder for its runtime files, which a bench run started by root may lack.
    const QTemporaryDir esecuzione;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", esecuzione.path().toLocal8Bit());
    QGuiApplication app(argc, argv);
    QCommandLineParser riga;
    riga.addHelpOption();
    const auto opzione = [&](const char* nome, const char* aiuto, const char* valore,
                             const char* predefinito = nullptr) {
        QCommandLineOption o(QString::fromUtf8(nome), QString::fromUtf8(aiuto),
                             QString::fromUtf8(valore));
        if (predefinito)
            o.setDefaultValue(QString::fromUtf8(predefinito));
        riga.addOption(o);
    };
    opzione("seconds", "How long the clerks work (default 60).", "S", "60");
    opzione("clerks", "Clerks on the server (default 20).", "N", "20");
    opzione("file-clerks", "Clerks on the file archive (default 4).", "N", "4");
    opzione("pause", "A clerk's mean pause between actions, in ms (default 200).", "MS", "200");
    opzione("engine", "server, file or both (default both).", "E", "both");
    opzione("long-import",
            "Lines of one import the first clerk makes a third of the way in (default 0: none).",
            "N", "0");
    opzione("trace-slow", "Name on standard error every action that takes MS or more.", "MS", "0");
    opzione("pdf-folder",
            "Where the clerks print (default: the bench's temporary folder); a folder in memory "
            "(/dev/shm) shows what the disk's flushes of each PDF cost.",
            "DIR");
    opzione("seed", "The seed of the clerks' choices (default 1).", "N", "1");
    // A clerk's own process, started by the bench.
    for (const char* nome :
         {"clerk", "database", "print-list", "model", "shared", "start", "end", "out"}) {
        QCommandLineOption o(QString::fromUtf8(nome), QString(), QStringLiteral("V"));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        riga.addOption(o);
    }
    riga.process(app);
    try {
        if (riga.isSet(QStringLiteral("clerk"))) {
            // A clerk that crashes says where, on standard error: the bench names it.
            void* sopra[1];
            backtrace(sopra, 1); // loads what the handler needs, outside it
            std::signal(SIGSEGV, [](int) {
                void* indirizzi[64];
                const int n = backtrace(indirizzi, 64);
                backtrace_symbols_fd(indirizzi, n, 2);
                std::signal(SIGSEGV, SIG_DFL);
                std::raise(SIGSEGV);
            });
            Chi = QStringLiteral("bench_ufficio, clerk ") + riga.value(QStringLiteral("clerk"));
            return Lavora(riga);
        }

        Prova prova;
        prova.secondi = std::max(1, riga.value(QStringLiteral("seconds")).toInt());
        prova.pausa = std::max(0, riga.value(QStringLiteral("pause")).toInt());
        prova.seme = riga.value(QStringLiteral("seed")).toUInt();
        prova.righeLunghe = riga.value(QStringLiteral("long-import")).toInt();
        prova.lento = riga.value(QStringLiteral("trace-slow")).toInt();
        // Each run's own folder in it, so that nothing of another run is printed over.
        const QString stampe = riga.value(QStringLiteral("pdf-folder"));
        std::optional<QTemporaryDir> cartellaStampe;
        if (!stampe.isEmpty()) {
            cartellaStampe.emplace(stampe + QStringLiteral("/bench_ufficio-XXXXXX"));
            if (!cartellaStampe->isValid())
                Fallisci(QStringLiteral("cannot make a folder in ") + stampe);
            prova.cartellaStampe = cartellaStampe->path();
        }
        const QString motore = riga.value(QStringLiteral("engine"));
        QTemporaryDir cartella;
        QFile carico(QStringLiteral("/proc/loadavg"));
        std::printf("bench_ufficio on %d processors, load average %s", QThread::idealThreadCount(),
                    carico.open(QIODevice::ReadOnly) ? carico.readLine().constData() : "?\n");
        bool sano = true;
        if (motore == QStringLiteral("server") || motore == QStringLiteral("both")) {
            ServerPostgres& server = ServerPostgres::Condiviso();
            if (!server.Avviato())
                Fallisci(QStringLiteral("no PostgreSQL server: ") + server.Errore());
            const QString uri = server.NuovoDatabase();
            if (uri.isEmpty())
                Fallisci(QStringLiteral("no new database: ") + server.Errore());
            const int impiegati = riga.value(QStringLiteral("clerks")).toInt();
            // The server's lock_timeout, which the program sets on its connections.
            const Esito e =
                MisuraUfficio(QStringLiteral("server"), uri, impiegati, 5000, prova, cartella);
            sano = sano && e.sano;
            std::printf("targets, %d clerks on the server:\n", impiegati);
            std::printf("  p99 of an add %.1f ms <= %.0f ms: %s\n", e.aggiuntaP99, P99AggiuntaMs,
                        Si(e.aggiuntaP99 <= P99AggiuntaMs));
            std::printf("  p99 of a lookup %.1f ms <= %.0f ms: %s\n", e.ricercaP99, P99RicercaMs,
                        Si(e.ricercaP99 <= P99RicercaMs));
            std::printf("  print 100 under load %.1f ms <= %.1fx alone (%.1f ms): %s\n",
                        e.stampaSottoCarico, StampaSottoCarico, e.stampaDaSola,
                        Si(e.stampaSottoCarico <= StampaSottoCarico * e.stampaDaSola));
            std::printf("  nothing lost, no error but refused conflicts: %s\n",
                        Si(e.sano && e.inUso == 0));
            sano = sano && e.inUso == 0;
        }
        if (motore == QStringLiteral("file") || motore == QStringLiteral("both")) {
            const Esito e = MisuraUfficio(QStringLiteral("file"),
                                          cartella.filePath(QStringLiteral("ufficio.mdb")),
                                          riga.value(QStringLiteral("file-clerks")).toInt(), 2000,
                                          prova, cartella); // SQLite's busy time-out
            sano = sano && e.sano;
            std::printf("targets on the file: nothing lost, no error, no \"archive in use\" "
                        "before the busy time-out: %s\n",
                        Si(e.sano));
        }
        return sano ? 0 : 1;
    } catch (const Errore& e) {
        Fallisci(e.Messaggio());
    } catch (const std::exception& e) {
        Fallisci(QString::fromLocal8Bit(e.what()));
    }
}
