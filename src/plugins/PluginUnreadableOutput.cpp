#include "plugins/PluginUnreadableOutput.h"

#include <algorithm>

PluginUnreadableOutput::Verdict PluginUnreadableOutput::note(qsizetype bytes, std::chrono::milliseconds now, bool loggable)
{
    if (m_lines == 0)
        m_first = m_last = now;
    // The allowance refills at the rate a plug-in may keep up, up to the burst.
    m_allowance = std::min<double>(burstLines, m_allowance + double((now - m_last).count()) * linesPerSecond / 1000.0);
    m_last = now;
    ++m_lines;
    m_bytes += bytes;
    Verdict verdict;
    if (loggable) {
        ++m_loggable;
        verdict.log = m_loggable <= loggedLines;
        verdict.lastLogged = m_loggable == loggedLines + 1;
    }
    if (m_allowance < 1.0)
        verdict.stop = true;
    else
        m_allowance -= 1.0;
    return verdict;
}
