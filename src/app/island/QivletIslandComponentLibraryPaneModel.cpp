/*
 * Keeps a page's copies of the enabled and disabled island modules in step with the island
 * settings and turns row actions into settings writes. An edit runs in a fixed order: the settings
 * are written, reloadModules() copies the lists back and announces a difference, the island state
 * receives the list, and an apply request is posted. Actions arriving as text are parsed first and
 * dropped when they name no module. Routes, badges and special subtitles come from a constant
 * table, which the row builders merge with the module's own title, detail and icon.
 */
#include "app/island/QivletIslandComponentLibraryPaneModel.h"

#include "app/island/NimboBarBridge.h"
#include "keyboard/QivletBLEManager.h"  // the bridge's header leaves it incomplete
#include "foundation/NotificationCenter.h"
#include "island/NimboBarIslandAppearanceSettings.h"
#include "island/NimboBarState.h"

#include <algorithm>

namespace S = NimboBarIslandAppearanceSettings;
namespace M = NimboBarExpandedModules;

namespace {

// What this page adds to a module: where its row leads, its badge and, while enabled,
// a subtitle of its own (a module with a destination and none says "点击配置 · " and
// its detail).
struct LibraryRow {
    NimboBarExpandedModule module;
    const char* destination;
    const char* badge;
    const char* enabledSubtitle;
};

// Every module needs one row here, even with nothing to add, because rowOf() dereferences whatever
// its search returns. The order of the rows has no effect on the page, which follows the settings'
// lists.
constexpr LibraryRow kRows[] = {
    {NimboBarExpandedModule::lightStrip, nullptr, nullptr, nullptr},
    {NimboBarExpandedModule::focusChip, nullptr, nullptr, nullptr},
    {NimboBarExpandedModule::oledPet, "oledPetSettings", "核心", "点击配置 · 信息层、尺寸、动画与素材"},
    {NimboBarExpandedModule::keyPad, "keyPadSettings", nullptr, nullptr},
    {NimboBarExpandedModule::magneticBase, nullptr, nullptr, nullptr},
};

// The reference points into the constant table, so it stays valid for the life of the program.
const LibraryRow& rowOf(NimboBarExpandedModule module)
{
    return *std::find_if(std::begin(kRows), std::end(kRows), [&](const LibraryRow& row) { return row.module == module; });
}

// A null table entry becomes an empty string, which is how callers recognise "no destination" and
// "no badge".
QString text(const char* utf8) { return utf8 ? QString::fromUtf8(utf8) : QString(); }

}  // namespace

QivletIslandComponentLibraryPaneModel::QivletIslandComponentLibraryPaneModel(QObject* parent)
    : QivletIslandComponentLibraryPaneModel(Scheduler::standard(), parent)
{
}

// The lists are read here so that rows exist before the first showing; a later reload that finds
// the same lists then announces nothing. Appearance changes are not followed until appeared()
// runs.
QivletIslandComponentLibraryPaneModel::QivletIslandComponentLibraryPaneModel(Scheduler& scheduler, QObject* parent)
    : QObject(parent),
      m_enabled(S::enabledExpandedModules()),
      m_disabled(S::disabledExpandedModules()),
      m_message(scheduler, [this] { emit statusMessageChanged(); }, statusLifetime,
                QivletSettingsStatusMessage::Expiry::sameTextOnly)
{
}

// Only the pointer changes here. A newly set state receives the module list with the next edit,
// not at once.
void QivletIslandComponentLibraryPaneModel::setIslandState(NimboBarState* state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit islandStateChanged();
}

QString QivletIslandComponentLibraryPaneModel::destination(NimboBarExpandedModule module) { return text(rowOf(module).destination); }
QString QivletIslandComponentLibraryPaneModel::badge(NimboBarExpandedModule module) { return text(rowOf(module).badge); }

QString QivletIslandComponentLibraryPaneModel::enabledSubtitle(NimboBarExpandedModule module)
{
    const LibraryRow& row = rowOf(module);
    if (row.enabledSubtitle)
        return text(row.enabledSubtitle);
    return row.destination ? QStringLiteral("点击配置 · ") + M::detail(module) : M::detail(module);
}

void QivletIslandComponentLibraryPaneModel::appeared()
{
    // The flag keeps a second showing from registering a second observer, which would reload twice
    // for each appearance change.
    if (!m_appeared) {
        m_appeared = true;
        NotificationCenter::defaultCenter().observe(QString::fromLatin1(S::appearanceDidChangeNotification), this,
                                                    [this](const QVariantMap&) { reloadModules(); });
    }
    // Reloading on each showing picks up changes made before the observer existed.
    reloadModules();
}

