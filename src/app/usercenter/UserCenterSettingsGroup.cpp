/*
 * Holds one settings group's texts and open state. Both ways of opening go through change(), which
 * sets the motion flag before the state.
 */
#include "app/usercenter/UserCenterSettingsGroup.h"

UserCenterSettingsGroup::UserCenterSettingsGroup(QString group, QString title, QString subtitle, bool expanded,
                                                 QObject* parent)
    : QObject(parent),
      m_group(std::move(group)),
      m_title(std::move(title)),
      m_subtitle(std::move(subtitle)),
      m_expanded(expanded)
{
}

void UserCenterSettingsGroup::setSubtitle(const QString& subtitle)
{
    if (subtitle == m_subtitle)
        return;
    m_subtitle = subtitle;
    emit subtitleChanged();
}

void UserCenterSettingsGroup::setExpanded(bool expanded) { change(expanded, true); }

void UserCenterSettingsGroup::open()
{
    // Without this check, a request for an already open group would still switch m_animated off.
    if (!m_expanded)
        change(true, false);
}

void UserCenterSettingsGroup::change(bool expanded, bool animated)
{
    // After open(), the next setExpanded(false) first turns m_animated back on, then closes.
    if (animated != m_animated) {
        m_animated = animated;
        emit animatedChanged();
    }
    if (expanded != m_expanded) {
        m_expanded = expanded;
        emit expandedChanged();
    }
}
