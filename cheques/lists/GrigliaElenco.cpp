/*
 * Turns a left click, Space or Enter into rigaScelta, and keeps Qt's own selection from following
 * the mouse or the arrow keys.
 */
#include "lists/GrigliaElenco.h"

#include <QKeyEvent>
#include <QMouseEvent>

QItemSelectionModel::SelectionFlags GrigliaElenco::selectionCommand(const QModelIndex&,
                                                                    const QEvent*) const {
    // The highlight is set only when a row is chosen.
    return QItemSelectionModel::NoUpdate;
}

void GrigliaElenco::mouseReleaseEvent(QMouseEvent* evento) {
    QTableView::mouseReleaseEvent(evento);
    // The row is the one under the pointer at release, not at press; a release outside the rows
    // chooses nothing.
    const QModelIndex indice = indexAt(evento->position().toPoint());
    if (evento->button() == Qt::LeftButton && indice.isValid())
        emit rigaScelta(indice.row());
}

void GrigliaElenco::keyPressEvent(QKeyEvent* evento) {
    switch (evento->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (currentIndex().isValid())
            emit rigaScelta(currentIndex().row());
        // Accepted even without a current row, so that Enter does not travel up to the parent
        // window.
        evento->accept();
        return;
    default:
        QTableView::keyPressEvent(evento);
    }
}
