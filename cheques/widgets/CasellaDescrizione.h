#pragma once

#include <QPlainTextEdit>

// A description box of several lines with a vertical scroll bar, at most
// a given number of characters (what a paste brings beyond it is cut off), Tab moves the
// focus and Enter goes to the dialog's default button; Ctrl+Enter breaks the line, which is
// stored as a blank.
class CasellaDescrizione : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CasellaDescrizione(int massimo, QWidget* parent = nullptr);

    QString Testo() const { return toPlainText(); }
    void ImpostaTesto(const QString& testo);

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void Limita();

    int massimo;
    bool limitando = false;
    int ultimaPosizione = 0;
    int ultimiAggiunti = 0;
};
