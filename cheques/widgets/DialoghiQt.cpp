/*
 * Asks the user for answers, file names and passwords through modal Qt dialogs, and shows a busy
 * window while the program works. Each modal request takes the wait pointer off, runs its dialog
 * over the active window and turns the outcome into a plain value, an empty optional standing for
 * a cancelled file or password. The busy window does not block: the QPointer `attesa` keeps it
 * from one call to the next until an empty text ends it. The two windows built by hand get their
 * column layout first and are then fixed and centred by the shared geometry functions.
 */
#include "widgets/DialoghiQt.h"

#include "base/Testi.h"
#include "widgets/Finestre.h"
#include "widgets/Geometria.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Message boxes always show the normal pointer, even in the middle of a print job.
struct PuntatoreNormale {
    int sospesi = 0;
    PuntatoreNormale() {
        // Qt keeps override cursors on a stack, and one left there would still cover the normal
        // pointer, so the loop runs until the stack is empty.
        while (QGuiApplication::overrideCursor()) {
            QGuiApplication::restoreOverrideCursor();
            ++sospesi;
        }
    }
    ~PuntatoreNormale() {
        // As many wait cursors go back as came off, so the restore calls still due from the code
        // that set them keep their match: two nested waits give sospesi = 2 and then two cursors
        // again.
        for (int i = 0; i < sospesi; ++i)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
};
// A window of fixed size laid out in a column is at least `larghezza` wide, its margins
// included.
void AlmenoLarga(QVBoxLayout* colonna, int larghezza) {
    const QMargins margini = colonna->contentsMargins();
    // In a column a strut sets the least width and takes no height. It counts without the margins:
    // 300 asked with margins of 9 on each side gives a strut of 282.
    colonna->addStrut(larghezza - margini.left() - margini.right());
}

} // namespace

