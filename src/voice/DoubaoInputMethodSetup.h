#pragma once

#include <QString>

#include <functional>

class DistributedNotificationCenter;
class InputSources;
class UserDefaults;

// Readies the Doubao input method for the voice key it receives untouched: its
// long press of F18 in the global defaults domain, announced to the running input
// method, and its pinyin source made current. GUI thread.
class DoubaoInputMethodSetup {
public:
    struct Services {
        UserDefaults& globalDomain;
        DistributedNotificationCenter* notifications = nullptr;  // none: nothing is announced
        InputSources* inputSources = nullptr;                    // none: no source can be selected
        std::function<void(const QString&)> log;                 // one diagnostic line
    };

    explicit DoubaoInputMethodSetup(Services services);

    static constexpr const char* kInputSourceId = "com.bytedance.inputmethod.doubaoime.pinyin";
    static QString inputSourceLabel() { return QStringLiteral("豆包输入法"); }

    // Writes the shortcut keys whose text form differs, then announces the change.
    void configureVoiceShortcutIfNeeded();
    // Selects the source unless it is current, and logs the outcome.
    void ensureInputSource(const QString& id, const QString& label);
    // True when an installed source of that identifier was selected.
    bool selectInputSource(const QString& id);
    // The shortcut, then the Doubao pinyin source.
    void run();

private:
    Services m_services;
};
