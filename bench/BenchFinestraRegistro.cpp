// The print register's window at its first paint over 1,000,000 rows, beside a bare QTableView
// over the same rows (a model that counts them and reads the rows it is asked for a block at a
// time with SQLite's own calls: the least any table over the register must do), and beside the
// window over 1,000 rows. Each round opens the window (or the bare view), shows it and stops at
// its first paint, in this process, taking turns; it prints the ratios of the medians (at most
// 1.5 for the window against the bare view, about 1 for 1,000,000 rows against 1,000).
//
// The registers are written once, as a print run writes them (AggiungiAlRegistro), in
// BENCH_REGISTRO_DIR (default: a folder of the system's temporary one), and kept there for the
// next run. Run with: bench_finestra_registro [rounds]; needs no display (offscreen).
#include "AvvioFinestra.h"
#include "Riepilogo.h"
#include "archive/Connessione.h"
#include "archive/Dimostrazione.h"
#include "archive/PagineRegistro.h"
#include "archive/Registro.h"
#include "base/Dialoghi.h"
#include "base/Programma.h"
#include "shell/FrmRegistroStampe.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>
#include <array>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

// Every message taken: none is expected.
class Sempre : public Dialoghi {
public:
    Risposta Messaggio(const QString& testo, const QString&, int) override {
        std::fprintf(stderr, "message: %s\n", testo.toLocal8Bit().constData());
        return Risposta::Si;
    }
    std::optional<QString> FileDaSalvare(const QString&, const QString&) override { return {}; }
    std::optional<QString> FileDaAprire(const QString&, const QString&) override { return {}; }
    std::optional<QString> Password(const QString&) override { return {}; }
};

// A register of `righe` rows: runs of 1,000 cheques, each with its start and its end.
QString Registro(qint64 righe) {
    const QString cartella = qEnvironmentVariable(
        "BENCH_REGISTRO_DIR", QDir::tempPath() + QStringLiteral("/bench-registro"));
    QDir().mkpath(cartella);
    const QString file = QStringLiteral("%1/registro-%2.mdb").arg(cartella).arg(righe);
    if (QFileInfo::exists(file))
        return file;
    const QString nuovo = file + QStringLiteral(".nuovo");
    QFile::remove(nuovo);
    CreaArchivioVuoto(nuovo);
    {
        const Connessione db = Connessione::Apri(nuovo);
        qint64 scritte = 0;
        while (scritte < righe) {
            VoceRegistro inizio;
            inizio.evento = EventoRegistro::Inizio;
            inizio.elenco = qint32(scritte / 1000 + 1);
            inizio.descrizioneElenco = QStringLiteral("Fornitori %1").arg(*inizio.elenco);
            inizio.modello = QStringLiteral("Banca Popolare A4");
            inizio.chiaveModello = 3;
            inizio.destinazione = QStringLiteral("Ufficio-HP-LaserJet");
            const qint64 run = AggiungiAlRegistro(db, {inizio}).first().voce;
            QList<VoceRegistro> foglio;
            const qint64 assegni = std::min<qint64>(998, righe - scritte - 2);
            for (qint64 i = 0; i < assegni; ++i) {
                VoceRegistro v = inizio;
                v.evento = EventoRegistro::Stampato;
                v.esecuzione = run;
                v.chiaveAssegno = qint32(scritte + i);
                v.assegno = qint32(i + 1);
                v.intestazione = QStringLiteral("Fornitore numero %1 Srl").arg(scritte + i);
                v.importo = (scritte + i) * 10000 % 100000000000;
                v.data = QStringLiteral("2026-12-21 00:00:00");
                v.citta = QStringLiteral("Milano");
                v.causa = QStringLiteral("Fatt. %1").arg(i);
                v.foglio = qint32(i + 1);
                v.seriale = 1000000 + scritte + i;
                foglio << v;
            }
            AggiungiAlRegistro(db, foglio);
            VoceRegistro fine = inizio;
            fine.evento = EventoRegistro::Fine;
            fine.esecuzione = run;
            fine.foglio = qint32(assegni);
            fine.esito = EsitoFinita;
            AggiungiAlRegistro(db, {fine});
            scritte += assegni + 2;
        }
    }
    if (!QFile::rename(nuovo, file)) {
        std::fprintf(stderr, "cannot write %s\n", file.toLocal8Bit().constData());
        std::exit(1);
    }
    return file;
}

