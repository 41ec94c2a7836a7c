/*
 * Brings the input method's shortcut settings to fixed values and then makes its input source the
 * current one. run() does the settings at once, comparing them as text and posting the
 * notifications only if one was written. The source is handled through callbacks: ask for the
 * current one, stop if it matches, otherwise check that the wanted one is installed and select it.
 * m_selecting and m_runAgain keep two such chains from overlapping, and m_lifetime stops a late
 * answer from touching a destroyed object.
 */
#include "voice/DoubaoInputMethodSetup.h"

#include "foundation/UserDefaults.h"
#include "platform/DistributedNotificationCenter.h"
#include "platform/InputSources.h"

#include <utility>
#include <variant>

namespace {

using Value = std::variant<bool, qint64, QString>;

struct Setting {
    const char* key;
    Value value;
};

// Key 79 is F18 in the virtual key codes the input method reads.
const Setting kSettings[] = {
    {"isStartASRShortcutEnable", true},
    {"isGloableASRShortcutEnable", true},
    {"asrShortcutKeyCode", qint64(79)},
    {"asrShortcutModifierFlags", qint64(0)},
    {"asrShortcutKeyDisplay", QStringLiteral("F18")},
    {"asrLongPressShortcutKeyCode", qint64(79)},
    {"asrLongPressShortcutModifierFlags", qint64(0)},
    {"asrLongPressShortcutKeyDisplay", QStringLiteral("F18")},
};

const char* const kNotifications[] = {
    "DoubaoImeSettings.asrLongPressShortcutKeyNotification",
    "DoubaoImeSettings.enableStartASRShortcutNotification",
    "DoubaoImeSettings.enableGloableASRShortcutNotification",
};

QString textOf(const Value& value)
{
    if (const bool* flag = std::get_if<bool>(&value))
        return *flag ? QStringLiteral("true") : QStringLiteral("false");
    if (const qint64* number = std::get_if<qint64>(&value))
        return QString::number(*number);
    return std::get<QString>(value);
}

// The text form of what the domain holds; empty when absent. Values without a
// text form (data, arrays, dictionaries) match nothing.
std::optional<QString> storedText(const UserDefaults& domain, const QString& key)
{
    // An absent key has no type, so it takes the Data path to the default case, where contains()
    // tells it from a real data value. Absent gives an empty text and data gives nullopt; neither
    // equals a wanted text, so both are overwritten. Comparing text ignores the stored type: the
    // integer 79, the double 79.0 and the string "79" all match a wanted 79, but an integer 1 does
    // not match a wanted true.
    switch (domain.typeOf(key).value_or(UserDefaults::Type::Data)) {
    case UserDefaults::Type::Bool:
        return textOf(*domain.boolValue(key));
    case UserDefaults::Type::Integer:
        return textOf(*domain.integer(key));
    case UserDefaults::Type::Double:
        return QString::number(*domain.doubleValue(key));
    case UserDefaults::Type::String:
        return *domain.string(key);
    default:
        return domain.contains(key) ? std::nullopt : std::optional<QString>(QString());
    }
}

void write(UserDefaults& domain, const QString& key, const Value& value)
{
    // The setter follows the type held in the variant. A flag written as an integer would read
    // back as "1", differ from "true" and be written again on each run.
    if (const bool* flag = std::get_if<bool>(&value))
        domain.setBool(key, *flag);
    else if (const qint64* number = std::get_if<qint64>(&value))
        domain.setInteger(key, *number);
    else
        domain.setString(key, std::get<QString>(value));
}

}  // namespace

DoubaoInputMethodSetup::DoubaoInputMethodSetup(Services services) : m_services(std::move(services)) {}

void DoubaoInputMethodSetup::configureVoiceShortcutIfNeeded()
{
    // Only the keys that differ are written: the rest of the domain is other programs'.
    bool changed = false;
    for (const Setting& setting : kSettings) {
        const QString key = QLatin1String(setting.key);
        if (storedText(m_services.globalDomain, key) == textOf(setting.value))
            continue;
        write(m_services.globalDomain, key, setting.value);
        changed = true;
    }
    if (!changed)
        return;
    // Posted once after the loop, when all the keys have their new values, so a listener that
    // reads them then does not find a half-changed set.
    if (m_services.notifications) {
        for (const char* name : kNotifications)
            m_services.notifications->post(QLatin1String(name));
    }
    m_services.log(QStringLiteral("doubao shortcut configured: longPress F18"));
}

void DoubaoInputMethodSetup::ensureInputSource(const QString& id, const QString& label, std::function<void()> done)
{
    // Wraps `done`, which may be empty, so that each path below can call finish() without testing
    // it.
    const auto finish = [done] {
        if (done)
            done();
    };
    if (!m_services.inputSources) {
        m_services.log(QStringLiteral("input source select failed id=%1 for %2").arg(id, label));
        finish();
        return;
    }
    const std::weak_ptr<char> alive = m_lifetime;
    m_services.inputSources->currentSourceId([this, alive, id, label, finish](const std::optional<QString>& current) {
        if (alive.expired())
            return;
        // An unknown current source (nullopt) equals no identifier, so it goes on to the
        // selection.
        if (current == id) {
            finish();
            return;
        }
        selectInputSource(id, [this, alive, id, label, finish](bool selected) {
            if (alive.expired())
                return;
            m_services.log(selected ? QStringLiteral("input source selected id=%1 for %2").arg(id, label)
                                    : QStringLiteral("input source select failed id=%1 for %2").arg(id, label));
            finish();
        });
    });
}

void DoubaoInputMethodSetup::selectInputSource(const QString& id, std::function<void(bool selected)> done)
{
    if (!m_services.inputSources) {
        done(false);
        return;
    }
    const std::weak_ptr<char> alive = m_lifetime;
    m_services.inputSources->installedSourceIds(
        [this, alive, id, done = std::move(done)](const std::optional<QStringList>& installed) {
            if (alive.expired())
                return;
            // A list that could not be had counts like one without the identifier: `done` gets
            // false and nothing is selected.
            if (!installed || !installed->contains(id)) {
                done(false);
                return;
            }
            m_services.inputSources->select(id, done);
        });
}

void DoubaoInputMethodSetup::run()
{
    configureVoiceShortcutIfNeeded();
    // The settings above are applied even while a selection is under way; only the source steps
    // wait. Being a flag and not a count, m_runAgain turns three calls made meanwhile into one
    // further pass.
    if (m_selecting) {
        m_runAgain = true;
        return;
    }
    ensurePinyinSource();
}

void DoubaoInputMethodSetup::ensurePinyinSource()
{
    // Must be set before the call: without input sources the callback runs inside
    // ensureInputSource(), and setting the flag afterwards would leave it true for good, with
    // later runs only waiting.
    m_selecting = true;
    const std::weak_ptr<char> alive = m_lifetime;
    ensureInputSource(QLatin1String(kInputSourceId), inputSourceLabel(), [this, alive] {
        if (alive.expired())
            return;
        m_selecting = false;
        // The request is cleared as it is read, so one request leads to one more pass; a run()
        // during that pass can set it again.
        if (std::exchange(m_runAgain, false))
            ensurePinyinSource();
    });
}
