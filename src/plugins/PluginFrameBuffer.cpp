/*
 * Cuts a stream of arbitrary chunks into lines, keeping an unfinished tail for the next call and
 * rejecting what exceeds the limit.
 */
#include "plugins/PluginFrameBuffer.h"

#include <algorithm>

PluginFrameBuffer::Lines PluginFrameBuffer::append(const QByteArray& chunk)
{
    Lines result;
    qsizetype from = 0;
    // The tail of a rejected line is thrown away unbuffered; normal splitting resumes just after
    // its line feed.
    if (m_skipping) {
        const qsizetype newline = chunk.indexOf('\n');
        if (newline < 0)
            return result;
        m_skipping = false;
        from = newline + 1;
    }
    // What was kept from before holds no line feed: search only the new bytes.
    qsizetype searchFrom = m_buffer.size();
    m_buffer.append(chunk.constData() + from, chunk.size() - from);

    qsizetype start = 0;
    for (;;) {
        const qsizetype newline = m_buffer.indexOf('\n', std::max(start, searchFrom));
        if (newline < 0)
            break;
        // With a limit of 4, "abcd" passes and "abcde" does not. No skipping is needed here, since
        // the line feed has already arrived.
        if (newline - start > m_maximum) {
            m_buffer.clear();
            result.oversized = true;
            return result;
        }
        result.lines.append(m_buffer.mid(start, newline - start));
        start = newline + 1;
    }
    m_buffer.remove(0, start);
    if (m_buffer.size() > m_maximum) {
        m_buffer.clear();
        m_skipping = true;
        result.oversized = true;
    }
    return result;
}
