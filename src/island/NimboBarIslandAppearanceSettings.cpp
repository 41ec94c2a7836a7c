/*
 * Reads and writes the island's settings in the standard user defaults, and turns them into what
 * the capsule and its previews show. A reader fetches its key afresh and repairs a missing or
 * unusable value in memory, while a writer cleans its input, stores it and then posts one
 * notification that tells listeners to read again. The expanded module list has the most rules:
 * reads of a stored list and all writes pass through one normalising step, and the enable and move
 * functions edit the list that the reader returns. sync() pushes the settings into the live state,
 * and previewModel() combines them with that state without changing it.
 */
#include "island/NimboBarIslandAppearanceSettings.h"

#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "island/NimboBarState.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace NimboBarIslandAppearanceSettings {

namespace {

// Fetched on each call instead of being held in a static, so a read or write uses whichever store
// is the standard one at that moment.
UserDefaults& store() { return UserDefaults::standard(); }
QString key(const char* name) { return QString::fromLatin1(name); }

// A missing value counts as true, so a new switch that should start off cannot use this helper.
bool readBool(const char* name) { return store().boolValue(key(name)).value_or(true); }

// Stores before posting, so a listener that reads the setting on the notification gets the new
// value. It posts even when the value is unchanged.
void writeBool(const char* name, bool value)
{
    store().setBool(key(name), value);
    postAppearanceDidChange();
}

// Two different failures end in the fallback: no text under the key, and a text that parses to no
// case of E. The unusable text stays in the store until the next write.
template <typename E>
E readCase(const QString& name, E fallback)
{
    const std::optional<QString> text = store().string(name);
    return text ? RawValues::parse<E>(*text).value_or(fallback) : fallback;
}

// Stores the case's raw text, not its number, so reordering the enum keeps old values readable,
// while changing a raw text makes them read as the fallback.
template <typename E>
void writeCase(const QString& name, E value)
{
    store().setString(name, RawValues::rawValue(value));
    postAppearanceDidChange();
}

// Each resting kind has its own entry, named by the prefix plus the kind's raw text. Changing that
// raw text would leave the slots already stored for the kind unread.
QString rightSlotKey(NimboBarRestingStateKind kind) { return key(rightSlotKeyPrefix) + RawValues::rawValue(kind); }
QString leftSlotKey(NimboBarRestingStateKind kind) { return key(leftSlotKeyPrefix) + RawValues::rawValue(kind); }

// No repeats (the first one stays), and the pet third or last.
QList<NimboBarExpandedModule> normalised(const QList<NimboBarExpandedModule>& modules)
{
    QList<NimboBarExpandedModule> result;
    // Looks each module up in the result so far, which keeps the caller's order: A, B, A becomes
    // A, B.
    for (const NimboBarExpandedModule module : modules)
        if (!result.contains(module))
            result.append(module);
    // Steps in only when the pet is missing; a pet already in the list keeps its place, even the
    // first. With four other modules it goes in at index 2, with one at index 1, and an empty list
    // becomes the pet alone.
    if (!result.contains(NimboBarExpandedModule::oledPet))
        result.insert(std::min<qsizetype>(result.size(), 2), NimboBarExpandedModule::oledPet);
    return result;
}

// Gives -1 for a module that the default order lacks, which ranks it before all modules that the
// order holds.
qsizetype defaultPosition(NimboBarExpandedModule module)
{
    return NimboBarExpandedModules::defaultEnabledOrder().indexOf(module);
}

}  // namespace

// The notification doesn't say which setting changed, so a listener has to read again whatever it
// depends on.
void postAppearanceDidChange()
{
    NotificationCenter::defaultCenter().post(key(appearanceDidChangeNotification));
}

// A stored 120 reads as 200 and a stored 600 as 450. The test is written as "not above 0" so that
// a stored NaN also gives the default; a plain "at most 0" would let it through to the clamp.
double islandWidth()
{
    const double stored = store().doubleValue(key(islandWidthKey)).value_or(0);
    if (!(stored > 0))
        return islandWidthDefault;
    return std::clamp(stored, islandWidthMin, islandWidthMax);
}

// Writing 0 stores 200, the least width, and does not bring back the default of 450, which applies
// only while the store holds nothing above 0.
void setIslandWidth(double points)
{
    // Not a number is stored as the least width, like 0.
    const double width = std::isnan(points) ? islandWidthMin : std::clamp(points, islandWidthMin, islandWidthMax);
    store().setDouble(key(islandWidthKey), width);
    postAppearanceDidChange();
}

