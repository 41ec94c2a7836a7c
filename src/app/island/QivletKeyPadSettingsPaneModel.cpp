/*
 * Serves the key pad page from m_slots, a copy of the stored caps that is replaced whole by each
 * reload(). The card controls go through edit(), which changes one cap outside the list, writes it
 * to NimboBarKeyPadSettings, reads everything back and then posts the apply request. A reset goes
 * straight to the settings, with no apply request. Caps, selection and the title being typed share
 * the signal slotsChanged, so cards and preview redraw together. The preview and its clicks ask
 * the settings for the visible caps instead of using the copy.
 */
#include "app/island/QivletKeyPadSettingsPaneModel.h"

#include "app/island/NimboBarBridge.h"
#include "app/island/NimboBarKeyPadBinding.h"
#include "keyboard/QivletBLEManager.h"
#include "foundation/NotificationCenter.h"
#include "island/NimboBarKeyPadSettings.h"
#include "island/NimboBarState.h"
#include "navigation/RawValues.h"
#include "ui/QivletAppearance.h"
#include "ui/QivletSystemColors.h"

#include <QVariantMap>

#include <algorithm>

namespace {

namespace Roles = NimboBarKeyPadRoles;

}  // namespace

// The place in this list is what slotCards() reports as symbolIndex, while the stored cap holds
// the name itself. Reordering is therefore harmless to stored caps, but a cap whose name is taken
// out reads as -1.
const QStringList& QivletKeyPadSettingsPaneModel::presetIcons()
{
    static const QStringList icons{
        QStringLiteral("mic"),          QStringLiteral("mic.fill"),          QStringLiteral("checkmark.circle.fill"),
        QStringLiteral("xmark.circle.fill"), QStringLiteral("return"),       QStringLiteral("arrow.up.circle.fill"),
        QStringLiteral("hand.thumbsup.fill"), QStringLiteral("hand.thumbsdown.fill"), QStringLiteral("bolt.fill"),
        QStringLiteral("star.fill"),    QStringLiteral("heart.fill"),        QStringLiteral("flag.fill"),
    };
    return icons;
}

// The hex text is compared character by character here, in chooseColor() and in slotCards(): a cap
// stored as "#ff9f0a" would not match "#FF9F0A" and would draw no preset selected.
const QList<QivletKeyPadSettingsPaneModel::PresetColor>& QivletKeyPadSettingsPaneModel::presetColors()
{
    static const QList<PresetColor> colors{
        {QStringLiteral("紫"), QStringLiteral("#BF59F2")}, {QStringLiteral("绿"), QStringLiteral("#42E86B")},
        {QStringLiteral("红"), QStringLiteral("#FF7359")}, {QStringLiteral("蓝"), QStringLiteral("#56C2FF")},
        {QStringLiteral("橙"), QStringLiteral("#FF9F0A")}, {QStringLiteral("白"), QStringLiteral("#FFFFFF")},
    };
    return colors;
}

// The caps are read in the initialiser list rather than by reload(), so the selection stays empty
// until the page appears or the settings change.
QivletKeyPadSettingsPaneModel::QivletKeyPadSettingsPaneModel(QObject* parent)
    : QObject(parent), m_slots(NimboBarKeyPadSettings::keyPadSlots()), m_scheduler(Scheduler::standard())
{
    NotificationCenter::defaultCenter().observe(QString::fromLatin1(NimboBarKeyPadSettings::didChangeNotification), this,
                                                [this](const QVariantMap&) { reload(); });
}

QivletKeyPadSettingsPaneModel::~QivletKeyPadSettingsPaneModel()
{
    // The pending shots capture this, so they must not outlive the model. Ids are never taken out
    // of m_clearings, so shots that have already fired are passed to cancel() too.
    for (const Scheduler::TimerId id : m_clearings)
        m_scheduler.cancel(id);
}

QObject* QivletKeyPadSettingsPaneModel::state() const { return m_state; }

void QivletKeyPadSettingsPaneModel::setState(QObject* state)
{
    // The cast gives null for an object of another type, so setting one has the same effect as
    // setting null.
    auto* island = qobject_cast<NimboBarState*>(state);
    if (island == m_state)
        return;
    // Without this the former island would go on emitting through this model after being replaced.
    if (m_state)
        disconnect(m_state, nullptr, this, nullptr);
    m_state = island;
    if (m_state) {
        connect(m_state, &NimboBarState::agentStatusChanged, this, &QivletKeyPadSettingsPaneModel::highlightStatusChanged);
        connect(m_state, &NimboBarState::keyPadBoundKeysChanged, this, &QivletKeyPadSettingsPaneModel::slotsChanged);
    }
    // The highlight and the preview's key bindings are both derived from the state, so a new state
    // makes both stale.
    emit stateChanged();
    emit highlightStatusChanged();
    emit slotsChanged();
}

