/*
 * Holds one line of text and decides when it gives way. set() ties the line to a predicate or
 * starts its reading time; reconsider(), called after state changes, puts the resting line in its
 * place once the predicate fails or, for a standing line, once the reading is over.
 */
#include "studio/StudioStatusLine.h"

#include <utility>

StudioStatusLine::StudioStatusLine(Scheduler& scheduler, QString initial, Rules rules)
    : m_text(std::move(initial)), m_rules(std::move(rules)), m_reading(scheduler), m_read(true)
{
}

bool StudioStatusLine::set(const QString& text, Holds holds)
{
    m_holds = std::move(holds);
    m_read = false;
    if (m_holds) {
        m_reading.cancel();
    } else {
        m_reading.startSingleShot(kReadingTime, [this] {
            m_read = true;
            if (m_rules.read)
                m_rules.read();
        });
    }
    // The new predicate already applies here even when the text is the same.
    if (text == m_text)
        return false;
    m_text = text;
    return true;
}

bool StudioStatusLine::reconsider()
{
    if (m_holds) {
        if (m_holds())
            return false;
    } else if (!m_read || (m_rules.writing && m_rules.writing())) {
        return false;
    }
    Line line = m_rules.resting();
    if (!m_holds && !line.standing)
        return false;
    return set(line.text, std::move(line.holds));
}

QString StudioStatusLine::beside() const
{
    if (!m_rules.resting)
        return {};
    const Line line = m_rules.resting();
    return line.standing && line.text != m_text ? line.text : QString();
}
