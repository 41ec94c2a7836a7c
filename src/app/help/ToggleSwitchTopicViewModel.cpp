/*
 * Builds the texts of the lever help page: live status rows from the keyboard link's lever values,
 * and a heading and trigger list that depend only on the keyboard generation. The static functions
 * do the wording from plain values, and the methods ending in Value wrap the results in variant
 * maps for QML. rowsValue reads the link anew on each call, so no row is cached here; the
 * connections made in follow only announce that the rows need reading again.
 */
#include "app/help/ToggleSwitchTopicViewModel.h"

#include "foundation/LinuxWording.h"
#include "keyboard/QivletBLEManager.h"
#include "keyboard/QivletLiveState.h"

#include <QVariantMap>

QList<ToggleSwitchTopicViewModel::Row> ToggleSwitchTopicViewModel::rows(int switchState, std::optional<int> agentSwitchState,
                                                                         std::optional<int> optimisticOverride)
{
    // Presence decides, not the value: an agent value of 0 is still an override. With switchState
    // 1 and an agent value of 0 the first two rows read "0" and "0（覆盖中）"; without the agent value
    // they read "1" and "未设置（用键盘真实值）".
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
    // One signal for each input of rows(). An input added there needs its signal here too, or the
    // page would go on showing the old value.
    return {connect(&link, &QivletBLEManager::switchStateChanged, this, &ToggleSwitchTopicViewModel::rowsChanged),
            connect(live, &QivletLiveState::agentSwitchStateChanged, this, &ToggleSwitchTopicViewModel::rowsChanged),
            connect(live, &QivletLiveState::optimisticSwitchOverrideChanged, this, &ToggleSwitchTopicViewModel::rowsChanged)};
}

QVariantList ToggleSwitchTopicViewModel::rowsValue() const
{
    // With no studio there is no link to read, so the box keeps its three rows and shows the
    // values of a lever at 0 with no overrides.
    const QivletBLEManager* shownLink = studio() ? &studio()->bleManager() : nullptr;
    const QList<Row> shown = shownLink ? rows(shownLink->switchState(), shownLink->liveState()->agentSwitchState(),
                                              shownLink->liveState()->optimisticSwitchOverride())
                                       : rows(0, std::nullopt, std::nullopt);
    QVariantList list;
    for (const Row& row : shown)
        list.append(QVariantMap{{QStringLiteral("label"), row.label}, {QStringLiteral("value"), row.value}});
    return list;
}

void ToggleSwitchTopicViewModel::setFirstGeneration(bool first)
{
    // An equal value emits nothing, so QML does not read the heading and the trigger list again
    // for no change.
    if (first == m_firstGeneration)
        return;
    m_firstGeneration = first;
    emit generationChanged();
}

QString ToggleSwitchTopicViewModel::triggerHeading(bool firstGeneration)
{
    // The second generation draws no lever: its lever is a module of the magnetic port,
    // whose inspector switches the virtual one.
    return firstGeneration ? QStringLiteral("点画布拨杆触发三件事（不是所有都生效）：")
                           : QStringLiteral("这一代键盘的拨杆是磁吸模块，画布上没有拨杆：在「磁吸 → 拨杆 → 同步虚拟拨杆（0x91 占位）」"
                                            "切换虚拟拨杆，触发三件事（不是所有都生效）：");
}

QList<ToggleSwitchTopicViewModel::Trigger> ToggleSwitchTopicViewModel::triggers(bool firstGeneration)
{
    // Only the first trigger differs between the generations, since it names the place where the
    // switched lever is seen.
    const Trigger shown = firstGeneration ? Trigger{QStringLiteral("乐观更新画布"), QStringLiteral("立即翻转画布拨杆位置 + 顶部状态栏；视觉零延迟"), true}
                                          : Trigger{QStringLiteral("乐观更新顶栏"), QStringLiteral("立即翻转顶栏「拨杆」的档位；视觉零延迟"), true};
    return {shown,
            {QStringLiteral("通知 Agent 设置 userSwitchOverride"), LinuxWording::text(LinuxWording::Text::helpLeverOverrideKept), true},
            {QStringLiteral("软件覆盖拨杆"),
             QStringLiteral("最新固件 0x91 已用于灯效预览；虚拟拨杆只影响 Hook auto-approve，不再写键盘 sw_state。"), false}};
}

QVariantList ToggleSwitchTopicViewModel::triggersValue() const
{
    QVariantList list;
    int number = 0;
    // The numbers come from the position in the list and start at "1", so reordering triggers()
    // renumbers the page.
    for (const Trigger& trigger : triggers(m_firstGeneration))
        list.append(QVariantMap{{QStringLiteral("number"), QString::number(++number)},
                                {QStringLiteral("title"), trigger.title},
                                {QStringLiteral("description"), trigger.description},
                                {QStringLiteral("works"), trigger.works}});
    return list;
}