int QivletKeyPadSettingsPaneModel::highlightStatus() const
{
    return int(m_state ? m_state->agentStatus() : NimboBarAgentStatus::idle);
}

// The upper case is for display only: a cap with id "k1" is headed "K1 · " and its role's title,
// while lookups keep using "k1".
QString QivletKeyPadSettingsPaneModel::sectionTitle(const NimboBarKeyPadSlot& slot)
{
    return slot.id.toUpper() + QStringLiteral(" · ") + Roles::title(slot.role);
}

QString QivletKeyPadSettingsPaneModel::fieldText(const NimboBarKeyPadSlot& slot) const
{
    // While no field is being edited m_editingSlotID is empty; without the first test a cap with
    // an empty id would match it and lose its title to the empty m_editingText.
    return !m_editingSlotID.isEmpty() && slot.id == m_editingSlotID ? m_editingText : slot.title;
}

int QivletKeyPadSettingsPaneModel::shownCount() const
{
    return int(std::count_if(m_slots.begin(), m_slots.end(), [](const NimboBarKeyPadSlot& s) { return s.isEnabled; }));
}

// With one cap enabled, that cap gets the hint and the hidden ones get nothing; with two enabled,
// nobody does. This is display text only, and setShown() does not consult the count.
QString QivletKeyPadSettingsPaneModel::subtitle(const NimboBarKeyPadSlot& slot) const
{
    return slot.isEnabled && shownCount() < 2 ? QString::fromUtf8(lastShownKeyHint) : QString();
}

QList<NimboBarCommandKey> QivletKeyPadSettingsPaneModel::previewKeys() const
{
    // The caps as stored, bound to the keyboard's keys as the island binds them: never the
    // island's live variants (recording symbol, lever text).
    QList<NimboBarCommandKey> keys;
    // previewKeyClicked() resolves its index against the same call, so both must keep using
    // visibleSlots() in the same order.
    for (const NimboBarKeyPadSlot& slot : NimboBarKeyPadSettings::visibleSlots()) {
        NimboBarCommandKey key{RawValues::rawValue(slot.role), slot.title, slot.id.toUpper(), slot.systemImage, slot.tintColor()};
        if (m_state)
            NimboBarKeyPadBinding::bind(key, slot, m_state->keyPadBoundKeys());
        keys.append(key);
    }
    return keys;
}

// n columns need n * 36 + (n - 1) * 8, which solves to n <= (width + 8) / 44. A width of 300 gives
// 308 / 44 = 7 columns, 299 drops to 6, and a width of 0 is held at 1 so that the grid never has
// zero columns.
int QivletKeyPadSettingsPaneModel::symbolGridColumns(qreal width)
{
    constexpr qreal minimum = 36;
    constexpr qreal spacing = 8;
    return std::max(1, int((width + spacing) / (minimum + spacing)));
}

void QivletKeyPadSettingsPaneModel::appeared() { reload(); }

// Pointers obtained from slotWithID() are dead after this. The signal is sent even when the caps
// read back the same, because edit() relies on it to show a changed selection.
void QivletKeyPadSettingsPaneModel::reload()
{
    m_slots = NimboBarKeyPadSettings::keyPadSlots();
    // A selection once made stays, even when no cap has its id.
    if (m_selectedSlotID.isEmpty() && !m_slots.isEmpty())
        m_selectedSlotID = m_slots.first().id;
    emit slotsChanged();
}

// The id is not checked against the caps: an unknown one leaves no card selected. An empty one
// clears the selection, and the next reload() then picks the first cap again.
void QivletKeyPadSettingsPaneModel::select(const QString& slotID)
{
    if (slotID == m_selectedSlotID)
        return;
    m_selectedSlotID = slotID;
    emit slotsChanged();
}

