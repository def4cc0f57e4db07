#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Sheets of a print run, from 1, both ends included.
struct IntervalloFogli {
    int primo = 1;
    int ultimo = 1;
    bool operator==(const IntervalloFogli&) const = default;
};

// The page-drawing surface cheques are printed on, with the printer dialog and the
// application's mouse pointer that come with it.
class SuperficieStampa {
public:
    virtual ~SuperficieStampa() = default;

    // Every later position and width is in millimetres from the top-left corner of the
    // printable area.
    virtual void UnitaMillimetri() = 0;
    // Whole points; holds until changed. The face is always the surface's default one.
    virtual void DimensioneCarattere(int punti) = 0;
    // Width of a text in millimetres in the current size; an empty text measures 0.
    virtual double LarghezzaTesto(const QString& testo) = 0;
    virtual void PennaX(double millimetri) = 0;
    // For a text wider than `larghezza` millimetres in the current size: the length of its
    // longest start that is no wider. A start is never wider than a longer one, so there is
    // one such length; this one halves the range, a surface may find it faster its own way.
    virtual qsizetype InizioCheEntra(const QString& testo, double larghezza);
    virtual void PennaY(double millimetri) = 0;
    // Draws the text with its top-left corner at the pen; the pen then moves to the left
    // edge of the next line.
    virtual void StampaRiga(const QString& testo) = 0;
    // A thin straight line between two points; the pen's place is left as it was.
    virtual void TracciaLinea(double x1, double y1, double x2, double y2) = 0;
    // Closes the job: its page goes to the printer. The next drawing opens a new job.
    // Ending a document with nothing drawn on it is allowed.
    virtual void FineDocumento() = 0;
    // The sheet about to end holds nothing (no cheque on the first sheet): a surface whose
    // pages must be the run's sheets keeps one for it.
    virtual void FoglioVuoto() {}
    // A print command failed part-way: the document being drawn is thrown away, so that
    // nothing of it reaches the printer or the file.
    virtual void AnnullaDocumento() {}

    // The printer dialog. With annullaSegnalato, returns false when the user cancels;
    // without it, cancelling only closes the dialog and the result is true.
    virtual bool DialogoStampante(bool annullaSegnalato) = 0;
    // Hourglass while a job is prepared; the default pointer otherwise.
    virtual void Clessidra(bool attiva) = 0;
    // The printer the next job goes to, as the printer dialog names it; empty when the
    // surface prints to a file.
    virtual QString NomeStampante() const { return {}; }
    // Where the documents go, as the print register keeps it: the printer's name, or the full
    // path of the file printed to.
    virtual QString Destinazione() const { return NomeStampante(); }
    // Runs `azione` once every document ended so far is where it goes: at once on a printer,
    // whose jobs have gone; a surface that keeps its documents until it is finished runs it
    // when they are whole and in place, and never when it gives them up.
    virtual void QuandoConsegnati(std::function<void()> azione) { azione(); }
    // A printer that takes its sheets from its tray: until ChiudiLavoroUnico, each document
    // is one page of a single job (one file when printing to a file).
    virtual void LavoroUnico() {}
    // Sends that job, and then runs what waited for it (QuandoConsegnati). Raises
    // ErroreStampa; nothing reaches the printer or the file then.
    virtual void ChiudiLavoroUnico() {}
    // The printers the system has, which the printer dialog offers.
    virtual QStringList Stampanti() const { return {}; }
    // The pages asked for in the last printer dialog shown for printing, which the print run
    // reads as sheets; nothing when every page was asked for.
    virtual std::optional<IntervalloFogli> FogliScelti() const { return std::nullopt; }
    // The archive the run reads (a path or a server address), which a surface writing files
    // never writes over; each run names its own before the printer dialog.
    virtual void ProteggiArchivio(const QString& archivio) { (void)archivio; }

protected:
    // InizioCheEntra by halving, knowing that a start of length `entra` fits and one of
    // length `nonEntra` does not.
    qsizetype InizioTra(const QString& testo, double larghezza, qsizetype entra,
                        qsizetype nonEntra);
};

// The surface's hourglass from here until the object goes, however the run ends. A question
// is asked with the default pointer: Sospendi before it, Riprendi after.
class ClessidraStampa {
public:
    explicit ClessidraStampa(SuperficieStampa& s) : superficie(s) { superficie.Clessidra(true); }
    ~ClessidraStampa() { Sospendi(); }
    void Sospendi() {
        if (attiva)
            superficie.Clessidra(false);
        attiva = false;
    }
    void Riprendi() {
        if (!attiva)
            superficie.Clessidra(true);
        attiva = true;
    }
    ClessidraStampa(const ClessidraStampa&) = delete;
    ClessidraStampa& operator=(const ClessidraStampa&) = delete;

private:
    SuperficieStampa& superficie;
    bool attiva = true;
};

// The program-wide surface; tests install a recording one.
SuperficieStampa& Stampante();
void ImpostaStampante(SuperficieStampa* superficie); // nullptr restores the system printer
