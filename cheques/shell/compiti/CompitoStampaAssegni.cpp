// print-cheques: the cheques of a list printed with a model to a PDF file, one sheet a page,
// as the main window prints them.
#include "archive/Ricerche.h"
#include "base/Testi.h"
#include "printing/StampaElenco.h"
#include "printing/SuperficieQt.h"
#include "shell/compiti/Compiti.h"
#include "shell/compiti/Compito.h"
#include "shell/compiti/Stampa.h"

#include <QRegularExpression>
#include <limits>
#include <optional>

// Prints the cheques of a list to a PDF file. The task function turns the options into checked
// values, opens the archive and looks up the model and the list. Only then does it call
// StampaSuPdf, whose callback gathers everything in a RichiestaStampa and passes it to
// StampaElencoAssegni with the surface to draw on.
void StampaAssegniOpzioni(Lettore& l) {
    l.Descrizione(QStringLiteral("Prints the cheques of a list with a cheque model to a PDF file, "
                                 "one sheet a page, as the main window prints them."));
    l.Archivio();
    l.OpzioneElenco();
    l.OpzioneModello();
    l.OpzionePdf();
    l.Valore(QStringLiteral("first-sheet"), QStringLiteral("N"),
             QStringLiteral("Cheques on the first sheet, from 0 to the model's number a "
                            "sheet; the model's number when not given."));
    l.Interruttore(QStringLiteral("no-header-first-sheet"),
                   QStringLiteral("No pre-header on the first sheet."));
    l.Interruttore(QStringLiteral("print-date"),
                   QStringLiteral("Print the day and month on the cheques."));
    l.Valore(QStringLiteral("sheets"), QStringLiteral("K[-M]"),
             QStringLiteral("Only sheet K, or sheets K to M, of the run (a reprint), counted "
                            "as the pages of the whole run: with --first-sheet 0 the empty "
                            "first sheet is sheet 1; every sheet when not given."));
    l.Valore(QStringLiteral("first-serial"), QStringLiteral("N"),
             QStringLiteral("The serial number of the first form loaded: each cheque printed "
                            "takes the next, in print order. Serials printed before with the "
                            "model and not voided are refused."));
    l.Interruttore(QStringLiteral("reprint"),
                   QStringLiteral("Print again, as reprints, cheques the print register holds "
                                  "as printed; without it such a list is refused."));
    l.Interruttore(QStringLiteral("protect-amounts"),
                   QStringLiteral("Fill what is left of each amount's field with asterisks."));
    OpzioniSpostamento(l);
}

int StampaAssegniCompito(Lettore& l) {
    l.NessunArgomento();

    const QString database = l.ArchivioDato();
    const QString descrizione = l.ModelloDato();
    const QString pdf = l.PdfDato();
    const QString elenco = l.ElencoDato();
    // An optional, because 0 is a real answer: it asks for no cheques on the first sheet, while
    // leaving the option out means the model's own number.
    std::optional<qint16> primoFoglio;
    if (l.parser.isSet(QStringLiteral("first-sheet"))) {
        bool ok = false;
        const int n = l.parser.value(QStringLiteral("first-sheet")).toInt(&ok);
        // Checked as an int before it is narrowed to qint16, which could not hold 32768. The
        // model's own limit cannot be tested yet, since the archive is still closed.
        if (!ok || n < 0 || n > std::numeric_limits<qint16>::max())
            l.Rifiuta(Testo(T::PrimoFoglioDa0A32767));
        primoFoglio = qint16(n);
    }
    std::optional<IntervalloFogli> fogli;
    if (l.parser.isSet(QStringLiteral("sheets"))) {
        // At most five digits a side, so neither number can overflow an int. The texts 3 and 2-5
        // match; 2- and -5 do not.
        static const QRegularExpression forma(QStringLiteral("^([0-9]{1,5})(?:-([0-9]{1,5}))?$"));
        const QRegularExpressionMatch m = forma.match(l.parser.value(QStringLiteral("sheets")));
        const int primo = m.captured(1).toInt();
        // Without a second number the range is one sheet: 3 becomes 3 to 3, while 2-5 becomes 2 to
        // 5.
        const int ultimo = m.hasCaptured(2) ? m.captured(2).toInt() : primo;
        // Without a match the captures are empty and convert to 0, so reading them above does no
        // harm. The texts 0-4 and 5-2 fit the pattern and are refused by the comparisons.
        if (!m.hasMatch() || primo < 1 || ultimo < primo)
            l.Rifiuta(Testo(T::FogliDaKAM));
        fogli = IntervalloFogli{primo, ultimo};
    }
    std::optional<qint64> primoSeriale;
    if (l.parser.isSet(QStringLiteral("first-serial"))) {
        bool ok = false;
        const qint64 n = l.parser.value(QStringLiteral("first-serial")).toLongLong(&ok);
        // ok is false for text that is no number and for one beyond 64 bits; the comparisons then
        // keep the serial from 1 to MassimoSeriale.
        if (!ok || n < 1 || n > MassimoSeriale)
            l.Rifiuta(Testo(T::PrimoSerialeDa1A).arg(MassimoSeriale));
        primoSeriale = n;
    }
    const Calibrazione calibrazione = Spostamento(l);

    const Connessione db = ArchivioDaStampare(database, pdf);
    const std::optional<qint32> modello = CercaModello(db, descrizione);
    // Tests whether there is a value, not the value itself, so a model whose index is 0 still
    // counts as found.
    if (!modello)
        throw ErroreComando(Testo(T::ModelloInesistente));
    // Comes before the lookup, so that a text that is no whole number is refused as a wrong
    // argument and not as a list that does not exist. The request takes the number, the lookup the
    // text.
    const qint32 numeroElenco = l.NumeroElenco(elenco);
    if (!DescrizioneElenco(db, elenco))
        throw ErroreComando(Testo(T::CodiceInesistente));

    // Model and list are settled before this call, so a wrong name is refused before StampaSuPdf
    // starts on the file.
    StampaSuPdf(pdf, [&](SuperficieQt& superficie) {
        RichiestaStampa r;
        r.elenco = numeroElenco;
        r.indiceModello = *modello;
        r.primoFoglio = primoFoglio;
        r.senzaPretestataPrimoFoglio = l.parser.isSet(QStringLiteral("no-header-first-sheet"));
        r.stampaData = l.parser.isSet(QStringLiteral("print-date"));
        r.archivio = db;
        r.calibrazione = calibrazione;
        r.proteggiImporti = l.parser.isSet(QStringLiteral("protect-amounts"));
        r.fogli = fogli;
        r.primoSeriale = primoSeriale;
        // Refusal is the default, so printing a cheque a second time takes an explicit word on the
        // command line.
        r.ristampe =
            l.parser.isSet(QStringLiteral("reprint")) ? Ristampe::Ammesse : Ristampe::Rifiuta;
        StampaElencoAssegni(r, superficie);
    });
    return 0;
}
