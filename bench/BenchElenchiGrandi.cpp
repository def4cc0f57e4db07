// Work on a list in an archive of years beside the same work in an archive that holds only that
// list: each case round by round on both, taking turns, in one run, and the ratio of the two
// (target at most 1.2). On a 3-cheque list:
// - the compilation window opened to its first paint and closed;
// - the deletion of its first cheque from the window, renumbering and repainting included (the
//   cheque is put back afterwards, out of the time);
// - its report written to a PDF file;
// - the print of its cheques to a PDF file.
// And the deletion at the top of a 32,000-cheque list, in the large archive and in one holding
// only that list, and that list alone without the index on the list and the number, which the
// renumbering of the cheques after the deleted one must keep in order. The large archive holds
// 1,000,000 cheques in lists of 100 besides those. Each round times a short-list case 10 times over
// (the mean is its time), the long delete once. Run with: bench_elenchi_grandi [rounds] [cheques];
// needs no display (offscreen).
#include "Riepilogo.h"
#include "archive/Connessione.h"
#include "archive/Dimostrazione.h"
#include "archive/Elenchi.h"
#include "archive/Ricerche.h"
#include "base/Dialoghi.h"
#include "base/Impostazioni.h"
#include "base/Programma.h"
#include "lists/FrmCompilaElenco.h"
#include "lists/ReportElenco.h"
#include "printing/StampaElenco.h"
#include "printing/SuperficieQt.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// Every question answered Yes, every message taken; a stop message ends the run.
class Sempre : public Dialoghi {
public:
    Risposta Messaggio(const QString& testo, const QString&, int stile) override {
        if (stile == Stile::Errore || stile == Stile::Avviso) {
            std::fprintf(stderr, "%s\n", qPrintable(testo));
            std::exit(1);
        }
        return Risposta::Si;
    }
    std::optional<QString> FileDaSalvare(const QString&, const QString&) override { return {}; }
    std::optional<QString> FileDaAprire(const QString&, const QString&) override { return {}; }
    std::optional<QString> Password(const QString&) override { return {}; }
};

// Appends `quanti` cheques to list `elenco`, numbered from 1, in one statement.
void Riempi(const Connessione& db, qint32 elenco, int quanti) {
    db.Esegui(QString::fromUtf8(
                  "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < ?) "
                  "INSERT INTO DettaglioElenco (Elenco, Ordinale, Importo, Data, Città, "
                  "Intestazione, Causa, Firma) SELECT ?, k, k * 1234500, '2026-05-04 00:00:00', "
                  "'Castelfranco Emilia', 'Beneficiario numero ' || k, 'Fattura ' || k, "
                  "'Il tesoriere' FROM n"),
              {quanti, elenco});
}

// An archive with the demo's model, a 3-cheque list and a 32,000-cheque list, and `altri`
// cheques in lists of 100 before them (the years of an office).
struct Archivio {
    QString percorso;
    qint32 breve = 0;
    qint32 lungo = 0;
    qint32 modello = 0;

    Archivio(const QString& cartella, int altri) {
        percorso = CreaDimostrazione(cartella);
        const Connessione db = Connessione::Apri(percorso);
        EliminaElenco(db, 1);
        if (altri > 0) {
            // Lists of 100 cheques each, written in one statement: list n holds the cheques
            // k with (k - 1) / 100 = n.
            const int elenchi = (altri + 99) / 100;
            db.Esegui(QStringLiteral("WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 "
                                     "FROM n WHERE k < ?) INSERT INTO Elenchi (Indice, "
                                     "Descrizione) SELECT k + 1, 'Anno ' || k FROM n"),
                      {elenchi});
            db.Esegui(QString::fromUtf8(
                          "WITH RECURSIVE n(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM n WHERE k "
                          "< ? - 1) INSERT INTO DettaglioElenco (Elenco, Ordinale, Importo, Data, "
                          "Città, Intestazione, Causa, Firma) SELECT k / 100 + 2, k % 100 + 1, "
                          "(k % 977 + 1) * 10000, '2025-05-04 00:00:00', 'Bologna', 'Fornitore ' "
                          "|| k, 'Fattura ' || k, 'Il tesoriere' FROM n"),
                      {altri});
            db.Esegui(QStringLiteral("ANALYZE"));
        }
        breve = InserisciElenco(db, QStringLiteral("Tre assegni"));
        Riempi(db, breve, 3);
        lungo = InserisciElenco(db, QStringLiteral("Trentaduemila assegni"));
        Riempi(db, lungo, 32000);
        modello = CercaModello(db, QStringLiteral("Banca Popolare A4")).value();
    }
};

