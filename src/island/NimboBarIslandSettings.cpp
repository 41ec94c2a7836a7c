/*
 * Offers the island, key pad and pet settings through one QObject, converting between the stores'
 * types and plain ints, lists, maps and variants. It keeps no copy of a setting: getters ask the
 * stores each time and setters pass straight on to them. No setter emits changed() itself; the
 * signal follows from the appearance notification, so a write made elsewhere in the process is
 * announced in the same way. Numbers, slots and pet maps that don't fit are logged, and nothing is
 * stored for them.
 */
#include "island/NimboBarIslandSettings.h"

#include "foundation/NotificationCenter.h"
#include "island/NimboBarAgentStatus.h"
#include "island/NimboBarIslandAppearanceSettings.h"
#include "island/NimboBarKeyPadSettings.h"
#include "island/NimboBarPetAppearanceSettings.h"

#include <QJsonObject>
#include <QLoggingCategory>

namespace S = NimboBarIslandAppearanceSettings;

namespace {

// Refused or replaced input is reported under this category, and logging filter rules match it by
// this text.
Q_LOGGING_CATEGORY(lcSettings, "qivlet.island.settings")

template <typename E>
std::optional<E> caseAt(int value)
{
    // The number is a position in the list of cases, while the getters return the enum's own
    // value. The two agree only while the cases are listed in value order from 0 without gaps.
    const auto cases = RawValues::allCases<E>();
    // Tests for negatives before the cast to an unsigned index, where -1 would become a huge
    // number. With four cases, 0 to 3 pass and 4 gives nothing.
    if (value < 0 || value >= int(cases.size()))
        return std::nullopt;
    return cases[std::size_t(value)];
}

// Wraps each entry with its enum type intact, so a receiver can pass it back where that enum is
// expected.
template <typename E>
QVariantList values(const QList<E>& list)
{
    QVariantList result;
    for (const E e : list)
        result.append(QVariant::fromValue(e));
    return result;
}

// Each variant holds the slot type itself, which is the exact type that updateKeyPadSlot() insists
// on.
QVariantList slotValues(const QList<NimboBarKeyPadSlot>& list)
{
    QVariantList result;
    for (const NimboBarKeyPadSlot& slot : list)
        result.append(QVariant::fromValue(slot));
    return result;
}

// Lookups by status need some answer to show, so an unknown number is logged and treated as idle
// instead of failing.
NimboBarAgentStatus statusAt(int status)
{
    const auto value = caseAt<NimboBarAgentStatus>(status);
    if (!value)
        qCWarning(lcSettings) << status << "is no agent status; idle stands in";
    return value.value_or(NimboBarAgentStatus::idle);
}

}  // namespace

// One subscription serves all settings. Its payload is ignored, so changed() cannot say which
// setting moved, and whoever receives it has to read again.
NimboBarIslandSettings::NimboBarIslandSettings(QObject* parent)
    : QObject(parent)
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // The key pad and pet stores post the appearance notification after their own.
    center.observe(QString::fromLatin1(S::appearanceDidChangeNotification), this, [this](const QVariantMap&) { emit changed(); });
}

double NimboBarIslandSettings::islandWidth() const { return S::islandWidth(); }
// The value read back can differ from the one passed in, because the store clamps it: 1000 reads
// back as 450. A control should follow the getter, not its own input.
void NimboBarIslandSettings::setIslandWidth(double points) { S::setIslandWidth(points); }
double NimboBarIslandSettings::islandWidthMin() { return S::islandWidthMin; }
double NimboBarIslandSettings::islandWidthMax() { return S::islandWidthMax; }
bool NimboBarIslandSettings::hoverExpandEnabled() const { return S::hoverExpandEnabled(); }
void NimboBarIslandSettings::setHoverExpandEnabled(bool enabled) { S::setHoverExpandEnabled(enabled); }
qint64 NimboBarIslandSettings::hoverExpandDelayMs() const { return S::hoverExpandDelayMs(); }
void NimboBarIslandSettings::setHoverExpandDelayMs(qint64 ms) { S::setHoverExpandDelayMs(ms); }
bool NimboBarIslandSettings::autoCollapseOnLeave() const { return S::autoCollapseOnLeave(); }
void NimboBarIslandSettings::setAutoCollapseOnLeave(bool enabled) { S::setAutoCollapseOnLeave(enabled); }
bool NimboBarIslandSettings::hapticFeedbackEnabled() const { return S::hapticFeedbackEnabled(); }
void NimboBarIslandSettings::setHapticFeedbackEnabled(bool enabled) { S::setHapticFeedbackEnabled(enabled); }
NimboBarPreferredDisplays::PreferredDisplay NimboBarIslandSettings::preferredDisplay() const { return S::preferredDisplay(); }
void NimboBarIslandSettings::setPreferredDisplay(NimboBarPreferredDisplays::PreferredDisplay display) { S::setPreferredDisplay(display); }
NimboBarLanguageModes::LanguageMode NimboBarIslandSettings::languageMode() const { return S::languageMode(); }
void NimboBarIslandSettings::setLanguageMode(NimboBarLanguageModes::LanguageMode mode) { S::setLanguageMode(mode); }
bool NimboBarIslandSettings::suppressForegroundNotifications() const { return S::suppressForegroundNotifications(); }
void NimboBarIslandSettings::setSuppressForegroundNotifications(bool enabled) { S::setSuppressForegroundNotifications(enabled); }
bool NimboBarIslandSettings::replyInCompletionCard() const { return S::replyInCompletionCard(); }
void NimboBarIslandSettings::setReplyInCompletionCard(bool enabled) { S::setReplyInCompletionCard(enabled); }
NimboBarRestingStateKind NimboBarIslandSettings::editingStateKind() const { return S::editingStateKind(); }
void NimboBarIslandSettings::setEditingStateKind(NimboBarRestingStateKind kind) { S::setEditingStateKind(kind); }
bool NimboBarIslandSettings::compactLightStripEnabled() const { return S::compactLightStripEnabled(); }
void NimboBarIslandSettings::setCompactLightStripEnabled(bool enabled) { S::setCompactLightStripEnabled(enabled); }
qint64 NimboBarIslandSettings::previewSessionCount() const { return S::previewSessionCount(); }
void NimboBarIslandSettings::setPreviewSessionCount(qint64 count) { S::setPreviewSessionCount(count); }
// Builds a new list on each call, so editing the result changes no setting; changes go through the
// enable and move calls.
QVariantList NimboBarIslandSettings::enabledExpandedModules() const { return values(S::enabledExpandedModules()); }
QVariantList NimboBarIslandSettings::disabledExpandedModules() const { return values(S::disabledExpandedModules()); }
QVariantList NimboBarIslandSettings::keyPadSlots() const { return slotValues(NimboBarKeyPadSettings::keyPadSlots()); }
QVariantList NimboBarIslandSettings::visibleKeyPadSlots() const { return slotValues(NimboBarKeyPadSettings::visibleSlots()); }
// Gives the appearance in the JSON shape that setPetAppearance() parses, so a caller can alter an
// entry and hand the whole map back.
QVariantMap NimboBarIslandSettings::petAppearance() const { return NimboBarPetAppearanceSettings::appearance().toJson().toVariantMap(); }

