/*
 * Builds the program's information text and shows it in a fixed window closed by OK. Informazioni
 * is static, so the same text can be had without opening the window. It is put together at each
 * call, in the current language and with the archive in use at that moment.
 */
#include "shell/FrmInformazioniSu.h"

#include "archive/LuogoArchivio.h"
#include "base/Programma.h"
#include "base/Testi.h"
#include "widgets/ControlliUscita.h"
#include "widgets/Geometria.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>

QString FrmInformazioniSu::Informazioni() {
    QStringList righe;
    for (T n : {T::Ditta, T::ProgrammiUfficio, T::IndirizzoDitta, T::CittaDitta})
        righe << Testo(n);
    righe << QString();
    // The version is kept as a whole number of hundredths: 110 / 100.0 with two decimals gives
    // 1.10, with the decimal mark of the default locale.
    righe << Testo(T::NomeProgramma) + QStringLiteral(". ") + Testo(T::Versione) +
                 QLatin1Char(' ') + QLocale().toString(Versione / 100.0, 'f', 2);
    righe << QString();
    righe << Testo(T::DatabaseAttuale) + QLatin1Char(' ') +
                 ArchivioMostrato(Stato().PercorsoDatabase);
    return righe.join(QLatin1Char('\n'));
}

FrmInformazioniSu::FrmInformazioniSu(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmInformazioniSu"));
    setFont(CarattereFinestre());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(Testo(T::InformazioniSu));

    auto* lblInformazioni = new QLabel(this);
    lblInformazioni->setObjectName(QStringLiteral("lblInformazioni"));
    PosizionaTwips(lblInformazioni, 240, 120, 5655, 2535);
    lblInformazioni->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblInformazioni->setWordWrap(true);
    // Lets the mouse select the text, so that version and archive can be copied out.
    lblInformazioni->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblInformazioni->setText(Informazioni());

    auto* cmdOK = new QPushButton(Testo(T::OK), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    PosizionaTwips(cmdOK, 2640, 3360, 1215, 495);
    cmdOK->setDefault(true);
    (new ControlliUscita(this))->Comando(cmdOK, [this] { accept(); });
    DimensioniEsterneTwips(this, 6165, 3960);
    FinestraFissa(this);
    CentraFinestra(this);
}
