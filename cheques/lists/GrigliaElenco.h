#pragma once

#include <QTableView>

// The grid of the compilation window: never edited in place; only a click (or Space or
// Enter on the current row) chooses a row, so that moving with the arrow keys never changes
// the row the buttons act on.
class GrigliaElenco : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;

signals:
    void rigaScelta(int riga);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& indice,
                                                         const QEvent* evento) const override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
};
