/*
 * Presents general island options as indexes, titles and switches, and writes the user's choices
 * back to where they are stored. Display and language are kept as positions in their enums' case
 * lists, refreshed by reload(); the four switches are read from storage each time they are asked
 * for. Changes to the switches' keys and appearance changes from elsewhere both end in the same
 * changed signal. The login and dock switches also go through the app settings object, whose
 * values reload() copies into the stored keys.
 */
#include "app/island/QivletIslandGeneralConfigPaneModel.h"

#include "app/island/QivletIslandAppSettings.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "island/NimboBarIslandAppearanceSettings.h"
#include "navigation/QivletDynamicIslandSettingsRoute.h"

#include <QVariantMap>

#include <optional>

namespace S = NimboBarIslandAppearanceSettings;
using Route = QivletDynamicIslandSettingsRoute;

namespace {

QString settingKey(const char* name) { return QString::fromLatin1(name); }

// Gives the position of a value in its enum's case list, or 0 if it isn't there, so the result can
// index the titles as long as the enum has a case.
template <typename E>
int positionOf(E value)
{
    const auto cases = RawValues::allCases<E>();
    for (std::size_t i = 0; i < cases.size(); ++i)
        if (cases[i] == value)
            return int(i);
    return 0;
}

// Titles come out in case order, the same order positionOf() and caseAt() count in. That shared
// order is what lets one index stand for both a title and a value.
template <typename E, typename Title>
QStringList titlesOf(Title title)
{
    QStringList titles;
    for (const E e : RawValues::allCases<E>())
        titles << title(e);
    return titles;
}

template <typename E>
std::optional<E> caseAt(int index)
{
    const auto cases = RawValues::allCases<E>();
    // The range is tested while the index is still signed; cast first, -1 would become a huge
    // unsigned number. With three cases, 0 to 2 are accepted and 3 gives nothing.
    if (index < 0 || index >= int(cases.size()))
        return std::nullopt;
    return cases[std::size_t(index)];
}

// The route is stored as its raw value, the text form that QML can hand on.
QVariantMap link(const char* title, const char* subtitle, Route route)
{
    return {{QStringLiteral("title"), QString::fromUtf8(title)},
            {QStringLiteral("subtitle"), QString::fromUtf8(subtitle)},
            {QStringLiteral("route"), RawValues::rawValue(route)}};
}

}  // namespace

QivletIslandGeneralConfigPaneModel::QivletIslandGeneralConfigPaneModel(QObject* parent)
    : QivletIslandGeneralConfigPaneModel(QivletIslandAppSettings::shared(), parent)
{
}

QivletIslandGeneralConfigPaneModel::QivletIslandGeneralConfigPaneModel(QivletIslandAppSettings* settings, QObject* parent)
    : QObject(parent), m_settings(settings)
{
    // Every writer of the bound keys shows here at once.
    connect(&UserDefaults::standard(), &UserDefaults::changed, this, [this](const QString& changedKey) {
        // Four keys matter here, and one change names one key, so the loop signals once and stops.
        // No value is copied, because the switches' getters read storage afresh.
        for (const char* bound : {QivletIslandAppSettings::openAtLoginKey, QivletIslandAppSettings::showInDockKey,
                                  S::replyInCompletionCardKey, S::suppressForegroundNotificationsKey})
            if (changedKey == QLatin1String(bound)) {
                emit changed();
                return;
            }
    });
    NotificationCenter::defaultCenter().observe(settingKey(S::appearanceDidChangeNotification), this,
                                                [this](const QVariantMap&) { reload(); });
    // Runs after both subscriptions are in place and gives the two indexes their first values from
    // the settings.
    reload();
}

void QivletIslandGeneralConfigPaneModel::reload()
{
    m_displayIndex = positionOf(S::preferredDisplay());
    m_languageIndex = positionOf(S::languageMode());
    // The stored keys follow the real state from here on: the login item as the
    // system has it, the task bar option as stored (or its default).
    if (m_settings) {
        UserDefaults& defaults = UserDefaults::standard();
        // openAtLogin() and showInDock() read only the stored keys, so these writes are how the
        // settings object's values reach the pane.
        defaults.setBool(settingKey(QivletIslandAppSettings::openAtLoginKey), m_settings->openAtLogin());
        defaults.setBool(settingKey(QivletIslandAppSettings::showInDockKey), m_settings->showInDock());
    }
    // Sent even when nothing differs, so a handler of this signal must not call reload() in turn,
    // or the two would go round without end.
    emit changed();
}

