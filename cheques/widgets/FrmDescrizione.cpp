/*
 * Builds a description dialog from a schema and checks what the user typed before handing it on.
 * The constructor creates the controls the schema names, wires the two buttons and then fits,
 * fixes and centres the window. Confirm reads the box through Digitata, and only a text that
 * passes every check reaches the derived class's Conferma. One of `riga` and `righe` is set for
 * the dialog's whole life, and `casella` points to the same box for code that needs just a widget.
 */
#include "widgets/FrmDescrizione.h"

#include "base/CaratteriNascosti.h"
#include "base/Testi.h"
#include "widgets/CasellaDescrizione.h"
#include "widgets/ControlliUscita.h"
#include "widgets/Costruzione.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A label whose caption is shown as it is.
QLabel* Etichetta(QWidget* genitore, const ControlloDescrizione& c, Qt::Alignment allineamento) {
    auto* l = CreaControllo<QLabel>(genitore, c.nome, c.x, c.y, c.larghezza, c.altezza);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(allineamento);
    l->setText(c.testo);
    return l;
}

QPushButton* Pulsante(QWidget* genitore, const ControlloDescrizione& c, const QString& testo) {
    auto* p = CreaControllo<QPushButton>(genitore, c.nome, c.x, c.y, c.larghezza, c.altezza);
    // An auto-default button becomes the default when it takes the focus; with this off, Confirm
    // stays the default even while Cancel is focused.
    p->setAutoDefault(false);
    p->setText(testo);
    return p;
}

} // namespace

FrmDescrizione::FrmDescrizione(const SchemaDescrizione& schema_, QWidget* genitore)
    : QDialog(genitore), schema(schema_) {
    setObjectName(QString::fromUtf8(schema.nome));
    setFont(CarattereFinestre());
    setModal(true);
    setWindowTitle(schema.titolo);

    QLabel* intestazione = nullptr;
    QGroupBox* cornice = nullptr;
    if (schema.intestazione.nome) {
        intestazione = Etichetta(this, schema.intestazione, Qt::AlignCenter);
        intestazione->setFont(CarattereTitolo(13.5, false));
        ColoraTesto(intestazione, RossoScuro);
    }
    // The instructions have no test of their own: they are a child of the frame, so a schema
    // without a frame shows none.
    if (schema.cornice.nome) {
        const ControlloDescrizione& c = schema.cornice;
        cornice = CreaControllo<QGroupBox>(this, c.nome, c.x, c.y, c.larghezza, c.altezza);
        QLabel* istruzioni = Etichetta(cornice, schema.istruzioni, Qt::AlignLeft | Qt::AlignTop);
        istruzioni->setFont(CarattereFinestre(9.75));
        istruzioni->setWordWrap(true);
    }
    // Beside a box of one line the caption is centred on that line; beside several lines it
    // stands at their top.
    const bool unaRiga = schema.tipo == SchemaDescrizione::Casella::Riga;
    Etichetta(this, schema.etichetta, Qt::AlignLeft | (unaRiga ? Qt::AlignVCenter : Qt::AlignTop));
    const ControlloDescrizione& c = schema.casella;
    // The pointer left null tells the other methods which kind of box there is.
    if (unaRiga)
        casella = riga = CreaControllo<QLineEdit>(this, c.nome, c.x, c.y, c.larghezza, c.altezza);
    else
        casella = righe = CreaControllo<CasellaDescrizione>(this, c.nome, c.x, c.y, c.larghezza,
                                                            c.altezza, schema.massimo);
    NomeAccessibile(casella, schema.etichetta.testo);
    QPushButton* cmdConferma = Pulsante(this, schema.conferma, Testo(T::Conferma));
    QPushButton* cmdAnnulla = Pulsante(this, schema.annulla, Testo(T::Annulla));
    cmdConferma->setDefault(true);
    // The title is drawn over the frame's top edge, as the layout places them.
    if (intestazione && cornice)
        intestazione->raise();

    uscite = new ControlliUscita(this);
    uscite->Comando(cmdConferma, [this] { cmdConferma_Click(); });
    uscite->Comando(cmdAnnulla, [this] { reject(); });
    // Runs after every control has its caption, because it widens controls to fit their texts and
    // enlarges the window to hold them. FinestraFissa follows, since this dialog has no layout and
    // is fixed at the size it has then.
    DimensioniEsterneTwips(this, schema.larghezza, schema.altezza);
    FinestraFissa(this);
    CentraFinestra(this);
}

FrmDescrizione::~FrmDescrizione() {
    // This body runs before the base destructors delete the dialog's child objects, so Ferma() is
    // called while they still exist.
    uscite->Ferma();
}

void FrmDescrizione::ImpostaDescrizione(const QString& testo) {
    if (riga)
        riga->setText(testo);
    else
        righe->ImpostaTesto(testo);
}

QString FrmDescrizione::TestoCasella() const {
    return riga ? riga->text() : righe->Testo();
}

// `leggi` gets the text untouched, blanks at the ends included, and must drop them itself if they
// are unwanted. Without it "  Rent " becomes "Rent".
QString FrmDescrizione::Digitata() const {
    const QString testo = TestoCasella();
    return schema.leggi ? schema.leggi(testo) : testo.trimmed();
}

void FrmDescrizione::cmdConferma_Click() {
    const QString descrizione = Digitata();
    // The length is that of the cleaned text: with massimo 50 and no `leggi`, 50 letters and two
    // final blanks pass. A schema that leaves massimo at 0 has every description refused.
    if (descrizione.isEmpty() || descrizione.size() > schema.massimo) {
        MostraAvviso(descrizione.isEmpty() ? T::InserireDescrizione : T::DescrizioneTroppoLunga);
        casella->setFocus();
        return;
    }
    if (TestoConCaratteriNascosti(descrizione)) {
        MostraAvviso(T::CarattereNascostoNelTesto);
        casella->setFocus();
        return;
    }
    // Nothing here closes the dialog; that is left to the derived class.
    Conferma(descrizione);
}