// The index counts previewed keys, not cards: if the second of three caps is hidden, index 1 is
// the third cap. An index beyond the caps now visible is ignored.
void QivletKeyPadSettingsPaneModel::previewKeyClicked(int index)
{
    const QList<NimboBarKeyPadSlot> shown = NimboBarKeyPadSettings::visibleSlots();
    if (index >= 0 && index < shown.size())
        select(shown[index].id);
}

// Returns a pointer into m_slots, valid only until the next reload(), or null when no cap has the
// id.
const NimboBarKeyPadSlot* QivletKeyPadSettingsPaneModel::slotWithID(const QString& slotID) const
{
    const auto found = std::find_if(m_slots.begin(), m_slots.end(), [&](const NimboBarKeyPadSlot& s) { return s.id == slotID; });
    return found == m_slots.end() ? nullptr : &*found;
}

void QivletKeyPadSettingsPaneModel::edit(const QString& slotID, const std::function<void(NimboBarKeyPadSlot&)>& change)
{
    const NimboBarKeyPadSlot* drawn = slotWithID(slotID);
    if (!drawn)
        return;
    // The change is made on a copy, so m_slots only holds what was read from the settings. It also
    // outlives the reload that updateSlot() can trigger, after which drawn must not be used.
    NimboBarKeyPadSlot copy = *drawn;
    change(copy);
    // The control is on the card: its click is a tap on the card as well.
    m_selectedSlotID = slotID;
    NimboBarKeyPadSettings::updateSlot(copy);
    // The settings' change notification has reloaded already; once more for a write
    // that posted nothing.
    reload();
    NotificationCenter::defaultCenter().post(QString::fromLatin1(NimboBarBridge::appearanceApplyRequestedNotification));
}

void QivletKeyPadSettingsPaneModel::setShown(const QString& slotID, bool shown)
{
    edit(slotID, [&](NimboBarKeyPadSlot& slot) { slot.isEnabled = shown; });
}

void QivletKeyPadSettingsPaneModel::chooseRole(const QString& slotID, const QString& role)
{
    // Parsed before edit() is entered, so an unknown role neither writes nor moves the selection.
    const auto chosen = RawValues::parse<NimboBarKeyPadRole>(role);
    if (!chosen)
        return;
    edit(slotID, [&](NimboBarKeyPadSlot& slot) {
        // Title and symbol follow the role only while they are the old role's own; the tint stays.
        if (slot.title.isEmpty() || slot.title == Roles::title(slot.role))
            slot.title = Roles::title(*chosen);
        // An empty symbol has no special case, unlike an empty title: it is replaced only if it is
        // the old role's default.
        if (slot.systemImage == Roles::defaultSystemImage(slot.role))
            slot.systemImage = Roles::defaultSystemImage(*chosen);
        // Assigned last because both tests above need the old role. Set earlier, the old role's
        // title would be compared with the new role's, not match, and stay as if typed by hand.
        slot.role = *chosen;
    });
}

void QivletKeyPadSettingsPaneModel::chooseSymbol(const QString& slotID, const QString& systemImage)
{
    if (presetIcons().contains(systemImage))
        edit(slotID, [&](NimboBarKeyPadSlot& slot) { slot.systemImage = systemImage; });
}

void QivletKeyPadSettingsPaneModel::chooseColor(const QString& slotID, const QString& hex)
{
    const auto& colors = presetColors();
    if (std::any_of(colors.begin(), colors.end(), [&](const PresetColor& c) { return c.hex == hex; }))
        edit(slotID, [&](NimboBarKeyPadSlot& slot) { slot.tintHex = hex; });
}

// Does not need setTitleEditing() first: the first change marks the field as being edited. Typing
// in another cap's field moves the mark there.
void QivletKeyPadSettingsPaneModel::editTitle(const QString& slotID, const QString& text)
{
    // Checked here as well as in edit(), since otherwise an unknown id would be left behind as the
    // field being edited.
    if (!slotWithID(slotID))
        return;
    // Set before the write, whose reload redraws the field with it.
    m_editingSlotID = slotID;
    m_editingText = text;
    edit(slotID, [&](NimboBarKeyPadSlot& slot) { slot.title = text; });
}

