// Creating new archives from the main window: the question and the hourglass come with it.
// Apart from the rest of the archive management, which the command line uses too, so that the
// program's own executable does not need the GUI library for the hourglass.
#include "archive/Connessione.h"
#include "archive/Dimostrazione.h"
#include "archive/GestioneArchivi.h"
#include "archive/Schema.h"
#include "base/Clessidra.h"
#include "base/Programma.h"
#include "base/Testi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

std::optional<QString> CreaNuoviArchivi() {
    Stato().CartellaLavoro = QDir::currentPath();
    const QString inUso = Stato().PercorsoDatabase;
    const std::optional<QString> scelto = Ui().FileDaSalvare(Testo(29), Testo(19));
    if (!scelto || scelto->isEmpty() || QFileInfo(*scelto).fileName() == QLatin1String("*.mdb"))
        return std::nullopt;
    const QString percorso = QFileInfo(NomeNuovoArchivio(*scelto)).absoluteFilePath();

    Clessidra clessidra;
    const bool nuovo = !QFileInfo::exists(percorso);
    if (nuovo) {
        NuovoFileIni ini(Stato().CartellaLavoro, percorso);
        CreaArchivioVuoto(percorso);
        clessidra.Fine();
        try {
            ini.Conferma();
        } catch (...) {
            // The archive made here is of no use when it cannot be the one in use.
            QFile::remove(percorso);
            throw;
        }
        return percorso;
    }
    if (percorso.compare(inUso, Qt::CaseInsensitive) == 0) {
        clessidra.Fine();
        Messaggio(Testo(802), Stile::Errore);
        return std::nullopt;
    }
    clessidra.Fine();
    const QString domanda =
        Testo(800) + QLatin1Char(' ') + percorso + QLatin1Char('\n') + Testo(801);
    if (Messaggio(domanda, Stile::SiNoAvviso) != Risposta::Si)
        return std::nullopt;
    // The tables of an existing file are replaced only once the file can become the one in
    // use.
    NuovoFileIni ini(Stato().CartellaLavoro, percorso);
    {
        Connessione db = Connessione::Apri(percorso);
        CreaTipiAssegni(db);
        CreaElenchi(db);
        CreaDettaglioElenco(db);
    }
    ini.Conferma();
    return percorso;
}
