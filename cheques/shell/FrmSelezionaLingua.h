#pragma once

#include <QDialog>
#include <functional>

class QRadioButton;

// The language dialog: closes only through OK, which stores the choice.
class FrmSelezionaLingua : public QDialog {
    Q_OBJECT
public:
    // `didascalie` refreshes the main window's captions once the language is chosen.
    explicit FrmSelezionaLingua(std::function<void()> didascalie, QWidget* parent = nullptr);

public slots:
    void cmdOK_Click();
    void reject() override {} // no Escape, no close box

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    std::function<void()> impostaDidascalie;
    QRadioButton* optItaliano;
    QRadioButton* optInglese;
    QRadioButton* optUSA;
};