// With no custom asset the result holds a null pointer, which QML sees as null; an empty QVariant
// would arrive there as undefined.
QVariant NimboBarIslandSettings::petCustomAssetUrl() const
{
    const auto url = NimboBarPetAppearanceSettings::appearance().resolvedCustomAssetURL();
    return url ? QVariant(*url) : QVariant::fromValue(nullptr);
}

// Returned as a plain int, the enum's value, to match the int that the setter takes.
int NimboBarIslandSettings::rightSlot(NimboBarRestingStateKind kind) const { return int(S::rightSlot(kind)); }

// The range check comes before the store is touched, so a bad number leaves the old slot in place
// and posts no notification.
void NimboBarIslandSettings::setRightSlot(int display, NimboBarRestingStateKind kind)
{
    if (const auto value = caseAt<NimboBarRightSlotDisplay>(display))
        S::setRightSlot(*value, kind);
    else
        qCWarning(lcSettings) << display << "is no right slot display; nothing stored";
}

int NimboBarIslandSettings::leftSlot(NimboBarRestingStateKind kind) const { return int(S::leftSlot(kind)); }

// Checked against the left slot's own cases, so a number that is valid for the right slot may be
// refused here.
void NimboBarIslandSettings::setLeftSlot(int display, NimboBarRestingStateKind kind)
{
    if (const auto value = caseAt<NimboBarLeftSlotDisplay>(display))
        S::setLeftSlot(*value, kind);
    else
        qCWarning(lcSettings) << display << "is no left slot display; nothing stored";
}

// Null means the change was made. A string is the message for the user, and the module list is
// then as it was.
QVariant NimboBarIslandSettings::setExpandedModuleEnabled(NimboBarExpandedModule module, bool enabled)
{
    const std::optional<QString> message = S::setExpandedModuleEnabled(module, enabled);
    return message ? QVariant(*message) : QVariant::fromValue(nullptr);
}

// Offsets refer to the order that enabledExpandedModules() gives at the time of the call, so
// positions taken before another change may point at other modules.
void NimboBarIslandSettings::moveEnabledExpandedModules(const QList<int>& offsets, int destination)
{
    S::moveEnabledExpandedModules(offsets, destination);
}

// Compares the exact type and tries no conversion. Without the check, value() would turn a foreign
// variant into a default-constructed slot, and that would be passed on for storing.
void NimboBarIslandSettings::updateKeyPadSlot(const QVariant& slot)
{
    if (slot.metaType() != QMetaType::fromType<NimboBarKeyPadSlot>()) {
        qCWarning(lcSettings) << slot << "is no key pad slot; nothing stored";
        return;
    }
    NimboBarKeyPadSettings::updateSlot(slot.value<NimboBarKeyPadSlot>());
}

void NimboBarIslandSettings::resetKeyPad() { NimboBarKeyPadSettings::resetToDefaults(); }

// Text that yields no colour gives null, so the caller can tell it from a real colour such as
// black.
QVariant NimboBarIslandSettings::colorFromHex(const QString& text) const
{
    const auto color = NimboBarKeyPadSettings::colorFromHex(text);
    return color ? QVariant(*color) : QVariant::fromValue(nullptr);
}

// Takes the glyph from the appearance stored now. A number outside the statuses gives the idle
// glyph.
QString NimboBarIslandSettings::petGlyph(int status) const
{
    return NimboBarPetAppearanceSettings::appearance().glyphFor(statusAt(status));
}

int NimboBarIslandSettings::petAnimationStyle(int status) const
{
    return int(NimboBarPetAppearanceSettings::appearance().animationStyleFor(statusAt(status)));
}

// The whole map is parsed before anything is stored, so a refused map leaves the current
// appearance untouched. The result tells the caller whether the map was accepted.
bool NimboBarIslandSettings::setPetAppearance(const QVariantMap& appearance)
{
    const auto value = NimboBarPetAppearance::fromJson(QJsonObject::fromVariantMap(appearance));
    if (!value) {
        qCWarning(lcSettings) << "not a pet appearance; nothing stored:" << appearance;
        return false;
    }
    NimboBarPetAppearanceSettings::setAppearance(*value);
    return true;
}

void NimboBarIslandSettings::resetPetAppearance() { NimboBarPetAppearanceSettings::resetToDefaults(); }
