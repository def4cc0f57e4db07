#pragma once

#include "HelperDialog.h"

#include <functional>

class QLabel;
class QLineEdit;

namespace velquor {

struct HelperSettings;
class SettingsStore;

// INSTALL_DLG, the set-up window. OK stores the three settings, runs afterSave and gives 1;
// Cancel and Close give 0 and store nothing.
class InstallDialog : public HelperDialog {
    Q_OBJECT
public:
    InstallDialog(QWidget* parent, HelperSettings& settings, const SettingsStore& store,
                  bool oldLook, std::function<void()> afterSave);

private:
    void Browse(QLabel* field, int mode);
    void Accept();

    HelperSettings& settings;
    const SettingsStore& store;
    std::function<void()> afterSave;
    QLabel* exe;
    QLabel* ini;
    QLineEdit* dde;
};

} // namespace velquor
