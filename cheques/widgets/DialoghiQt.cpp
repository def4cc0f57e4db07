#include "widgets/DialoghiQt.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>

namespace {
// Message boxes always show the normal pointer, even in the middle of a print job.
struct PuntatoreNormale {
    int sospesi = 0;
    PuntatoreNormale() {
        while (QGuiApplication::overrideCursor()) {
            QGuiApplication::restoreOverrideCursor();
            ++sospesi;
        }
    }
    ~PuntatoreNormale() {
        for (int i = 0; i < sospesi; ++i)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
};
} // namespace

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
        return (stile & 0x0F) == Stile::OKAnnulla ? Risposta::Annulla
               : (stile & 0x0F) == Stile::SiNo    ? Risposta::No
                                                  : Risposta::OK;
    }
}

QStringList DialoghiQt::FiltriQt(const QString& filtro) {
    const QStringList parti = filtro.split(QLatin1Char('|'));
    QStringList filtri;
    for (int i = 0; i + 1 < parti.size(); i += 2)
        filtri << QStringLiteral("%1 (%2)").arg(parti[i].trimmed(), parti[i + 1].trimmed());
    return filtri;
}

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
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setNameFilters(FiltriQt(filtro));
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return std::nullopt;
    return dialogo.selectedFiles().constFirst();
}