// `stile` packs two choices into one number: the bits of 0xF0 pick the icon, those of 0x0F the
// buttons. So 36 is 32 + 4, a question with Yes and No, and 49 is 48 + 1, a warning with OK and
// Cancel. An unlisted icon value shows no icon, an unlisted button value OK alone.
Risposta DialoghiQt::Messaggio(const QString& testo, const QString& titolo, int stile) {
    PuntatoreNormale puntatore;
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(titolo);
    box.setText(testo);
    switch (stile & 0xF0) {
    case 16:
        box.setIcon(QMessageBox::Critical);
        break;
    case 32:
        box.setIcon(QMessageBox::Question);
        break;
    case 48:
        box.setIcon(QMessageBox::Warning);
        break;
    case 64:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    switch (stile & 0x0F) {
    case 1:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case 4:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
        break;
    }
    // exec() gives the standard button pressed; Escape and the close box give the escape
    // button, which every style sets.
    switch (box.exec()) {
    case QMessageBox::Ok:
        return Risposta::OK;
    case QMessageBox::Cancel:
        return Risposta::Annulla;
    case QMessageBox::Yes:
        return Risposta::Si;
    case QMessageBox::No:
        return Risposta::No;
    default:
        // A result that is none of the four buttons counts as the style's refusal, Annulla or No,
        // and as OK where nothing else was offered.
        return (stile & 0x0F) == Stile::OKAnnulla ? Risposta::Annulla
               : (stile & 0x0F) == Stile::SiNo    ? Risposta::No
                                                  : Risposta::OK;
    }
}

QStringList DialoghiQt::FiltriQt(const QString& filtro) {
    const QStringList parti = filtro.split(QLatin1Char('|'));
    QStringList filtri;
    // The parts go in pairs, description then pattern: "A|*.a|B|*.b" gives "A (*.a)" and "B
    // (*.b)". The test on i + 1 drops a last description without a pattern, and an empty filter
    // gives an empty list.
    for (int i = 0; i + 1 < parti.size(); i += 2)
        filtri << QStringLiteral("%1 (%2)").arg(parti[i].trimmed(), parti[i + 1].trimmed());
    return filtri;
}

// Gives the chosen path, or nullopt when the user cancels. The path may name a file that exists
// already, and the dialog does not say so: the caller has to check before writing.
std::optional<QString> DialoghiQt::FileDaSalvare(const QString& titolo, const QString& filtro) {
    PuntatoreNormale puntatore;
    QFileDialog dialogo(QApplication::activeWindow(), titolo);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    // The program asks its own question before it reuses an existing file.
    dialogo.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialogo.setNameFilters(FiltriQt(filtro));
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return std::nullopt;
    return dialogo.selectedFiles().constFirst();
}

std::optional<QString> DialoghiQt::FileDaAprire(const QString& titolo, const QString& filtro) {
    PuntatoreNormale puntatore;
    QFileDialog dialogo(QApplication::activeWindow(), titolo);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    // One file only, and it must exist; this is what sets the dialog apart from the one for
    // saving.
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setNameFilters(FiltriQt(filtro));
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return std::nullopt;
    return dialogo.selectedFiles().constFirst();
}

// Runs a modal dialog that lives on the stack, its controls destroyed with it. Cancel gives
// nullopt, while OK on an empty box gives an empty string, so callers must keep the two apart.
std::optional<QString> DialoghiQt::Password(const QString& testo) {
    PuntatoreNormale puntatore;
    QDialog dialogo(QApplication::activeWindow());
    dialogo.setObjectName(QStringLiteral("frmPassword"));
    dialogo.setFont(CarattereFinestre());
    // Set before FinestraFissa, which reads these flags and, as the window is a Qt::Dialog, adds
    // no minimise button or system menu to them.
    dialogo.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialogo.setWindowTitle(Testo(T::PasswordServer));
    dialogo.setWindowIcon(IconaProgramma());
    auto* lblPassword = new QLabel(testo, &dialogo);
    lblPassword->setObjectName(QStringLiteral("lblPassword"));
    lblPassword->setWordWrap(true);
    auto* txtPassword = new QLineEdit(&dialogo);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    lblPassword->setBuddy(txtPassword);
    auto* pulsanti =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogo);
    QPushButton* cmdOK = pulsanti->button(QDialogButtonBox::Ok);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setText(Testo(T::OK));
    cmdOK->setDefault(true);
    QPushButton* cmdAnnulla = pulsanti->button(QDialogButtonBox::Cancel);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    cmdAnnulla->setText(Testo(T::Annulla));
    QObject::connect(pulsanti, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
    QObject::connect(pulsanti, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    auto* colonna = new QVBoxLayout(&dialogo);
    colonna->addWidget(lblPassword);
    colonna->addWidget(txtPassword);
    colonna->addWidget(pulsanti);
    AlmenoLarga(colonna, DaTwips(5000));
    // The layout must be in place by now: FinestraFissa makes it hold the window at its size hint,
    // and without one would freeze the size of the moment.
    FinestraFissa(&dialogo);
    dialogo.adjustSize();
    // The dialog is still hidden, so this only installs a filter that centres it when exec() shows
    // it.
    CentraFinestra(&dialogo);
    txtPassword->setFocus();
    const bool accettato = dialogo.exec() == QDialog::Accepted;
    // Read before the box is cleared, whatever the outcome; after Cancel the text is dropped here.
    QString password = txtPassword->text();
    // The box's copy goes with the dialog; only the caller's stays.
    txtPassword->clear();
    if (!accettato)
        return std::nullopt;
    return password;
}

// Called with a text it opens the window or changes its text, then returns at once so the caller
// can go on working; called with an empty text it closes it. Pending events other than user input
// are handled inside the call, so timers may fire before it returns.
void DialoghiQt::Attesa(const QString& testo) {
    if (testo.isEmpty()) {
        // The QPointer turns null by itself, so the next text builds a new window; with no window
        // open, deleting null does nothing.
        delete attesa;
        return;
    }
    if (!attesa) {
        attesa = new QDialog(QApplication::activeWindow());
        attesa->setObjectName(QStringLiteral("frmAttesa"));
        // If the window is closed in some other way it is deleted too, and `attesa` turns null
        // instead of pointing to a hidden window.
        attesa->setAttribute(Qt::WA_DeleteOnClose);
        attesa->setFont(CarattereFinestre());
        attesa->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint);
        attesa->setWindowTitle(Testo(T::TitoloMessaggi));
        attesa->setWindowIcon(IconaProgramma());
        auto* lblAttesa = new QLabel(attesa);
        lblAttesa->setObjectName(QStringLiteral("lblAttesa"));
        lblAttesa->setWordWrap(true);
        auto* barra = new QProgressBar(attesa);
        barra->setRange(0, 0); // busy, for as long as it takes
        barra->setTextVisible(false);
        auto* colonna = new QVBoxLayout(attesa);
        colonna->addWidget(lblAttesa);
        colonna->addWidget(barra);
        AlmenoLarga(colonna, DaTwips(5000));
        FinestraFissa(attesa);
    }
    auto* lblAttesa = attesa->findChild<QLabel*>(QStringLiteral("lblAttesa"));
    // A new label is empty, so the first text always passes here and the window is sized and
    // centred. Repeating the same text leaves size and place alone, which spares a window the user
    // has moved.
    if (lblAttesa->text() != testo) {
        lblAttesa->setText(testo);
        attesa->adjustSize();
        CentraFinestra(attesa);
    }
    attesa->show();
    // Painted, and kept painted while the program waits; what the user does waits too.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
