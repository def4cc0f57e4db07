#include "CartellaTemporanea.h"
#include "printing/ErroreStampa.h"
#include "printing/SuperficieQt.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

int Pagine(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return int(QString::fromUtf8(p.readAllStandardOutput()).count(QStringLiteral("<page ")));
}

TEST(SuperficieQt, PdfHasOnePagePerDocumentAndEmptyDocumentsAddNone) {
    CartellaTemporanea cartella;
    const QString pdf = cartella.Percorso(QStringLiteral("a.pdf"));
    SuperficieQt s(pdf);
    EXPECT_TRUE(s.DialogoStampante(true)); // never shown for the one-file PDF
    s.UnitaMillimetri();
    s.DimensioneCarattere(8);
    s.FineDocumento(); // nothing drawn yet
    EXPECT_FALSE(s.Iniziato());
    EXPECT_EQ(s.LarghezzaTesto(QString()), 0);
    const double a = s.LarghezzaTesto(QStringLiteral("Stampa assegni"));
    EXPECT_GT(a, 10);
    EXPECT_LT(a, 40);
    EXPECT_EQ(s.LarghezzaTesto(QStringLiteral("Stampa assegni")), a);
    s.DimensioneCarattere(10);
    EXPECT_GT(s.LarghezzaTesto(QStringLiteral("Stampa assegni")), a);
    for (int foglio = 0; foglio < 3; ++foglio) {
        s.PennaX(10);
        s.PennaY(20);
        s.StampaRiga(QStringLiteral("Foglio %1").arg(foglio));
        s.FineDocumento();
        s.FineDocumento(); // a second end adds no page
    }
    s.Chiudi();
    EXPECT_EQ(Pagine(pdf), 3);
}

TEST(SuperficieQt, AnUnwritableFileIsAPrinterError) {
    CartellaTemporanea cartella;
    SuperficieQt s(cartella.Percorso(QStringLiteral("missing/dir/a.pdf")));
    EXPECT_THROW(s.StampaRiga(QStringLiteral("x")), ErroreStampa);
}

} // namespace
