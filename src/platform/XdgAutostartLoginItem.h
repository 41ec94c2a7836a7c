#pragma once

#include "platform/LoginItemService.h"

#include <QString>

// The login item as a desktop entry in the XDG autostart folder, which the desktop
// runs at login. Registering writes the whole entry (atomically, mode 0644) with
// the program's own path as its command; unregistering removes it. It counts as
// enabled while the file exists and neither hides itself (Hidden=true) nor is
// switched off (X-GNOME-Autostart-enabled=false).
class XdgAutostartLoginItem final : public LoginItemService {
public:
    // `entryPath`: the entry file (the application's is Paths::autostartEntry());
    // `executable`: the absolute path of the program to start, never a setting.
    XdgAutostartLoginItem(QString entryPath, QString executable);

    Status status() const override;
    std::optional<QString> registerItem() override;
    std::optional<QString> unregisterItem() override;

    // The entry's bytes for that program; nothing when its path cannot stand in
    // an entry (not absolute, or holding a control character such as a line break).
    static std::optional<QByteArray> entryText(const QString& executable);

private:
    QString m_entryPath;
    QString m_executable;
};
