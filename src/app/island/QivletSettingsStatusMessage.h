#pragma once

#include "foundation/Scheduler.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The confirmation line of a settings editor: each message shown schedules its own
// clearing 2.0 s later, which clears whatever shows by then (a second message within
// the two seconds goes with the first one's clearing). The pending clearings are
// dropped with the line.
class QivletSettingsStatusMessage {
public:
    static constexpr std::chrono::milliseconds lifetime{2000};

    // `changed` runs after every change of the text.
    QivletSettingsStatusMessage(Scheduler& scheduler, std::function<void()> changed);
    ~QivletSettingsStatusMessage();
    QivletSettingsStatusMessage(const QivletSettingsStatusMessage&) = delete;
    QivletSettingsStatusMessage& operator=(const QivletSettingsStatusMessage&) = delete;

    const std::optional<QString>& text() const { return m_text; }
    void show(const QString& text);

private:
    Scheduler& m_scheduler;
    std::function<void()> m_changed;
    std::optional<QString> m_text;
    std::vector<Scheduler::TimerId> m_clearings;
};
