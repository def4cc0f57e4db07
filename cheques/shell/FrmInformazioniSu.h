#pragma once

#include "Versione.h"

#include <QDialog>

// The About window: maker, program, version and the archive in use.
class FrmInformazioniSu : public QDialog {
    Q_OBJECT
public:
    explicit FrmInformazioniSu(QWidget* parent = nullptr);

    static constexpr int Versione = ASSEGNI_VERSIONE_CENTESIMI; // hundredths: 1.10 is 110
    // The information text, lines separated by line ends.
    static QString Informazioni();
};
