#include "widgets/CasellaDescrizione.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

CasellaDescrizione::CasellaDescrizione(int massimo_, QWidget* parent)
    : QPlainTextEdit(parent), massimo(massimo_) {
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int posizione, int, int aggiunti) {
                ultimaPosizione = posizione;
                ultimiAggiunti = aggiunti;
            });
    connect(this, &QPlainTextEdit::textChanged, this, &CasellaDescrizione::Limita);
}

void CasellaDescrizione::ImpostaTesto(const QString& testo) {
    setPlainText(testo.left(massimo));
}

void CasellaDescrizione::keyPressEvent(QKeyEvent* evento) {
    const bool invio = evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
    if (invio && !(evento->modifiers() & Qt::ControlModifier)) {
        // Left to the dialog: its default button.
        evento->ignore();
        return;
    }
    if (invio) {
        // A plain line break, whatever the modifiers.
        QKeyEvent semplice(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QPlainTextEdit::keyPressEvent(&semplice);
        return;
    }
    QPlainTextEdit::keyPressEvent(evento);
}

void CasellaDescrizione::Limita() {
    const int posizione = ultimaPosizione, aggiunti = ultimiAggiunti;
    // The document counts one more character, the end of its last paragraph.
    const int eccesso = document()->characterCount() - 1 - massimo;
    if (limitando || eccesso <= 0 || aggiunti <= 0)
        return;
    // What the change brought beyond the limit goes, from its end, as a line box cuts a paste.
    const int taglio = std::min(eccesso, aggiunti);
    limitando = true;
    QTextCursor c(document());
    c.setPosition(posizione + aggiunti - taglio);
    c.setPosition(posizione + aggiunti, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    limitando = false;
    setTextCursor(c);
}
