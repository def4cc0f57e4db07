// The print register's window on both engines: a clerk's day in the table with each run's
// state, the filters (the payee without regard to case or accents), the order by a header's
// click, a void with its reason, the chain's check, in both languages; the model reading only
// the blocks in view of a long register; the window's size kept.
#include "ArchivioDiProva.h"
#include "BoxQt.h"
#include "DialoghiScriptati.h"
#include "ProssimaFinestra.h"
#include "StampaQString.h"
#include "archive/Connessione.h"
#include "archive/PagineRegistro.h"
#include "archive/Registro.h"
#include "archive/RegistroCsv.h"
#include "base/Impostazioni.h"
#include "base/Programma.h"
#include "base/Testi.h"
#include "base/ValoriDigitati.h"
#include "shell/FrmRegistroStampe.h"
#include "shell/ModelloRegistro.h"
#include "widgets/DialoghiQt.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

template <class T> T* Trova(QWidget* w, const char* nome) {
    T* c = w->findChild<T*>(QString::fromUtf8(nome));
    EXPECT_NE(c, nullptr) << nome;
    return c;
}

void Clic(QWidget* w, const char* nome) {
    QTest::mouseClick(Trova<QWidget>(w, nome), Qt::LeftButton);
}

// Types into a box as a user does: a click into it, everything selected, then the keys.
void Scrivi(QWidget* w, const char* nome, const QString& testo) {
    QWidget* box = Trova<QWidget>(w, nome);
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    if (testo.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        for (QChar c : testo)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

QString Cella(QTableView* g, int riga, int colonna) {
    return g->model()->index(riga, colonna).data().toString();
}

QStringList Colonna(QTableView* g, int colonna) {
    QStringList c;
    for (int r = 0; r < g->model()->rowCount(); ++r)
        c << Cella(g, r, colonna);
    return c;
}

void ClicRiga(QTableView* g, int riga) {
    const QModelIndex i = g->model()->index(riga, ModelloRegistro::Intestazione);
    g->scrollTo(i);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
}

void ClicIntestazione(QTableView* g, int colonna) {
    QHeaderView* h = g->horizontalHeader();
    const int x = h->sectionViewportPosition(colonna) + h->sectionSize(colonna) / 2;
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(x, h->height() / 2));
}

void AttendiCatena(FrmRegistroStampe* f) {
    for (int i = 0; i < 500 && f->Verificando(); ++i)
        QTest::qWait(10);
    ASSERT_FALSE(f->Verificando());
}

VoceRegistro Riga(EventoRegistro evento, qint64 esecuzione, qint32 elenco, int assegno,
                  const char* intestazione, qint64 importo, int foglio, qint64 seriale) {
    VoceRegistro v;
    v.evento = evento;
    v.esecuzione = esecuzione;
    v.destinazione = QStringLiteral("Ufficio-HP-LaserJet");
    v.elenco = elenco;
    v.descrizioneElenco =
        elenco == 41 ? QStringLiteral("Paghe dicembre") : QStringLiteral("Fornitori dicembre");
    v.chiaveAssegno = 900 + elenco * 10 + assegno;
    v.assegno = assegno;
    v.intestazione = QString::fromUtf8(intestazione);
    v.importo = importo;
    v.data = QStringLiteral("2026-12-21 00:00:00");
    v.citta = QString::fromUtf8("Città di Castello");
    v.causa = QStringLiteral("Fatt. 12");
    v.chiaveModello = 12;
    v.modello = QStringLiteral("Banca Popolare A4");
    v.foglio = foglio;
    v.seriale = seriale;
    return v;
}

qint64 Inizio(const Connessione& db, qint32 elenco) {
    VoceRegistro v = Riga(EventoRegistro::Inizio, 0, elenco, 0, "", 0, 0, 0);
    v.esecuzione.reset();
    v.chiaveAssegno.reset();
    v.assegno.reset();
    v.intestazione.clear();
    v.importo.reset();
    v.foglio.reset();
    v.seriale.reset();
    return AggiungiAlRegistro(db, {v}).first().voce;
}

void Fine(const Connessione& db, qint64 esecuzione, qint32 elenco, int foglio,
          const QString& esito) {
    VoceRegistro v = Riga(EventoRegistro::Fine, esecuzione, elenco, 0, "", 0, foglio, 0);
    v.chiaveAssegno.reset();
    v.assegno.reset();
    v.intestazione.clear();
    v.importo.reset();
    v.seriale.reset();
    v.esito = esito;
    AggiungiAlRegistro(db, {v});
}

// A clerk's day, written as the print run writes it: the pay list (three cheques, one a sheet)
// went out whole; the suppliers' list jammed on its second sheet and was stopped there; that
// sheet was printed again (a reprint, voiding the spoilt form); a form of the pay list was then
// voided by hand; a last run of one sheet has no end (the program was killed).
struct Giornata {
    qint64 paghe = 0, fornitori = 0, ristampa = 0, interrotta = 0;
    qint64 annullabile = 0; // a printed row still on paper
    qint64 righe = 0;
};

Giornata ScriviGiornata(const Connessione& db) {
    Giornata g;
    g.paghe = Inizio(db, 41);
    const char* paghe[] = {"Città Nuova Srl", "Bianchi Mario", "CITTÀ DEL SOLE Coop."};
    for (int i = 0; i < 3; ++i)
        AggiungiAlRegistro(db, {Riga(EventoRegistro::Stampato, g.paghe, 41, i + 1, paghe[i],
                                     (i + 1) * 1000000 + 5000, i + 1, 7001 + i)});
    Fine(db, g.paghe, 41, 3, EsitoFinita);
    g.fornitori = Inizio(db, 42);
    const QList<VoceRegistro> primo = AggiungiAlRegistro(
        db,
        {Riga(EventoRegistro::Stampato, g.fornitori, 42, 1, "Ferramenta Lòdi", 4500000, 1, 7004),
         Riga(EventoRegistro::Stampato, g.fornitori, 42, 2, "Zeta Trasporti", 990000, 1, 7005)});
    const QList<VoceRegistro> inceppato = AggiungiAlRegistro(
        db, {Riga(EventoRegistro::Stampato, g.fornitori, 42, 3, "Àlfa Servizi", 120000, 2, 7006)});
    Fine(db, g.fornitori, 42, 1, EsitoFermata);
    g.ristampa = Inizio(db, 42);
    VoceRegistro ristampato =
        Riga(EventoRegistro::Ristampato, g.ristampa, 42, 3, "Àlfa Servizi", 120000, 1, 7007);
    ristampato.riferimento = inceppato.first().voce;
    AggiungiAlRegistro(db, {ristampato});
    AnnullaModulo(db, inceppato.first().voce, MotivoRistampa);
    Fine(db, g.ristampa, 42, 1, EsitoFinita);
    AnnullaModulo(db, g.paghe + 3, QStringLiteral("importo errato"));
    g.interrotta = Inizio(db, 41);
    AggiungiAlRegistro(db, {Riga(EventoRegistro::Stampato, g.interrotta, 41, 4, "Rossi & Figli",
                                 2000000, 1, 7008)});
    g.annullabile = primo.first().voce;
    g.righe = ContaRegistro(db, {});
    return g;
}

class FinestraRegistro : public ::testing::TestWithParam<MotoreProva> {
protected:
    void SetUp() override {
        QSettings(QStringLiteral("Assegni"), QStringLiteral("Assegni")).clear();
        Stato() = StatoProgramma{};
        indirizzo = NuovoArchivioProva(GetParam(), cartella);
        ASSERT_FALSE(indirizzo.isEmpty());
        db = Connessione::Apri(indirizzo);
        giornata = ScriviGiornata(db);
    }
    void TearDown() override { Stato() = StatoProgramma{}; }

    // Opens the window on the archive and runs the steps in it, then closes it.
    void Apri(const std::function<void(FrmRegistroStampe*, QTableView*)>& passi) {
        FrmRegistroStampe f(db);
        bool fatto = false;
        AllaProssimaFinestra([&](QWidget* w) {
            auto* finestra = static_cast<FrmRegistroStampe*>(w);
            AttendiCatena(finestra);
            passi(finestra, Trova<QTableView>(w, "grdRegistro"));
            fatto = true;
            Clic(w, "cmdChiudi");
        });
        f.Avvia();
        EXPECT_TRUE(fatto);
    }

    CartellaTemporanea cartella;
    QString indirizzo;
    Connessione db;
    Giornata giornata;
    DialoghiScriptati dialoghi;
};

ENTRAMBI_I_MOTORI(FinestraRegistro);

TEST_P(FinestraRegistro, ShowsTheDayRunByRunStateFiltersSortsAndVoidsInBothLanguages) {
    for (Lingua lingua : {Lingua::Italiano, Lingua::Inglese}) {
        SCOPED_TRACE(lingua == Lingua::Italiano ? "Italiano" : "English");
        Stato().LinguaCorrente = lingua;
        Apri([&](FrmRegistroStampe* w, QTableView* g) {
            EXPECT_EQ(w->windowTitle(), Testo(T::TitoloRegistro));
            EXPECT_EQ(g->model()->rowCount(), giornata.righe);
            EXPECT_EQ(Trova<QLabel>(w, "lblRighe")->text(),
                      Testo(T::RigheRegistro).arg(giornata.righe));
            EXPECT_EQ(Trova<QLabel>(w, "lblCatena")->text(),
                      Testo(T::RegistroIntegro).arg(giornata.righe));
            // Every row says how its run ended; a void stands with the run of what it voids.
            const QStringList eventi = Testo(T::EventiRegistro).split(u'|');
            const QString finita = Testo(T::EsecuzioneFinita);
            const QString fermata = Testo(T::EsecuzioneFermata).arg(1);
            const QString incompiuta = Testo(T::EsecuzioneIncompiuta);
            const QStringList stati = Colonna(g, ModelloRegistro::Stato);
            const QStringList tipi = Colonna(g, ModelloRegistro::Evento);
            const QStringList esecuzioni = Colonna(g, ModelloRegistro::Esecuzione);
            ASSERT_EQ(stati.size(), giornata.righe);
            for (int r = 0; r < stati.size(); ++r) {
                const qint64 run = esecuzioni[r].toLongLong();
                const QString atteso = run == giornata.paghe || run == giornata.ristampa ? finita
                                       : run == giornata.fornitori                       ? fermata
                                                                   : incompiuta;
                EXPECT_EQ(stati[r], atteso) << "row " << r;
            }
            EXPECT_EQ(tipi.count(eventi[4]), 2);
            EXPECT_EQ(tipi.last(), eventi[2]);
            EXPECT_EQ(stati.last(), incompiuta);
            EXPECT_EQ(esecuzioni.last().toLongLong(), giornata.interrotta);

            // The payee without regard to case or accents, on the archive's engine.
            struct Caso {
                const char* intestazione;
                int righe;
            };
            for (const Caso& c : {Caso{"citta", 3}, Caso{"CITTÀ nuova", 1}, Caso{"lodi", 1},
                                  Caso{"alfa", 3}, Caso{"Ròssi", 1}, Caso{"%", 0}}) {
                Scrivi(w, "txtIntestazione", QString::fromUtf8(c.intestazione));
                Clic(w, "cmdFiltra");
                EXPECT_EQ(g->model()->rowCount(), c.righe) << c.intestazione;
            }
            Scrivi(w, "txtIntestazione", QString());

            // A list and an event; a serial; a day with nothing.
            Scrivi(w, "txtElenco", QStringLiteral("42"));
            Trova<QComboBox>(w, "cmbEvento")->setCurrentIndex(1 + int(EventoRegistro::Stampato));
            Clic(w, "cmdFiltra");
            EXPECT_EQ(Colonna(g, ModelloRegistro::Seriale), QStringList({"7004", "7005", "7006"}));
            // Ordered by the engine on a header's click: by amount, up then down.
            ClicIntestazione(g, ModelloRegistro::Importo);
            EXPECT_EQ(Colonna(g, ModelloRegistro::Seriale), QStringList({"7006", "7005", "7004"}));
            ClicIntestazione(g, ModelloRegistro::Importo);
            EXPECT_EQ(Colonna(g, ModelloRegistro::Seriale), QStringList({"7004", "7005", "7006"}));
            Scrivi(w, "txtSeriale", QStringLiteral("7005"));
            Clic(w, "cmdFiltra");
            EXPECT_EQ(Colonna(g, ModelloRegistro::Intestazione), QStringList({"Zeta Trasporti"}));
            const QString domani = MostraData(QDate::currentDate().addDays(1), lingua);
            Scrivi(w, "txtDal", domani);
            Clic(w, "cmdFiltra");
            EXPECT_EQ(g->model()->rowCount(), 0);
            // What is no filter is refused, and the table stays as it was.
            Scrivi(w, "txtDal", QStringLiteral("31/31/2026"));
            Clic(w, "cmdFiltra");
            EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::FormatoErrato)});
            EXPECT_EQ(w->focusWidget(), Trova<QWidget>(w, "txtDal"));
            dialoghi.mostrati.clear();
            for (const char* casella : {"txtDal", "txtElenco", "txtSeriale"})
                Scrivi(w, casella, QString());
            Trova<QComboBox>(w, "cmbEvento")->setCurrentIndex(0);
            Clic(w, "cmdFiltra");
            EXPECT_EQ(g->model()->rowCount(), giornata.righe);
        });
    }
    EXPECT_TRUE(dialoghi.Testi().isEmpty());
}

