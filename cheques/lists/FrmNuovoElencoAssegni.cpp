#include "lists/FrmNuovoElencoAssegni.h"

#include "archive/Connessione.h"
#include "archive/Elenchi.h"
#include "base/Testi.h"
#include "lists/Costruzione.h"
#include "lists/FrmCompilaElenco.h"
#include "lists/RegoleElenchi.h"
#include "widgets/CasellaDescrizione.h"
#include "widgets/ControlliUscita.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

FrmNuovoElencoAssegni::FrmNuovoElencoAssegni(QLineEdit* casella, QWidget* parent)
    : QDialog(parent), casellaImportazione(casella) {
    setObjectName(QStringLiteral("frmNuovoElencoAssegni"));
    setFont(CarattereFinestre());
    setModal(true);

    lblTitolo = CreaControllo<QLabel>(this, "lblTitolo", 120, 120, 4815, 375);
    lblTitolo->setAlignment(Qt::AlignCenter);
    lblTitolo->setFont(CarattereTitolo(13.5, false));
    ColoraTesto(lblTitolo, RossoScuro);
    lblDescri = CreaControllo<QLabel>(this, "lblDescri", 120, 840, 1815, 255);
    lblDescri->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    txtDescri = CreaControllo<CasellaDescrizione>(this, "txtDescri", 2040, 840, 2895, 495,
                                                  LunghezzaDescrizione);
    cmdConferma = CreaControllo<QPushButton>(this, "cmdConferma", 480, 1680, 1695, 375);
    cmdAnnulla = CreaControllo<QPushButton>(this, "cmdAnnulla", 2640, 1680, 1575, 375);
    cmdConferma->setAutoDefault(false);
    cmdAnnulla->setAutoDefault(false);
    cmdConferma->setDefault(true);

    setWindowTitle(Testo(101));
    lblTitolo->setText(Testo(101));
    lblDescri->setText(Testo(26));
    cmdConferma->setText(Testo(4));
    cmdAnnulla->setText(Testo(5));

    uscite = new ControlliUscita(this);
    uscite->Comando(cmdConferma, [this] { cmdConferma_Click(); });
    uscite->Comando(cmdAnnulla, [this] { reject(); });

    DimensioniEsterneTwips(this, 5055, 2250);
    CentraFinestra(this);
    txtDescri->setFocus();
}

FrmNuovoElencoAssegni::~FrmNuovoElencoAssegni() {
    uscite->Ferma();
}

void FrmNuovoElencoAssegni::cmdConferma_Click() {
    const QString descrizione = DescrizioneDigitata(txtDescri->Testo());
    if (descrizione.isEmpty()) {
        MostraAvviso(26);
        txtDescri->setFocus();
        return;
    }
    qint32 elenco = 0;
    {
        const Connessione db = ArchivioInUso();
        elenco = InserisciElenco(db, descrizione);
    }
    if (casellaImportazione) {
        casellaImportazione->setText(QString::number(elenco));
        accept();
        return;
    }
    FrmCompilaElenco compilazione(this);
    compilazione.Avvia(elenco);
    accept();
}
