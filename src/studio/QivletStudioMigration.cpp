/*
 * Replaces old factory values in a stored configuration with the current ones, recognising them by
 * preset, label, shortcut or path; what matches no rule stays as stored. A pass opens a ModeEdit
 * on a slot, changes copies of its keys, puts them back and commits, so the passes after it work
 * on the result. migratedDraft() runs the passes in a fixed order, because M4 finishes what M2 and
 * M3 begin. withEscapeClaudeReject() is not one of them and has to be called separately.
 */
#include "studio/QivletStudioMigration.h"

#include "keyboard/DefaultOLEDAssets.h"
#include "keyboard/HIDUsage.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace QivletStudioMigration {

namespace {

using Role = QivletKeyRole;
using Slot = QivletModeSlot;

// A shortcut without modifiers on that key.
bool isBare(const QivletKeyDraft& key, quint8 keyCode)
{
    return key.shortcut.modifiers.isEmpty() && key.shortcut.keyCode == keyCode;
}

// Exactly command with that key, however the modifiers were stored.
bool isCommandWith(const QivletKeyDraft& key, quint8 keyCode)
{
    return ShortcutBinding::normalized(key.shortcut.modifiers) == QList<ShortcutModifier>{ShortcutModifier::command}
        && key.shortcut.keyCode == keyCode;
}

// Compares shortcuts only; whether a key sends a macro instead is for the caller to test.
bool sameCombination(const ShortcutBinding& a, const ShortcutBinding& b)
{
    return ShortcutBinding::normalized(a.modifiers) == ShortcutBinding::normalized(b.modifiers) && a.keyCode == b.keyCode;
}

// An empty text in the list matches a key without a label. The texts are UTF-8 because some are
// Chinese; read as Latin-1 those would match nothing.
bool describedAs(const QivletKeyDraft& key, std::initializer_list<const char*> texts)
{
    for (const char* text : texts) {
        if (key.description == QString::fromUtf8(text))
            return true;
    }
    return false;
}

ShortcutBinding bare(quint8 keyCode)
{
    return ShortcutBinding({}, keyCode);
}

// Edits one mode of the configuration: changed keys and the changed mode are put
// back, so the next rule sees them; untouched records are not rewritten.
class ModeEdit {
public:
    // A missing slot starts from its factory mode, in both copies, so it is added to the
    // configuration only if a rule changes it. The original is copied from m_mode, which therefore
    // has to be declared first.
    ModeEdit(QivletStudioDraft& draft, Slot slot) : m_draft(draft), m_mode(draft.draft(slot)), m_original(m_mode) {}