TEST_P(FinestraRegistro, AVoidAsksItsReasonAndKeepsTheRowSelected) {
    Stato().LinguaCorrente = Lingua::Inglese;
    Apri([&](FrmRegistroStampe* w, QTableView* g) {
        // Ordered by payee, down: the row voided stands where it stood.
        ClicIntestazione(g, ModelloRegistro::Intestazione);
        ClicIntestazione(g, ModelloRegistro::Intestazione);
        int riga = -1;
        for (int r = 0; r < g->model()->rowCount(); ++r)
            if (Cella(g, r, ModelloRegistro::Voce).toLongLong() == giornata.annullabile)
                riga = r;
        ASSERT_GE(riga, 0);
        // A start row is no form.
        ClicRiga(g, int(Colonna(g, ModelloRegistro::Evento)
                            .indexOf(Testo(T::EventiRegistro).split(u'|')[0])));
        Scrivi(w, "txtMotivo", QStringLiteral("strappato"));
        Clic(w, "cmdAnnullaModulo");
        // No reason: refused, the focus in its box.
        ClicRiga(g, riga);
        Scrivi(w, "txtMotivo", QStringLiteral("   "));
        Clic(w, "cmdAnnullaModulo");
        EXPECT_EQ(w->focusWidget(), Trova<QWidget>(w, "txtMotivo"));
        // Asked first; No writes nothing.
        Scrivi(w, "txtMotivo", QStringLiteral("modulo strappato"));
        dialoghi.Rispondi(Risposta::No);
        Clic(w, "cmdAnnullaModulo");
        EXPECT_EQ(ContaRegistro(db, {}), giornata.righe);
        dialoghi.Rispondi(Risposta::Si);
        ClicRiga(g, riga);
        Clic(w, "cmdAnnullaModulo");
        AttendiCatena(w);
        EXPECT_EQ(g->model()->rowCount(), giornata.righe + 1);
        EXPECT_EQ(Trova<QLabel>(w, "lblRighe")->text(),
                  Testo(T::RigheRegistro).arg(giornata.righe + 1));
        EXPECT_EQ(Trova<QLabel>(w, "lblCatena")->text(),
                  Testo(T::RegistroIntegro).arg(giornata.righe + 1));
        const QModelIndexList scelte = g->selectionModel()->selectedRows();
        ASSERT_EQ(scelte.size(), 1);
        EXPECT_EQ(Cella(g, scelte.first().row(), ModelloRegistro::Voce).toLongLong(),
                  giornata.annullabile);
        EXPECT_EQ(Trova<QLineEdit>(w, "txtMotivo")->text(), QString());
        // Once voided, it is voided: the second try is refused by the archive.
        ClicRiga(g, scelte.first().row());
        Scrivi(w, "txtMotivo", QStringLiteral("ancora"));
        dialoghi.Rispondi(Risposta::Si);
        Clic(w, "cmdAnnullaModulo");
    });
    ASSERT_EQ(dialoghi.mostrati.size(), 6);
    EXPECT_EQ(dialoghi.mostrati[0].testo, Testo(T::SelezionareRigaStampata));
    EXPECT_EQ(dialoghi.mostrati[1].testo, Testo(T::ScrivereMotivoAnnullo));
    EXPECT_EQ(dialoghi.mostrati[2].stile, Stile::SiNo);
    EXPECT_TRUE(dialoghi.mostrati[2].testo.contains(QStringLiteral("Ferramenta Lòdi")));
    EXPECT_TRUE(dialoghi.mostrati[2].testo.contains(QStringLiteral("7004")));
    EXPECT_EQ(dialoghi.mostrati[5].testo, Testo(T::ModuloGiaAnnullato).arg(giornata.annullabile));
    EXPECT_EQ(dialoghi.mostrati[5].stile, Stile::Errore);
    const QList<VoceRegistro> annulli = [&] {
        FiltroRegistro f;
        f.evento = EventoRegistro::Annullato;
        f.seriale = 7004;
        PassoRegistro passo;
        passo.quanti = 10;
        QList<VoceRegistro> v;
        for (const RigaVistaRegistro& r : BloccoRegistro(db, f, {}, passo))
            v << r.voce;
        return v;
    }();
    ASSERT_EQ(annulli.size(), 1);
    EXPECT_EQ(annulli.first().riferimento, giornata.annullabile);
    EXPECT_EQ(annulli.first().motivo, QStringLiteral("modulo strappato"));
    EXPECT_EQ(dialoghi.RisposteRimaste(), 0);
}

