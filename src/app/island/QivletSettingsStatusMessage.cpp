/*
 * Shows a message and clears it later through a timer of its own, keeping the pending timer ids so
 * that the destructor can cancel them.
 */
#include "app/island/QivletSettingsStatusMessage.h"

#include <algorithm>
#include <memory>

QivletSettingsStatusMessage::QivletSettingsStatusMessage(Scheduler& scheduler, std::function<void()> changed,
                                                         std::chrono::milliseconds shownFor, Expiry expiry)
    : m_scheduler(scheduler), m_changed(std::move(changed)), m_shownFor(shownFor), m_expiry(expiry)
{
}

QivletSettingsStatusMessage::~QivletSettingsStatusMessage()
{
    // The callbacks capture this, so none may run once the object is gone.
    for (const Scheduler::TimerId id : m_clearings)
        m_scheduler.cancel(id);
}

void QivletSettingsStatusMessage::show(const QString& text)
{
    m_text = text;
    m_changed();
    // The id is known only once singleShot returns; the clearing drops it then.
    auto id = std::make_shared<Scheduler::TimerId>(0);
    *id = m_scheduler.singleShot(m_shownFor, [this, id, text] {
        m_clearings.erase(std::remove(m_clearings.begin(), m_clearings.end(), *id), m_clearings.end());
        // With whateverShows and 2000 ms, a text shown at 0 and replaced at 1500 is cleared at
        // 2000; the timer due at 3500 then changes nothing.
        if (m_expiry == Expiry::whateverShows || m_text == text)
            setText(std::nullopt);
    });
    m_clearings.push_back(*id);
}

void QivletSettingsStatusMessage::clear() { setText(std::nullopt); }

void QivletSettingsStatusMessage::setText(std::optional<QString> text)
{
    if (text == m_text)
        return;
    m_text = std::move(text);
    m_changed();
}
