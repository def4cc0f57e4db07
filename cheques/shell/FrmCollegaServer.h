#pragma once

#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

// Links an archive on a server: the connection address, a test of it, OK and Cancel.
class FrmCollegaServer : public QDialog {
    Q_OBJECT
public:
    // What a test of an address finds: nothing when it can be linked, else the reason.
    using Prova = std::function<std::optional<QString>(const QString& indirizzo)>;

    // `attuale`: the address in use, shown to start from.
    explicit FrmCollegaServer(const QString& attuale, Prova prova, QWidget* parent = nullptr);

    // Shows the window; the address now in use ("Assegni.ini" rewritten), or nothing.
    std::optional<QString> Avvia();

private:
    void cmdProva_Click();
    void cmdOK_Click();

    Prova prova;
    std::optional<QString> collegato;
    QLabel* lblIndirizzo;
    QLineEdit* txtIndirizzo;
    QPushButton* cmdProva;
    QPushButton* cmdOK;
    QPushButton* cmdAnnulla;
};
