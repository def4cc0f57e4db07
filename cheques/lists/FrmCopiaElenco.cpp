#include "lists/FrmCopiaElenco.h"

#include "archive/Connessione.h"
#include "archive/Elenchi.h"
#include "base/Testi.h"
#include "lists/Costruzione.h"
#include "lists/RegoleElenchi.h"
#include "widgets/CasellaDescrizione.h"
#include "widgets/ControlliUscita.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

FrmCopiaElenco::FrmCopiaElenco(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCopiaElenco"));
    setFont(CarattereFinestre());
    setModal(true);

    lblTitolo = CreaControllo<QLabel>(this, "lblTitolo", 360, 120, 3735, 495);
    lblTitolo->setAlignment(Qt::AlignCenter);
    lblTitolo->setFont(CarattereTitolo(13.5, false));
    ColoraTesto(lblTitolo, RossoScuro);
    Frame1 = CreaControllo<QGroupBox>(this, "Frame1", 360, 480, 3735, 855);
    lblIstruzioni = CreaControllo<QLabel>(Frame1, "lblIstruzioni", 120, 240, 3375, 495);
    lblIstruzioni->setFont(CarattereFinestre(9.75));
    lblIstruzioni->setWordWrap(true);
    lblIstruzioni->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // As wide as the box below it: the caption needs more than the classic font's 3135.
    lblDescri = CreaControllo<QLabel>(this, "lblDescri", 240, 1560, 3735, 255);
    lblDescri->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    txtDescri = CreaControllo<CasellaDescrizione>(this, "txtDescri", 240, 1920, 3735, 615,
                                                  LunghezzaDescrizione);
    cmdConferma = CreaControllo<QPushButton>(this, "cmdConferma", 360, 2760, 1575, 375);
    cmdAnnulla = CreaControllo<QPushButton>(this, "cmdAnnulla", 2400, 2760, 1575, 375);
    cmdConferma->setAutoDefault(false);
    cmdAnnulla->setAutoDefault(false);
    cmdConferma->setDefault(true);
    // The title is drawn over the frame's top edge, as the layout places them.
    lblTitolo->raise();

    uscite = new ControlliUscita(this);
    uscite->Comando(cmdConferma, [this] { cmdConferma_Click(); });
    uscite->Comando(cmdAnnulla, [this] { reject(); });

    DimensioniEsterneTwips(this, 4455, 3375);
}

FrmCopiaElenco::~FrmCopiaElenco() {
    uscite->Ferma();
}

void FrmCopiaElenco::Avvia(qint32 numero) {
    elenco = numero;
    setWindowTitle(Testo(91));
    lblTitolo->setText(Testo(91));
    lblIstruzioni->setText(Testo(92));
    lblDescri->setText(Testo(93));
    cmdConferma->setText(Testo(4));
    cmdAnnulla->setText(Testo(5));
    CentraFinestra(this);
    txtDescri->setFocus();
    exec();
}

void FrmCopiaElenco::cmdConferma_Click() {
    const QString descrizione = DescrizioneDigitata(txtDescri->Testo());
    if (descrizione.isEmpty()) {
        MostraAvviso(26);
        txtDescri->setFocus();
        return;
    }
    Duplicato copia;
    {
        const Connessione db = ArchivioInUso();
        copia = DuplicaElenco(db, elenco, descrizione);
    }
    switch (copia.esito) {
    case EsitoElenco::DescrizioneUsata:
        MostraAvviso(95);
        txtDescri->setFocus();
        return;
    case EsitoElenco::Inesistente:
        Messaggio(Testo(13), Stile::Errore);
        reject();
        return;
    case EsitoElenco::Fatto:
        Messaggio(Testo(96), Stile::OK);
        accept();
        return;
    }
}