// The real message boxes, answered by a person's click and key.
TEST_P(FinestraRegistro, TheVoidThroughRealMessageBoxes) {
    Stato().LinguaCorrente = Lingua::Italiano;
    DialoghiQt qt;
    ImpostaDialoghi(&qt);
    BoxQt persona;
    Apri([&](FrmRegistroStampe* w, QTableView* g) {
        const int riga =
            int(Colonna(g, ModelloRegistro::Voce).indexOf(QString::number(giornata.annullabile)));
        ClicRiga(g, riga);
        persona.Rispondi(BoxQt::Tasto(Qt::Key_Return));
        Clic(w, "cmdAnnullaModulo");
        Scrivi(w, "txtMotivo", QStringLiteral("inceppato"));
        persona.Rispondi(BoxQt::Clic(QMessageBox::Yes));
        Clic(w, "cmdAnnullaModulo");
        AttendiCatena(w);
    });
    ImpostaDialoghi(&dialoghi);
    ASSERT_EQ(persona.visti.size(), 2);
    EXPECT_EQ(persona.visti[0].testo, Testo(T::ScrivereMotivoAnnullo));
    EXPECT_EQ(persona.visti[0].icona, QMessageBox::Warning);
    EXPECT_EQ(persona.visti[1].pulsanti, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(persona.Rimasti(), 0);
    FiltroRegistro f;
    f.evento = EventoRegistro::Annullato;
    EXPECT_EQ(ContaRegistro(db, f), 3);
}

// A register of 100,000 rows opens reading the blocks in view, and the end of it, or another
// order, costs a block or two more: never every row.
TEST(ModelloRegistroLungo, OpensAndScrollsReadingOnlyTheBlocksInView) {
    CartellaTemporanea cartella;
    const QString file = NuovoArchivioProva(MotoreProva::File, cartella);
    const Connessione db = Connessione::Apri(file);
    const qint64 run = Inizio(db, 41);
    QList<VoceRegistro> righe;
    for (int i = 0; i < 99998; ++i)
        righe << Riga(EventoRegistro::Stampato, run, 41, i + 1, i % 2 ? "Città Nuova" : "Bianchi",
                      i * 10000, i + 1, 100000 + i);
    AggiungiAlRegistro(db, righe);
    Fine(db, run, 41, 99998, EsitoFinita);

    ModelloRegistro modello;
    modello.Apri(db, {}, Lingua::Italiano);
    QTableView vista;
    vista.setModel(&modello);
    vista.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    vista.resize(900, 500);
    vista.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&vista));
    QApplication::processEvents();
    EXPECT_EQ(modello.rowCount(), 100000);
    EXPECT_GT(modello.RigheLette(), 0);
    EXPECT_LE(modello.RigheLette(), 2 * ModelloRegistro::RigheBlocco);
    EXPECT_EQ(Cella(&vista, 0, ModelloRegistro::Voce), QStringLiteral("1"));

    // The end: read back from the last row.
    qint64 prima = modello.RigheLette();
    vista.scrollToBottom();
    QApplication::processEvents();
    EXPECT_EQ(Cella(&vista, 99999, ModelloRegistro::Evento), QStringLiteral("fine"));
    EXPECT_EQ(Cella(&vista, 99999, ModelloRegistro::Stato),
              Testo(T::EsecuzioneFinita, Lingua::Italiano));
    EXPECT_EQ(Cella(&vista, 99998, ModelloRegistro::Seriale), QStringLiteral("199997"));
    EXPECT_LE(modello.RigheLette() - prima, 2 * ModelloRegistro::RigheBlocco);

    // Page by page from the middle: each block beside one held.
    vista.scrollTo(modello.index(50000, 0), QAbstractItemView::PositionAtTop);
    QApplication::processEvents();
    for (int i = 0; i < 20; ++i) {
        QTest::keyClick(vista.viewport(), Qt::Key_PageDown);
        QApplication::processEvents();
    }
    prima = modello.RigheLette();
    for (int r = 49000; r < 53000; ++r)
        ASSERT_EQ(modello.Riga(r)->voce.voce, r + 1) << r;
    EXPECT_LE(modello.RigheLette() - prima, 4000 + ModelloRegistro::RigheBlocco);

    // By entry going down, read from either side of the blocks held and from the end.
    modello.sort(ModelloRegistro::Voce, Qt::DescendingOrder);
    for (int r : {0, 150, 99999, 99850, 60000, 60100, 59900, 59999})
        ASSERT_EQ(modello.Riga(r)->voce.voce, 100000 - r) << r;
    for (int r = 59000; r < 61000; ++r)
        ASSERT_EQ(modello.Riga(r)->voce.voce, 100000 - r) << r;
    modello.sort(ModelloRegistro::Voce, Qt::AscendingOrder);

    // Another order and a filter: the engine orders, the model reads a block or two.
    vista.scrollToTop();
    QApplication::processEvents();
    prima = modello.RigheLette();
    modello.sort(ModelloRegistro::Importo, Qt::DescendingOrder);
    QApplication::processEvents();
    EXPECT_EQ(Cella(&vista, 0, ModelloRegistro::Seriale), QStringLiteral("199997"));
    EXPECT_LE(modello.RigheLette() - prima, 2 * ModelloRegistro::RigheBlocco);
    FiltroRegistro f;
    f.intestazione = QStringLiteral("CITTA");
    prima = modello.RigheLette();
    modello.Apri(db, f, Lingua::Italiano);
    QApplication::processEvents();
    EXPECT_EQ(modello.rowCount(), 49999);
    EXPECT_LE(modello.RigheLette() - prima, 2 * ModelloRegistro::RigheBlocco);

    // The window closed while its check walks the long chain stops the walk, and its thread.
    DialoghiScriptati dialoghi;
    {
        FrmRegistroStampe f(db);
        f.Carica();
        EXPECT_TRUE(f.Verificando());
    }
    EXPECT_TRUE(dialoghi.Testi().isEmpty());
}

