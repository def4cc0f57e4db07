#pragma once

// This test program's per-user settings in a folder of its own: the language one test program
// writes must not reach another that runs beside it.
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class ImpostazioniProprie : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(cartella.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, cartella.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, cartella.path());
    }

private:
    QTemporaryDir cartella;
};

inline ::testing::Environment* const ImpostazioniDelProgramma =
    ::testing::AddGlobalTestEnvironment(new ImpostazioniProprie);
