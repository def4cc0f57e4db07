#pragma once

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

// Clicks Cancel in the progress dialog of long work as soon as it is on the screen, as a clerk
// would; the value the gauge showed then is kept (-1 while none was clicked).
class AnnullaAvanzamento {
public:
    AnnullaAvanzamento() : valore(std::make_shared<int>(-1)) {
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [this, v = valore] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<QProgressDialog*>(w);
                if (!d || !d->isVisible() || d->objectName() != QLatin1String("frmAvanzamento"))
                    continue;
                auto* annulla = d->findChild<QPushButton*>(QStringLiteral("cmdAnnulla"));
                if (!annulla || !annulla->isEnabled())
                    continue;
                *v = d->value();
                QTest::mouseClick(annulla, Qt::LeftButton);
                timer.stop();
                return;
            }
        });
        timer.start();
    }
    int Valore() const { return *valore; }

private:
    QTimer timer;
    std::shared_ptr<int> valore;
};
