#include "app/studio/LightBarInspectorModel.h"

#include "studio/QivletLightBarDraft.h"

#include <algorithm>
#include <cmath>

LightBarInspectorModel::LightBarInspectorModel(QObject* parent) : QObject(parent) {}

const std::array<IDEState, 9>& LightBarInspectorModel::stateOrder()
{
    using S = IDEState;
    static constexpr std::array<IDEState, 9> order{S::sessionStart, S::userPromptSubmit, S::preToolUse,
                                                   S::permissionRequest, S::postToolUse, S::notification,
                                                   S::taskCompleted, S::stop, S::sessionEnd};
    return order;
}

QString LightBarInspectorModel::stateLabel(IDEState state)
{
    switch (state) {
    case IDEState::sessionStart: return QStringLiteral("会话开始");
    case IDEState::userPromptSubmit: return QStringLiteral("用户提交");
    case IDEState::preToolUse: return QStringLiteral("工具执行");
    case IDEState::permissionRequest: return QStringLiteral("等待授权");
    case IDEState::postToolUse: return QStringLiteral("工具完毕");
    case IDEState::notification: return QStringLiteral("通知");
    case IDEState::taskCompleted: return QStringLiteral("任务完成");
    case IDEState::stop: return QStringLiteral("停止");
    case IDEState::sessionEnd: return QStringLiteral("会话结束");
    }
    return {};
}

void LightBarInspectorModel::setStudio(QivletStudioViewModel* studio)
{
    if (studio == m_studio)
        return;
    for (const auto& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_studio = studio;
    if (studio) {
        for (auto signal : {&QivletStudioViewModel::studioDraftChanged, &QivletStudioViewModel::selectedModeChanged,
                            &QivletStudioViewModel::lightBarPreviewChanged})
            m_connections << connect(studio, signal, this, &LightBarInspectorModel::changed);
    }
    emit studioChanged();
    emit changed();
}

QObject* LightBarInspectorModel::studioObject() const { return m_studio; }

void LightBarInspectorModel::setStudioObject(QObject* studio) { setStudio(qobject_cast<QivletStudioViewModel*>(studio)); }

namespace {

QivletLightBarDraft selectedLightBar(const QivletStudioViewModel* studio)
{
    return studio ? studio->studioDraft().draft(studio->selectedMode()).lightBar : QivletLightBarDraft::defaultLightBar();
}

int effectIndex(LightEffectStyle effect)
{
    const auto& all = LightEffectStyles::allCases;
    return int(std::find(all.begin(), all.end(), effect) - all.begin());
}

}  // namespace

LightEffectStyle LightBarInspectorModel::effect(IDEState state) const { return selectedLightBar(m_studio).effect(state); }

int LightBarInspectorModel::brightness() const { return selectedLightBar(m_studio).brightness; }

QVariantList LightBarInspectorModel::states() const
{
    const QivletLightBarDraft bar = selectedLightBar(m_studio);
    const IDEState previewed = m_studio ? m_studio->lightBarPreview() : IDEState::preToolUse;
    QVariantList list;
    for (const IDEState state : stateOrder()) {
        const LightEffectStyle effect = bar.effect(state);
        list.append(QVariantMap{{QStringLiteral("state"), int(IDEStates::rawValue(state))},
                                {QStringLiteral("label"), stateLabel(state)},
                                {QStringLiteral("effect"), effectIndex(effect)},
                                {QStringLiteral("effectTitle"), LightEffectStyles::title(effect)},
                                {QStringLiteral("isPreviewed"), state == previewed}});
    }
    return list;
}

QVariantList LightBarInspectorModel::effectOptions()
{
    QVariantList options;
    for (const LightEffectStyle effect : LightEffectStyles::allCases)
        options.append(QVariantMap{{QStringLiteral("text"), LightEffectStyles::title(effect)},
                                   {QStringLiteral("value"), effectIndex(effect)}});
    return options;
}

QString LightBarInspectorModel::previewedStateLabel() const
{
    return stateLabel(m_studio ? m_studio->lightBarPreview() : IDEState::preToolUse);
}

QString LightBarInspectorModel::canvasPreviewText() const
{
    const IDEState previewed = m_studio ? m_studio->lightBarPreview() : IDEState::preToolUse;
    return QStringLiteral("画布预览：") + LightEffectStyles::title(effect(previewed));
}

void LightBarInspectorModel::setEffect(IDEState state, LightEffectStyle effect)
{
    if (!m_studio)
        return;
    QivletStudioDraft draft = m_studio->studioDraft();
    QivletModeDraft mode = draft.draft(m_studio->selectedMode());
    auto& mappings = mode.lightBar.stateMappings;
    const auto found = std::find_if(mappings.begin(), mappings.end(),
                                    [state](const QivletLightStateDraft& m) { return m.state == state; });
    if (found != mappings.end())
        found->effect = effect;
    else
        mappings.append({state, effect});
    draft.updateMode(mode);
    m_studio->setStudioDraft(draft);
    m_studio->setLightBarPreview(state);
    m_studio->previewLightEffect(effect);
}

void LightBarInspectorModel::chooseEffect(int state, int index)
{
    const auto s = IDEStates::fromRaw(state);
    if (!s || index < 0 || index >= int(LightEffectStyles::allCases.size()))
        return;
    setEffect(*s, LightEffectStyles::allCases[std::size_t(index)]);
}

void LightBarInspectorModel::setBrightness(double value)
{
    if (!m_studio || !std::isfinite(value))
        return;
    const int brightness = int(std::clamp(std::trunc(value), double(kMinimumBrightness), double(kMaximumBrightness)));
    QivletStudioDraft draft = m_studio->studioDraft();
    for (const QivletModeSlot slot : QivletModeSlots::allCases) {
        QivletModeDraft mode = draft.draft(slot);
        mode.lightBar.brightness = brightness;
        draft.updateMode(mode);
    }
    m_studio->setStudioDraft(draft);
    m_studio->previewBrightness(brightness);
}

void LightBarInspectorModel::pickState(int state)
{
    const auto s = IDEStates::fromRaw(state);
    if (!m_studio || !s)
        return;
    m_studio->setLightBarPreview(*s);
    m_studio->previewLightEffectFor(*s);
}
