#include "models/FrmModificaModello.h"

#include "Controlli.h"
#include "archive/Connessione.h"
#include "archive/Ricerche.h"
#include "base/Programma.h"
#include "base/Testi.h"
#include "models/ArchivioModelli.h"
#include "models/FrmImpostazioneModuli.h"
#include "widgets/ControlliUscita.h"

#include <QLineEdit>
#include <QPushButton>

using namespace controlli;

namespace {

// The stop-icon message for a model whose row is not there.
void ModelloMancante(qint32 indice) {
    Messaggio(Testo(15) + QStringLiteral(" 'TipiAssegni'.") + Testo(23) + QStringLiteral(" = ") +
                  QString::number(indice),
              Stile::Errore);
}

} // namespace

FrmModificaModello::FrmModificaModello(QWidget* genitore) : QDialog(genitore) {
    setObjectName(QStringLiteral("frmModificaModello"));
    setFont(CarattereFinestre());
    setModal(true);
    lblDescri = Etichetta(this, "lblDescri", 240, 360, 1035, 285);
    txtDescri = CreaControllo<QLineEdit>(this, "txtDescri", 1320, 360, 4215, 285);
    cmdConferma = CreaControllo<QPushButton>(this, "cmdConferma", 1920, 960, 1575, 375);
    cmdAnnulla = CreaControllo<QPushButton>(this, "cmdAnnulla", 3720, 960, 1455, 375);
    cmdConferma->setDefault(true);
    cmdAnnulla->setAutoDefault(false);

    uscite = new ControlliUscita(this);
    uscite->Comando(cmdConferma, [this] { cmdConferma_Click(); });
    uscite->Comando(cmdAnnulla, [this] { reject(); });
    DimensioniEsterneTwips(this, 5640, 1470);
    CentraFinestra(this);
}

FrmModificaModello::~FrmModificaModello() {
    uscite->Ferma();
}

void FrmModificaModello::Avvia(qint32 indiceModello) {
    setWindowTitle(Testo(206));
    lblDescri->setText(Testo(207));
    cmdConferma->setText(Testo(4));
    cmdAnnulla->setText(Testo(5));
    indice = indiceModello;
    std::optional<QString> descrizione;
    {
        const Connessione db = Connessione::Apri(Stato().PercorsoDatabase);
        descrizione = DescrizioneModello(db, indice);
    }
    if (!descrizione) {
        ModelloMancante(indice);
        return;
    }
    txtDescri->setText(*descrizione);
    exec();
}

void FrmModificaModello::cmdConferma_Click() {
    const QString descrizione = txtDescri->text().trimmed();
    if (descrizione.isEmpty() || descrizione.size() > LunghezzaDescrizione) {
        MostraAvviso(descrizione.isEmpty() ? 26 : 920);
        txtDescri->setFocus();
        return;
    }
    {
        const Connessione db = Connessione::Apri(Stato().PercorsoDatabase);
        const EsitoRinomina rinomina = RinominaModelloUnico(db, indice, descrizione);
        if (rinomina == EsitoRinomina::Doppione) {
            MostraAvviso(208);
            return;
        }
        if (rinomina == EsitoRinomina::Mancante) {
            ModelloMancante(indice);
            esito = EsitoModelli::Ricarica(true);
            reject();
            return;
        }
    }
    esito = EsitoModelli::Ricarica(true, descrizione);
    FrmImpostazioneModuli editor(this);
    editor.Avvia(indice, descrizione);
    accept();
}