double Secondi(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e9;
}

// Opens the compilation window on list `elenco` of `db`, runs `dentro` once it is shown, and
// closes it.
void Finestra(const Connessione& db, qint32 elenco,
              const std::function<void(FrmCompilaElenco&)>& dentro) {
    FrmCompilaElenco f(db);
    QTimer::singleShot(0, &f, [&] {
        QCoreApplication::processEvents();
        dentro(f);
        f.cmdEsci_Click();
    });
    if (!f.Avvia(elenco))
        std::exit(1);
    QCoreApplication::processEvents();
}

double Apertura(const Connessione& db, qint32 elenco) {
    QElapsedTimer t;
    t.start();
    Finestra(db, elenco, [](FrmCompilaElenco& f) {
        f.findChild<QTableView*>(QStringLiteral("Grid1"))->viewport()->repaint();
    });
    return Secondi(t);
}

// Deletes the list's first cheque from the window, then puts it back at the end.
double Eliminazione(const Connessione& db, qint32 elenco) {
    double tempo = 0;
    Finestra(db, elenco, [&](FrmCompilaElenco& f) {
        auto* griglia = f.findChild<QTableView*>(QStringLiteral("Grid1"));
        QElapsedTimer t;
        t.start();
        f.Grid1_Click(0);
        f.cmdElimina_Click();
        griglia->viewport()->repaint();
        QCoreApplication::processEvents();
        tempo = Secondi(t);
    });
    Assegno a;
    a.elenco = elenco;
    a.importo = 1234500;
    a.data = QDate(2026, 5, 4);
    a.citta = QStringLiteral("Castelfranco Emilia");
    a.intestazione = QStringLiteral("Rimesso");
    AggiungiAssegno(db, a);
    return tempo;
}

double Report(const Connessione& db, qint32 elenco, const QString& pdf) {
    QElapsedTimer t;
    t.start();
    const std::optional<ContenutoReport> c = PreparaReportElenco(db, elenco, Lingua::Italiano);
    if (!c)
        std::exit(1);
    ReportSuPdf(*c, pdf);
    return Secondi(t);
}

