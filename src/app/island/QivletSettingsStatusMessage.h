#pragma once

#include "foundation/Scheduler.h"

#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

// The status line of a settings page: each message shown schedules its own clearing
// `shownFor` later (2.0 s unless the page says otherwise), none cancelled by a later
// message. By default a clearing clears whatever shows by then (a second message
// within that time goes with the first one's clearing); with sameTextOnly it clears
// only the text it was scheduled for. The pending clearings are dropped with the line.
class QivletSettingsStatusMessage {
public:
    static constexpr std::chrono::milliseconds lifetime{2000};
    enum class Expiry { whateverShows, sameTextOnly };

    // `changed` runs after every change of the text.
    QivletSettingsStatusMessage(Scheduler& scheduler, std::function<void()> changed,
                                std::chrono::milliseconds shownFor = lifetime, Expiry expiry = Expiry::whateverShows);
    ~QivletSettingsStatusMessage();
    QivletSettingsStatusMessage(const QivletSettingsStatusMessage&) = delete;
    QivletSettingsStatusMessage& operator=(const QivletSettingsStatusMessage&) = delete;

    const std::optional<QString>& text() const { return m_text; }
    void show(const QString& text);
    // Takes the text away at once; the pending clearings stay, finding nothing to clear.
    void clear();

private:
    void setText(std::optional<QString> text);

    Scheduler& m_scheduler;
    std::function<void()> m_changed;
    std::chrono::milliseconds m_shownFor;
    Expiry m_expiry;
    std::optional<QString> m_text;
    std::vector<Scheduler::TimerId> m_clearings;
};
