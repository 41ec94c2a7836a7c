/*
 * Compares the key bindings a keyboard ships with against the studio's configuration, and words
 * the result for the user. Keys are converted both ways: firmwareKey() turns a draft key into the
 * bytes a write sends, keyOf() reads such bytes back into a draft key. stillShipped() finds the
 * keys that still have a factory binding the configuration dropped, toBringUpToDate() narrows that
 * list, and problem() makes a sentence of its first entry. storedProblem() does the same from the
 * stored records, with failures put first.
 */
#include "studio/StudioFactoryKeys.h"

#include "keyboard/QivletCommand.h"
#include "keyboard/SanitizedASCII.h"
#include "platform/KeyboardFactoryConfiguration.h"
#include "platform/KeyboardToolKeyRecord.h"
#include "studio/MacroSteps.h"
#include "studio/QivletStudioStore.h"
#include "studio/StudioCommandList.h"

#include <algorithm>
#include <array>

namespace StudioFactoryKeys {

namespace {

using Role = QivletKeyRole;
using Slot = QivletModeSlot;

// The modes of the AI tools and the keys that answer their questions.
constexpr std::array<Slot, 3> kToolModes{Slot::mode0, Slot::mode1, Slot::mode2};
constexpr std::array<Role, 2> kAnswerKeys{Role::approve, Role::reject};

// Sorts the codes by value, not by position: a byte that equals a modifier's usage joins the
// modifiers, any other becomes the key. With several such others the last one wins; empty codes
// give no modifiers and key code 0.
ShortcutBinding bindingOf(const QByteArray& hidCodes)
{
    QList<ShortcutModifier> modifiers;
    quint8 keyCode = 0;
    for (const char byte : hidCodes) {
        const auto usage = quint8(byte);
        const auto modifier = std::find_if(ShortcutModifiers::displayOrder.begin(), ShortcutModifiers::displayOrder.end(),
                                           [usage](ShortcutModifier m) { return ShortcutModifiers::hidUsage(m) == usage; });
        if (modifier != ShortcutModifiers::displayOrder.end())
            modifiers << *modifier;
        else
            keyCode = usage;
    }
    return {modifiers, keyCode};
}

// Reads the bytes as pairs of action and parameter. An odd byte at the end is dropped, so five
// bytes give two steps. An unknown action becomes noOp instead of being skipped, which keeps the
// number of steps.
QList<MacroStep> stepsOf(const QByteArray& bytes)
{
    QList<MacroStep> steps;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        steps.append({MacroActions::fromRaw(quint8(bytes[i])).value_or(MacroAction::noOp), quint8(bytes[i + 1])});
    return steps;
}

// A key as the firmware keeps it, read back into the configuration's terms.
QivletKeyDraft keyOf(Slot slot, Role role, const KeyboardFactoryConfiguration::Key& factory)
{
    // The voice preset is the studio's own; the keyboard only sends the key.
    QivletKeyDraft key = QivletModeDraft::defaultFor(slot).key(role);
    key.shortcut = bindingOf(factory.hidCodes);
    key.macro = stepsOf(factory.macro);
    // The earlier default's own steps, so that the picture is one value for the whole run.
    const QList<MacroStep>& earlier = QivletModeDraft::claudeNoMacroSteps();
    QivletKeyDraft withEarlier = key;
    withEarlier.macro = earlier;
    // `withEarlier` differs from `key` in the macro alone, so this comparison comes down to the
    // macros' actions and parameters.
    if (!key.macro.isEmpty() && sameBinding(key, withEarlier))
        key.macro = earlier;
    key.description = QString::fromLatin1(factory.description);
    return key;
}

QivletKeyDraft shippedKey(Slot slot, Role role)
{
    return keyOf(slot, role, KeyboardFactoryConfiguration::key(QivletModeSlots::rawValue(slot), QivletKeyRoles::rawValue(role)));
}

// This form loses detail on purpose of comparison and sending: a key with a macro carries no
// shortcut codes, and the description is reduced to ASCII within the firmware's limit. Two draft
// keys that differ only in a shortcut behind the same macro are therefore equal here.
KeyboardFactoryConfiguration::Key firmwareKey(const QivletKeyDraft& key)
{
    return {key.macro.isEmpty() ? key.shortcut.hidCodes() : QByteArray(), MacroSteps::flattenedBytes(key.macro),
            sanitizedASCII(key.description, QivletCommand::descriptionLimit).toLatin1()};
}

Slot slotOf(const KeyboardToolKeys::Slot& slot) { return QivletModeSlots::fromRaw(slot.mode).value_or(Slot::mode0); }
Role roleOf(const KeyboardToolKeys::Slot& slot) { return QivletKeyRoles::fromRaw(slot.key).value_or(Role::reject); }

// Worked out from the factory table and the current defaults, not listed by hand, so a changed
// default moves keys in or out of the set by itself.
bool isLeftBehind(Slot slot, Role role)
{
    return !sameBinding(shippedKey(slot, role), QivletModeDraft::defaultFor(slot).key(role));
}

// What the factory binding does in the mode's tool, for the sentences.
struct Wording {
    QString shipped;     // the binding, short
    QString effect;      // what it does there; empty when nothing is known
    QString defaultKey;  // the current default, short
};

Wording wording(const Key& key)
{
    // These texts are written by hand and do not follow the tables. A change to this key's factory
    // macro or to its default has to be carried over here as well.
    if (key.mode == Slot::mode0 && key.role == Role::reject)
        return {QStringLiteral("↓↓↵"), QStringLiteral("会在 Claude Code 里选“Yes, and switch to auto mode”"),
                QStringLiteral("Esc 拒绝")};
    const QivletKeyDraft defaultKey = QivletModeDraft::defaultFor(key.mode).key(key.role);
    return {shippedKey(key.mode, key.role).displaySummary(), {}, defaultKey.displaySummary()};
}

QString shippedClause(const Key& key)
{
    const Wording words = wording(key);
    return words.effect.isEmpty() ? words.shipped : words.shipped + QStringLiteral("，") + words.effect;
}

}  // namespace

KeyboardToolKeys::Entries toolKeysOf(const QivletStudioDraft& draft)
{
    KeyboardToolKeys::Entries entries;
    for (const KeyboardToolKeys::Slot slot : KeyboardToolKeys::kSlots)
        entries.append({slot, firmwareKey(draft.draft(slotOf(slot)).key(roleOf(slot)))});
    return entries;
}

QivletStudioDraft withToolKeysWritten(QivletStudioDraft keyboard, const QivletStudioDraft& configured,
                                      const KeyboardToolKeys::Entries& written)
{
    for (const KeyboardToolKeys::Entry& entry : written) {
        const Slot slot = slotOf(entry.slot);
        const Role role = roleOf(entry.slot);
        // Equal in the firmware's terms means the draft already describes what was written. Its
        // key is kept because it can hold what the bytes do not, such as the voice preset or the
        // shortcut behind a macro.
        if (firmwareKey(keyboard.draft(slot).key(role)) == entry.key)
            continue;
        const QivletKeyDraft wanted = configured.draft(slot).key(role);
        QivletModeDraft mode = keyboard.draft(slot);
        // The configured key is preferred for the same reason: it is the full original of those
        // bytes. Only when the write came from some other configuration is the key rebuilt from
        // the bytes, with the default's voice preset.
        mode.updateKey(firmwareKey(wanted) == entry.key ? wanted : keyOf(slot, role, entry.key));
        keyboard.updateMode(mode);
    }
    return keyboard;
}

QivletStudioDraft shippedDraft()
{
    QivletStudioDraft draft = QivletStudioDraft::defaultDraft();
    for (Slot slot : QivletModeSlots::allCases) {
        QivletModeDraft mode = draft.draft(slot);
        for (Role role : QivletKeyRoles::allCases)
            mode.updateKey(shippedKey(slot, role));
        draft.updateMode(mode);
    }
    return draft;
}

// Description, role and voice preset are left out. Modifiers are normalized before they are
// compared, and macros of different lengths are unequal because std::equal gets both ends.
bool sameBinding(const QivletKeyDraft& a, const QivletKeyDraft& b)
{
    const auto sameStep = [](const MacroStep& x, const MacroStep& y) { return x.action == y.action && x.param == y.param; };
    return ShortcutBinding::normalized(a.shortcut.modifiers) == ShortcutBinding::normalized(b.shortcut.modifiers)
           && a.shortcut.keyCode == b.shortcut.keyCode
           && std::equal(a.macro.begin(), a.macro.end(), b.macro.begin(), b.macro.end(), sameStep);
}

QList<Key> stillShipped(const QivletStudioDraft& draft, const QivletStudioDraft& keyboard)
{
    QList<Key> keys;
    for (Slot slot : kToolModes) {
        for (Role role : kAnswerKeys) {
            if (!isLeftBehind(slot, role))
                continue;
            const QivletKeyDraft shipped = shippedKey(slot, role);
            // Both halves are needed. With ↓↓↵ on the keyboard and Esc in the configuration the
            // key is listed; if the configuration has ↓↓↵ too, that binding is wanted and there is
            // nothing to write.
            if (sameBinding(keyboard.draft(slot).key(role), shipped) && !sameBinding(draft.draft(slot).key(role), shipped))
                keys.append({slot, role});
        }
    }
    return keys;
}

QList<Key> toBringUpToDate(const QivletStudioDraft& draft, const QivletStudioDraft& keyboard)
{
    QList<Key> keys = stillShipped(draft, keyboard);
    // This only removes entries, so the result is always a subset of stillShipped(); problem()
    // relies on that when it looks up its first key here.
    keys.removeIf([&draft](const Key& key) {
        const QivletKeyDraft configured = draft.draft(key.mode).key(key.role);
        const QivletKeyDraft current = QivletModeDraft::defaultFor(key.mode).key(key.role);
        return !sameBinding(configured, current) || configured.description != current.description;
    });
    return keys;
}

QString keyName(const Key& key)
{
    // Raw values count from 0 and the shown keys from 1: reject, with raw value 2, reads Key3.
    return StudioCommandList::modeTitle(key.mode) + QStringLiteral(" 的 Key") + QString::number(QivletKeyRoles::rawValue(key.role) + 1);
}

namespace {

// "改为" and what the key becomes: the default in the mode's words, or what the
// configuration has.
QString becomes(const Key& key, const QivletKeyDraft& configured)
{
    if (sameBinding(configured, QivletModeDraft::defaultFor(key.mode).key(key.role)))
        return QStringLiteral("改为 ") + wording(key).defaultKey;
    return QStringLiteral("改为“") + configured.displaySummary() + QStringLiteral("”");
}

}  // namespace

QString whyUnwritten(const Key& key, const QivletKeyDraft& configured)
{
    return QStringLiteral("键盘出厂时 ") + keyName(key) + QStringLiteral(" 是 ") + shippedClause(key) + QStringLiteral("；写入后")
           + becomes(key, configured) + QStringLiteral("。");
}

QString writtenChange(const Key& key, const QivletKeyDraft& configured)
{
    return keyName(key) + QStringLiteral(" 由出厂的 ") + wording(key).shipped + QStringLiteral(" ") + becomes(key, configured);
}

QString toolKeysFailure(const UserDefaults& defaults)
{
    const std::optional<KeyboardToolKeyRecord> record = KeyboardToolKeyRecord::load(defaults);
    // No record and a record without a failure text both count as no failure.
    if (!record || record->failure.isEmpty())
        return {};
    return QStringLiteral("键盘的批准、拒绝键没有写进去：") + record->failure
           + QStringLiteral("。点「一键启用联动」再试，或在「硬件设备」里点「写入键盘」。");
}

QString storedProblem(UserDefaults& defaults)
{
    // A failed write is reported first, since it says why the keys are behind, while the
    // comparison below could only say that they may be.
    if (const QString failed = toolKeysFailure(defaults); !failed.isEmpty())
        return failed;
    const QivletStudioStore store(defaults);
    bool unreadable = false;
    const std::optional<StudioSyncRecord> record = store.loadSyncRecord(&unreadable);
    // A record that cannot be read is kept apart from one that does not exist. The first leaves
    // the keyboard's state open, so no key is named; the second is taken as a keyboard still in
    // its factory state.
    if (unreadable)
        return QStringLiteral("写入记录读不出，键盘的批准、拒绝键可能还是出厂的：请在「硬件设备」里点「写入键盘」。");
    // With neither store filled, the defaults are compared with the factory configuration, so a
    // left-behind key is reported before the studio has ever written.
    return problem(store.peek().value_or(QivletStudioDraft::defaultDraft()), record ? record->draft : shippedDraft());
}

QString problem(const QivletStudioDraft& draft, const QivletStudioDraft& keyboard)
{
    const QList<Key> left = stillShipped(draft, keyboard);
    if (left.isEmpty())
        return {};
    // Only the first key is named, in the order of kToolModes and with approve before reject, and
    // the choice between automatic and manual writing is made for that key alone.
    const Key& key = left.first();
    const bool automatic = toBringUpToDate(draft, keyboard).contains(key);
    // The automatic ending can name the default key because toBringUpToDate() has checked that the
    // configuration holds exactly that default.
    return QStringLiteral("键盘里 ") + keyName(key) + QStringLiteral(" 可能还是出厂的 ") + shippedClause(key)
           + (automatic ? QStringLiteral("；Studio 下次连上键盘时（打开「硬件设备」即可）会自动改为 ") + wording(key).defaultKey + QStringLiteral("。")
                        : QStringLiteral("；请在「硬件设备」里点「写入键盘」。"));
}

}  // namespace StudioFactoryKeys
