#pragma once

#include "archive/Connessione.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <optional>

class ControlliUscita;
class ModelloGrigliaRicerca;
class OsservatoreArchivio;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The code lookup: the user types a root, the window lists the rows of a table in which any
// text field holds it, and the first field of the chosen row (the code) is written into a
// control of the calling window. It knows nothing of what the table holds.
class FrmRicercaCodici : public QDialog {
    Q_OBJECT
public:
    explicit FrmRicercaCodici(QWidget* genitore = nullptr);
    ~FrmRicercaCodici() override;

    // Searches through the caller's view: its connection and its archive's path.
    // `o` receives the choice: a text box as its text, a label as its caption; any other
    // control nothing. `campi` and `titoli` are separated by ","; only the first fields, as
    // many as there are titles, are shown. `nomeDelDatabase` replaces the path; `filtro` is
    // a condition of the calling code added to every search. Shows the window modally and
    // returns when it has closed.
    void Avvia(const Vista& dati, const QString& nomeTabella, const QString& campi,
               const QString& titoli, QWidget* o,
               const std::optional<QString>& nomeDelDatabase = std::nullopt,
               const QString& filtro = {});
    // The same through a connection, which has no path of its own.
    void Avvia(const Connessione& dati, const QString& nomeTabella, const QString& campi,
               const QString& titoli, QWidget* o,
               const std::optional<QString>& nomeDelDatabase = std::nullopt,
               const QString& filtro = {});

    void cmdAvvia_Click();
    void Scelta();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void Prepara(const Connessione& connessione, const QString& percorso,
                 const QString& nomeTabella, const QString& campi, const QString& titoli,
                 QWidget* o, const QString& filtro);
    void ImpostaGriglia();
    // The last search made again after another program changed the archive: the row chosen
    // (by its code), the scrolling and the root being typed stay.
    void AggiornaDaAltri();
    void Disponi(int larghezza, int altezza);

    Connessione connessione;
    QString percorso;
    QString tabella;
    QStringList campi;
    QStringList titoli;
    QString filtro;
    QPointer<QWidget> destinazione;
    std::optional<QString> radiceCercata; // of the rows shown
    OsservatoreArchivio* osservatore = nullptr;

    ControlliUscita* uscite;
    QLabel* lblRadice;
    QLineEdit* txtRadice;
    QPushButton* cmdAvvia;
    QLabel* lblResoconto;
    QTableView* griglia;
    ModelloGrigliaRicerca* modello;
    QPushButton* cmdOk;
    QPushButton* cmdAnnulla;
};
