// The rules of the list windows on their own: the list number, descriptions, the edit states
// and the confirmation of a cheque.
#include "StampaQString.h"

#include "base/TabellaTesti.h"
#include "base/ValoriDigitati.h"
#include "lists/RegoleElenchi.h"

#include <gtest/gtest.h>

namespace {

// With IT a dot groups the thousands and a comma starts the decimals, as in 1.234,50. EN is used
// only where the shown texts of a cheque are read back.
constexpr Lingua IT = Lingua::Italiano;
constexpr Lingua EN = Lingua::Inglese;

// The number is read after dropping the spaces around it, and the whole of the rest must be a
// signed 32-bit integer. 2147483647 is accepted and 2147483648 is NonIntero, so a number too large
// gives the same answer as a word. Blank text has an answer of its own, Vuoto.
TEST(Catalogo, ListNumbersAndDescriptions) {
    struct Caso {
        const char* testo;
        ProblemaNumero problema;
        // Compared only when problema is Nessuno; the zeros in the refused rows are never looked
        // at.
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
    // The first \n becomes one space, while \r\n becomes two, one for each character, hence the
    // double space before "marzo". The spaces and the tab at the ends go afterwards.
    EXPECT_EQ(DescrizioneDigitata("  Stipendi\ndi\r\nmarzo\t "), "Stipendi di  marzo");
    // Unicode's separators are no line break of the box: kept, for the dialog to refuse.
    EXPECT_EQ(DescrizioneDigitata(QString(" a") + QChar::LineSeparator + "b "),
              QString("a") + QChar::LineSeparator + "b");
    // Breaks turn into spaces before the ends are trimmed, so a text made of breaks alone comes
    // out empty.
    EXPECT_EQ(DescrizioneDigitata("\n \n"), "");
    EXPECT_EQ(DescrizioneDigitata("L'elenco"), "L'elenco");
}

// While viewing, vuota turns off the sixth flag and changes nothing else. While adding it makes no
// difference, and modifying gives the same flags as adding.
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

// The rows with several blanks fix the order of those checks: payee, then amount, then city, then
// date. The later rows have one fault each, so they fix the field and the message but no order
// among themselves. In Italian 12.50 is no amount because a dot must be followed by three digits,
// and 1900 was not a leap year, so it had no 29 February.
TEST(Compilazione, ConfirmationChecksInOrder) {
    // Today's date is handed in, so the result does not depend on the day the test runs.
    const QDate oggi(2026, 12, 20);
    // The order of the texts is city, date, payee, amount, reason, signature. The spaces around
    // city, payee and signature must be gone from the Assegno.
    const TestiAssegno pieno{" Bologna ", "20/12/2026", " Mario Rossi ", "1.234,50", "", " F "};
    struct Caso {
        const char* nome;
        TestiAssegno testi;
        // Empty for a cheque that must be accepted; otherwise the exact field to blame and the
        // message.
        std::optional<RifiutoAssegno> rifiuto;
    } casi[] = {
        {"all there", pieno, std::nullopt},
        {"payee and amount blank",
         {"Bo", "20/12/2026", " ", "", "", ""},
         RifiutoAssegno{CampoAssegno::Intestazione, T::IntestazioneObbligatoria}},
        {"amount blank",
         {"", "", "X", " ", "", ""},
         RifiutoAssegno{CampoAssegno::Importo, T::ImportoObbligatorio}},
        {"city blank",
         {"", "", "X", "1", "", ""},
         RifiutoAssegno{CampoAssegno::Citta, T::CittaObbligatoria}},
        {"date blank",
         {"Bo", " ", "X", "1", "", ""},
         RifiutoAssegno{CampoAssegno::Data, T::DataObbligatoria}},
        {"amount unreadable",
         {"Bo", "01/01/2026", "X", "12.50", "", ""},
         RifiutoAssegno{CampoAssegno::Importo, T::FormatoErrato}},
        {"amount zero",
         {"Bo", "01/01/2026", "X", "0,00", "", ""},
         RifiutoAssegno{CampoAssegno::Importo, T::ImportoZero}},
        {"date not in the calendar",
         {"Bo", "29/02/1900", "X", "12", "", ""},
         RifiutoAssegno{CampoAssegno::Data, T::FormatoErrato}},
        {"amount finer than a cent",
         {"Bo", "01/01/2026", "X", "1,234", "", ""},
         RifiutoAssegno{CampoAssegno::Importo, T::ImportoOltreCentesimi}},
        {"payee written backwards behind a direction mark",
         {"Bo", "01/01/2026", QString(QChar(0x202E)) + "ossoR oiraM", "1", "", ""},
         RifiutoAssegno{CampoAssegno::Intestazione, T::CarattereNascostoNelTesto}},
        {"city split by a line separator",
         {QString("Bo") + QChar::LineSeparator + "logna", "01/01/2026", "X", "1", "", ""},
         RifiutoAssegno{CampoAssegno::Citta, T::CarattereNascostoNelTesto}},
        {"reason with a zero-width space",
         {"Bo", "01/01/2026", "X", "1", QString("Af") + QChar(0x200B) + "fitto", ""},
         RifiutoAssegno{CampoAssegno::Causale, T::CarattereNascostoNelTesto}},
        {"signature with a byte-order mark",
         {"Bo", "01/01/2026", "X", "1", "", QString(QChar(0xFEFF)) + "Anna"},
         RifiutoAssegno{CampoAssegno::Firma, T::CarattereNascostoNelTesto}},
    };
    for (const Caso& c : casi) {
        const auto esito = ConvalidaAssegno(c.testi, IT, oggi, true);
        if (c.rifiuto) {
            // std::get on the wrong alternative throws, so the kind of result is asserted before
            // it is taken out.
            ASSERT_TRUE(std::holds_alternative<RifiutoAssegno>(esito)) << c.nome;
            EXPECT_EQ(std::get<RifiutoAssegno>(esito), *c.rifiuto) << c.nome;
        } else {
            ASSERT_TRUE(std::holds_alternative<Assegno>(esito)) << c.nome;
        }
    }
    // The first row of the table has already asserted that pieno gives an Assegno, so std::get
    // finds one here.
    const Assegno aggiunto = std::get<Assegno>(ConvalidaAssegno(pieno, IT, oggi, true));
    EXPECT_EQ(aggiunto.citta, "Bologna");
    EXPECT_EQ(aggiunto.intestazione, "Mario Rossi");
    // Amounts are whole numbers of ten-thousandths: 1234.50 × 10000 = 12345000.
    EXPECT_EQ(aggiunto.importo, 12345000);
    EXPECT_EQ(aggiunto.data, QDate(2026, 12, 20));
    EXPECT_EQ(aggiunto.causa, std::nullopt); // absent when adding
    EXPECT_EQ(aggiunto.firma, std::optional<QString>("F"));
    // Only the last argument differs from the call above, so the change in causa comes from it
    // alone.
    const Assegno modificato = std::get<Assegno>(ConvalidaAssegno(pieno, IT, oggi, false));
    EXPECT_EQ(modificato.causa, std::optional<QString>("")); // empty text when modifying

    // What the grid shows is what the confirmation reads back.
    for (Lingua l : {IT, EN}) {
        // The texts are written and read in the same language l. Amount and date are compared
        // because their written form depends on it.
        const TestiAssegno mostrati = TestiAssegnoDi(aggiunto, l);
        const Assegno riletto = std::get<Assegno>(ConvalidaAssegno(mostrati, l, oggi, true));
        EXPECT_EQ(riletto.importo, aggiunto.importo);
        EXPECT_EQ(riletto.data, aggiunto.data);
    }
    // The trimmed texts come back, and the absent reason is shown as empty text.
    EXPECT_EQ(TestiAssegnoDi(aggiunto, IT),
              (TestiAssegno{"Bologna", "20/12/2026", "Mario Rossi", "1.234,50", "", "F"}));
}

// Each end of the amount and the date a cheque may have, and one past each.
TEST(Compilazione, EachEndOfTheAmountAndTheDateAndOnePast) {
    // 31/12/2026 and 31/12/9999 lie after this day and are accepted: a cheque may carry a future
    // date.
    const QDate oggi(2026, 12, 20);
    // The largest amount has twelve digits before the comma, and a thirteenth is a format error,
    // not a message about size. The years run from 0100 to 9999.
    const struct {
        const char* importo;
        const char* data;
        std::optional<RifiutoAssegno> rifiuto;
    } casi[] = {
        {"999.999.999.999,99", "01/01/2026", std::nullopt},
        {"1.000.000.000.000", "01/01/2026",
         RifiutoAssegno{CampoAssegno::Importo, T::FormatoErrato}},
        {"0,01", "01/01/2026", std::nullopt},
        {"0,00", "01/01/2026", RifiutoAssegno{CampoAssegno::Importo, T::ImportoZero}},
        {"0,001", "01/01/2026", RifiutoAssegno{CampoAssegno::Importo, T::ImportoOltreCentesimi}},
        {"1", "01/01/0100", std::nullopt},
        {"1", "31/12/0099", RifiutoAssegno{CampoAssegno::Data, T::FormatoErrato}},
        {"1", "31/12/9999", std::nullopt},
        {"1", "31/12/2026", std::nullopt},
        {"1", "32/12/2026", RifiutoAssegno{CampoAssegno::Data, T::FormatoErrato}},
        {"1", "31/13/2026", RifiutoAssegno{CampoAssegno::Data, T::FormatoErrato}},
        {"1", "00/12/2026", RifiutoAssegno{CampoAssegno::Data, T::FormatoErrato}},
    };
    for (const auto& c : casi) {
        const TestiAssegno testi{"Bologna", c.data, "Rossi", c.importo, "", ""};
        const auto esito = ConvalidaAssegno(testi, IT, oggi, true);
        const std::string caso = std::string(c.importo) + " " + c.data;
        if (c.rifiuto) {
            ASSERT_TRUE(std::holds_alternative<RifiutoAssegno>(esito)) << caso;
            EXPECT_EQ(std::get<RifiutoAssegno>(esito), *c.rifiuto) << caso;
        } else {
            ASSERT_TRUE(std::holds_alternative<Assegno>(esito)) << caso;
            // The expected amount comes from LeggiImporto on the same text, so this checks that
            // the confirmation passes on what the reader gives.
            EXPECT_EQ(std::get<Assegno>(esito).importo, LeggiImporto(c.importo, IT)) << caso;
        }
    }
}

} // namespace
