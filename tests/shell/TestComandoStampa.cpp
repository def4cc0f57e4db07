#include "ArchivioProva.h"
#include "StampaQString.h"
#include "archive/Aggiornamento.h"
#include "archive/ErroreArchivio.h"
#include "archive/LettoreRighe.h"
#include "archive/Registro.h"
#include "base/Programma.h"
#include "base/Testi.h"
#include "printing/StampaElenco.h"
#include "shell/RigaDiComando.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QThread>
#include <chrono>
#include <cmath>
#include <csignal>
#include <gtest/gtest.h>
#include <numeric>
#include <tuple>
#include <unistd.h>

namespace {

constexpr double PuntiPerMm = 72.0 / 25.4;

// A word of a PDF page as pdftotext -bbox places it, in millimetres from the page's top-left.
struct Parola {
    int pagina;
    double x, y;
    QString testo;
};

QList<Parola> Parole(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000));
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    QList<Parola> parole;
    int pagina = -1;
    static const QRegularExpression riga(QStringLiteral(
        R"re(<page|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re"));
    for (auto it = riga.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0) == QLatin1String("<page"))
            ++pagina;
        else
            parole.append({pagina, m.captured(1).toDouble() / PuntiPerMm,
                           m.captured(2).toDouble() / PuntiPerMm, m.captured(3)});
    }
    return parole;
}

