/*
 * Edits the macro of the studio's selected key and mirrors it in a list model for the interface.
 * Data runs in a circle: an edit changes a copy of the macro and stores a new draft in the studio,
 * and the studio's change notice leads to refresh(), which syncs the rows. The counter and the
 * preview text are computed from those rows, so they show what was last synced.
 */
#include "app/studio/MacroEditorModel.h"

#include "app/studio/HIDKeyMenu.h"
#include "app/studio/SelectedKeyChanges.h"
#include "studio/MacroSteps.h"
#include "studio/QivletStudioViewModel.h"
#include "studio/StudioKeyBinding.h"

#include <QVariantMap>

MacroEditorModel::MacroEditorModel(QObject* parent) : QObject(parent) {}

void MacroEditorModel::setStudio(QivletStudioViewModel* studio)
{
    if (studio == m_studio)
        return;
    // Drops the old studio's connections first, so that its later changes cannot refresh rows that
    // now belong to another studio.
    if (m_studio)
        disconnect(m_studio, nullptr, this, nullptr);
    m_studio = studio;
    if (studio)
        SelectedKeyChanges::connect(studio, this, [this] { refresh(); });
    emit studioChanged();
    refresh();
}

QObject* MacroEditorModel::studioObject() const { return m_studio; }

void MacroEditorModel::setStudioObject(QObject* studio)
{
    // An object of another type casts to null and so detaches the current studio.
    setStudio(qobject_cast<QivletStudioViewModel*>(studio));
}

void MacroEditorModel::refresh()
{
    // The rows must be synced before macroChanged(), because the properties it announces are read
    // from them. Without a studio the list becomes empty.
    m_rows.sync(m_studio ? m_studio->currentSelectedKey().macro : QList<MacroStep>());
    emit macroChanged();
}

QString MacroEditorModel::counterText() const
{
    const int steps = stepCount();
    return QStringLiteral("%1 · %2/%3B").arg(steps).arg(steps * MacroSteps::bytesPerStep).arg(MacroSteps::maxBytes);
}

bool MacroEditorModel::isOverLimit() const { return MacroSteps::exceedsLimit(stepCount()); }

QString MacroEditorModel::previewText() const
{
    return QStringLiteral("预览：") + MacroSteps::displaySummary(m_rows.steps());
}

QVariantList MacroEditorModel::actionOptions() const
{
    // The order matters: the list model's ActionRole gives the raw action as a place in this menu.
    static const std::pair<MacroAction, const char*> actions[] = {
        {MacroAction::noOp, "空"},    {MacroAction::downKey, "按下"},  {MacroAction::upKey, "松开"},
        {MacroAction::delay, "延时"}, {MacroAction::upAllKeys, "全松"},
    };
    QVariantList options;
    for (const auto& [action, label] : actions)
        options.append(QVariantMap{{QStringLiteral("text"), QString::fromUtf8(label)},
                                   {QStringLiteral("value"), int(MacroActions::rawValue(action))}});
    return options;
}

QVariantList MacroEditorModel::keyOptions() const
{
    // Built on the first call and shared by all editors from then on.
    static const QVariantList entries = HIDKeyMenu::entries(true);
    return entries;
}

// Shared path of all the edits. The change runs on a copy before this returns, so callers may
// capture locals by reference. The rows are not touched here; they follow through refresh().
void MacroEditorModel::edit(const std::function<void(QList<MacroStep>&)>& change)
{
    if (!m_studio)
        return;
    const StudioKeyBinding binding(m_studio->studioDraft(), m_studio->selectedMode(), m_studio->selectedPart());
    QList<MacroStep> macro = binding.currentKey().macro;
    change(macro);
    // An empty result means the binding has no draft to offer, and the studio is left as it was.
    if (const auto draft = binding.withMacro(macro))
        m_studio->setStudioDraft(*draft);
}

void MacroEditorModel::setStepAction(const QString& id, int action)
{
    const auto chosen = MacroActions::fromRaw(action);
    if (!chosen)
        return;
    const QUuid uuid(id);
    edit([&](QList<MacroStep>& macro) {
        MacroSteps::updateStep(macro, uuid, [&](MacroStep& step) { MacroSteps::setAction(step, *chosen); });
    });
}

void MacroEditorModel::setStepParam(const QString& id, int param)
{
    const QUuid uuid(id);
    // Bounded before narrowing: 300 becomes 255, where a bare cast would wrap it to 44.
    const quint8 value = quint8(qBound(0, param, 255));
    edit([&](QList<MacroStep>& macro) {
        MacroSteps::updateStep(macro, uuid, [&](MacroStep& step) { step.param = value; });
    });
}

void MacroEditorModel::moveStep(int from, int by)
{
    edit([&](QList<MacroStep>& macro) { MacroSteps::moveStep(macro, from, by); });
}

void MacroEditorModel::removeStep(int at)
{
    edit([&](QList<MacroStep>& macro) { MacroSteps::removeStep(macro, at); });
}

void MacroEditorModel::addStep()
{
    edit([](QList<MacroStep>& macro) { macro.append(MacroSteps::newStep()); });
}

void MacroEditorModel::clearSteps()
{
    edit([](QList<MacroStep>& macro) { macro.clear(); });
}
