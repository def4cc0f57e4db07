/*
 * Offers preview, direct printing and printer setup for one list's report. The constructor builds
 * the menu and the buttons and connects their commands, but leaves the captions empty; Avvia
 * stores the list number, fills in the captions and runs the window modally. Both report commands
 * call EseguiReportElenco with the same list and title and differ only in the destination.
 */
#include "lists/FrmReportElenco.h"

#include "base/Testi.h"
#include "lists/ReportElenco.h"
#include "printing/SuperficieStampa.h"
#include "widgets/ControlliUscita.h"
#include "widgets/Costruzione.h"
#include "widgets/Finestre.h"
#include "widgets/Geometria.h"

#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

FrmReportElenco::FrmReportElenco(const Connessione& aperto, QWidget* genitore)
    : QDialog(genitore), archivio(aperto) {
    setObjectName(QStringLiteral("StmElencoAssegni"));
    setFont(CarattereFinestre());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* menu = new QMenuBar(this);
    mnuFile = menu->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    // Created without text; Avvia supplies the caption.
    mnuFileImposta = mnuFile->addAction(QString());
    mnuFileImposta->setObjectName(QStringLiteral("mnuFileImposta"));
    mnuSep = mnuFile->addSeparator();
    mnuSep->setObjectName(QStringLiteral("mnuSep"));
    mnuFileFine = mnuFile->addAction(QString());
    mnuFileFine->setObjectName(QStringLiteral("mnuFileFine"));

    // The controls' places are inside the area below the menu bar.
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("StmElencoAssegniArea"));
    lblTitolo = new QLabel(area);
    lblTitolo->setObjectName(QStringLiteral("lblTitolo"));
    lblTitolo->setAlignment(Qt::AlignCenter);
    lblTitolo->setFont(CarattereFinestre(18));
    ColoraTesto(lblTitolo, QColor(0, 128, 128));
    PosizionaTwips(lblTitolo, 240, 0, 4095, 495);
    auto pulsante = [area](const char* nome, int x) {
        auto* b = new QPushButton(area);
        b->setObjectName(QLatin1String(nome));
        PosizionaTwips(b, x, 840, 1215, 375);
        // Push buttons in a QDialog are auto-default unless told otherwise, and the focused one
        // would then take the Enter key. Turning that off leaves Enter to cmdAnteprima, the
        // default set below.
        b->setAutoDefault(false);
        return b;
    };
    cmdAnteprima = pulsante("cmdAnteprima", 240);
    cmdStampa = pulsante("cmdStampa", 1680);
    cmdAnnulla = pulsante("cmdAnnulla", 3120);
    cmdAnteprima->setDefault(true);

    DimensioniEsterneTwips(area, 4575, 1440);
    // The bar is placed by hand, so its height has to be added to the window. With a bar 22 pixels
    // high, the area starts at y = 22 and the window is 22 pixels taller than the area.
    const int alto = menu->sizeHint().height();
    menu->setGeometry(0, 0, area->width(), alto);
    area->move(0, alto);
    setFixedSize(area->width(), area->height() + alto);
    FinestraFissa(this);

    uscite = new ControlliUscita(this);
    // The lambda captures `this`, not the number, so `elenco` is read at the click and holds what
    // Avvia stored, not the 0 it has while the constructor runs.
    uscite->Comando(cmdAnteprima, [this] {
        EseguiReportElenco(archivio, elenco, DestinazioneReport::Anteprima,
                           Testo(T::ElencoAssegniStampa));
    });
    // Straight to the printer: the menu's printer setup chooses it.
    uscite->Comando(cmdStampa, [this] {
        EseguiReportElenco(archivio, elenco, DestinazioneReport::Stampante,
                           Testo(T::ElencoAssegniStampa));
    });
    uscite->Comando(cmdAnnulla, [this] { reject(); });
    uscite->Comando(mnuFileImposta, [] { Stampante().DialogoStampante(false); });
    uscite->Comando(mnuFileFine, [this] { reject(); });
}

// This body runs before the base class destroys the child widgets, so Ferma is called while the
// buttons and menu actions still exist.
FrmReportElenco::~FrmReportElenco() {
    uscite->Ferma();
}

void FrmReportElenco::Avvia(qint32 numero) {
    elenco = numero;
    setWindowTitle(Testo(T::StampaElencoAssegni));
    lblTitolo->setText(Testo(T::TitoloStampaElenco));
    cmdAnteprima->setText(Testo(T::Anteprima));
    cmdStampa->setText(Testo(T::Stampa));
    cmdAnnulla->setText(Testo(T::Annulla));
    mnuFileImposta->setText(Testo(T::ImpostaStampante));
    mnuFileFine->setText(Testo(T::Fine));
    // Comes after the captions are set, since the menu's actions have no text before that.
    AssegnaTastiAccesso(findChild<QMenuBar*>());
    CentraFinestra(this);
    exec();
}