    QivletModeDraft& mode() { return m_mode; }
    QivletKeyDraft key(Role role) const { return m_mode.key(role); }
    // `before` is the key as read from this edit, taken before the first change; without a
    // difference the mode is left alone.
    void put(const QivletKeyDraft& key, const QivletKeyDraft& before)
    {
        if (key != before)
            m_mode.updateKey(key);
    }
    // Has to be called: until then each change lives in this object's copy alone. The whole mode
    // is compared, so display and light bar changes made through mode() count too.
    void commit()
    {
        if (m_mode != m_original)
            m_draft.updateMode(m_mode);
    }

private:
    QivletStudioDraft& m_draft;
    QivletModeDraft m_mode;
    const QivletModeDraft m_original;
};

// Pass M1: mode 0's key labels of the first versions, and its F17 voice key.
void renameOldModeZeroKeys(QivletStudioDraft& draft)
{
    struct Rename { Role role; const char* old; const char* current; };
    static const std::array<Rename, 4> renames{{
        {Role::voice, "语音", "Record"},
        {Role::approve, "批准", "Accept"},
        {Role::reject, "拒绝", "Reject"},
        {Role::submit, "回车", "Backspace"},
    }};
    ModeEdit edit(draft, Slot::mode0);
    for (const Rename& r : renames) {
        const QivletKeyDraft before = edit.key(r.role);
        QivletKeyDraft key = before;
        // "Backspace" names the key sent, so the submit key gets it only when it
        // sends Backspace; a submit key on Enter is left to the per-mode rules.
        const bool namesWhatItSends = r.role != Role::submit || (isBare(key, HIDUsage::backspace) && !key.sendsMacro());
        // An empty label counts as the old one; any other text stays, such as one the user typed.
        if ((key.description.isEmpty() || key.description == QString::fromUtf8(r.old)) && namesWhatItSends)
            key.description = QString::fromUtf8(r.current);
        // Judged apart from the label, so a voice key with a label of its own still moves from F17
        // to F18. A key on claudeCode or kimiCode is passed over here; it becomes native in M2 and
        // moves in M4.
        if (r.role == Role::voice && key.voicePreset == VoicePreset::macOSNative && isBare(key, HIDUsage::f17))
            key.shortcut = bare(HIDUsage::f18);
        edit.put(key, before);
    }
    edit.commit();
}

// Pass M2: the agent-named voice presets are the native one now.
void foldNativeVoicePresets(QivletStudioDraft& draft)
{
    for (Slot slot : QivletModeSlots::allCases) {
        ModeEdit edit(draft, slot);
        const QivletKeyDraft before = edit.key(Role::voice);
        QivletKeyDraft voice = before;
        // A key without a preset equals neither value and stays without one.
        if (voice.voicePreset == VoicePreset::claudeCode || voice.voicePreset == VoicePreset::kimiCode)
            voice.voicePreset = VoicePreset::macOSNative;
        edit.put(voice, before);
        edit.commit();
    }
}

// Pass M3: a version that gave mode 0 Cursor's keys and mode 1 Claude Code's.
void unswapModeZeroAndOne(QivletStudioDraft& draft)
{
    ModeEdit zero(draft, Slot::mode0);
    ModeEdit one(draft, Slot::mode1);
    const QivletKeyDraft approve0 = zero.key(Role::approve), reject0 = zero.key(Role::reject);
    const QivletKeyDraft approve1 = one.key(Role::approve), reject1 = one.key(Role::reject);
    // All four keys must match in shortcut and label. One edited key among them is enough to leave
    // both modes as stored.
    const bool swapped = isCommandWith(approve0, HIDUsage::enter) && approve0.description == QLatin1StringView("Accept")
        && isCommandWith(reject0, HIDUsage::backspace) && reject0.description == QLatin1StringView("Reject")
        && isBare(approve1, HIDUsage::y) && approve1.description == QLatin1StringView("Yes")
        && isBare(reject1, HIDUsage::n) && reject1.description == QLatin1StringView("No");
    if (!swapped)
        return;

    // Mode 0 gets Y and N back, not its current keys. M4 takes them further: Command+Enter
    // "Accept" becomes Y "Yes" here and Enter "Yes" in updateClaudeKeys(), if the key sends no
    // macro.
    QivletKeyDraft key = approve0;
    key.shortcut = bare(HIDUsage::y);
    key.description = QStringLiteral("Yes");
    zero.put(key, approve0);
    key = reject0;
    key.shortcut = bare(HIDUsage::n);
    key.description = QStringLiteral("No");
    zero.put(key, reject0);
    zero.commit();

    const QivletModeDraft cursor = QivletModeDraft::defaultFor(Slot::mode1);
    key = approve1;
    key.shortcut = cursor.key(Role::approve).shortcut;
    key.description = QStringLiteral("Accept");
    one.put(key, approve1);
    key = reject1;
    key.shortcut = cursor.key(Role::reject).shortcut;
    // The reject key's macro is replaced along with its shortcut, while the approve key keeps the
    // macro it has.
    key.macro = cursor.key(Role::reject).macro;
    key.description = QStringLiteral("Reject");
    one.put(key, reject1);
    one.commit();
}

bool isOldStatusLine(const QString& line)
{
    static const QStringList old{
        QStringLiteral("当前仅支持动图"),
        QStringLiteral("切换模式时会先显示按键描述，再回到 Mode 1 默认动图。"),
        QStringLiteral("当前模式还未上传动图，后续可替换成你的自定义 GIF。"),
        QStringLiteral("Cursor · ⌘↵ 接受改动 / ⌘⌫ 拒绝改动。"),
        QStringLiteral("Claude Code · 终端权限菜单 Y/N。"),
        QStringLiteral("Codex · 审批 ↵ / Esc。"),
    };
    // The whole line must match, so a status line that differs by one character is kept.
    return old.contains(line);
}

void updateDisplay(QivletOLEDDraft& oled, const QivletOLEDDraft& factory)
{
    if (isOldStatusLine(oled.statusLine))
        oled.statusLine = factory.statusLine;
    // The factory path exists only when the programs have the mode's animation.
    const bool pointsIntoDefaults = oled.localAssetPath && DefaultOLEDAssets::isBundledPath(*oled.localAssetPath);
    // With a factory animation, a missing path or one into the defaults takes the current path.
    // Without one, a path into the defaults is cleared. A path to a file elsewhere is kept in both
    // cases.
    if (factory.localAssetPath) {
        if (!oled.localAssetPath || pointsIntoDefaults)
            oled.localAssetPath = factory.localAssetPath;
    } else if (pointsIntoDefaults) {
        oled.localAssetPath.reset();
    }
}

void updateVoiceKey(QivletKeyDraft& voice)
{
    // Comes before the shortcut rules, so that they see the new preset: wechat on F18 becomes
    // typeless and then moves to F19.
    if (voice.voicePreset == VoicePreset::wechat || voice.voicePreset == VoicePreset::doubao)
        voice.voicePreset = VoicePreset::typeless;
    // Without a preset, F17 or F18 is an ordinary shortcut and stays.
    if (!voice.voicePreset)
        return;
    // One step at most per run: a native key moved from F17 to F18 must not go on to F19, and on
    // the next load native on F18 matches neither rule.
    if (*voice.voicePreset == VoicePreset::macOSNative && isBare(voice, HIDUsage::f17))
        voice.shortcut = bare(HIDUsage::f18);
    else if ((*voice.voicePreset == VoicePreset::typeless || *voice.voicePreset == VoicePreset::wechat) && isBare(voice, HIDUsage::f18))
        voice.shortcut = bare(HIDUsage::f19);
}

void updateSubmitKey(QivletKeyDraft& submit, const QivletKeyDraft& factory)
{
    // Takes up the Enter key that M1 passed over: a submit key on Enter labelled "回车" gets the
    // factory shortcut and label here. One labelled "Send" stays on Enter.
    if (!submit.sendsMacro() && isBare(submit, HIDUsage::enter) && describedAs(submit, {"Enter", "回车", ""})) {
        submit.shortcut = factory.shortcut;
        submit.description = factory.description;
    }
    // Brings the spellings of one label together and leaves the shortcut as it is. It also sees a
    // key that the rule above has just changed.
    if (!submit.sendsMacro() && isBare(submit, HIDUsage::backspace)
        && describedAs(submit, {"", "backspace", "Back space", "Back Space", "删除", "删除键"}))
        submit.description = QStringLiteral("Backspace");
}

// Mode 1: the command-modified keys of an earlier Cursor default, and a reject key
// that kept a macro beside its factory shortcut.
void updateCursorKeys(QivletKeyDraft& approve, QivletKeyDraft& reject, const QivletModeDraft& factory)
{
    const QivletKeyDraft factoryReject = factory.key(Role::reject);
    // The two keys are taken as a pair: Command+Enter on approve stays if the reject key was given
    // another shortcut, label or macro. The labels already read as they should, so they are not
    // set.
    if (isCommandWith(approve, HIDUsage::enter) && !approve.sendsMacro() && approve.description == QLatin1StringView("Accept")
        && isCommandWith(reject, HIDUsage::backspace) && !reject.sendsMacro() && reject.description == QLatin1StringView("Reject")) {
        approve.shortcut = factory.key(Role::approve).shortcut;
        reject.shortcut = factoryReject.shortcut;
        reject.macro = factoryReject.macro;
    }
    // Tested whether or not the pair matched. A macro beside any other shortcut is kept, since
    // only the factory combination marks it as left over.
    if (reject.sendsMacro() && sameCombination(reject.shortcut, factoryReject.shortcut))
        reject.macro.clear();
}

// Modes 0, 2 and 3: the old Enter and Escape defaults take the current ones.
void updateApproveReject(QivletKeyDraft& approve, QivletKeyDraft& reject, const QivletModeDraft& factory)
{
    // Each key is judged by itself here, so an edited reject key does not hold back the approve
    // key.
    if (isBare(approve, HIDUsage::enter) && describedAs(approve, {"Accept", "批准", ""})) {
        const QivletKeyDraft f = factory.key(Role::approve);
        approve.shortcut = f.shortcut;
        approve.description = f.description;
    }
    // The labels listed also decide about the Escape that withEscapeClaudeReject() leaves in mode
    // 0: with the label "No" it matches neither this rule nor those of updateClaudeKeys(), and
    // stays on the next load.
    if (isBare(reject, HIDUsage::escape) && describedAs(reject, {"Reject", "拒绝", ""})) {
        const QivletKeyDraft f = factory.key(Role::reject);
        reject.shortcut = f.shortcut;
        reject.macro = f.macro;
        reject.description = f.description;
    }
}

// Mode 0: the Y/N keys of the terminal menu become Enter and the factory reject key.
void updateClaudeKeys(QivletKeyDraft& approve, QivletKeyDraft& reject, const QivletModeDraft& factory)
{
    const QivletKeyDraft factoryReject = factory.key(Role::reject);
    if (isBare(approve, HIDUsage::y) && !approve.sendsMacro() && describedAs(approve, {"Yes", ""})) {
        approve.shortcut = bare(HIDUsage::enter);
        // Fills in an empty label too. updateApproveReject() does not list "Yes" for Enter, so the
        // next load leaves this key alone.
        approve.description = QStringLiteral("Yes");
    }
    if ((isBare(reject, HIDUsage::n) || isBare(reject, HIDUsage::f20)) && !reject.sendsMacro() && describedAs(reject, {"No", ""})) {
        reject.shortcut = factoryReject.shortcut;
        reject.macro = factoryReject.macro;
        reject.description = factoryReject.description;
    }
    // A "No" key with no key code, or on Enter, and without a macro takes the factory shortcut and
    // macro; its label is kept. With a macro, code 0 is left alone, because the macro is then what
    // the key sends.
    if (reject.description == QLatin1StringView("No") && !reject.sendsMacro()
        && (isBare(reject, 0) || isBare(reject, HIDUsage::enter))) {
        reject.shortcut = factoryReject.shortcut;
        reject.macro = factoryReject.macro;
    }
}

// Pass M4: each mode against its factory configuration.
void updateMode(QivletStudioDraft& draft, Slot slot)
{
    // The factory mode is the source of the new values. Display and light bar are changed in place
    // through mode(), keys through copies handed to put(); one commit at the end stores them
    // together.
    const QivletModeDraft factory = QivletModeDraft::defaultFor(slot);
    ModeEdit edit(draft, slot);
    updateDisplay(edit.mode().oled, factory.oled);

    const QivletKeyDraft voiceBefore = edit.key(Role::voice);
    QivletKeyDraft voice = voiceBefore;
    updateVoiceKey(voice);
    edit.put(voice, voiceBefore);

    const QivletKeyDraft submitBefore = edit.key(Role::submit);
    QivletKeyDraft submit = submitBefore;
    updateSubmitKey(submit, factory.key(Role::submit));
    edit.put(submit, submitBefore);

    // The stored value 50 moves to the current default, whoever set it; 49 or 51 stays.
    if (edit.mode().lightBar.brightness == 50)
        edit.mode().lightBar.brightness = QivletLightBarDraft::kDefaultBrightness;

    // Both keys are read before either changes, because the mode 1 rule looks at the two together.
    const QivletKeyDraft approveBefore = edit.key(Role::approve);
    const QivletKeyDraft rejectBefore = edit.key(Role::reject);
    QivletKeyDraft approve = approveBefore;
    QivletKeyDraft reject = rejectBefore;
    if (slot == Slot::mode1) {
        updateCursorKeys(approve, reject, factory);
    } else {
        updateApproveReject(approve, reject, factory);
        if (slot == Slot::mode0)
            updateClaudeKeys(approve, reject, factory);
    }
    edit.put(approve, approveBefore);
    edit.put(reject, rejectBefore);
    edit.commit();
}

}  // namespace

