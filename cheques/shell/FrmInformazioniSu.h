#pragma once

#include <QDialog>

// The About window: maker, program, version and the archive in use.
class FrmInformazioniSu : public QDialog {
    Q_OBJECT
public:
    explicit FrmInformazioniSu(QWidget* parent = nullptr);

    static constexpr int Versione = 110; // hundredths: 1.10
    // The information text, lines separated by line ends.
    static QString Informazioni();
};