void QivletKeyPadSettingsPaneModel::setTitleEditing(const QString& slotID, bool editing)
{
    if (editing) {
        const NimboBarKeyPadSlot* drawn = slotWithID(slotID);
        // A repeated start for the same field must not replace the typed text with the stored
        // title.
        if (!drawn || m_editingSlotID == slotID)
            return;
        // Set directly instead of through select(), which would signal before the editing fields
        // are in place.
        m_selectedSlotID = slotID;
        m_editingSlotID = slotID;
        m_editingText = drawn->title;
    } else {
        // When focus moves from cap A to cap B, B's start may arrive before A's end. The late end
        // for A is then ignored and B's text survives.
        if (m_editingSlotID != slotID)
            return;
        m_editingSlotID.clear();
        m_editingText.clear();
    }
    emit slotsChanged();
}

// Leaves the selection and any title being edited alone, so a field in use keeps showing its typed
// text until editing ends.
void QivletKeyPadSettingsPaneModel::resetToDefaults()
{
    NimboBarKeyPadSettings::resetToDefaults();
    reload();
    setStatusMessage(QString::fromUtf8(resetMessage));
    clearStatusLater();
}

// Setting the text already shown sends no signal, so a second reset while the confirmation is up
// does not redraw it.
void QivletKeyPadSettingsPaneModel::setStatusMessage(const QString& message)
{
    if (message == m_statusMessage)
        return;
    m_statusMessage = message;
    emit statusMessageChanged();
}

// With presses at 0 s and 1.5 s, the first shot blanks the message at 2 s, half a second after the
// second press; the shot at 3.5 s finds it empty and signals nothing.
void QivletKeyPadSettingsPaneModel::clearStatusLater()
{
    // Each press clears whatever shows 2 s after it; none is cancelled.
    m_clearings.push_back(m_scheduler.singleShot(statusLifetime, [this] { setStatusMessage({}); }));
}

QVariantList QivletKeyPadSettingsPaneModel::slotCards() const
{
    QVariantList cards;
    const QStringList& icons = presetIcons();
    const auto& colors = presetColors();
    for (const NimboBarKeyPadSlot& slot : m_slots) {
        const auto color = std::find_if(colors.begin(), colors.end(), [&](const PresetColor& c) { return c.hex == slot.tintHex; });
        // roleChoices() walks the same list, which is what makes roleIndex a valid position in the
        // picker.
        const auto& roles = RawValues::allCases<NimboBarKeyPadRole>();
        cards.append(QVariantMap{
            {QStringLiteral("id"), slot.id},
            {QStringLiteral("role"), RawValues::rawValue(slot.role)},
            {QStringLiteral("title"), slot.title},
            {QStringLiteral("systemImage"), slot.systemImage},
            {QStringLiteral("tintHex"), slot.tintHex},
            {QStringLiteral("isEnabled"), slot.isEnabled},
            {QStringLiteral("sectionTitle"), sectionTitle(slot)},
            {QStringLiteral("subtitle"), subtitle(slot)},
            {QStringLiteral("selected"), slot.id == m_selectedSlotID},
            {QStringLiteral("roleIndex"), int(std::find(roles.begin(), roles.end(), slot.role) - roles.begin())},
            {QStringLiteral("fieldText"), fieldText(slot)},
            {QStringLiteral("symbolIndex"), int(icons.indexOf(slot.systemImage))},
            {QStringLiteral("colorIndex"), color == colors.end() ? -1 : int(color - colors.begin())},
        });
    }
    return cards;
}

QVariantList QivletKeyPadSettingsPaneModel::previewKeyValues() const
{
    QVariantList keys;
    for (const NimboBarCommandKey& key : previewKeys())
        keys.append(QVariant::fromValue(key));
    return keys;
}

QVariantList QivletKeyPadSettingsPaneModel::roleChoices()
{
    QVariantList choices;
    for (const NimboBarKeyPadRole role : RawValues::allCases<NimboBarKeyPadRole>())
        choices.append(QVariantMap{{QStringLiteral("value"), RawValues::rawValue(role)},
                                   {QStringLiteral("label"), Roles::title(role)}});
    return choices;
}

QVariantList QivletKeyPadSettingsPaneModel::presetColorValues()
{
    QVariantList values;
    for (const PresetColor& preset : presetColors()) {
        // The grey fallback follows the colour scheme in force when the list is read.
        const auto color = NimboBarKeyPadSettings::colorFromHex(preset.hex);
        values.append(QVariantMap{
            {QStringLiteral("title"), preset.title},
            {QStringLiteral("hex"), preset.hex},
            {QStringLiteral("color"), color ? *color
                                            : QivletSystemColors::resolve(QStringLiteral("gray"),
                                                                          QivletAppearance::shared().colorScheme())},
        });
    }
    return values;
}
