#pragma once

#include <QString>

#include <optional>

// Who is connected to the keyboard right now, as opposed to whom the user gave it
// (BluetoothConnectionOwner): the application's own link, the daemon, another copy
// of the application (on another display of the same user), or nobody.
// The text value of a case is its name.
enum class KeyboardHolder {
    nobody,
    qivletStudio,
    agentDaemon,
    anotherCopy,
};

namespace KeyboardHolders {

QString text(KeyboardHolder holder);
// The case whose text value is exactly `text`; nothing otherwise.
std::optional<KeyboardHolder> fromText(const QString& text);
// The one word every view shows for the holder: "已连接", "Agent 已连接",
// "另一窗口已连接", "未连接".
QString connectionWord(KeyboardHolder holder);

// The application's link counts first: it knows at once, while the daemon's hold is
// the last answer of its status. Both at once only pass by in a hand-over. Another
// copy that holds the keyboard claim and uses the keyboard counts while neither holds it.
KeyboardHolder of(bool applicationConnected, bool daemonHoldsKeyboard, bool anotherCopyUsesKeyboard = false);

}  // namespace KeyboardHolders
