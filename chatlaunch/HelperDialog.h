#pragma once

#include <QDialog>
#include <QPoint>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace velquor {

// What every helper dialog shares: centred when shown with the focus on its default button,
// Close gives 0, and an optional program icon painted at a point in dialog units.
class HelperDialog : public QDialog {
    Q_OBJECT
public:
    explicit HelperDialog(QWidget* parent);

protected:
    QLabel* AddLabel(const QString& text, const QString& control = {},
                     Qt::Alignment alignment = Qt::AlignHCenter);
    QPushButton* AddButton(const QString& text, const QString& control, bool isDefault);
    // The centred row of the default button (control 1) and Cancel (control 2); `margin`
    // keeps that much room at both ends.
    struct ButtonRow {
        QHBoxLayout* layout;
        QPushButton* ok;
        QPushButton* cancel;
    };
    ButtonRow AddOkCancelRow(const QString& okText, int margin = 0);
    void SetIconPoint(QPoint dialogPoint) { iconPoint = dialogPoint; }

    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* defaultButton = nullptr;
    QPoint iconPoint{-1, -1};
};

} // namespace velquor
