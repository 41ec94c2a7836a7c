#include "app/help/ToggleSwitchTopicViewModel.h"

#include "keyboard/QivletBLEManager.h"
#include "keyboard/QivletLiveState.h"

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

QList<QMetaObject::Connection> ToggleSwitchTopicViewModel::follow(QivletStudioViewModel& studio)
{
    QivletBLEManager& link = studio.bleManager();
    QivletLiveState* live = link.liveState();
    return {connect(&link, &QivletBLEManager::switchStateChanged, this, &ToggleSwitchTopicViewModel::rowsChanged),
            connect(live, &QivletLiveState::agentSwitchStateChanged, this, &ToggleSwitchTopicViewModel::rowsChanged),
            connect(live, &QivletLiveState::optimisticSwitchOverrideChanged, this, &ToggleSwitchTopicViewModel::rowsChanged)};
}

QVariantList ToggleSwitchTopicViewModel::rowsValue() const
{
    const QivletBLEManager* shownLink = studio() ? &studio()->bleManager() : nullptr;
    const QList<Row> shown = shownLink ? rows(shownLink->switchState(), shownLink->liveState()->agentSwitchState(),
                                              shownLink->liveState()->optimisticSwitchOverride())
                                       : rows(0, std::nullopt, std::nullopt);
    QVariantList list;
    for (const Row& row : shown)
        list.append(QVariantMap{{QStringLiteral("label"), row.label}, {QStringLiteral("value"), row.value}});
    return list;
}