// A row changed behind the program's back: the check, on its own thread, names it at the
// window's foot while the table stays in use.
TEST_P(FinestraRegistro, TheChainsFirstRowAtFaultShowsAtTheFoot) {
    const QString sql = QStringLiteral("UPDATE RegistroStampe SET Importo = 1 WHERE Voce = %1")
                            .arg(giornata.paghe + 2);
    if (GetParam() == MotoreProva::Server) {
        QString uscita;
        ASSERT_TRUE(ServerPostgres::Condiviso().Sql(
            ServerPostgres::Condiviso().UltimoDatabase(),
            QStringLiteral("SET session_replication_role = replica;\n") + sql + u';', &uscita))
            << uscita.toStdString();
    } else {
        QProcess p;
        p.start(QStringLiteral("sqlite3"),
                {indirizzo, QStringLiteral("DROP TRIGGER RegistroStampe_update; ") + sql});
        ASSERT_TRUE(p.waitForFinished());
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    Stato().LinguaCorrente = Lingua::Inglese;
    Apri([&](FrmRegistroStampe* w, QTableView* g) {
        EXPECT_EQ(Trova<QLabel>(w, "lblCatena")->text(),
                  Testo(T::VoceModificata).arg(giornata.paghe + 2));
        EXPECT_EQ(Cella(g, int(giornata.paghe + 1), ModelloRegistro::Importo),
                  QStringLiteral("0.0001"));
        // Asked again, the same answer; the button is refused while a check runs.
        Clic(w, "cmdVerificaCatena");
        EXPECT_TRUE(w->Verificando());
        EXPECT_EQ(Trova<QLabel>(w, "lblCatena")->text(), Testo(T::VerificaCatenaInCorso));
        AttendiCatena(w);
        EXPECT_EQ(Trova<QLabel>(w, "lblCatena")->text(),
                  Testo(T::VoceModificata).arg(giornata.paghe + 2));
    });
}

// Export CSV and Print take what the filters show, as the table was last read.
TEST_P(FinestraRegistro, ExportAndPrintTakeWhatTheFiltersShow) {
    Stato().LinguaCorrente = Lingua::Italiano;
    const QString csv = cartella.Percorso(QStringLiteral("registro.csv"));
    const QString pdf = cartella.Percorso(QStringLiteral("registro.pdf"));
    Apri([&](FrmRegistroStampe* w, QTableView* g) {
        Scrivi(w, "txtElenco", QStringLiteral("42"));
        Clic(w, "cmdFiltra");
        const int righe = g->model()->rowCount();
        // Typed but not applied: the table, the file and the report stay on list 42.
        Scrivi(w, "txtElenco", QStringLiteral("41"));
        dialoghi.RispondiFile(csv);
        Clic(w, "cmdEsportaCsv");
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> linee = file.readAll().split('\n');
        ASSERT_EQ(linee.size(), righe + 2); // the header, the rows, and the last line's end
        EXPECT_EQ(linee.first().trimmed(), IntestazioneCsvRegistro);
        for (int r = 1; r <= righe; ++r)
            EXPECT_EQ(linee[r].split(',').value(8), "42") << linee[r].toStdString();
        dialoghi.RispondiFile(pdf);
        Clic(w, "cmdStampaReport");
        EXPECT_GT(QFileInfo(pdf).size(), 1000);
        // Never over the archive itself.
        if (GetParam() == MotoreProva::File) {
            dialoghi.RispondiFile(indirizzo);
            Clic(w, "cmdEsportaCsv");
            EXPECT_EQ(dialoghi.Testi().value(0), Testo(T::FileEArchivio).arg(indirizzo));
            EXPECT_EQ(ContaRegistro(Connessione::Apri(indirizzo), {}), giornata.righe);
        }
    });
    EXPECT_EQ(dialoghi.RisposteRimaste(), 0);
    EXPECT_EQ(dialoghi.Testi().size(), GetParam() == MotoreProva::File ? 1 : 0);
}

TEST_P(FinestraRegistro, GrowsWithItsWindowAndKeepsItsSize) {
    QSize lasciata;
    Apri([&](FrmRegistroStampe* w, QTableView* g) {
        w->resize(700, 450);
        QApplication::processEvents();
        const QSize tabella = g->size();
        w->resize(w->size() + QSize(100, 80));
        QApplication::processEvents();
        EXPECT_EQ(g->size(), tabella + QSize(100, 80));
        lasciata = w->size();
    });
    EXPECT_EQ(LeggiDimensioneFinestra(QStringLiteral("frmRegistroStampe")), lasciata);
    Apri([&](FrmRegistroStampe* w, QTableView*) { EXPECT_EQ(w->size(), lasciata); });
    // A size kept larger than the screen opens within it.
    ScriviDimensioneFinestra(QStringLiteral("frmRegistroStampe"), QSize(5000, 4000));
    Apri([&](FrmRegistroStampe* w, QTableView*) {
        EXPECT_LE(w->frameGeometry().width(), w->screen()->availableSize().width() + 20);
        EXPECT_LE(w->height(), w->screen()->availableSize().height());
    });
}

// The window after the day, in both languages, as PNG files, and its report as PDF (in
// ASSEGNI_SCHERMATE when set, to look at them; in the test's folder otherwise).
TEST_P(FinestraRegistro, TheDayAsPictures) {
    const QString cartellaImmagini = qEnvironmentVariable("ASSEGNI_SCHERMATE", cartella.Percorso());
    QDir().mkpath(cartellaImmagini);
    for (Lingua lingua : {Lingua::Italiano, Lingua::Inglese}) {
        Stato().LinguaCorrente = lingua;
        Apri([&](FrmRegistroStampe* w, QTableView* g) {
            w->resize(1000, 520);
            g->selectRow(int(giornata.righe - 1));
            QApplication::processEvents();
            const QString nome =
                QStringLiteral("%1/registro-%2-%3.png")
                    .arg(cartellaImmagini, GetParam() == MotoreProva::File ? "file" : "server",
                         lingua == Lingua::Italiano ? "it" : "en");
            EXPECT_TRUE(w->grab().save(nome, "PNG")) << nome.toStdString();
            // And its report, as Print writes it.
            QString report = nome;
            report.replace(QStringLiteral(".png"), QStringLiteral(".pdf"));
            dialoghi.RispondiFile(report);
            Clic(w, "cmdStampaReport");
            EXPECT_TRUE(QFileInfo::exists(report));
        });
    }
}

} // namespace
