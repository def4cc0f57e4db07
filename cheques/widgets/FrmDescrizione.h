#pragma once

#include <QDialog>
#include <QString>

class CasellaDescrizione;
class ControlliUscita;
class QLineEdit;

// One control of a description dialog: its objectName, its place and size in twips and its
// caption. A control without a name is not there.
struct ControlloDescrizione {
    const char* nome = nullptr;
    int x = 0, y = 0, larghezza = 0, altezza = 0;
    QString testo = {};
};

// What tells one description dialog from another.
struct SchemaDescrizione {
    // A box of one line, or of several lines that wrap (a line break is stored as a blank).
    enum class Casella { Riga, Righe };

    const char* nome = nullptr; // the dialog's objectName
    QString titolo = {};        // the window title
    int larghezza = 0, altezza = 0;
    ControlloDescrizione intestazione = {}; // the dark red title over the dialog
    ControlloDescrizione cornice = {};      // the frame of the instructions
    ControlloDescrizione istruzioni = {};   // inside the frame, in its coordinates
    ControlloDescrizione etichetta = {};
    ControlloDescrizione casella = {};
    Casella tipo = Casella::Riga;
    // The longest description: a box of several lines takes no more, Confirm refuses more.
    int massimo = 0;
    ControlloDescrizione conferma = {}, annulla = {};
    // What Confirm makes of the box's text before it checks it; none: the text without the
    // blanks at its ends.
    QString (*leggi)(const QString& digitato) = nullptr;
};

// The modal dialogs that ask for one description: a label and its box, Confirm (the default
// button) and Cancel, some with a title and framed instructions above. Confirm refuses an
// empty description (T::InserireDescrizione), one that is too long (T::DescrizioneTroppoLunga)
// and one with a hidden character (T::CarattereNascostoNelTesto), with the focus back in the
// box; what it does with the rest is each dialog's own.
class FrmDescrizione : public QDialog {
    Q_OBJECT
public:
    ~FrmDescrizione() override;

protected:
    FrmDescrizione(const SchemaDescrizione& schema, QWidget* genitore);

    // What Confirm does with a description that passed the checks.
    virtual void Conferma(const QString& descrizione) = 0;

    QWidget* Casella() const { return casella; }
    void ImpostaDescrizione(const QString& testo);
    // What the box holds, as it holds it.
    QString TestoCasella() const;

private:
    void cmdConferma_Click();
    QString Digitata() const;

    const SchemaDescrizione schema;
    ControlliUscita* uscite;
    QLineEdit* riga = nullptr;
    CasellaDescrizione* righe = nullptr;
    QWidget* casella;
};