QivletStudioDraft withEscapeClaudeReject(QivletStudioDraft draft)
{
    ModeEdit edit(draft, Slot::mode0);
    const QivletKeyDraft before = edit.key(Role::reject);
    const QList<MacroStep>& old = QivletModeDraft::claudeNoMacroSteps();
    // The sizes are compared first: std::equal is given no end for the second list and would read
    // past a shorter macro.
    const bool oldMacro = before.macro.size() == old.size()
                          && std::equal(old.cbegin(), old.cend(), before.macro.cbegin(), [](const MacroStep& a, const MacroStep& b) {
                                 return a.action == b.action && a.param == b.param;
                             });
    // Code 0 without modifiers means that the macro is all the key has. A key with the old macro
    // and a shortcut of its own is left as it is.
    if (oldMacro && isBare(before, 0)) {
        QivletKeyDraft reject = before;
        reject.shortcut = bare(HIDUsage::escape);
        reject.macro.clear();
        edit.put(reject, before);
        edit.commit();
    }
    return draft;
}

QivletStudioDraft migratedDraft(QivletStudioDraft draft)
{
    // M2 runs before M4 so that a claudeCode key on F17 becomes native and reaches F18 in the same
    // load. M3 runs before M4 so that the Y and N it restores are brought up to date at once; the
    // other way round they would wait for the next load.
    renameOldModeZeroKeys(draft);
    foldNativeVoicePresets(draft);
    unswapModeZeroAndOne(draft);
    for (Slot slot : QivletModeSlots::allCases)
        updateMode(draft, slot);
    return draft;
}

}  // namespace QivletStudioMigration
