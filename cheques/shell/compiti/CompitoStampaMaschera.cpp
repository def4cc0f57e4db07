// print-mask: the test mask of a cheque model printed to a PDF file.
#include "archive/Ricerche.h"
#include "base/Testi.h"
#include "printing/StampaMaschera.h"
#include "printing/SuperficieQt.h"
#include "shell/compiti/Compiti.h"
#include "shell/compiti/Compito.h"
#include "shell/compiti/Stampa.h"

#include <optional>

// Declares the options that StampaMascheraCompito reads back; a name changed here has to change
// there too.
void StampaMascheraOpzioni(Lettore& l) {
    l.Descrizione(QStringLiteral("Prints the test mask of a cheque model to a PDF file."));
    l.Archivio();
    l.OpzioneModello();
    l.OpzionePdf();
    l.Interruttore(QStringLiteral("ruler"),
                   QStringLiteral("Add rulers along both edges: the calibration print."));
    OpzioniSpostamento(l);
}

// Reads the paths, the model and the offsets before opening the archive, so a malformed offset
// ends the task before any database work.
int StampaMascheraCompito(Lettore& l) {
    l.NessunArgomento();

    const QString database = l.ArchivioDato();
    const QString descrizione = l.ModelloDato();
    const QString pdf = l.PdfDato();
    const Calibrazione calibrazione = Spostamento(l);

    const Connessione db = ArchivioDaStampare(database, pdf);
    // The lookup goes by description and may find nothing; throwing then ends the task before a
    // surface is made for the PDF.
    const std::optional<qint32> modello = CercaModello(db, descrizione);
    if (!modello)
        throw ErroreComando(Testo(T::ModelloInesistente));

    // Capturing by reference works because StampaSuPdf calls the function before it returns, while
    // db and the option values still live.
    StampaSuPdf(pdf, [&](SuperficieQt& superficie) {
        StampaMaschera({.modello = descrizione,
                        .indiceModello = *modello,
                        .archivio = db,
                        .calibrazione = calibrazione,
                        .righello = l.parser.isSet(QStringLiteral("ruler"))},
                       superficie);
    });
    return 0;
}