double Stampa(const Archivio& a, const Connessione& db, const QString& pdf) {
    QElapsedTimer t;
    t.start();
    {
        // The file is whole when the surface goes.
        SuperficieQt superficie(pdf);
        RichiestaStampa r;
        r.elenco = a.breve;
        r.indiceModello = a.modello;
        r.archivio = db;
        StampaElencoAssegni(r, superficie);
    }
    const double tempo = Secondi(t);
    if (QFileInfo(pdf).size() < 1000)
        std::exit(1);
    return tempo;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int giri = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const int altri = argc > 2 ? std::max(0, std::atoi(argv[2])) : 1000000;
    QTemporaryDir cartella;
    qputenv("XDG_CONFIG_HOME", cartella.filePath(QStringLiteral("config")).toLocal8Bit());
    ScriviLinguaCorrente(Lingua::Italiano);
    Stato().LinguaCorrente = Lingua::Italiano;
    // The report files, where the report looks for them first.
    for (const char* f : {"ElAsse.rpt", "ElAsseEN.rpt"})
        QFile::copy(QStringLiteral(BENCH_REPORTS "/") + QString::fromLatin1(f),
                    cartella.filePath(QString::fromLatin1(f)));
    QDir::setCurrent(cartella.path());
    Sempre sempre;
    ImpostaDialoghi(&sempre);

    QElapsedTimer preparazione;
    preparazione.start();
    const Archivio grande(cartella.filePath(QStringLiteral("grande")), altri);
    const Archivio piccolo(cartella.filePath(QStringLiteral("piccolo")), 0);
    std::printf("archives made in %.1f s: %d cheques beside the lists, and none\n",
                Secondi(preparazione), altri);
    // What the index on the list and the number costs the renumbering after a delete: the
    // same list in an archive without it.
    const Archivio senzaIndice(cartella.filePath(QStringLiteral("senza indice")), 0);
    const Connessione dbSenzaIndice = Connessione::Apri(senzaIndice.percorso);
    dbSenzaIndice.Esegui(QStringLiteral("DROP INDEX \"DettaglioElenco_ElencoOrdinale\""));
    const Connessione dbGrande = Connessione::Apri(grande.percorso);
    const Connessione dbPiccolo = Connessione::Apri(piccolo.percorso);
    const QString pdf = cartella.filePath(QStringLiteral("uscita.pdf"));

    struct Caso {
        const char* nome;
        std::function<double(const Archivio&, const Connessione&)> una;
        int volte; // each round's time is the mean of so many, so that noise weighs less
        std::vector<double> grande = {}, piccolo = {}, rapporti = {};
        double misura(const Archivio& a, const Connessione& db) const {
            double tempo = 0;
            for (int i = 0; i < volte; ++i)
                tempo += una(a, db);
            return tempo / volte;
        }
    } casi[] = {
        {"open window, 3 cheques",
         [](const Archivio& a, const Connessione& db) { return Apertura(db, a.breve); }, 10},
        {"delete first, 3 cheques",
         [](const Archivio& a, const Connessione& db) { return Eliminazione(db, a.breve); }, 10},
        {"report to PDF, 3 cheques",
         [&](const Archivio& a, const Connessione& db) { return Report(db, a.breve, pdf); }, 10},
        {"print to PDF, 3 cheques",
         [&](const Archivio& a, const Connessione& db) { return Stampa(a, db, pdf); }, 10},
        {"delete at the top, 32,000",
         [](const Archivio& a, const Connessione& db) { return Eliminazione(db, a.lungo); }, 1},
    };
    // Once each, untimed: fonts, styles and the store's pages into their caches.
    for (Caso& c : casi) {
        c.misura(grande, dbGrande);
        c.misura(piccolo, dbPiccolo);
    }
    for (int g = 0; g < giri; ++g) {
        for (Caso& c : casi) {
            // Each takes each place in turn, so that a slow moment of the machine falls on both.
            double a, b;
            if (g % 2 == 0) {
                a = c.misura(grande, dbGrande);
                b = c.misura(piccolo, dbPiccolo);
            } else {
                b = c.misura(piccolo, dbPiccolo);
                a = c.misura(grande, dbGrande);
            }
            c.grande.push_back(a * 1000);
            c.piccolo.push_back(b * 1000);
            c.rapporti.push_back(a / b);
        }
    }
    std::vector<double> senza, rapportiIndice;
    Eliminazione(dbSenzaIndice, senzaIndice.lungo);
    for (int g = 0; g < giri; ++g) {
        const double b = Eliminazione(dbSenzaIndice, senzaIndice.lungo);
        const double a = Eliminazione(dbPiccolo, piccolo.lungo);
        senza.push_back(b * 1000);
        rapportiIndice.push_back(a / b);
    }
    ImpostaDialoghi(nullptr);

    for (const Caso& c : casi) {
        std::printf("%s\n", c.nome);
        Riepilogo("  large archive", c.grande, " ms");
        Riepilogo("  only the list", c.piccolo, " ms");
        Riepilogo("  ratio large / list (max 1.2)", c.rapporti, "");
    }
    std::printf("delete at the top, 32,000, the list alone\n");
    Riepilogo("  without the list's index", senza, " ms");
    Riepilogo("  ratio with / without", rapportiIndice, "");
    return 0;
}
