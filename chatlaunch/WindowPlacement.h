#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace velquor {

// Where CentreWindow puts a window of the given size on the desktop rectangle: centred, kept
// 10 pixels off the right and bottom edges, and never at a negative coordinate.
QPoint CentredPosition(const QRect& desktop, const QSize& window);

// Moves the window there without resizing it.
void CentreWindow(QWidget* window);

// A point given in dialog units, in pixels for the widget's font.
QPoint DialogPoint(const QWidget* dialog, int x, int y);

} // namespace velquor
