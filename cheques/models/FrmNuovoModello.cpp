#include "models/FrmNuovoModello.h"

#include "Controlli.h"
#include "archive/Connessione.h"
#include "archive/Ricerche.h"
#include "base/Programma.h"
#include "base/Testi.h"
#include "models/FrmImpostazioneModuli.h"
#include "widgets/ControlliUscita.h"

#include <QLineEdit>
#include <QPushButton>

using namespace controlli;

FrmNuovoModello::FrmNuovoModello(QWidget* genitore) : QDialog(genitore) {
    setObjectName(QStringLiteral("frmNuovoModello"));
    setFont(CarattereFinestre());
    setModal(true);
    lblDescrizione = Etichetta(this, "lblDescrizione", 240, 240, 1995, 285);
    txtDescri = CreaControllo<QLineEdit>(this, "txtDescri", 2280, 240, 4455, 285);
    cmdConferma = CreaControllo<QPushButton>(this, "cmdConferma", 3240, 840, 1455, 375);
    cmdAnnulla = CreaControllo<QPushButton>(this, "cmdAnnulla", 5040, 840, 1455, 375);
    cmdConferma->setDefault(true);
    cmdAnnulla->setAutoDefault(false);

    setWindowTitle(Testo(211));
    lblDescrizione->setText(Testo(212));
    cmdConferma->setText(Testo(4));
    cmdAnnulla->setText(Testo(5));

    uscite = new ControlliUscita(this);
    uscite->Comando(cmdConferma, [this] { cmdConferma_Click(); });
    uscite->Comando(cmdAnnulla, [this] { reject(); });
    DimensioniEsterneTwips(this, 7005, 1350);
    CentraFinestra(this);
}

FrmNuovoModello::~FrmNuovoModello() {
    uscite->Ferma();
}

void FrmNuovoModello::cmdConferma_Click() {
    const QString descrizione = txtDescri->text().trimmed();
    if (descrizione.isEmpty() || descrizione.size() > LunghezzaDescrizione) {
        MostraAvviso(descrizione.isEmpty() ? 26 : 920);
        txtDescri->setFocus();
        return;
    }
    {
        const Connessione db = Connessione::Apri(Stato().PercorsoDatabase);
        if (CercaModello(db, descrizione)) {
            MostraAvviso(213);
            txtDescri->setFocus();
            return;
        }
    }
    FrmImpostazioneModuli editor(this);
    editor.Avvia(0, descrizione);
    if (editor.Salvato())
        esito = EsitoModelli::Ricarica(false, editor.Salvato());
    accept();
}
