#pragma once

#include "studio/QivletKeyDraft.h"
#include "studio/QivletKeyRole.h"
#include "studio/QivletModeSlot.h"
#include "studio/QivletStudioDraft.h"

#include "platform/KeyboardToolKeys.h"

#include <QList>
#include <QString>

class UserDefaults;

// The keyboard as it ships and the keys of it that the studio's defaults have left
// behind: a tool mode's approve or reject key whose factory binding is no longer the
// default (the Claude Code mode's reject macro Down, Down, Return, which in Claude
// Code's dialog picks "Yes, and switch to auto mode"). While the keyboard may still
// play such a binding that the configuration no longer has, the key is unwritten, and
// the studio writes it by itself where the configuration holds the current default.
namespace StudioFactoryKeys {

struct Key {
    QivletModeSlot mode = QivletModeSlot::mode0;
    QivletKeyRole role = QivletKeyRole::reject;
    friend bool operator==(const Key&, const Key&) = default;
};

// The configuration a keyboard holds as it ships (KeyboardFactoryConfiguration): the
// default configuration with the keys' bindings and descriptions of the factory.
QivletStudioDraft shippedDraft();

// Binding and macro steps compared by what they send, not by the steps' identities.
bool sameBinding(const QivletKeyDraft& a, const QivletKeyDraft& b);

// The left-behind keys where `keyboard` (what the keyboard holds as far as the studio
// knows) still has the factory binding and `draft` does not.
QList<Key> stillShipped(const QivletStudioDraft& draft, const QivletStudioDraft& keyboard);
// Those of them whose key in `draft` is the current default, binding and
// description: what the studio writes by itself. A key the user set otherwise is
// left to the user's own write.
QList<Key> toBringUpToDate(const QivletStudioDraft& draft, const QivletStudioDraft& keyboard);

// The configuration's tool keys in the firmware's own terms, as a write sends them.
KeyboardToolKeys::Entries toolKeysOf(const QivletStudioDraft& draft);
// `keyboard` (what the keyboard holds as far as the studio wrote it) with the tool
// keys as the record of their write says (KeyboardToolKeyRecord, the daemon's writes
// too): one written as `configured` has it is that key, another is read back from
// the firmware's terms.
QivletStudioDraft withToolKeysWritten(QivletStudioDraft keyboard, const QivletStudioDraft& configured,
                                      const KeyboardToolKeys::Entries& written);

// "Mode 1 的 Key3".
QString keyName(const Key& key);
// Why such a key reads unwritten, one sentence: "键盘出厂时 Mode 1 的 Key3 是 ↓↓↵，会在
// Claude Code 里选“Yes, and switch to auto mode”；写入后改为 Esc 拒绝。"
QString whyUnwritten(const Key& key, const QivletKeyDraft& configured);

// What a write of `configured` changed on such a key: "Mode 1 的 Key3 由出厂的 ↓↓↵ 改为 Esc 拒绝".
QString writtenChange(const Key& key, const QivletKeyDraft& configured);

// One sentence while the keyboard may still play a left-behind binding, with what
// brings it up to date; empty otherwise.
QString problem(const QivletStudioDraft& draft, const QivletStudioDraft& keyboard);
// The same for the views that have no studio, from the stores alone; also while
// nothing is known of what the keyboard holds. A failed write of the tool keys
// (toolKeysFailure()) comes first.
QString storedProblem(UserDefaults& defaults);
// Why the last write of the tool keys (the daemon's or the studio's, see
// KeyboardToolKeyRecord) did not go through, in a sentence with what tries it again;
// empty while none failed.
QString toolKeysFailure(const UserDefaults& defaults);

}  // namespace StudioFactoryKeys
