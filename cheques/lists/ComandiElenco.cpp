#include "lists/ComandiElenco.h"

#include "archive/Connessione.h"
#include "archive/Elenchi.h"
#include "archive/Ricerche.h"
#include "base/Testi.h"
#include "lists/FrmCopiaElenco.h"
#include "lists/FrmModificaElencoAssegni.h"
#include "lists/FrmNuovoElencoAssegni.h"
#include "lists/RegoleElenchi.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// Text 13 with the focus back into the box.
void CodiceInesistente(QLineEdit* casella) {
    Messaggio(Testo(13), Stile::Errore);
    casella->setFocus();
}

} // namespace

std::optional<qint32> ElencoIndicato(QLineEdit* txtElencoAssegni) {
    const NumeroDigitato n = LeggiNumeroElenco(txtElencoAssegni->text());
    switch (n.problema) {
    case ProblemaNumero::Vuoto:
        MostraAvviso(59);
        txtElencoAssegni->setFocus();
        return std::nullopt;
    case ProblemaNumero::NonIntero:
        CodiceInesistente(txtElencoAssegni);
        return std::nullopt;
    case ProblemaNumero::Nessuno:
        break;
    }
    return n.numero;
}

void ComandoNuovoElenco(QWidget* finestra) {
    FrmNuovoElencoAssegni dialogo(nullptr, finestra);
    dialogo.exec();
}

void ComandoModificaElenco(QLineEdit* txtElencoAssegni, QLabel* lblDecodElenco, QWidget* finestra) {
    const std::optional<qint32> elenco = ElencoIndicato(txtElencoAssegni);
    if (!elenco)
        return;
    FrmModificaElencoAssegni dialogo(finestra);
    if (!dialogo.Avvia(*elenco))
        return;
    const std::optional<QString> descrizione =
        DescrizioneElenco(ArchivioInUso(), QString::number(*elenco));
    lblDecodElenco->setText(descrizione.value_or(QString()).left(40));
}

void ComandoCopiaElenco(QLineEdit* txtElencoAssegni, QWidget* finestra) {
    const std::optional<qint32> elenco = ElencoIndicato(txtElencoAssegni);
    if (!elenco)
        return;
    if (!EsisteElenco(ArchivioInUso(), *elenco)) {
        CodiceInesistente(txtElencoAssegni);
        return;
    }
    FrmCopiaElenco dialogo(finestra);
    dialogo.Avvia(*elenco);
}

void ComandoCancellaElenco(const Connessione& db, QLineEdit* txtElencoAssegni,
                           QLabel* lblDecodElenco) {
    const std::optional<qint32> elenco = ElencoIndicato(txtElencoAssegni);
    if (!elenco)
        return;
    if (!EsisteElenco(db, *elenco)) {
        CodiceInesistente(txtElencoAssegni);
        return;
    }
    if (Messaggio(Testo(63), Stile::SiNo) != Risposta::Si)
        return;
    if (!EliminaElenco(db, *elenco)) {
        CodiceInesistente(txtElencoAssegni);
        return;
    }
    Messaggio(Testo(14), Stile::OK);
    txtElencoAssegni->clear();
    lblDecodElenco->clear();
}