bool hoverExpandEnabled() { return readBool(hoverExpandKey); }
void setHoverExpandEnabled(bool enabled) { writeBool(hoverExpandKey, enabled); }
bool autoCollapseOnLeave() { return readBool(autoCollapseOnLeaveKey); }
void setAutoCollapseOnLeave(bool enabled) { writeBool(autoCollapseOnLeaveKey, enabled); }
bool hapticFeedbackEnabled() { return readBool(hapticFeedbackKey); }
void setHapticFeedbackEnabled(bool enabled) { writeBool(hapticFeedbackKey, enabled); }
bool suppressForegroundNotifications() { return readBool(suppressForegroundNotificationsKey); }
void setSuppressForegroundNotifications(bool enabled) { writeBool(suppressForegroundNotificationsKey, enabled); }
bool replyInCompletionCard() { return readBool(replyInCompletionCardKey); }
void setReplyInCompletionCard(bool enabled) { writeBool(replyInCompletionCardKey, enabled); }
bool compactLightStripEnabled() { return readBool(compactLightStripEnabledKey); }
void setCompactLightStripEnabled(bool enabled) { writeBool(compactLightStripEnabledKey, enabled); }

// Values from 1 to 99 written straight to the key are returned as they are, since the floor of 100
// belongs to the setter.
qint64 hoverExpandDelayMs()
{
    const qint64 stored = store().integer(key(hoverExpandDelayMsKey)).value_or(0);
    if (stored < 1)
        return 100;
    // An earlier build stored 1000 as its default; only a 1000 chosen here is meant.
    if (stored == 1000 && !store().boolValue(key(hoverExpandDelayMsChosenKey)).value_or(false))
        return 100;
    return stored;
}

void setHoverExpandDelayMs(qint64 ms)
{
    // Both keys are written before the post. Otherwise a listener reading in between could find
    // 1000 without its mark and take it for 100.
    store().setInteger(key(hoverExpandDelayMsKey), std::max<qint64>(ms, 100));
    store().setBool(key(hoverExpandDelayMsChosenKey), true);
    postAppearanceDidChange();
}

qint64 previewSessionCount()
{
    // The read default and the write floor differ: with nothing stored this gives 3, while setting
    // 0 stores 1 and then reads as 1.
    const qint64 stored = store().integer(key(previewSessionCountKey)).value_or(0);
    return stored < 1 ? 3 : stored;
}

void setPreviewSessionCount(qint64 count)
{
    store().setInteger(key(previewSessionCountKey), std::max<qint64>(count, 1));
    postAppearanceDidChange();
}

PreferredDisplay preferredDisplay() { return readCase(key(preferredDisplayKey), PreferredDisplay::automatic); }
void setPreferredDisplay(PreferredDisplay display) { writeCase(key(preferredDisplayKey), display); }
LanguageMode languageMode() { return readCase(key(languageModeKey), LanguageMode::system); }
void setLanguageMode(LanguageMode mode) { writeCase(key(languageModeKey), mode); }
NimboBarRestingStateKind editingStateKind() { return readCase(key(editingStateKindKey), NimboBarRestingStateKind::automatic); }
void setEditingStateKind(NimboBarRestingStateKind kind) { writeCase(key(editingStateKindKey), kind); }

// The fallback depends on the kind asked for, so an untouched running capsule shows the session
// count and the other kinds show nothing on the right.
NimboBarRightSlotDisplay rightSlot(NimboBarRestingStateKind kind)
{
    const auto fallback = kind == NimboBarRestingStateKind::running ? NimboBarRightSlotDisplay::sessionCount
                                                                    : NimboBarRightSlotDisplay::hidden;
    return readCase(rightSlotKey(kind), fallback);
}

void setRightSlot(NimboBarRightSlotDisplay display, NimboBarRestingStateKind kind) { writeCase(rightSlotKey(kind), display); }

NimboBarLeftSlotDisplay leftSlot(NimboBarRestingStateKind kind)
{
    return readCase(leftSlotKey(kind), NimboBarLeftSlotDisplay::statusLine);
}

void setLeftSlot(NimboBarLeftSlotDisplay display, NimboBarRestingStateKind kind) { writeCase(leftSlotKey(kind), display); }

