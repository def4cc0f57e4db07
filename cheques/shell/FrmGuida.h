#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;

// The help window: the user's guide in the chosen language, its pages linked to each other,
// with Back, Forward, Contents and a search that goes on through the pages.
class FrmGuida : public QWidget {
    Q_OBJECT
public:
    explicit FrmGuida(QWidget* parent = nullptr);
    // Shows the page (a file name of the guide) in the language in use.
    void Mostra(const QString& pagina = QStringLiteral("index.html"));
    // Finds the next place of the search box's text: in the page from the cursor on, then in
    // the next page that holds it. Says so when no page does.
    void CercaAvanti();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    QString PaginaCorrente() const;
    bool centrata = false; // opened at the centre once; then where the clerk put it

    QPushButton* cmdIndietro;
    QPushButton* cmdAvanti;
    QPushButton* cmdIndice;
    QLabel* lblCerca;
    QLineEdit* txtCerca;
    QPushButton* cmdCerca;
    QTextBrowser* txtPagina;
    QLabel* lblEsito;
};
