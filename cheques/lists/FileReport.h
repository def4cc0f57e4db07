#pragma once

#include "base/Carattere.h"
#include "base/Errore.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// A report file: which table it lists, its selection formula, its page, its columns and the
// numbered texts of its heading, summary and page footer. The format is described in the
// README ("Report files").

// A report that cannot run: a file missing or malformed, a selection refused.
class ErroreReport : public Errore {
public:
    using Errore::Errore;
};

enum class Allineamento { Sinistra, Centro, Destra };

struct ColonnaReport {
    QString campo;    // field of the report's table
    int testo = 0;    // text number of its header
    double larghezza; // millimetres
    Allineamento allineamento = Allineamento::Sinistra;
};

struct DefinizioneReport {
    QString tabella;
    QString selezione; // the formula before the list number: "{DettaglioElenco.Elenco}="
    QString ordine;    // field the rows are sorted by
    bool orizzontale = false;
    double margini[4] = {12, 12, 12, 12}; // left, top, right, bottom, millimetres
    QString carattere = FacciaProgramma();
    double punti = 9;
    int intestazione = 0; // "%1" the list number, "%2" its description
    QList<ColonnaReport> colonne;
    int conteggio = 0; // "%1" the count of rows
    QString campoTotale;
    int testoTotale = 0;
    int pagine = 0; // "%1" the page, "%2" the count of pages
};

// Reads a report file. Raises ErroreReport naming the file (and the line at fault) when it
// cannot be read or is not a report file of this format.
DefinizioneReport LeggiFileReport(const QString& percorso);
// The same from the file's text; `nome` names it in the messages.
DefinizioneReport LeggiTestoReport(const QString& testo, const QString& nome);

// Where the report file named is: the working folder first, then the program's data
// folders; empty when none holds it.
QString TrovaFileReport(const QString& nome);

// A selection formula taken apart: {Tabella.Campo}= and a whole number, blanks allowed
// around each part. Anything else raises ErroreReport.
struct SelezioneReport {
    QString tabella;
    QString campo;
    qint32 valore = 0;
};
SelezioneReport LeggiSelezione(const QString& formula);
