#include "app/help/ToggleSwitchTopicViewModel.h"

#include "keyboard/QivletBLEManager.h"
#include "keyboard/QivletLiveState.h"
#include "studio/QivletStudioViewModel.h"

#include <QVariantMap>

QList<ToggleSwitchTopicViewModel::Row> ToggleSwitchTopicViewModel::rows(int switchState, std::optional<int> agentSwitchState,
                                                                         std::optional<int> optimisticOverride)
{
    return {
        {QStringLiteral("当前生效值"), QString::number(agentSwitchState.value_or(switchState))},
        {QStringLiteral("Agent 端覆盖"),
         agentSwitchState ? QString::number(*agentSwitchState) + QStringLiteral("（覆盖中）") : QStringLiteral("未设置（用键盘真实值）")},
        {QStringLiteral("乐观显示中"), optimisticOverride ? QStringLiteral("是（等待对齐）") : QStringLiteral("否")},
    };
}

QObject* ToggleSwitchTopicViewModel::studio() const { return m_studio; }

void ToggleSwitchTopicViewModel::setStudio(QObject* studio)
{
    auto* model = qobject_cast<QivletStudioViewModel*>(studio);
    if (model == m_studio)
        return;
    m_studio = model;
    setLink(model ? &model->bleManager() : nullptr);
    emit studioChanged();
}

void ToggleSwitchTopicViewModel::setLink(QivletBLEManager* link)
{
    for (const QMetaObject::Connection& connection : m_connections)
        disconnect(connection);
    m_connections.clear();
    m_link = link;
    if (link) {
        m_connections << connect(link, &QivletBLEManager::switchStateChanged, this, &ToggleSwitchTopicViewModel::rowsChanged);
        QivletLiveState* live = link->liveState();
        m_connections << connect(live, &QivletLiveState::agentSwitchStateChanged, this,
                                 &ToggleSwitchTopicViewModel::rowsChanged);
        m_connections << connect(live, &QivletLiveState::optimisticSwitchOverrideChanged, this,
                                 &ToggleSwitchTopicViewModel::rowsChanged);
    }
    emit rowsChanged();
}

QVariantList ToggleSwitchTopicViewModel::rowsValue() const
{
    const QList<Row> shown = m_link ? rows(m_link->switchState(), m_link->liveState()->agentSwitchState(),
                                           m_link->liveState()->optimisticSwitchOverride())
                                    : rows(0, std::nullopt, std::nullopt);
    QVariantList list;
    for (const Row& row : shown)
        list.append(QVariantMap{{QStringLiteral("label"), row.label}, {QStringLiteral("value"), row.value}});
    return list;
}
