#include "ProgramIcon.h"

#include <QPainter>
#include <QSvgRenderer>

namespace velquor {
namespace {

QPixmap Drawn(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QSvgRenderer picture(QStringLiteral(":/velquor/velquor.svg"));
    QPainter painter(&pixmap);
    picture.render(&painter);
    return pixmap;
}

} // namespace

QIcon ProgramIcon() {
    // Drawn at the sizes title bars, task bars and switchers ask for, so none is scaled.
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(Drawn(size));
    return icon;
}

} // namespace velquor
