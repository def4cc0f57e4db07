/*
 * Opens a modal warning box without parent, title or text.
 */
#include <QMessageBox>

void SondaMessaggio() {
    QMessageBox::warning(nullptr, {}, {});
}