void QivletIslandComponentLibraryPaneModel::reloadModules()
{
    QList<NimboBarExpandedModule> enabled = S::enabledExpandedModules();
    QList<NimboBarExpandedModule> disabled = S::disabledExpandedModules();
    // The rows are drawn anew only when a list changed.
    if (enabled == m_enabled && disabled == m_disabled)
        return;
    // Both copies are replaced before the single signal, since both row lists are announced by it
    // and must be read as a matching pair.
    m_enabled = std::move(enabled);
    m_disabled = std::move(disabled);
    emit modulesChanged();
}

void QivletIslandComponentLibraryPaneModel::move(const QString& module, int direction)
{
    if (const auto parsed = RawValues::parse<NimboBarExpandedModule>(module))
        move(*parsed, direction);
}

void QivletIslandComponentLibraryPaneModel::move(NimboBarExpandedModule module, int direction)
{
    // A module that is not enabled gives -1 here. With direction +1 the target would then be 0,
    // which looks valid, so the start needs its own check. With three modules, moving index 2 down
    // gives target 3, which equals the size and is turned away.
    const qsizetype from = m_enabled.indexOf(module);
    const qsizetype to = from + direction;
    if (from < 0 || (direction != -1 && direction != 1) || to < 0 || to >= m_enabled.size())
        return;
    QList<NimboBarExpandedModule> moved = m_enabled;
    moved.swapItemsAt(from, to);
    // The settings come first because reloadModules() reads the lists back from them; reloading
    // earlier would find the old order and leave the rows as they were.
    S::setEnabledExpandedModules(moved);
    reloadModules();
    writeState(moved);
    postApplyRequest();
}

void QivletIslandComponentLibraryPaneModel::applyEnable(const QString& module, bool enabled)
{
    if (const auto parsed = RawValues::parse<NimboBarExpandedModule>(module))
        applyEnable(*parsed, enabled);
}

void QivletIslandComponentLibraryPaneModel::applyEnable(NimboBarExpandedModule module, bool enabled)
{
    const std::optional<QString> refusal = S::setExpandedModuleEnabled(module, enabled);
    if (refusal)
        m_message.show(*refusal);  // and its clearing, 2.5 s later if the text still shows
    else
        m_message.clear();
    reloadModules();
    // The list is read from the settings rather than worked out from the request, so after a
    // refusal the state gets what is really stored.
    writeState(S::enabledExpandedModules());
    postApplyRequest();
}

void QivletIslandComponentLibraryPaneModel::open(const QString& module)
{
    // Unknown text and a module without a destination both end in an empty route, so neither emits
    // a request.
    const auto parsed = RawValues::parse<NimboBarExpandedModule>(module);
    const QString route = parsed ? destination(*parsed) : QString();
    if (!route.isEmpty())
        emit routeRequested(route);
}

QVariantList QivletIslandComponentLibraryPaneModel::enabledRows() const
{
    QVariantList rows;
    // The position decides the move flags, matching the bounds in move(): of three rows the first
    // can't go up and the last can't go down, and a lone row can do neither. The oledPet row can't
    // be switched off wherever it stands.
    for (qsizetype i = 0; i < m_enabled.size(); ++i) {
        const NimboBarExpandedModule module = m_enabled[i];
        rows.append(QVariantMap{
            {QStringLiteral("module"), RawValues::rawValue(module)},
            {QStringLiteral("title"), M::title(module)},
            {QStringLiteral("subtitle"), enabledSubtitle(module)},
            {QStringLiteral("systemImage"), M::systemImage(module)},
            {QStringLiteral("badge"), badge(module)},
            {QStringLiteral("hasDestination"), !destination(module).isEmpty()},
            {QStringLiteral("canMoveUp"), i > 0},
            {QStringLiteral("canMoveDown"), i < m_enabled.size() - 1},
            {QStringLiteral("canDisable"), module != NimboBarExpandedModule::oledPet},
        });
    }
    return rows;
}

// Disabled rows carry the plain detail, without the tap hint or special subtitle an enabled row
// may have, and no move flags, as they have no panel position.
QVariantList QivletIslandComponentLibraryPaneModel::disabledRows() const
{
    QVariantList rows;
    for (const NimboBarExpandedModule module : m_disabled)
        rows.append(QVariantMap{
            {QStringLiteral("module"), RawValues::rawValue(module)},
            {QStringLiteral("title"), M::title(module)},
            {QStringLiteral("detail"), M::detail(module)},
            {QStringLiteral("systemImage"), M::systemImage(module)},
        });
    return rows;
}

void QivletIslandComponentLibraryPaneModel::writeState(const QList<NimboBarExpandedModule>& modules)
{
    // Without a state, or once it has been destroyed, this step is skipped; the settings write and
    // the apply request still happen.
    if (m_state)
        m_state->setEnabledExpandedModules(modules);
}

void QivletIslandComponentLibraryPaneModel::postApplyRequest()
{
    NotificationCenter::defaultCenter().post(QString::fromLatin1(NimboBarBridge::appearanceApplyRequestedNotification));
}
