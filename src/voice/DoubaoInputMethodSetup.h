#pragma once

#include <QString>

#include <functional>
#include <memory>

class DistributedNotificationCenter;
class InputSources;
class UserDefaults;

// Readies the Doubao input method for the voice key it receives untouched: its
// long press of F18 in the global defaults domain, announced to the running input
// method, and its pinyin source made current. GUI thread. The input-source steps
// ask the desktop one after another without waiting for its answers; a run asked
// for while one is under way follows it once it ended.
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
    // Selects the source unless it is current, and logs the outcome; `done` runs
    // after that.
    void ensureInputSource(const QString& id, const QString& label, std::function<void()> done = nullptr);
    // `done` gets true when an installed source of that identifier was selected.
    void selectInputSource(const QString& id, std::function<void(bool selected)> done);
    // The shortcut, then the Doubao pinyin source.
    void run();
    // True while the input-source steps of a run wait for the desktop.
    bool isSelecting() const { return m_selecting; }

private:
    void ensurePinyinSource();

    Services m_services;
    bool m_selecting = false;
    bool m_runAgain = false;
    // Answers that arrive after this object is gone find it expired.
    std::shared_ptr<char> m_lifetime = std::make_shared<char>();
};
