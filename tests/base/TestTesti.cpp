#include "StampaQString.h"
#include "base/Programma.h"
#include "base/Testi.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <type_traits>

namespace {

// Every Italian text (2..999) has its English twin at +1000 and every English text its
// Italian one; nothing lies outside the two ranges; no number appears twice or out of order.
TEST(Testi, EveryTextHasItsTwin) {
    const QList<int> numeri = NumeriTesti();
    ASSERT_FALSE(numeri.isEmpty());
    for (qsizetype i = 1; i < numeri.size(); ++i)
        EXPECT_LT(numeri[i - 1], numeri[i]) << "table not strictly ascending at " << numeri[i];
    const QSet<int> tutti(numeri.begin(), numeri.end());
    for (int n : numeri) {
        const bool italiano = n >= 2 && n <= 999;
        const bool inglese = n >= 1002 && n <= 1999;
        EXPECT_TRUE(italiano || inglese) << n << " is outside both ranges";
        if (italiano) {
            EXPECT_TRUE(tutti.contains(n + 1000)) << n << " has no English twin";
        }
        if (inglese) {
            EXPECT_TRUE(tutti.contains(n - 1000)) << n << " has no Italian twin";
        }
        EXPECT_FALSE(TestoNumero(n).isEmpty()) << n << " is empty";
    }
}

// The English texts call a cheque "check" everywhere: one word for one thing.
TEST(Testi, EnglishTextsSayCheckNeverCheque) {
    const QRegularExpression cheque(QStringLiteral("\\bcheques?\\b"),
                                    QRegularExpression::CaseInsensitiveOption);
    for (int n : NumeriTesti()) {
        if (n >= 1002) {
            EXPECT_FALSE(TestoNumero(n).contains(cheque)) << n << ": " << TestoNumero(n);
        }
    }
}

// The names of the texts, read from the table's header: number and name as written there.
QList<QPair<QString, int>> NomiTesti() {
    QFile f(QStringLiteral(ASSEGNI_SORGENTI "/base/TabellaTesti.h"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString testo = QString::fromUtf8(f.readAll());
    const qsizetype inizio = testo.indexOf(QLatin1String("enum class T"));
    const QRegularExpression voce(QStringLiteral(R"(^\s*(\w+) = (\d+),)"),
                                  QRegularExpression::MultilineOption);
    QList<QPair<QString, int>> nomi;
    for (const QRegularExpressionMatch& m : voce.globalMatch(testo.mid(inizio)))
        nomi.append({m.captured(1), m.captured(2).toInt()});
    return nomi;
}

// Every name stands for an Italian number of the table, with its English twin, and no
// number has two names: a name can never show a blank or a neighbour's text.
TEST(Testi, EveryNameHasItsTextInBothLanguages) {
    const QList<QPair<QString, int>> nomi = NomiTesti();
    ASSERT_GT(nomi.size(), 300);
    QSet<int> numeri;
    for (const auto& [nome, n] : nomi) {
        EXPECT_TRUE(n >= 2 && n <= 999) << nome.toStdString() << " = " << n;
        EXPECT_FALSE(numeri.contains(n)) << n << " has two names";
        numeri.insert(n);
        EXPECT_FALSE(TestoNumero(n).isEmpty()) << nome.toStdString() << " = " << n;
        EXPECT_FALSE(TestoNumero(n + 1000).isEmpty()) << nome.toStdString() << " = " << n;
    }
    EXPECT_EQ(Testo(T::ModelloInesistente, Lingua::Italiano),
              QString::fromUtf8("Il modello indicato è inesistente!"));
    EXPECT_EQ(Testo(T::ModelloInesistente, Lingua::Inglese), "Error on checks form!");
}

// Every text the code asks for is in the table, in both languages: a missing one would
// leave a caption or a message blank. The numbers and names are read from the sources
// themselves, so a new use is checked the day it is written.
TEST(Testi, EveryTextTheCodeUsesIsPresent) {
    const QRegularExpression uso(
        QStringLiteral(R"(\b(?:Testo|TestoNumero|MostraAvviso)\(\s*(\d+)\s*\))"));
    const QRegularExpression nome(QStringLiteral(R"(\bT::(\w+))"));
    QHash<QString, int> numeroDelNome;
    for (const auto& [n, numero] : NomiTesti())
        numeroDelNome.insert(n, numero);
    QSet<int> usati;
    QDirIterator file(QStringLiteral(ASSEGNI_SORGENTI),
                      {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                      QDirIterator::Subdirectories);
    while (file.hasNext()) {
        QFile f(file.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        const QString testo = QString::fromUtf8(f.readAll());
        for (const QRegularExpressionMatch& m : uso.globalMatch(testo))
            usati.insert(m.captured(1).toInt());
        for (const QRegularExpressionMatch& m : nome.globalMatch(testo))
            if (numeroDelNome.contains(m.captured(1)))
                usati.insert(numeroDelNome.value(m.captured(1)));
    }
    // A sanity check of the scan itself: the title of every message box is among them.
    ASSERT_TRUE(usati.contains(39));
    ASSERT_GT(usati.size(), 40);
    for (int n : usati) {
        EXPECT_FALSE(TestoNumero(n).isEmpty()) << n;
        EXPECT_FALSE(TestoNumero(n + 1000).isEmpty()) << n + 1000;
    }
}

// Texts whose exact wording other windows and their tests rely on, in both languages,
// including the English texts that do not translate the Italian one and the odd spellings.
TEST(Testi, SpotChecksInBothLanguages) {
    struct Caso {
        int numero;
        const char* italiano;
        const char* inglese;
    };
    const Caso casi[] = {
        {2, "Esci", "Exit"},
        {9, "Language setup", "Language setup"},
        {14, "La cancellazione è stata eseguita correttamente!",
         "Operation is correctly terminated!"},
        {17, "Attenzione, non è impostato il database. Eseguire il Collegamento ad un archivio.",
         "Attention please! Open a database or create a new one."},
        {19, "Database tipo Access  *.mdb |*.mdb", "Database Access  *.mdb |*.mdb"},
        {20, "Attenzione: il database selezionato non contiene la tabella", "Missing"},
        {31, "Ordelmo - Stampa assegni", "Checks management"},
        {39, "Stampa assegni", "Checks management"},
        {58,
         "Il modulo indicato verrà definitivamente eliminato dall'archivio! Scegliere 'Sì' per "
         "continuare , 'No' per interrompere",
         "Are you shure to delete current form? 'Yes' to continue , 'No' to abort"},
        {63,
         "L'elenco indicato verrà definitivamente eliminato dall'archivio! Scegliere 'Sì' per "
         "continuare , 'No' per interrompere",
         "Are you shure to delete current list?'Yes' to continue , 'No' to abort"},
        {67, "Attenzione! Nel database selezionato esiste una tabella. ",
         "Selected database already contains a table "},
        {86,
         "Attenzione! Il record corrente verrà definitivamente eliminato dall'archivio! Scegliere "
         "Sì per proseguire, No per terminare l'operazione",
         "Are you shure to delete current record? 'Yes' to continue, 'No' to abort."},
        {120, "Spazio iniziale da saltare:", "Header:"},
        {128, "li", "date"},
        {130, "Lire", "Amount"},
        {148, "Inserire la coordinata X per l'importo in lettere!",
         "Enter X co-ordinate for the amount!"},
        {154, "Errore di accesso alla tabella 'TipiAssegni'",
         "Erron on access to table 'TipiAssegni'"},
        {166, "virgola", "coma"},
        {168, "|  (pipe)", "|  (pipe)"},
        {175, "Intestazione", "Tothe order of"},
        {186, "File inesistente!", "File inesistente!"},
        {800, "Il database", "Database"},
        {801, "è già esistente! Sovrascrivere?", "already exist! Overwrite?"},
        {876, "Selezionate", "Selected"},
        {879,
         "Impossibile eseguire la richiesta. Il database non è aperto e non ne è stato "
         "specificato il nome",
         "Request aborted. Nio current database specified."},
        {889, "Radice:", "Root:"},
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(TestoNumero(c.numero), QString::fromUtf8(c.italiano)) << c.numero;
        EXPECT_EQ(TestoNumero(c.numero + 1000), QString::fromUtf8(c.inglese)) << c.numero + 1000;
    }
}

// The maker lines of the About window exist in both languages.
TEST(Testi, MakerLinesExist) {
    for (int n = 860; n <= 863; ++n) {
        EXPECT_FALSE(TestoNumero(n).trimmed().isEmpty()) << n;
        EXPECT_FALSE(TestoNumero(n + 1000).trimmed().isEmpty()) << n + 1000;
    }
}

TEST(Testi, TestoFollowsTheLanguageBase) {
    Stato().LinguaCorrente = Lingua::Italiano;
    EXPECT_EQ(Testo(T::IndicareElenco), QStringLiteral("Indicare un elenco!"));
    EXPECT_EQ(Testo(T::SelezioneLingua), QStringLiteral("Selezione lingua"));
    Stato().LinguaCorrente = Lingua::Inglese;
    EXPECT_EQ(Testo(T::IndicareElenco), QStringLiteral("Enter a list!"));
    EXPECT_EQ(Testo(T::SelezioneLingua), QStringLiteral("Choose a language"));
    Stato().LinguaCorrente = Lingua::Italiano;
}

TEST(Testi, ANumberNotInTheTableGivesAnEmptyTextNotItsNeighbours) {
    for (int numero : {1, 10, 998, 999, 1001, 1010, 1998, 1999})
        EXPECT_TRUE(TestoNumero(numero).isEmpty()) << numero;
}

// Each text of a menu takes the first free initial of its words, else any free letter; a key
// already marked stays and is taken by no other; "&&" is no key; separators stay empty.
TEST(Testi, MenuTextsTakeAnAccessKeyNoneTwice) {
    const struct {
        QStringList voci;
        QStringList attese;
    } casi[] = {
        {{"Stampa assegni", "Anteprima assegni", "", "Anteprima maschera",
          "Stampa di calibrazione"},
         {"&Stampa assegni", "&Anteprima assegni", "", "Anteprima &maschera",
          "Stampa &di calibrazione"}},
        {{"Print checks", "Checks preview", "Printer calibration", "Calibration print"},
         {"&Print checks", "&Checks preview", "P&rinter calibration", "C&alibration print"}},
        {{"Fine", "&File", "Aiuto"}, {"F&ine", "&File", "&Aiuto"}},
        {{"R&&D", "Rd", "r"}, {"&R&&D", "R&d", "r"}},
        {{"Città", "Ècco", "città"}, {"&Città", "&Ècco", "c&ittà"}},
    };
    for (const auto& c : casi)
        EXPECT_EQ(ConTastiAccesso(c.voci), c.attese) << c.voci.join('|').toStdString();
}

// A text is asked for by its name: a bare number no longer compiles.
template <class X>
concept TestoDaValore = requires(X valore) {
    Testo(valore);
};
template <class X>
concept AvvisoDaValore = requires(X valore) {
    MostraAvviso(valore);
};
static_assert(TestoDaValore<T> && AvvisoDaValore<T>);
static_assert(!TestoDaValore<int> && !AvvisoDaValore<int>);
static_assert(!std::is_convertible_v<int, T>);

} // namespace