QList<NimboBarExpandedModule> enabledExpandedModules()
{
    const std::optional<QJsonArray> stored = store().array(key(enabledExpandedModulesKey));
    if (!stored)
        return NimboBarExpandedModules::defaultEnabledOrder();
    QList<NimboBarExpandedModule> modules;
    // An entry that is not a string discards the whole list, whereas a text that names no module
    // is just skipped, so the known modules around it survive.
    for (const QJsonValue& value : *stored) {
        if (!value.isString())
            return NimboBarExpandedModules::defaultEnabledOrder();
        if (const auto module = RawValues::parse<NimboBarExpandedModule>(value.toString()))
            modules.append(*module);
    }
    // Has to come before normalising, which would turn an empty list into the pet alone and so
    // hide the default order.
    if (modules.isEmpty())
        return NimboBarExpandedModules::defaultEnabledOrder();
    return normalised(modules);
}

// Stores the normalised list, so an empty argument is saved as the pet alone and reads back that
// way, not as the default order.
void setEnabledExpandedModules(const QList<NimboBarExpandedModule>& modules)
{
    QJsonArray texts;
    for (const NimboBarExpandedModule module : normalised(modules))
        texts.append(RawValues::rawValue(module));
    store().setArray(key(enabledExpandedModulesKey), texts);
    postAppearanceDidChange();
}

// Lists the rest in the order of the enum's cases, not in the default order or the order in which
// they were switched off.
QList<NimboBarExpandedModule> disabledExpandedModules()
{
    const QList<NimboBarExpandedModule> enabled = enabledExpandedModules();
    QList<NimboBarExpandedModule> disabled;
    for (const NimboBarExpandedModule module : RawValues::allCases<NimboBarExpandedModule>())
        if (!enabled.contains(module))
            disabled.append(module);
    return disabled;
}

bool isExpandedModuleEnabled(NimboBarExpandedModule module) { return enabledExpandedModules().contains(module); }

// Works on the list as it reads now, defaults included, so the first change to an untouched
// setting stores a complete list.
std::optional<QString> setExpandedModuleEnabled(NimboBarExpandedModule module, bool enabled)
{
    QList<NimboBarExpandedModule> modules = enabledExpandedModules();
    if (enabled) {
        if (!modules.contains(module)) {
            const qsizetype position = defaultPosition(module);
            // Finds the first entry that comes later in the default order and inserts before it,
            // or at the end if there is none. With a default of A, B, C, adding B to A, C gives A,
            // B, C; adding it to a rearranged C, A gives B, C, A.
            const auto later = std::find_if(modules.begin(), modules.end(), [&](NimboBarExpandedModule entry) {
                return defaultPosition(entry) > position;
            });
            modules.insert(later, module);
        }
        // Runs for a module that was already enabled too, so that call also stores the list and
        // posts.
        setEnabledExpandedModules(modules);
        return std::nullopt;
    }
    // Refused before any write, because normalising would put the pet straight back and the caller
    // would take the call for a success.
    if (module == NimboBarExpandedModule::oledPet)
        return QStringLiteral("OLED Pet 为展开岛核心，不可关闭");
    // Judged by the length of the list alone: with one entry left, switching off a module that
    // isn't in it gets this message too.
    if (modules.size() < 2)
        return QStringLiteral("至少保留一个展开岛模块");
    modules.removeAll(module);
    setEnabledExpandedModules(modules);
    return std::nullopt;
}

// Offsets and destination both count positions in the list before the move. From A, B, C, D,
// offset 0 with destination 3 gives B, C, A, D: A lands before D, which stood at 3.
void moveEnabledExpandedModules(const QList<int>& offsets, int destination)
{
    const QList<NimboBarExpandedModule> modules = enabledExpandedModules();
    const int count = int(modules.size());
    destination = std::clamp(destination, 0, count);
    // One flag per position makes repeated offsets harmless and keeps the moved entries in list
    // order, whatever order the offsets came in.
    QList<bool> moving(count, false);
    for (const int offset : offsets)
        if (offset >= 0 && offset < count)
            moving[offset] = true;

    QList<NimboBarExpandedModule> taken;
    QList<NimboBarExpandedModule> staying;
    // Counts the staying entries that stood before the destination, which turns it into an index
    // in the shortened list. In the example B and C stay before position 3, so the index is 2;
    // using 3 itself would put A after D.
    int insertAt = 0;
    for (int i = 0; i < count; ++i) {
        if (moving[i]) {
            taken.append(modules[i]);
        } else {
            if (i < destination)
                ++insertAt;
            staying.append(modules[i]);
        }
    }
    QList<NimboBarExpandedModule> result = staying.mid(0, insertAt);
    result.append(taken);
    result.append(staying.mid(insertAt));
    setEnabledExpandedModules(result);
}

