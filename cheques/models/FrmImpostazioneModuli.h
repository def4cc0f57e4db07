#pragma once

#include "archive/Connessione.h"
#include "models/RegoleModello.h"

#include <QDialog>
#include <QString>
#include <array>
#include <optional>
#include <utility>
#include <vector>

class ControlliUscita;
class QAction;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

// The layout editor of one model: where each printed field of the cheque and its counterfoil
// goes, in millimetres or lines, with a sketch of the form. Only its confirm stores anything.
class FrmImpostazioneModuli : public QDialog {
public:
    // Reads and writes `archivio`, the archive the main window holds open.
    explicit FrmImpostazioneModuli(const Connessione& archivio, QWidget* genitore = nullptr);
    ~FrmImpostazioneModuli() override;

    // Indice 0: a model not yet stored, with this (trimmed) description. Shows the editor
    // modally and returns when it has closed.
    void Avvia(qint32 indice, const QString& descrizione);

    // Rewrites every length box into the current unit, which has just changed; false (with
    // its message, the focus on the box at fault) when a box cannot be converted: then
    // nothing has changed.
    bool ConvertiDati();
    // True when every needed box holds text; otherwise the message of the first empty one,
    // with the focus in it.
    bool ControlloCompletezza();

    void cmdConferma_Click();
    void mnuFileMisuraMM_Click();
    void mnuFileMisuraLine_Click();

    Unita UnitaCorrente() const { return unita; }

    // The description stored by the confirm; nothing when the editor closed without storing.
    const std::optional<QString>& Salvato() const { return salvato; }

protected:
    // Escape, a key pressed by mistake, asks before it throws away what was changed since the
    // editor opened; Annulla, Fine and the close button leave at once.
    void keyPressEvent(QKeyEvent* evento) override;

private:
    Connessione archivio;
    // What the clerk can change: the boxes, the year's form and the unit.
    struct Valori {
        TestiCaselle testi;
        bool dueCifre = false;
        Unita unita = Unita::Millimetri;
        bool operator==(const Valori&) const = default;
    };
    Valori ValoriMostrati() const;

    // The boxes, the year and the unit as the stored model has them.
    void MostraModello(const Modello& modello);
    void CostruisciControlli(QWidget* area);
    void CostruisciMenu();
    void ImpostaDidascalie();
    void ScegliUnita(Unita nuova);
    void MostraUnita();
    TestiCaselle Testi() const;
    void MostraRifiuto(const Rifiuto& rifiuto);

    std::optional<QString> salvato;
    qint32 indice = 0;
    // The stored model as read, which a save expects to find unchanged.
    std::optional<Modello> letto;
    Unita unita = Unita::Millimetri;
    bool unitaSegnata = false; // whether a unit item carries the check mark
    Valori iniziali;           // as the editor opened

    ControlliUscita* uscite;
    std::array<QLineEdit*, NumeroCaselle> caselle{};
    QLabel* lblTitolo;
    QLabel* lblUnitaMisura;
    QRadioButton* optDue;
    QRadioButton* optQuattro;
    QPushButton* cmdConferma;
    QPushButton* cmdAnnulla;
    QMenu* mnuFile;
    QMenu* mnuFileMisura;
    QAction* mnuFileMisuraMM;
    QAction* mnuFileMisuraLine;
    QAction* mnuFileFine;
    // Captions set from the text table: a control and its text number.
    std::vector<std::pair<QWidget*, T>> didascalie;
    // The names a screen reader reads the boxes by: the caption of the box's row or frame,
    // then the axis or the width it holds ("X", "Y", T::Larghezza; nothing for a row).
    struct NomeCasella {
        QWidget* casella;
        T riquadro;
        QString asse = {};
        std::optional<T> misura = {};
    };
    std::vector<NomeCasella> nomiCaselle;
    QLabel* lblDisegno19;
};
