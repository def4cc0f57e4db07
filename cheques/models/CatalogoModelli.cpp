#include "models/CatalogoModelli.h"

#include "archive/Connessione.h"
#include "archive/Ricerche.h"
#include "base/Testi.h"
#include "models/ArchivioModelli.h"
#include "models/FrmModificaModello.h"
#include "models/FrmNuovoModello.h"

#include <QComboBox>

void RicaricaModelli(QComboBox* modelli, const Connessione& db, bool avvisaVuota) {
    modelli->clear();
    modelli->setEditText(QString());
    const QStringList descrizioni = DescrizioniModelli(db);
    if (descrizioni.isEmpty()) {
        if (avvisaVuota)
            Messaggio(Testo(15) + QStringLiteral(" 'TipiAssegni'"), Stile::Errore);
        return;
    }
    modelli->addItems(descrizioni);
    modelli->setCurrentIndex(-1);
    modelli->setEditText(QString());
}

void MostraModello(QComboBox* modelli, const QString& descrizione) {
    const int voce = modelli->findText(descrizione, Qt::MatchExactly);
    if (voce >= 0)
        modelli->setCurrentIndex(voce);
    modelli->setEditText(descrizione);
}

void NuovoModello(QComboBox* modelli, QWidget* genitore) {
    FrmNuovoModello dialogo(modelli, genitore);
    dialogo.exec();
}

void ModificaModello(const Connessione& vista, QComboBox* modelli, QWidget* genitore) {
    const QString testo = modelli->currentText().trimmed();
    if (testo.isEmpty()) {
        MostraAvviso(60);
        modelli->setFocus();
        return;
    }
    const QList<qint32> indici = IndiciModelli(vista, testo);
    if (indici.isEmpty()) {
        Messaggio(Testo(15) + QStringLiteral("'TipiAssegni'."), Stile::Errore);
        return;
    }
    FrmModificaModello dialogo(modelli, genitore);
    dialogo.Avvia(indici.constFirst());
}

void CancellaModello(const Connessione& vista, QComboBox* modelli) {
    const QString testo = modelli->currentText().trimmed();
    if (testo.isEmpty()) {
        MostraAvviso(60);
        modelli->setFocus();
        return;
    }
    // Nothing to delete is no success: the user is told the model is unknown.
    if (IndiciModelli(vista, testo).isEmpty()) {
        MostraAvviso(57);
        modelli->setFocus();
        return;
    }
    if (Messaggio(Testo(58), Stile::SiNo) != Risposta::Si)
        return;
    if (CancellaModelli(vista, testo) == 0) {
        MostraAvviso(57);
        return;
    }
    Messaggio(Testo(14), Stile::OK);
    RicaricaModelli(modelli, vista, true);
}
