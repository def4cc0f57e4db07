/*
 * Asks for a server archive's address and links it once a test has passed. The test is a function
 * handed in by the caller, used by both the Test and OK buttons. OK links the archive, records the
 * address in collegato and closes; Avvia returns that record, which stays empty after Cancel.
 */
#include "shell/FrmCollegaServer.h"

#include "archive/GestioneArchivi.h"
#include "base/Programma.h"
#include "base/Testi.h"
#include "widgets/ControlliUscita.h"
#include "widgets/Costruzione.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Inside this constructor the name prova means the parameter, which has already been moved from.
// The two click methods use the member.
FrmCollegaServer::FrmCollegaServer(const QString& attuale, Prova prova, QWidget* parent)
    : QDialog(parent), prova(std::move(prova)) {
    setObjectName(QStringLiteral("frmCollegaServer"));
    setFont(CarattereFinestre());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(Testo(T::CollegamentoArchivioServer));

    lblIndirizzo = CreaControllo<QLabel>(this, "lblIndirizzo", 120, 180, 6975, 255);
    ColoraTesto(lblIndirizzo, QColor(0, 0, 128));
    txtIndirizzo = CreaControllo<QLineEdit>(this, "txtIndirizzo", 120, 480, 6975, 315);
    lblIndirizzo->setBuddy(txtIndirizzo);
    cmdProva = CreaControllo<QPushButton>(this, "cmdProva", 120, 1020, 1275, 375);
    cmdOK = CreaControllo<QPushButton>(this, "cmdOK", 4320, 1020, 1275, 375);
    cmdAnnulla = CreaControllo<QPushButton>(this, "cmdAnnulla", 5820, 1020, 1275, 375);

    lblIndirizzo->setText(Testo(T::IndirizzoConnessione));
    NomeAccessibile(txtIndirizzo, Testo(T::IndirizzoConnessione));
    cmdProva->setText(Testo(T::Prova));
    cmdOK->setText(Testo(T::OK));
    cmdAnnulla->setText(Testo(T::Annulla));
    cmdOK->setDefault(true);
    // In a QDialog a button left autoDefault becomes the default while it has the focus; turning
    // this off for Test and Cancel keeps OK the default.
    cmdProva->setAutoDefault(false);
    cmdAnnulla->setAutoDefault(false);
    txtIndirizzo->setText(attuale);

    auto* uscite = new ControlliUscita(this);
    uscite->Comando(cmdProva, [this] { cmdProva_Click(); });
    uscite->Comando(cmdOK, [this] { cmdOK_Click(); });
    uscite->Comando(cmdAnnulla, [this] { reject(); });
    DimensioniEsterneTwips(this, 7335, 1965);
    FinestraFissa(this);
    CentraFinestra(this);
}

std::optional<QString> FrmCollegaServer::Avvia() {
    exec();
    // Depends on collegato rather than on the result of exec(), so an address comes back only
    // after a completed link.
    return collegato;
}

void FrmCollegaServer::cmdProva_Click() {
    if (const std::optional<QString> problema = prova(txtIndirizzo->text()))
        Messaggio(*problema, Stile::Errore);
    else
        Messaggio(Testo(T::ConnessioneRiuscita), Stile::Informazione);
    txtIndirizzo->setFocus();
}

void FrmCollegaServer::cmdOK_Click() {
    const QString indirizzo = txtIndirizzo->text().trimmed();
    if (const std::optional<QString> problema = prova(indirizzo)) {
        Messaggio(*problema, Stile::Errore);
        txtIndirizzo->setFocus();
        return;
    }
    // The order matters: if linking throws, collegato stays empty and accept() is not reached, so
    // the caller is not told of a link that was not made.
    CollegaArchivioServer(indirizzo);
    collegato = indirizzo;
    accept();
}