// How many pages the PDF has.
int Pagine(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(p.waitForFinished(30000));
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                          .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The word on the page nearest to where it is expected (payees are printed twice).
const Parola* Trova(const QList<Parola>& parole, int pagina, const QString& testo, double x,
                    double y) {
    const Parola* trovata = nullptr;
    double distanza = 1e9;
    for (const Parola& p : parole) {
        const double d = std::hypot(p.x - x, p.y - y);
        if (p.pagina == pagina && p.testo == testo && d < distanza) {
            trovata = &p;
            distanza = d;
        }
    }
    return trovata;
}

// Runs the command with standard error caught.
struct Esito {
    int codice;
    QString errore;
};

Esito Esegui(const QStringList& argomenti) {
    QTemporaryFile file;
    EXPECT_TRUE(file.open());
    fflush(stderr);
    const int salvato = dup(2);
    dup2(file.handle(), 2);
    const int codice = RigaDiComando(argomenti);
    fflush(stderr);
    dup2(salvato, 2);
    close(salvato);
    file.seek(0);
    return {codice, QString::fromLocal8Bit(file.readAll()).trimmed()};
}

class Comando : public ::testing::TestWithParam<MotoreProva> {
protected:
    void SetUp() override {
        modelloIndice = archivio.AggiungiModello(modello);
        QList<AssegnoProva> assegni(4);
        assegni[0].importo = 12345675000; // 1234567.5
        const char* const nomi[] = {"Ferramenta", "Bianchi", "Esposito", "Colombo"};
        for (int i = 0; i < 4; ++i)
            assegni[i].intestazione = QString::fromLatin1(nomi[i]);
        elenco = archivio.AggiungiElenco(assegni);
        pdf = archivio.cartella.Percorso(QStringLiteral("out.pdf"));
    }
    void TearDown() override {
        Stato().LinguaCorrente = Lingua::Italiano;
        // Kept for a look when asked.
        const QByteArray copia = qgetenv("ASSEGNI_PDF_DIR");
        if (!copia.isEmpty() && QFile::exists(pdf)) {
            const QString nome =
                QString::fromLocal8Bit(copia) + QLatin1Char('/') +
                QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                QStringLiteral(".pdf");
            QFile::remove(nome);
            QFile::copy(pdf, nome);
        }
    }
    QStringList Base(const QString& comando) const {
        QStringList a{comando,
                      QStringLiteral("--database"),
                      archivio.percorso,
                      QStringLiteral("--model"),
                      QStringLiteral("  BANCA d'italia "),
                      QStringLiteral("--pdf"),
                      pdf};
        // The tests print one list again and again: each time after the first, a reprint.
        if (comando == QLatin1String("print-cheques"))
            a << QStringLiteral("--reprint") << QStringLiteral("--list") << QString::number(elenco);
        return a;
    }

    ArchivioProva archivio{GetParam()};
    ModelloProva modello;
    qint32 modelloIndice = 0;
    qint32 elenco = 0;
    QString pdf;
};
ENTRAMBI_I_MOTORI(Comando);

TEST_P(Comando, PrintsEachSheetOnAPageWithTextsWhereTheModelPutsThem) {
    const Esito e = Esegui(Base(QStringLiteral("print-cheques"))
                           << QStringLiteral("--print-date") << QStringLiteral("--language")
                           << QStringLiteral("it"));
    EXPECT_EQ(e.codice, 0);
    EXPECT_EQ(e.errore, QString());
    const QList<Parola> parole = Parole(pdf);
    // Three cheques on the first sheet, the fourth on the second.
    int pagine = 0;
    for (const Parola& p : parole)
        pagine = std::max(pagine, p.pagina + 1);
    EXPECT_EQ(pagine, 2);

    struct Atteso {
        int pagina;
        const char* testo;
        int campo;
        double v;
    };
    const Atteso attesi[] = {
        {0, "Ferramenta", CampoAssegno::Intestazione, 30},
        {0, "1.234.567,50", CampoAssegno::Importo, 30},
        {0, "Ferramenta", CampoAssegno::BisIntestazione, 30},
        {0, "Bianchi", CampoAssegno::Intestazione, 130},
        {0, "Esposito", CampoAssegno::BisIntestazione, 230},
        {1, "Colombo", CampoAssegno::Intestazione, 30},
        {1, "15/03", CampoAssegno::Data, 30},
        {1, "2024", CampoAssegno::Anno, 30},
        {1, "Mario", CampoAssegno::Firma, 30},
    };
    for (const Atteso& a : attesi) {
        const PosizioneCampo& c = modello.campi[a.campo];
        // The year has its leading blank, about a millimetre at 8 points.
        const double x = c.x + (a.campo == CampoAssegno::Anno ? 1.0 : 0.0);
        const Parola* p = Trova(parole, a.pagina, QString::fromUtf8(a.testo), x, c.y + a.v);
        ASSERT_NE(p, nullptr) << a.testo;
        EXPECT_NEAR(p->x, x, 1.0) << a.testo;
        EXPECT_NEAR(p->y, c.y + a.v, 1.0) << a.testo;
    }
}

TEST_P(Comando, PrintsTheMaskOnOnePage) {
    const Esito e = Esegui(Base(QStringLiteral("print-mask"))
                           << QStringLiteral("--language") << QStringLiteral("en"));
    EXPECT_EQ(e.codice, 0);
    EXPECT_EQ(e.errore, QString());
    const QList<Parola> parole = Parole(pdf);
    ASSERT_FALSE(parole.isEmpty());
    for (const Parola& p : parole) {
        EXPECT_EQ(p.pagina, 0);
        EXPECT_TRUE(p.testo.startsWith(u'x'));
    }
    const PosizioneCampo& citta = modello.campi[CampoAssegno::Citta];
    bool trovata = false;
    for (const Parola& p : parole)
        trovata |= std::fabs(p.x - citta.x) < 1 && std::fabs(p.y - citta.y - 30) < 1;
    EXPECT_TRUE(trovata);
}

// The offsets move the whole print, on the cheques and on the mask; the PDF has none of its own.
TEST_P(Comando, OffsetsMoveThePrintAndProtectionAddsAsterisks) {
    const PosizioneCampo& citta = modello.campi[CampoAssegno::Citta];
    for (const char* compito : {"print-cheques", "print-mask"}) {
        const QString testo = QString::fromLatin1(compito);
        const Esito e =
            Esegui(Base(testo) << QStringLiteral("--offset-x") << QStringLiteral("2.5")
                               << QStringLiteral("--offset-y") << QStringLiteral("-1,5"));
        EXPECT_EQ(e.codice, 0) << compito;
        EXPECT_EQ(e.errore, QString()) << compito;
        const QList<Parola> parole = Parole(pdf);
        const QString primo =
            testo == QLatin1String("print-mask") ? QStringLiteral("x") : QStringLiteral("Roma");
        const Parola* p = nullptr;
        for (const Parola& w : parole)
            if (w.pagina == 0 && w.testo.startsWith(primo) &&
                std::fabs(w.y - (citta.y + 28.5)) < 1 && std::fabs(w.x - (citta.x + 2.5)) < 1)
                p = &w;
        ASSERT_NE(p, nullptr) << compito;
        EXPECT_NEAR(p->x, citta.x + 2.5, 0.3) << compito;
        EXPECT_NEAR(p->y, citta.y + 30 - 1.5, 0.3) << compito;
    }
    // The calibration print: the rulers' numbers beside their ticks, moved too.
    const Esito righello =
        Esegui(Base(QStringLiteral("print-mask"))
               << QStringLiteral("--ruler") << QStringLiteral("--offset-x") << QStringLiteral("2"));
    EXPECT_EQ(righello.codice, 0);
    const QList<Parola> numeri = Parole(pdf);
    for (const auto& [testo, x, y] :
         {std::tuple{"200", 202.5, 1.8}, std::tuple{"110", 3.8, 110.3}}) {
        const Parola* p = Trova(numeri, 0, QString::fromLatin1(testo), x, y);
        ASSERT_NE(p, nullptr) << testo;
        EXPECT_NEAR(p->x, x, 0.5) << testo;
        EXPECT_NEAR(p->y, y, 0.5) << testo;
    }
    const Esito e = Esegui(Base(QStringLiteral("print-cheques"))
                           << QStringLiteral("--protect-amounts") << QStringLiteral("--language")
                           << QStringLiteral("it"));
    EXPECT_EQ(e.codice, 0);
    QStringList parole;
    for (const Parola& p : Parole(pdf))
        parole << p.testo;
    const QString testo = parole.join(u' ');
    for (const char* atteso : {"1\\.234\\.567,50\\*+", " 100,00\\*+ ", "/50\\*+"})
        EXPECT_TRUE(testo.contains(QRegularExpression(QString::fromLatin1(atteso))))
            << atteso << " in " << testo.toStdString();
}

// A reprint of some sheets of a 7-cheque list on a 3-a-sheet model: one page each.
TEST_P(Comando, SheetsReprintOnlyTheSheetsAsked) {
    QList<AssegnoProva> sette(7);
    for (int i = 0; i < 7; ++i)
        sette[i].intestazione = QStringLiteral("Cliente%1").arg(i + 1);
    QStringList a = Base(QStringLiteral("print-cheques"));
    a.last() = QString::number(archivio.AggiungiElenco(sette));
    a << QStringLiteral("--language") << QStringLiteral("it");
    const Esito e = Esegui(QStringList(a) << QStringLiteral("--sheets") << QStringLiteral("2-3"));
    EXPECT_EQ(e.codice, 0);
    EXPECT_EQ(e.errore, QString());
    QList<QStringList> pagine;
    for (const Parola& p : Parole(pdf)) {
        if (!p.testo.startsWith(QLatin1String("Cliente")) ||
            std::fabs(p.x - modello.campi[CampoAssegno::Intestazione].x) > 1)
            continue;
        pagine.resize(std::max<qsizetype>(pagine.size(), p.pagina + 1));
        pagine[p.pagina] << p.testo;
    }
    EXPECT_EQ(pagine, (QList<QStringList>{{"Cliente4", "Cliente5", "Cliente6"}, {"Cliente7"}}));
    QFile::remove(pdf);
    const Esito oltre = Esegui(QStringList(a) << QStringLiteral("--sheets") << QStringLiteral("4"));
    EXPECT_EQ(oltre.codice, 1);
    EXPECT_EQ(oltre.errore,
              QStringLiteral("assegni: ") + Testo(T::FogliInesistenti) + QStringLiteral(" 3"));
    EXPECT_FALSE(QFile::exists(pdf));
    for (const char* sbagliato : {"3-2", "0", "due", "1-"}) {
        const Esito e =
            Esegui(QStringList(a) << QStringLiteral("--sheets") << QString::fromLatin1(sbagliato));
        EXPECT_EQ(e.codice, 2) << sbagliato;
        EXPECT_TRUE(e.errore.startsWith(QStringLiteral("assegni: ") + Testo(T::FogliDaKAM)))
            << sbagliato;
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

// No cheque on the first sheet: that empty sheet is sheet 1 and page 1, for --sheets as in
// the file; sheets that hold nothing print nothing, and that is a refusal.
TEST_P(Comando, AnEmptyFirstSheetKeepsItsPageAndPrintingItAloneIsRefused) {
    QList<AssegnoProva> cinque(5);
    for (int i = 0; i < 5; ++i)
        cinque[i].intestazione = QStringLiteral("Cliente%1").arg(i + 1);
    QStringList a = Base(QStringLiteral("print-cheques"));
    a.last() = QString::number(archivio.AggiungiElenco(cinque));
    a << QStringLiteral("--first-sheet") << QStringLiteral("0");
    const auto pagine = [&] {
        QList<QStringList> pagine(Pagine(pdf));
        for (const Parola& p : Parole(pdf))
            if (p.testo.startsWith(QLatin1String("Cliente")) &&
                std::fabs(p.x - modello.campi[CampoAssegno::Intestazione].x) < 1)
                pagine[p.pagina] << p.testo;
        return pagine;
    };
    const struct {
        const char* fogli; // nothing: every sheet
        QList<QStringList> pagine;
    } casi[] = {
        {nullptr, {{}, {"Cliente1", "Cliente2", "Cliente3"}, {"Cliente4", "Cliente5"}}},
        {"1-2", {{}, {"Cliente1", "Cliente2", "Cliente3"}}},
        {"2", {{"Cliente1", "Cliente2", "Cliente3"}}},
        {"3", {{"Cliente4", "Cliente5"}}},
    };
    for (const auto& c : casi) {
        QFile::remove(pdf);
        QStringList argomenti = a;
        if (c.fogli)
            argomenti << QStringLiteral("--sheets") << QString::fromLatin1(c.fogli);
        const Esito e = Esegui(argomenti);
        EXPECT_EQ(e.codice, 0) << c.fogli;
        EXPECT_EQ(e.errore, QString()) << c.fogli;
        EXPECT_EQ(pagine(), c.pagine) << (c.fogli ? c.fogli : "every sheet");
    }
    for (const Lingua lingua : {Lingua::Italiano, Lingua::Inglese}) {
        QFile::remove(pdf);
        const Esito e = Esegui(QStringList(a) << QStringLiteral("--sheets") << QStringLiteral("1")
                                              << QStringLiteral("--language")
                                              << (lingua == Lingua::Inglese ? "en" : "it"));
        EXPECT_EQ(e.codice, 1);
        EXPECT_EQ(e.errore, QStringLiteral("assegni: ") + Testo(T::FogliSenzaAssegni, lingua));
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

// The first sheet is a sheet of the model, three cheques: a count past that is refused in
// either language before anything is written; up to it, the sheet holds what was asked.
TEST_P(Comando, AFirstSheetPastTheModelsSheetIsRefused) {
    const struct {
        const char* conteggio;
        const char* lingua;
        int codice;
    } casi[] = {{"4", "it", 1}, {"32767", "en", 1}, {"3", "it", 0}, {"1", "en", 0}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.conteggio);
        QFile::remove(pdf);
        const Lingua lingua = QString(c.lingua) == "en" ? Lingua::Inglese : Lingua::Italiano;
        const Esito e =
            Esegui(Base(QStringLiteral("print-cheques"))
                   << QStringLiteral("--first-sheet") << QString::fromLatin1(c.conteggio)
                   << QStringLiteral("--language") << QString::fromLatin1(c.lingua));
        EXPECT_EQ(e.codice, c.codice);
        if (c.codice != 0) {
            EXPECT_EQ(e.errore, QStringLiteral("assegni: ") +
                                    Testo(T::PrimoFoglioOltreModello, lingua) +
                                    QStringLiteral(" 3"));
            EXPECT_FALSE(QFile::exists(pdf));
        } else {
            EXPECT_EQ(e.errore, QString());
            EXPECT_EQ(Pagine(pdf), 2); // four cheques
        }
    }
}

// Each end of the numbers the print task takes, and one past each: the first sheet's count of
// cheques (0 to 32767; the model holds 3), the sheets of the run (this one has 2, from sheet 1,
// five figures at most) and the offsets (-30.0 to 30.0 mm). Arguments the task cannot take
// are status 2, a run that cannot be as asked status 1; neither writes the PDF.
TEST_P(Comando, EachEndOfTheSheetsAndOffsetsAndOnePast) {
    const struct {
        const char* opzione;
        const char* valore;
        int codice;
        T testo; // the refusal's message, when it has one of its own
    } casi[] = {
        {"--first-sheet", "-1", 2, T::PrimoFoglioDa0A32767},
        {"--first-sheet", "0", 0, T{}},
        {"--first-sheet", "3", 0, T{}},
        {"--first-sheet", "32768", 2, T::PrimoFoglioDa0A32767},
        {"--sheets", "0", 2, T::FogliDaKAM},
        {"--sheets", "1", 0, T{}},
        {"--sheets", "1-2", 0, T{}},
        {"--sheets", "2-2", 0, T{}},
        {"--sheets", "2-1", 2, T::FogliDaKAM},
        {"--sheets", "1-3", 1, T::FogliInesistenti},
        {"--sheets", "3", 1, T::FogliInesistenti},
        {"--sheets", "99999", 1, T::FogliInesistenti},
        {"--sheets", "100000", 2, T::FogliDaKAM},
        {"--offset-x", "-30.0", 0, T{}},
        {"--offset-x", "-30.1", 2, T{}},
        {"--offset-y", "30,0", 0, T{}},
        {"--offset-y", "30.1", 2, T{}},
    };
    for (const auto& c : casi) {
        const std::string caso = std::string(c.opzione) + " " + c.valore;
        QFile::remove(pdf);
        const Esito e = Esegui(Base(QStringLiteral("print-cheques"))
                               << QString::fromLatin1(c.opzione) << QString::fromLatin1(c.valore)
                               << QStringLiteral("--language") << QStringLiteral("it"));
        EXPECT_EQ(e.codice, c.codice) << caso << ": " << e.errore.toStdString();
        EXPECT_EQ(QFile::exists(pdf), c.codice == 0) << caso;
        if (c.codice == 0) {
            EXPECT_EQ(e.errore, QString()) << caso;
        } else {
            EXPECT_TRUE(e.errore.startsWith(QStringLiteral("assegni: "))) << caso;
        }
        if (c.testo != T{}) {
            EXPECT_TRUE(e.errore.contains(Testo(c.testo)))
                << caso << ": " << e.errore.toStdString();
        }
    }
}

TEST_P(Comando, RefusalsGoToStandardErrorWithStatusOne) {
    struct Caso {
        const char* nome;
        QStringList argomenti;
        QString messaggio; // empty: any text
        int codice = 1;    // 2: arguments the task cannot take
    };
    const QString altroElenco = QString::number(archivio.AggiungiElenco(0));
    QStringList modelloIgnoto = Base(QStringLiteral("print-cheques"));
    modelloIgnoto[4] = QStringLiteral("Nessuno");
    QStringList elencoIgnoto = Base(QStringLiteral("print-cheques"));
    elencoIgnoto.last() = QStringLiteral("999");
    QStringList elencoVuoto = Base(QStringLiteral("print-cheques"));
    elencoVuoto.last() = altroElenco;
    QStringList nonScrivibile = Base(QStringLiteral("print-mask"));
    nonScrivibile[6] = archivio.cartella.Percorso(QStringLiteral("no/such/dir/out.pdf"));
    const Caso casi[] = {
        {"unknown model", modelloIgnoto << QStringLiteral("--language") << QStringLiteral("it"),
         Testo(T::ModelloInesistente)},
        {"unknown list", elencoIgnoto << QStringLiteral("--language") << QStringLiteral("it"),
         Testo(T::CodiceInesistente)},
        {"empty list", elencoVuoto << QStringLiteral("--language") << QStringLiteral("it"),
         Testo(T::NessunAssegnoDaStampare)},
        {"unwritable output", nonScrivibile, {}},
        {"unknown option",
         Base(QStringLiteral("print-mask")) << QStringLiteral("--list") << QStringLiteral("1"),
         {},
         2},
        {"missing value",
         Base(QStringLiteral("print-cheques")) << QStringLiteral("--first-sheet"),
         {},
         2},
        {"bad first sheet",
         Base(QStringLiteral("print-cheques"))
             << QStringLiteral("--first-sheet") << QStringLiteral("x"),
         {},
         2},
        {"offset beyond 30 mm",
         Base(QStringLiteral("print-mask"))
             << QStringLiteral("--offset-x") << QStringLiteral("30.1"),
         {},
         2},
        {"offset in hundredths",
         Base(QStringLiteral("print-cheques"))
             << QStringLiteral("--offset-y") << QStringLiteral("1.25"),
         {},
         2},
        {"offset not a number",
         Base(QStringLiteral("print-mask")) << QStringLiteral("--offset-y") << QStringLiteral("up"),
         {},
         2},
        {"ruler on the cheques",
         Base(QStringLiteral("print-cheques")) << QStringLiteral("--ruler"),
         {},
         2},
        {"bad language",
         Base(QStringLiteral("print-mask")) << QStringLiteral("--language") << QStringLiteral("fr"),
         {},
         2},
        {"missing database",
         QStringList{QStringLiteral("print-mask"), QStringLiteral("--model"), QStringLiteral("a"),
                     QStringLiteral("--pdf"), pdf},
         {},
         2},
    };
    for (const Caso& c : casi) {
        QFile::remove(pdf);
        Stato().LinguaCorrente = Lingua::Italiano;
        const Esito e = Esegui(c.argomenti);
        EXPECT_EQ(e.codice, c.codice) << c.nome;
        EXPECT_TRUE(e.errore.startsWith(QStringLiteral("assegni: "))) << c.nome;
        if (!c.messaggio.isEmpty()) {
            EXPECT_EQ(e.errore, QStringLiteral("assegni: ") + c.messaggio) << c.nome;
        }
        EXPECT_FALSE(QFile::exists(pdf)) << c.nome;
    }
}

} // namespace

namespace {

QByteArray LeggiFile(const QString& percorso) {
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// The register's rows of one kind, in the order written.
QList<VoceRegistro> VociRegistro(const Connessione& db, const QString& evento) {
    QList<VoceRegistro> voci;
    LettoreRighe righe(
        db,
        QStringLiteral("SELECT %1 FROM RegistroStampe WHERE Evento = ? ORDER BY Voce")
            .arg(ColonneRegistro()),
        {evento});
    while (righe.Avanza())
        voci << LeggiVoceRegistro(righe);
    return voci;
}

// A list printed twice: refused with the message that says which cheques are on paper, the
// file left as the first run wrote it; --reprint prints them again (here the sheet that
// jammed) with new forms, the jammed ones voided. Serials already printed are refused, and a
// first serial that is no whole number from 1 is wrong usage.
TEST_P(Comando, ACheckListPrintedTwiceIsRefusedUnlessReprinted) {
    QStringList a = Base(QStringLiteral("print-cheques"));
    a.removeAll(QStringLiteral("--reprint"));
    a << QStringLiteral("--language") << QStringLiteral("it");
    const Esito primo =
        Esegui(QStringList(a) << QStringLiteral("--first-serial") << QStringLiteral("300"));
    ASSERT_EQ(primo.codice, 0) << primo.errore.toStdString();
    const QByteArray stampato = LeggiFile(pdf);

    const Esito secondo = Esegui(a);
    EXPECT_EQ(secondo.codice, 1);
    EXPECT_TRUE(secondo.errore.startsWith(QStringLiteral("assegni: ") +
                                          Testo(T::AssegniGiaStampati).arg(4) + u'\n'))
        << secondo.errore.toStdString();
    EXPECT_TRUE(secondo.errore.contains(Testo(T::NumeriDiSerie).arg(QStringLiteral("300-303"))))
        << secondo.errore.toStdString();
    EXPECT_TRUE(secondo.errore.endsWith(Testo(T::RistampaConOpzione)));
    EXPECT_EQ(LeggiFile(pdf), stampato);

    const Esito occupato =
        Esegui(QStringList(a) << QStringLiteral("--reprint") << QStringLiteral("--first-serial")
                              << QStringLiteral("303"));
    EXPECT_EQ(occupato.codice, 1);
    EXPECT_EQ(occupato.errore,
              QStringLiteral("assegni: ") +
                  Testo(T::SerialiGiaStampati).arg(modello.descrizione, QStringLiteral("303")));
    for (const char* sbagliato : {"0", "-1", "tre", "1000000000000"}) {
        const Esito e = Esegui(QStringList(a) << QStringLiteral("--first-serial")
                                              << QString::fromLatin1(sbagliato));
        EXPECT_EQ(e.codice, 2) << sbagliato;
        EXPECT_TRUE(e.errore.startsWith(QStringLiteral("assegni: ") +
                                        Testo(T::PrimoSerialeDa1A).arg(MassimoSeriale)))
            << e.errore.toStdString();
    }
    EXPECT_EQ(LeggiFile(pdf), stampato);

    const Esito ristampa =
        Esegui(QStringList(a) << QStringLiteral("--reprint") << QStringLiteral("--sheets")
                              << QStringLiteral("2") << QStringLiteral("--first-serial")
                              << QStringLiteral("400"));
    ASSERT_EQ(ristampa.codice, 0) << ristampa.errore.toStdString();
    EXPECT_EQ(Pagine(pdf), 1);
    const Connessione db = Connessione::Apri(archivio.percorso);
    const QList<VoceRegistro> stampati = VociRegistro(db, QStringLiteral("printed"));
    ASSERT_EQ(stampati.size(), 4);
    const QList<VoceRegistro> ristampati = VociRegistro(db, QStringLiteral("reprinted"));
    ASSERT_EQ(ristampati.size(), 1);
    EXPECT_EQ(ristampati[0].riferimento, stampati[3].voce);
    EXPECT_EQ(ristampati[0].seriale, 400);
    EXPECT_EQ(ristampati[0].destinazione, QFileInfo(pdf).absoluteFilePath());
    const QList<VoceRegistro> annullati = VociRegistro(db, QStringLiteral("voided"));
    ASSERT_EQ(annullati.size(), 1);
    EXPECT_EQ(annullati[0].riferimento, stampati[3].voce);
    EXPECT_EQ(annullati[0].seriale, 303);
    EXPECT_EQ(annullati[0].motivo, MotivoRistampa);
    EXPECT_EQ(VociRegistro(db, QStringLiteral("end")).size(), 2);
}

// The real program killed while it prints, once the register holds its k-th sheet: the test
// lets it run in short steps (SIGSTOP and SIGCONT) and looks at the register between them. The
// run has no end, its sheets are recorded whole whatever the moment of the kill, and no PDF is
// left in place.
TEST_P(Comando, ARunKilledPartWayIsUnfinishedWithWholeSheetsRecorded) {
    QList<AssegnoProva> trenta(30); // ten sheets: far more than the program is let print
    const QString elencoLungo = QString::number(archivio.AggiungiElenco(trenta));
    AggiornaArchivio(archivio.db);
    const auto ultimaEsecuzione = [&](const Connessione& db) -> qint64 {
        const QList<VoceRegistro> inizi = VociRegistro(db, QStringLiteral("start"));
        return inizi.isEmpty() ? 0 : inizi.last().voce;
    };
    // The cheques recorded on each sheet of the run; after the first run they are on paper
    // and the later runs reprint them.
    const auto fogli = [&](const Connessione& db, qint64 esecuzione) {
        QList<int> perFoglio(11);
        for (const VoceRegistro& v : VociRegistro(db, QStringLiteral("printed")) +
                                         VociRegistro(db, QStringLiteral("reprinted")))
            if (v.esecuzione == esecuzione && v.foglio && *v.foglio <= 10)
                ++perFoglio[*v.foglio];
        return perFoglio;
    };
    for (int k = 1; k <= 3; ++k) {
        const QString uscita = archivio.cartella.Percorso(QStringLiteral("ucciso-%1.pdf").arg(k));
        const qint64 prima = ultimaEsecuzione(Connessione::Apri(archivio.percorso));
        QProcess p;
        p.setProgram(QStringLiteral(ASSEGNI_PROGRAMMA));
        p.setArguments({QStringLiteral("print-cheques"), QStringLiteral("--database"),
                        archivio.percorso, QStringLiteral("--model"), modello.descrizione,
                        QStringLiteral("--list"), elencoLungo, QStringLiteral("--reprint"),
                        QStringLiteral("--pdf"), uscita});
        p.start();
        ASSERT_TRUE(p.waitForStarted());
        const pid_t pid = pid_t(p.processId());
        ::kill(pid, SIGSTOP);
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        bool avviata = false;
        const Connessione guarda = Connessione::Apri(archivio.percorso);
        while (true) {
            ASSERT_LT(std::chrono::steady_clock::now(), limite) << k;
            ASSERT_EQ(p.state(), QProcess::Running) << p.readAllStandardError().toStdString();
            // Stopped in the middle of its writing on a file (its journal there), the program
            // holds the lock a reader would wait for: then one more step first.
            int registrati = 0;
            if (!QFile::exists(archivio.percorso + QStringLiteral("-journal"))) {
                try {
                    const qint64 esecuzione = ultimaEsecuzione(guarda);
                    avviata = esecuzione > prima;
                    const QList<int> visti = avviata ? fogli(guarda, esecuzione) : QList<int>(11);
                    registrati = int(
                        std::count_if(visti.begin() + 1, visti.end(), [](int n) { return n > 0; }));
                } catch (const ErroreArchivio&) {
                    // The lock after all, taken meanwhile.
                }
            }
            if (registrati >= k)
                break;
            ::kill(pid, SIGCONT);
            QThread::usleep(avviata ? 300 : 5000);
            ::kill(pid, SIGSTOP);
        }
        ::kill(pid, SIGKILL);
        ASSERT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit) << k;

        const Connessione db = Connessione::Apri(archivio.percorso);
        const qint64 esecuzione = ultimaEsecuzione(db);
        ASSERT_GT(esecuzione, prima);
        EXPECT_EQ(StatoDi(db, esecuzione).stato, StatoEsecuzione::Incompiuta) << k;
        const QList<int> visti = fogli(db, esecuzione);
        int interi = 0;
        for (int f = 1; f <= 10 && visti[f] > 0; ++f) {
            EXPECT_EQ(visti[f], 3) << "sheet " << f << " of run " << k;
            ++interi;
        }
        EXPECT_EQ(std::accumulate(visti.begin(), visti.end(), 0), 3 * interi) << k;
        EXPECT_GE(interi, k);
        EXPECT_LT(interi, 10) << "killed before its last sheet";
        EXPECT_FALSE(QFile::exists(uscita));
    }
    EXPECT_TRUE(VerificaCatena(Connessione::Apri(archivio.percorso)).Integro());
}

} // namespace