bool QivletIslandGeneralConfigPaneModel::openAtLogin() const
{
    // A key never stored reads as off here, whereas showInDock() reads a missing key as on.
    return UserDefaults::standard().boolValue(settingKey(QivletIslandAppSettings::openAtLoginKey)).value_or(false);
}

void QivletIslandGeneralConfigPaneModel::setOpenAtLogin(bool open)
{
    // The stored key is what the pane reads back, so it is written even when there is no settings
    // object to pass the choice on to.
    UserDefaults::standard().setBool(settingKey(QivletIslandAppSettings::openAtLoginKey), open);
    if (m_settings)
        m_settings->setOpenAtLogin(open);
}

bool QivletIslandGeneralConfigPaneModel::showInDock() const
{
    return UserDefaults::standard().boolValue(settingKey(QivletIslandAppSettings::showInDockKey)).value_or(true);
}

void QivletIslandGeneralConfigPaneModel::setShowInDock(bool shown)
{
    UserDefaults::standard().setBool(settingKey(QivletIslandAppSettings::showInDockKey), shown);
    if (m_settings)
        m_settings->setShowInDock(shown);
}

// value() returns an empty string for an index outside the list instead of failing.
QString QivletIslandGeneralConfigPaneModel::displayTitle() const { return displayTitles().value(m_displayIndex); }

QStringList QivletIslandGeneralConfigPaneModel::displayTitles()
{
    return titlesOf<S::PreferredDisplay>(&NimboBarPreferredDisplays::title);
}

QString QivletIslandGeneralConfigPaneModel::languageTitle() const { return languageTitles().value(m_languageIndex); }

QStringList QivletIslandGeneralConfigPaneModel::languageTitles()
{
    return titlesOf<S::LanguageMode>(&NimboBarLanguageModes::title);
}

void QivletIslandGeneralConfigPaneModel::chooseDisplay(int index)
{
    // An index outside the case list, such as -1 for no selection, leaves both the pane and the
    // stored choice as they are.
    const std::optional<S::PreferredDisplay> display = caseAt<S::PreferredDisplay>(index);
    if (!display)
        return;
    // The index is set and announced before the setting is stored, so the pane shows the choice at
    // once; a reload afterwards takes the position from the settings again.
    m_displayIndex = index;
    emit changed();
    // Stored and announced; the announcement reloads this pane.
    S::setPreferredDisplay(*display);
}

void QivletIslandGeneralConfigPaneModel::chooseLanguage(int index)
{
    const std::optional<S::LanguageMode> mode = caseAt<S::LanguageMode>(index);
    if (!mode)
        return;
    // Same order as in chooseDisplay(): the pane's index first, then the stored mode.
    m_languageIndex = index;
    emit changed();
    S::setLanguageMode(*mode);
}

bool QivletIslandGeneralConfigPaneModel::replyInCompletionCard() const { return S::replyInCompletionCard(); }

void QivletIslandGeneralConfigPaneModel::setReplyInCompletionCard(bool enabled)
{
    // Writing only a real difference keeps a switch that merely echoes its current value from
    // causing another store.
    if (enabled != replyInCompletionCard())
        S::setReplyInCompletionCard(enabled);
}

bool QivletIslandGeneralConfigPaneModel::suppressForegroundNotifications() const
{
    return S::suppressForegroundNotifications();
}

void QivletIslandGeneralConfigPaneModel::setSuppressForegroundNotifications(bool enabled)
{
    // Compared with the stored value, not a cached one, so a change made by another writer is
    // taken into account.
    if (enabled != suppressForegroundNotifications())
        S::setSuppressForegroundNotifications(enabled);
}

void QivletIslandGeneralConfigPaneModel::setShowMoreGeneral(bool open)
{
    // The open flag is kept in this object alone, so a new pane model starts from its default and
    // not from the last one used.
    if (open == m_showMoreGeneral)
        return;
    m_showMoreGeneral = open;
    emit showMoreGeneralChanged();
}

QVariantList QivletIslandGeneralConfigPaneModel::soundLinks()
{
    return {link("更多声音设置", "均衡器、自定义提示音等（占位）", Route::sound)};
}

QVariantList QivletIslandGeneralConfigPaneModel::advancedLinks()
{
    // The order of the entries is the order of the returned list.
    return {link("显示与布局", "信息密度等（即将推出）", Route::display),
            link("Agent 会话", "会话列表规则（即将推出）", Route::agentSessions)};
}
