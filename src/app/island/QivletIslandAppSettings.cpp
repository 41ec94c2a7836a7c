/*
 * Ties two stored options to the system features they control, the task bar entry and the login
 * item. Setters write the store first and then apply, while applyStoredPreferences replays the
 * stored values at launch. Reading is uneven: showInDock comes from the store, openAtLogin from
 * the login item service, so the latter can differ from its key.
 */
#include "app/island/QivletIslandAppSettings.h"

#include "foundation/UserDefaults.h"
#include "platform/LoginItemService.h"
#include "platform/TaskbarPresence.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcIslandAppSettings, "lab.morvu.qivletconfig.Island")

namespace {
// A bare pointer: whoever installs an object must call setShared(nullptr) before destroying it, or
// shared() would return a dangling pointer.
QivletIslandAppSettings* g_shared = nullptr;
QString appKey(const char* name) { return QString::fromLatin1(name); }
}  // namespace

// Only references are kept, so all three services must outlive this object.
QivletIslandAppSettings::QivletIslandAppSettings(UserDefaults& defaults, TaskbarPresence& taskbar,
                                                 LoginItemService& loginItem)
    : m_defaults(defaults), m_taskbar(taskbar), m_loginItem(loginItem)
{
}

QivletIslandAppSettings* QivletIslandAppSettings::shared() { return g_shared; }

void QivletIslandAppSettings::setShared(QivletIslandAppSettings* settings) { g_shared = settings; }

bool QivletIslandAppSettings::showInDock() const { return m_defaults.boolValue(appKey(showInDockKey)).value_or(true); }

void QivletIslandAppSettings::setShowInDock(bool shown)
{
    m_defaults.setBool(appKey(showInDockKey), shown);
    applyShowInDock(shown);
}

bool QivletIslandAppSettings::openAtLogin() const
{
    return m_loginItem.status() == LoginItemService::Status::enabled;
}

void QivletIslandAppSettings::setOpenAtLogin(bool open)
{
    m_defaults.setBool(appKey(openAtLoginKey), open);
    applyOpenAtLogin(open);
}

void QivletIslandAppSettings::applyStoredPreferences()
{
    // With the option on, this also activates the main window, as applyShowInDock does.
    applyShowInDock(showInDock());
    // Without this check an option never stored would read as false and unregister a login item
    // the user never decided about here.
    if (m_defaults.contains(appKey(openAtLoginKey)))
        applyOpenAtLogin(m_defaults.boolValue(appKey(openAtLoginKey)).value_or(false));
}

// Calls setShown directly, because applyShowInDock would also activate the window.
void QivletIslandAppSettings::reapplyTaskbarPresence() { m_taskbar.setShown(showInDock()); }

void QivletIslandAppSettings::applyShowInDock(bool shown)
{
    m_taskbar.setShown(shown);
    if (shown)
        m_taskbar.activate();
}

void QivletIslandAppSettings::applyOpenAtLogin(bool open)
{
    // Both calls return an error text on refusal and nothing on success. The key is not rolled
    // back.
    const std::optional<QString> error = open ? m_loginItem.registerItem() : m_loginItem.unregisterItem();
    if (error)
        qCWarning(lcIslandAppSettings).noquote() << "Qivlet openAtLogin failed: " + *error;
}
