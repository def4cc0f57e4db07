#pragma once

#include <QWidget>

#include <functional>

namespace velquor {

// The hidden main window: parent of every dialog; while it exists the helper runs. Told to set
// up (the user message), it shows the set-up window and then destroys itself.
class HelperWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelperWindow(std::function<void(QWidget*)> showSetup);

    void PostSetupRequest();

private:
    void OnSetupRequest();

    std::function<void(QWidget*)> showSetup;
};

// Creates, shows and updates the hidden window.
HelperWindow* CreateHelperWindow(std::function<void(QWidget*)> showSetup);

} // namespace velquor
