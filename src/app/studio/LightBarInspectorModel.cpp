/*
 * Turns the studio's draft into rows, options and texts for the light-bar inspector, and turns the
 * inspector's edits into a new draft. Nothing is cached: the getters read the studio on each call,
 * and its signals are forwarded as one changed(). An edit copies the draft, alters a mode inside
 * the copy, puts the mode back with updateMode() and hands the whole draft to the studio before
 * asking for a preview. Effects cross to the interface as positions in
 * LightEffectStyles::allCases, states as raw values.
 */
#include "app/studio/LightBarInspectorModel.h"

#include "studio/QivletLightBarDraft.h"

#include <algorithm>
#include <cmath>

LightBarInspectorModel::LightBarInspectorModel(QObject* parent) : StudioBoundModel(parent) {}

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
    // Reached only by a value outside the enumerators above, which gets an empty label.
    return {};
}

QList<QMetaObject::Connection> LightBarInspectorModel::follow(QivletStudioViewModel& studio)
{
    QList<QMetaObject::Connection> connections;
    // All three signals lead to the same changed(), since a new draft, another mode or another
    // previewed state can each alter several properties at once.
    for (auto signal : {&QivletStudioViewModel::studioDraftChanged, &QivletStudioViewModel::selectedModeChanged,
                        &QivletStudioViewModel::lightBarPreviewChanged})
        connections << connect(&studio, signal, this, &LightBarInspectorModel::changed);
    return connections;
}

namespace {

// Returns a copy, so changing the result does not touch the studio. Without a studio the default
// light bar stands in, which lets the getters skip their own null checks.
QivletLightBarDraft selectedLightBar(const QivletStudioViewModel* studio)
{
    return studio ? studio->studioDraft().draft(studio->selectedMode()).lightBar : QivletLightBarDraft::defaultLightBar();
}

// Position of the effect in allCases, the same number that effectOptions() offers as value and
// chooseEffect() takes back. An effect missing from the list would give the list's size, which
// chooseEffect() rejects as out of range.
int effectIndex(LightEffectStyle effect)
{
    const auto& all = LightEffectStyles::allCases;
    return int(std::find(all.begin(), all.end(), effect) - all.begin());
}

}  // namespace

IDEState LightBarInspectorModel::previewedState() const
{
    return studio() ? studio()->lightBarPreview() : IDEState::preToolUse;
}

LightEffectStyle LightBarInspectorModel::effect(IDEState state) const { return selectedLightBar(studio()).effect(state); }

int LightBarInspectorModel::brightness() const { return selectedLightBar(studio()).brightness; }

QVariantList LightBarInspectorModel::states() const
{
    // Read once, so all the rows come from the same light bar.
    const QivletLightBarDraft bar = selectedLightBar(studio());
    const IDEState previewed = previewedState();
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
    return stateLabel(previewedState());
}

QString LightBarInspectorModel::canvasPreviewText() const
{
    const IDEState previewed = previewedState();
    return QStringLiteral("画布预览：") + LightEffectStyles::title(effect(previewed));
}

// Does nothing without a studio. The draft and the mode are both copies, so the new mapping
// reaches the studio only through updateMode() followed by setStudioDraft().
void LightBarInspectorModel::setEffect(IDEState state, LightEffectStyle effect)
{
    if (!studio())
        return;
    QivletStudioDraft draft = studio()->studioDraft();
    QivletModeDraft mode = draft.draft(studio()->selectedMode());
    auto& mappings = mode.lightBar.stateMappings;
    // Only the first mapping for the state is changed; the append below runs when there is none,
    // so this method does not add a second one.
    const auto found = std::find_if(mappings.begin(), mappings.end(),
                                    [state](const QivletLightStateDraft& m) { return m.state == state; });
    if (found != mappings.end())
        found->effect = effect;
    else
        mappings.append({state, effect});
    draft.updateMode(mode);
    studio()->setStudioDraft(draft);
    studio()->setLightBarPreview(state);
    studio()->previewLightEffect(effect);
}

// Entry point for the interface's plain integers: an unknown state or an index outside allCases is
// dropped before it can be used to read the array.
void LightBarInspectorModel::chooseEffect(int state, int index)
{
    const auto s = IDEStates::fromRaw(state);
    if (!s || index < 0 || index >= int(LightEffectStyles::allCases.size()))
        return;
    setEffect(*s, LightEffectStyles::allCases[std::size_t(index)]);
}

void LightBarInspectorModel::setBrightness(double value)
{
    // NaN would pass through the clamp, and converting it to int is undefined, so non-finite
    // values stop here.
    if (!studio() || !std::isfinite(value))
        return;
    // The fraction is cut off and the range applied before the conversion, so a huge value cannot
    // overflow int: 57.9 gives 57, 0.4 gives 1 and 250 gives 100.
    const int brightness = int(std::clamp(std::trunc(value), double(kMinimumBrightness), double(kMaximumBrightness)));
    QivletStudioDraft draft = studio()->studioDraft();
    // All modes are changed in one draft and stored with a single call, so the studio is not
    // handed a state where they differ halfway through.
    for (const QivletModeSlot slot : QivletModeSlots::allCases) {
        QivletModeDraft mode = draft.draft(slot);
        mode.lightBar.brightness = brightness;
        draft.updateMode(mode);
    }
    studio()->setStudioDraft(draft);
    studio()->previewBrightness(brightness);
}

// Unlike setEffect(), this leaves the draft alone: it moves the previewed state and lets the
// studio look up the effect for it.
void LightBarInspectorModel::pickState(int state)
{
    const auto s = IDEStates::fromRaw(state);
    if (!studio() || !s)
        return;
    studio()->setLightBarPreview(*s);
    studio()->previewLightEffectFor(*s);
}
