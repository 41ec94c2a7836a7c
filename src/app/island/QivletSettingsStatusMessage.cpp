#include "app/island/QivletSettingsStatusMessage.h"

#include <algorithm>
#include <memory>

QivletSettingsStatusMessage::QivletSettingsStatusMessage(Scheduler& scheduler, std::function<void()> changed)
    : m_scheduler(scheduler), m_changed(std::move(changed))
{
}

QivletSettingsStatusMessage::~QivletSettingsStatusMessage()
{
    for (const Scheduler::TimerId id : m_clearings)
        m_scheduler.cancel(id);
}

void QivletSettingsStatusMessage::show(const QString& text)
{
    m_text = text;
    m_changed();
    // The id is known only once singleShot returns; the clearing drops it then.
    auto id = std::make_shared<Scheduler::TimerId>(0);
    *id = m_scheduler.singleShot(lifetime, [this, id] {
        m_clearings.erase(std::remove(m_clearings.begin(), m_clearings.end(), *id), m_clearings.end());
        m_text.reset();
        m_changed();
    });
    m_clearings.push_back(*id);
}
