#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QString>
#include <gtest/gtest.h>

// In Qt's printer dialog, chooses printing to the file as a user does: the last entry of its
// printer box, whatever printers the machine offers before it, then the file's name.
inline void StampaSuFileNelDialogo(QDialog* dialogo, const QString& file) {
    auto* stampanti = dialogo->findChild<QComboBox*>(QStringLiteral("printers"));
    auto* nome = dialogo->findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_TRUE(stampanti && nome);
    stampanti->setCurrentIndex(stampanti->count() - 1);
    ASSERT_TRUE(nome->isEnabled());
    nome->setText(file);
}
