#include "ProgramIcon.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace velquor {

QPixmap ProgramIconPixmap() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(2, 3, 28, 20), 6, 6);
    bubble.moveTo(8, 22);
    bubble.lineTo(6, 30);
    bubble.lineTo(15, 22);
    painter.setPen(QPen(QColor(0x1d, 0x3f, 0x77), 1.5));
    painter.setBrush(QColor(0x4a, 0x86, 0xd8));
    painter.drawPath(bubble.simplified());
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(16);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(2, 3, 28, 20), Qt::AlignCenter, QStringLiteral("#"));
    return pixmap;
}

QIcon ProgramIcon() {
    return QIcon(ProgramIconPixmap());
}

} // namespace velquor
