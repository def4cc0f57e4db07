/*
 * Works out pixel positions: where a window sits on a screen, and where a point in dialog units
 * falls for a widget's font.
 */
#include "WindowPlacement.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace velquor {

QPoint CentredPosition(const QRect& desktop, const QSize& window) {
    // Edges as the desktop reports them: right and bottom lie just outside.
    const int right = desktop.x() + desktop.width();
    const int bottom = desktop.y() + desktop.height();
    int top = desktop.y() + desktop.height() / 2 - window.height() / 2;
    int left = desktop.x() + desktop.width() / 2 - window.width() / 2;
    // On a desktop 1080 high, a window of 1075 starts at 540 - 537 = 3 and would end at 1078, past
    // 1070; it moves to -5, which the later test turns into 1.
    if (top + window.height() > bottom - 10)
        top = bottom - 10 - window.height();
    if (left + window.width() > right - 10)
        left = right - 10 - window.width();
    if (top < 0)
        top = 1;
    if (left < 0)
        left = 1;
    return {left, top};
}

void CentreWindow(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    window->move(CentredPosition(screen->geometry(), window->frameGeometry().size()));
}

QPoint DialogPoint(const QWidget* dialog, int x, int y) {
    const QFontMetrics metrics(dialog->font());
    // Multiplying first keeps the fraction: x = 10 at width 7 gives 70 / 4 = 17, not 10.
    return {x * metrics.averageCharWidth() / 4, y * metrics.height() / 8};
}

} // namespace velquor