// The bare table's model: the count, then each row asked for read with its block, every value
// as its stored text.
class Nudo : public QAbstractTableModel {
public:
    explicit Nudo(const QString& file) {
        sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM RegistroStampe", -1, &s, nullptr);
        if (sqlite3_step(s) == SQLITE_ROW)
            righe = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        sqlite3_prepare_v2(db,
                           "SELECT Voce, Esecuzione, Evento, Momento, Utente, Macchina, "
                           "Destinazione, Elenco, Ordinale, Intestazione, Importo, Data, Modello, "
                           "Foglio, Seriale, Riferimento, MotivoAnnullo, Esito FROM RegistroStampe "
                           "ORDER BY Voce LIMIT 100 OFFSET ?",
                           -1, &blocco, nullptr);
    }
    ~Nudo() override {
        sqlite3_finalize(blocco);
        sqlite3_close(db);
    }
    int rowCount(const QModelIndex& = {}) const override { return int(righe); }
    int columnCount(const QModelIndex& = {}) const override { return 18; }
    QVariant data(const QModelIndex& i, int ruolo) const override {
        if (ruolo != Qt::DisplayRole)
            return {};
        const qint64 primo = i.row() / 100 * 100;
        if (primo != letto) {
            letto = primo;
            tenute.clear();
            sqlite3_bind_int64(blocco, 1, primo);
            while (sqlite3_step(blocco) == SQLITE_ROW) {
                std::array<QString, 18> r;
                for (int c = 0; c < 18; ++c)
                    r[c] = QString::fromUtf8(
                        reinterpret_cast<const char*>(sqlite3_column_text(blocco, c)),
                        sqlite3_column_bytes(blocco, c));
                tenute.push_back(r);
            }
            sqlite3_reset(blocco);
        }
        const qsizetype n = i.row() - primo;
        return n < qsizetype(tenute.size()) ? tenute[n][i.column()] : QString();
    }

private:
    sqlite3* db = nullptr;
    sqlite3_stmt* blocco = nullptr;
    qint64 righe = 0;
    mutable qint64 letto = -1;
    mutable std::vector<std::array<QString, 18>> tenute;
};

double Finestra(const QString& file) {
    QElapsedTimer t;
    t.start();
    const Connessione db = Connessione::Apri(file);
    FrmRegistroStampe f(db);
    f.Carica();
    f.resize(1000, 560);
    if (FinoAlDisegno(f))
        std::exit(1);
    return t.nsecsElapsed() / 1e6;
}

double Nuda(const QString& file) {
    QElapsedTimer t;
    t.start();
    Nudo modello(file);
    QTableView vista;
    vista.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    vista.setModel(&modello);
    vista.resize(1000, 560);
    if (FinoAlDisegno(vista))
        std::exit(1);
    return t.nsecsElapsed() / 1e6;
}

double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Sempre dialoghi;
    ImpostaDialoghi(&dialoghi);
    const int giri = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const QString grande = Registro(1000000);
    const QString piccolo = Registro(1000);
    // A first round of each, not counted: the files in the system's cache, Qt's fonts loaded.
    Finestra(grande);
    Finestra(piccolo);
    Nuda(grande);
    std::vector<double> finestra, finestraPiccola, nuda;
    for (int i = 0; i < giri; ++i) {
        finestra.push_back(Finestra(grande));
        nuda.push_back(Nuda(grande));
        finestraPiccola.push_back(Finestra(piccolo));
    }
    Riepilogo("window, 1,000,000 rows", finestra, " ms");
    Riepilogo("bare view, 1,000,000 rows", nuda, " ms");
    Riepilogo("window, 1,000 rows", finestraPiccola, " ms");
    std::printf("window / bare view (1,000,000 rows): %.2f (at most 1.5)\n",
                Mediana(finestra) / Mediana(nuda));
    std::printf("window 1,000,000 rows / 1,000 rows: %.2f\n",
                Mediana(finestra) / Mediana(finestraPiccola));
    ImpostaDialoghi(nullptr);
    return 0;
}
