// The rules of the list windows on their own: amounts and dates as typed, the list number,
// descriptions, the edit states and the confirmation of a cheque.
#include "base/ValoriDigitati.h"
#include "lists/RegoleElenchi.h"

#include <gtest/gtest.h>

namespace {

constexpr Lingua IT = Lingua::Italiano;
constexpr Lingua EN = Lingua::Inglese;

TEST(Importi, StrictReadingInBothLanguages) {
    struct Caso {
        const char* testo;
        Lingua lingua;
        std::optional<qint64> atteso;
    } casi[] = {
        {"385,50", IT, 3855000},
        {"385,5", IT, 3855000},
        {" 1.234.567,8912 ", IT, 12345678912},
        {"1234567", IT, 12345670000},
        {"0,0001", IT, 1},
        {"0", IT, 0},
        {"999.999.999.999,9999", IT, ImportoMassimo},
        {"000000000000012", IT, 120000},
        {"12.50", IT, std::nullopt}, // a group of two is no Italian thousands group
        {"1.2345", IT, std::nullopt},
        {"1234.567", IT, std::nullopt},
        {".123", IT, std::nullopt},
        {"1..000", IT, std::nullopt},
        {"1.000.", IT, std::nullopt},
        {"385.50", IT, std::nullopt},
        {"12,", IT, std::nullopt},
        {",5", IT, std::nullopt},
        {"1,23456", IT, std::nullopt}, // finer than a ten-thousandth
        {"-5", IT, std::nullopt},
        {"+5", IT, std::nullopt},
        {"5 000", IT, std::nullopt},
        {"1e3", IT, std::nullopt},
        {"", IT, std::nullopt},
        {"   ", IT, std::nullopt},
        {"1.000.000.000.000", IT, std::nullopt}, // beyond what a cheque can state
        {"١٢", IT, std::nullopt},                // digits of another script
        {"385.50", EN, 3855000},
        {"1,234,567.5", EN, 12345675000},
        {"12,50", EN, std::nullopt},
        {"385,50", EN, std::nullopt},
        {"1,000.25", EN, 10002500},
        {"999,999,999,999.9999", EN, ImportoMassimo},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(LeggiImporto(QString::fromUtf8(c.testo), c.lingua), c.atteso)
            << c.testo << (c.lingua == EN ? " en" : " it");
}

TEST(Importi, ShownFormReadsBackToTheSameAmount) {
    struct Caso {
        qint64 valore;
        const char* italiano;
        const char* inglese;
    } casi[] = {
        {3855000, "385,50", "385.50"},
        {10000000, "1.000,00", "1,000.00"},
        {12345678912, "1.234.567,8912", "1,234,567.8912"},
        {1, "0,0001", "0.0001"},
        {0, "0,00", "0.00"},
        {12345, "1,2345", "1.2345"},
        {ImportoMassimo, "999.999.999.999,9999", "999,999,999,999.9999"},
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(MostraImporto(c.valore, IT), QString::fromUtf8(c.italiano));
        EXPECT_EQ(MostraImporto(c.valore, EN), QString::fromUtf8(c.inglese));
        EXPECT_EQ(LeggiImporto(MostraImporto(c.valore, IT), IT), c.valore);
        EXPECT_EQ(LeggiImporto(MostraImporto(c.valore, EN), EN), c.valore);
    }
}

TEST(Date, CalendarDatesAndTheNearestCentury) {
    const QDate oggi(2026, 12, 20);
    struct Caso {
        const char* testo;
        Lingua lingua;
        QDate atteso; // invalid: refused
    } casi[] = {
        {"31/12/2026", IT, {2026, 12, 31}},
        {"31121999", IT, {1999, 12, 31}},
        {"311299", IT, {1999, 12, 31}},
        {"01.02.26", IT, {2026, 2, 1}},
        {"12/31/99", EN, {1999, 12, 31}},
        {"29/02/2000", IT, {2000, 2, 29}},
        {"29/02/96", IT, {1996, 2, 29}},
        {"20/12/76", IT, {1976, 12, 20}}, // 18262 days back, 18263 ahead
        {"19/12/76", IT, {2076, 12, 19}}, // 18263 days back, 18262 ahead
        {"01/01/50", IT, {2050, 1, 1}},
        {"29/02/1900", IT, {}}, // passes the day count, not the calendar
        {"29/02/2100", IT, {}},
        {"31/04/2026", IT, {}},
        {"29/02/00", IT, {}},
        {"01/01/0099", IT, {}},
        {"31/12/99", EN, {}},
        {"1/1/99", IT, {}},
        {"", IT, {}},
    };
    for (const Caso& c : casi) {
        const std::optional<QDate> letta = LeggiData(QString::fromUtf8(c.testo), c.lingua, oggi);
        EXPECT_EQ(letta.value_or(QDate()), c.atteso) << c.testo;
        EXPECT_EQ(letta.has_value(), c.atteso.isValid()) << c.testo;
    }
    // The century follows today.
    EXPECT_EQ(LeggiData("01/01/50", IT, QDate(1960, 6, 1)), QDate(1950, 1, 1));
    EXPECT_EQ(LeggiData("31/12/99", IT, QDate(2001, 1, 1)), QDate(1999, 12, 31));
    EXPECT_EQ(LeggiData("01/01/05", IT, QDate(2098, 1, 1)), QDate(2105, 1, 1));
}

TEST(Date, ShownFormPassesTheCheckAndReadsBack) {
    for (Lingua l : {IT, EN}) {
        for (const QDate& d : {QDate(2026, 1, 2), QDate(1900, 12, 31), QDate(100, 3, 4)}) {
            QString testo = MostraData(d, l);
            EXPECT_EQ(testo.size(), 10);
            EXPECT_TRUE(ControlloData(testo, l)) << testo.toStdString();
            EXPECT_EQ(LeggiData(testo, l, QDate(2026, 1, 1)), d);
        }
    }
    EXPECT_EQ(MostraData(QDate(2026, 1, 2), IT), "02/01/2026");
    EXPECT_EQ(MostraData(QDate(2026, 1, 2), EN), "01/02/2026");
}

TEST(Catalogo, ListNumbersAndDescriptions) {
    struct Caso {
        const char* testo;
        ProblemaNumero problema;
        qint32 numero;
    } casi[] = {
        {" 12 ", ProblemaNumero::Nessuno, 12}, {"2147483647", ProblemaNumero::Nessuno, 2147483647},
        {"", ProblemaNumero::Vuoto, 0},        {"   ", ProblemaNumero::Vuoto, 0},
        {"uno", ProblemaNumero::NonIntero, 0}, {"1.5", ProblemaNumero::NonIntero, 0},
        {"+1", ProblemaNumero::Nessuno, 1}, // as the main window's box reads it
        {"-1", ProblemaNumero::Nessuno, -1},   {"2147483648", ProblemaNumero::NonIntero, 0},
        {"1 2", ProblemaNumero::NonIntero, 0},
    };
    for (const Caso& c : casi) {
        const NumeroDigitato n = LeggiNumeroElenco(QString::fromUtf8(c.testo));
        EXPECT_EQ(n.problema, c.problema) << c.testo;
        if (c.problema == ProblemaNumero::Nessuno) {
            EXPECT_EQ(n.numero, c.numero) << c.testo;
        }
    }
    EXPECT_EQ(DescrizioneDigitata("  Stipendi\ndi\r\nmarzo\t "), "Stipendi di  marzo");
    EXPECT_EQ(DescrizioneDigitata(QString("a") + QChar::LineSeparator + "b"), "a b");
    EXPECT_EQ(DescrizioneDigitata("\n \n"), "");
    EXPECT_EQ(DescrizioneDigitata("L'elenco"), "L'elenco");
}

TEST(Compilazione, EditStates) {
    using S = StatoCompilazione;
    struct Caso {
        S stato;
        bool vuota;
        Abilitazioni attese;
    } casi[] = {
        {S::Consultazione, false, {true, true, true, false, false, true, false}},
        {S::Consultazione, true, {true, true, true, false, false, false, false}},
        {S::Aggiunta, false, {false, false, false, true, true, false, true}},
        {S::Aggiunta, true, {false, false, false, true, true, false, true}},
        {S::Modifica, false, {false, false, false, true, true, false, true}},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(AbilitazioniCompilazione(c.stato, c.vuota), c.attese)
            << int(c.stato) << " " << c.vuota;
}

TEST(Compilazione, ConfirmationChecksInOrder) {
    const QDate oggi(2026, 12, 20);
    const TestiAssegno pieno{" Bologna ", "20/12/2026", " Mario Rossi ", "1.234,50", "", " F "};
    struct Caso {
        const char* nome;
        TestiAssegno testi;
        std::optional<RifiutoAssegno> rifiuto;
    } casi[] = {
        {"all there", pieno, std::nullopt},
        {"payee and amount blank",
         {"Bo", "20/12/2026", " ", "", "", ""},
         RifiutoAssegno{CampoAssegno::Intestazione, 81}},
        {"amount blank", {"", "", "X", " ", "", ""}, RifiutoAssegno{CampoAssegno::Importo, 82}},
        {"city blank", {"", "", "X", "1", "", ""}, RifiutoAssegno{CampoAssegno::Citta, 83}},
        {"date blank", {"Bo", " ", "X", "1", "", ""}, RifiutoAssegno{CampoAssegno::Data, 84}},
        {"amount unreadable",
         {"Bo", "01/01/2026", "X", "12.50", "", ""},
         RifiutoAssegno{CampoAssegno::Importo, 25}},
        {"amount zero",
         {"Bo", "01/01/2026", "X", "0,00", "", ""},
         RifiutoAssegno{CampoAssegno::Importo, 395}},
        {"date not in the calendar",
         {"Bo", "29/02/1900", "X", "12", "", ""},
         RifiutoAssegno{CampoAssegno::Data, 25}},
    };
    for (const Caso& c : casi) {
        const auto esito = ConvalidaAssegno(c.testi, IT, oggi, true);
        if (c.rifiuto) {
            ASSERT_TRUE(std::holds_alternative<RifiutoAssegno>(esito)) << c.nome;
            EXPECT_EQ(std::get<RifiutoAssegno>(esito), *c.rifiuto) << c.nome;
        } else {
            ASSERT_TRUE(std::holds_alternative<Assegno>(esito)) << c.nome;
        }
    }
    const Assegno aggiunto = std::get<Assegno>(ConvalidaAssegno(pieno, IT, oggi, true));
    EXPECT_EQ(aggiunto.citta, "Bologna");
    EXPECT_EQ(aggiunto.intestazione, "Mario Rossi");
    EXPECT_EQ(aggiunto.importo, 12345000);
    EXPECT_EQ(aggiunto.data, QDate(2026, 12, 20));
    EXPECT_EQ(aggiunto.causa, std::nullopt); // absent when adding
    EXPECT_EQ(aggiunto.firma, std::optional<QString>("F"));
    const Assegno modificato = std::get<Assegno>(ConvalidaAssegno(pieno, IT, oggi, false));
    EXPECT_EQ(modificato.causa, std::optional<QString>("")); // empty text when modifying

    // What the grid shows is what the confirmation reads back.
    for (Lingua l : {IT, EN}) {
        const TestiAssegno mostrati = TestiAssegnoDi(aggiunto, l);
        const Assegno riletto = std::get<Assegno>(ConvalidaAssegno(mostrati, l, oggi, true));
        EXPECT_EQ(riletto.importo, aggiunto.importo);
        EXPECT_EQ(riletto.data, aggiunto.data);
    }
    Assegno a = aggiunto;
    a.ordinale = 3;
    a.indice = 41;
    EXPECT_EQ(CelleGriglia(a, IT), QStringList({"3", "Bologna", "20/12/2026", "Mario Rossi",
                                                "1.234,50", "", "F", "41"}));
}

} // namespace