// Yields running or automatic and no other kind, so the slots stored for space and waiting don't
// reach the live capsule through sync().
NimboBarRestingStateKind liveRestingStateKind(bool agentRunning, bool voiceRecording)
{
    return agentRunning || voiceRecording ? NimboBarRestingStateKind::running : NimboBarRestingStateKind::automatic;
}

// Voice recording is read from the state itself, so the caller has to update it there first.
// Recording alone also selects the running branch, and modePrimary is then shown although no agent
// runs.
void sync(NimboBarState& state, bool agentRunning, const QString& modePrimary)
{
    const NimboBarRestingStateKind kind = liveRestingStateKind(agentRunning, state.voiceRecording());
    state.setCompactRestingStateKind(kind);
    state.setCompactRightSlot(rightSlot(kind));
    state.setCompactLeftSlot(leftSlot(kind));
    state.setCompactLightStripEnabled(compactLightStripEnabled());
    state.setIslandWidth(islandWidth());
    state.setEnabledExpandedModules(enabledExpandedModules());
    // Both branches set the same three properties, so no text or pause mark is left over from the
    // previous kind.
    if (kind == NimboBarRestingStateKind::running) {
        state.setCompactStatusPrimary(modePrimary);
        state.setCompactStatusSecondary(QStringLiteral("editing"));
        state.setCompactShowsPauseIndicator(true);
    } else {
        state.setCompactStatusPrimary(QStringLiteral("NimboBar"));
        state.setCompactStatusSecondary(QStringLiteral("idle"));
        state.setCompactShowsPauseIndicator(false);
    }
}

// Starts from the resting texts, and each kind overrides what differs: waiting changes only the
// second text, space only the first.
NimboBarCompactNotchModel previewModel(NimboBarRestingStateKind kind, NimboBarRightSlotDisplay right,
                                       std::optional<NimboBarLeftSlotDisplay> left, qint64 sessionCount,
                                       const NimboBarState& deviceState, std::optional<bool> lightStripEnabled)
{
    QString primary = QStringLiteral("NimboBar");
    QString secondary = QStringLiteral("idle");
    bool pause = false;
    switch (kind) {
    case NimboBarRestingStateKind::automatic:
        // Automatic mirrors the live capsule when that is automatic or running, so its preview can
        // show an agent at work. For the other two live kinds the resting texts stay.
        switch (deviceState.compactRestingStateKind()) {
        case NimboBarRestingStateKind::automatic:
        case NimboBarRestingStateKind::running:
            primary = deviceState.compactStatusPrimary();
            secondary = deviceState.compactStatusSecondary();
            pause = deviceState.compactShowsPauseIndicator();
            break;
        case NimboBarRestingStateKind::space:
        case NimboBarRestingStateKind::waiting:
            break;
        }
        break;
    case NimboBarRestingStateKind::space:
        primary = QStringLiteral("Space");
        break;
    case NimboBarRestingStateKind::running:
        // An empty live text would leave the preview without a name, so a fixed one stands in.
        primary = deviceState.compactStatusPrimary().isEmpty() ? QStringLiteral("Claude") : deviceState.compactStatusPrimary();
        secondary = QStringLiteral("editing");
        pause = true;
        break;
    case NimboBarRestingStateKind::waiting:
        secondary = QStringLiteral("waiting");
        break;
    }
    // Designated initialisers have to follow the order in which the struct declares its fields, so
    // a new field goes in at its declared place.
    return {
        .restingStateKind = kind,
        .rightSlot = right,
        .leftSlot = left.value_or(leftSlot(kind)),
        .sessionCount = sessionCount,
        .statusPrimary = primary,
        .statusSecondary = secondary,
        .showsPauseIndicator = pause,
        .voiceRecording = deviceState.voiceRecording(),
        .voiceListening = deviceState.voiceListening(),
        .keyboardConnected = deviceState.keyboardConnected(),
        .keyboardHeldElsewhere = deviceState.keyboardOtherHolder() != NimboBarOtherHolder::none,
        .batteryLevel = deviceState.batteryLevel(),
        .leverKnown = deviceState.leverKnown(),
        .leverIsAuto = deviceState.leverIsAuto(),
        .agentStatus = deviceState.agentStatus(),
        .lightStripEnabled = lightStripEnabled.value_or(compactLightStripEnabled()),
        .deviceName = deviceState.deviceName(),
        .notice = QString(),  // a preview shows no notice
    };
}

}  // namespace NimboBarIslandAppearanceSettings
