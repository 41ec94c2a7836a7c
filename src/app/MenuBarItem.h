#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QIcon;
class QMenu;
class QSystemTrayIcon;

// The "Qivlet" item in the panel's status area: reopen the main window or quit.
class MenuBarItem : public QObject {
    Q_OBJECT
public:
    MenuBarItem(std::function<void()> reopen, std::function<void()> quit, QObject* parent = nullptr);
    ~MenuBarItem() override;

    // What the item shows: the "keyboard" symbol drawn in the icon font, else a key outline.
    static QIcon icon();

private:
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_icon;
};
