/*
 * Tries settings addresses one after another until one opens, then reports through the completion.
 * Each attempt starts from the answer to the one before, so at most one is pending per call. The
 * combined way adds a last step, the settings application itself, whose answer is the final one.
 */
#include "app/diagnostics/SystemSettingsLinks.h"

#include <QUrl>

#include <memory>

namespace SystemSettingsLinks {

QStringList generalList()
{
    return {QLatin1String(bluetooth), QLatin1String(microphone), QLatin1String(speechRecognition),
            QLatin1String(siri),      QLatin1String(keyboard),   QLatin1String(privacy)};
}

QStringList combinedList()
{
    return {QLatin1String(bluetooth),         QLatin1String(inputMonitoring), QLatin1String(accessibility),
            QLatin1String(microphone),        QLatin1String(speechRecognition), QLatin1String(siri),
            QLatin1String(keyboard),          QLatin1String(privacy)};
}

bool isAddress(const QString& text)
{
    // The scheme is checked too, because a bare word such as "sound" parses as a valid relative
    // URL.
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.scheme().isEmpty();
}

namespace {

// The shared list stays alive across the callbacks; the opener is held by reference and must
// outlive them.
void tryFrom(SystemSettingsOpener& opener, std::shared_ptr<const QStringList> addresses, qsizetype index,
             SystemSettingsOpener::Completion done)
{
    // Texts that are no address are skipped without asking the opener.
    while (index < addresses->size() && !isAddress(addresses->at(index)))
        ++index;
    if (index >= addresses->size()) {
        if (done)
            done(false);
        return;
    }
    opener.open(addresses->at(index), [&opener, addresses, index, done](bool opened) {
        if (opened) {
            if (done)
                done(true);
            return;
        }
        tryFrom(opener, addresses, index + 1, done);
    });
}

}  // namespace

void openFirstAvailable(SystemSettingsOpener& opener, const QStringList& addresses, SystemSettingsOpener::Completion done)
{
    // Copied, since callers pass temporaries such as generalList().
    tryFrom(opener, std::make_shared<const QStringList>(addresses), 0, std::move(done));
}

void openCombinedPrivacySettings(SystemSettingsOpener& opener, SystemSettingsOpener::Completion done)
{
    openFirstAvailable(opener, opener.lastResortAddresses(combinedList()), [&opener, done](bool opened) {
        if (opened) {
            if (done)
                done(true);
            return;
        }
        // Passes `done` on as it is, so the application's result becomes the caller's.
        opener.openSettingsApplication(done);
    });
}

void openFirstAvailableOrCombined(SystemSettingsOpener& opener, const QStringList& addresses,
                                  SystemSettingsOpener::Completion done)
{
    openFirstAvailable(opener, addresses, [&opener, done = std::move(done)](bool opened) {
        if (!opened)
            openCombinedPrivacySettings(opener, done);
        else if (done)
            done(true);
    });
}

}  // namespace SystemSettingsLinks
