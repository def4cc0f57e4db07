#pragma once

#include "archive/Connessione.h"

#include <QDialog>
#include <QtGlobal>

class ControlliUscita;
class QAction;
class QLabel;
class QMenu;
class QPushButton;

// The small window of the list report: preview it, print it, set up the printer.
class FrmReportElenco : public QDialog {
    Q_OBJECT
public:
    // The report reads `archivio`, the archive the window that opens this one holds open.
    explicit FrmReportElenco(const Connessione& archivio, QWidget* genitore = nullptr);
    ~FrmReportElenco() override;

    // Keeps the list number, sets the captions and shows the window modally; returns when it
    // has closed.
    void Avvia(qint32 elenco);

private:
    Connessione archivio;
    qint32 elenco = 0;
    ControlliUscita* uscite;
    QLabel* lblTitolo;
    QPushButton* cmdAnteprima;
    QPushButton* cmdStampa;
    QPushButton* cmdAnnulla;
    QMenu* mnuFile;
    QAction* mnuFileImposta;
    QAction* mnuSep;
    QAction* mnuFileFine;
};
