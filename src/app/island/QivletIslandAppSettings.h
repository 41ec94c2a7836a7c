#pragma once

class LoginItemService;
class TaskbarPresence;
class UserDefaults;

// The two application-level options of the island's general settings: whether
// the main window has an entry in the task bar and window switcher ("show in
// Dock"), and whether the application opens at login. Both are stored booleans;
// nothing is cached, every read goes to the store or to the login item service.
// The application installs one for the whole run (setShared). GUI thread.
class QivletIslandAppSettings {
public:
    static constexpr const char* showInDockKey = "qivlet.island.showInDock";
    static constexpr const char* openAtLoginKey = "qivlet.island.openAtLogin";

    QivletIslandAppSettings(UserDefaults& defaults, TaskbarPresence& taskbar, LoginItemService& loginItem);

    // The stored option; true while nothing is stored.
    bool showInDock() const;
    // Stores it and applies it at once; turned on, the main window also comes to the front.
    void setShowInDock(bool shown);

    // The system's state, not the stored key: true only while the login item is
    // enabled (one waiting for approval, or missing, reads false).
    bool openAtLogin() const;
    // Stores it, then registers or unregisters the login item. A refusal is logged
    // and otherwise ignored: the key keeps the value written.
    void setOpenAtLogin(bool open);

    // At launch: the task bar entry follows the stored (or default) option, and the
    // login item the stored one once it was ever stored; untouched while it never was.
    void applyStoredPreferences();
    // At each showing of the main window: writes its entry from the stored option
    // again, activating nothing.
    void reapplyTaskbarPresence();

    // The installed one, or nullptr while none is.
    static QivletIslandAppSettings* shared();
    // Not owned; nullptr uninstalls.
    static void setShared(QivletIslandAppSettings* settings);

private:
    void applyShowInDock(bool shown);
    void applyOpenAtLogin(bool open);

    UserDefaults& m_defaults;
    TaskbarPresence& m_taskbar;
    LoginItemService& m_loginItem;
};
