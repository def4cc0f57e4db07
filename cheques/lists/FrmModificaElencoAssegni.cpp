#include "lists/FrmModificaElencoAssegni.h"

#include "archive/Connessione.h"
#include "archive/Elenchi.h"
#include "archive/Ricerche.h"
#include "base/Testi.h"
#include "lists/Costruzione.h"
#include "lists/FrmCompilaElenco.h"
#include "lists/RegoleElenchi.h"
#include "widgets/CasellaDescrizione.h"
#include "widgets/ControlliUscita.h"

#include <QLabel>
#include <QPushButton>

FrmModificaElencoAssegni::FrmModificaElencoAssegni(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmModificaElencoAssegni"));
    setFont(CarattereFinestre());
    setModal(true);

    lblElenco = CreaControllo<QLabel>(this, "lblElenco", 240, 360, 1095, 255);
    lblElenco->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    txtElenco = CreaControllo<CasellaDescrizione>(this, "txtElenco", 1440, 360, 2895, 615,
                                                  LunghezzaDescrizione);
    cmdConferma = CreaControllo<QPushButton>(this, "cmdConferma", 480, 1320, 1575, 375);
    cmdAnnulla = CreaControllo<QPushButton>(this, "cmdAnnulla", 2400, 1320, 1575, 375);
    cmdConferma->setAutoDefault(false);
    cmdAnnulla->setAutoDefault(false);
    cmdConferma->setDefault(true);

    uscite = new ControlliUscita(this);
    uscite->Comando(cmdConferma, [this] { cmdConferma_Click(); });
    uscite->Comando(cmdAnnulla, [this] { reject(); });

    DimensioniEsterneTwips(this, 4515, 1815);
}

FrmModificaElencoAssegni::~FrmModificaElencoAssegni() {
    uscite->Ferma();
}

bool FrmModificaElencoAssegni::Avvia(qint32 numero) {
    elenco = numero;
    setWindowTitle(Testo(202));
    lblElenco->setText(Testo(203));
    cmdConferma->setText(Testo(4));
    cmdAnnulla->setText(Testo(5));
    std::optional<QString> descrizione;
    {
        const Connessione db = ArchivioInUso();
        descrizione = DescrizioneElenco(db, QString::number(elenco));
    }
    if (!descrizione) {
        Messaggio(Testo(15) + QStringLiteral("'Elenchi'. ") + Testo(23) + QStringLiteral("= ") +
                      QString::number(elenco),
                  Stile::Errore);
        return false;
    }
    txtElenco->ImpostaTesto(*descrizione);
    CentraFinestra(this);
    txtElenco->setFocus();
    exec();
    return true;
}

void FrmModificaElencoAssegni::cmdConferma_Click() {
    const QString descrizione = DescrizioneDigitata(txtElenco->Testo());
    if (descrizione.isEmpty()) {
        MostraAvviso(26);
        txtElenco->setFocus();
        return;
    }
    EsitoElenco esito;
    {
        const Connessione db = ArchivioInUso();
        esito = RinominaElenco(db, elenco, descrizione);
    }
    switch (esito) {
    case EsitoElenco::DescrizioneUsata:
        MostraAvviso(204);
        txtElenco->setFocus();
        return;
    case EsitoElenco::Inesistente:
        // Deleted since the dialog opened.
        Messaggio(Testo(13), Stile::Errore);
        reject();
        return;
    case EsitoElenco::Fatto:
        break;
    }
    FrmCompilaElenco compilazione(this);
    compilazione.Avvia(elenco);
    accept();
}
