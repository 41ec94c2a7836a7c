#pragma once

#include <QByteArray>
#include <QList>

// Splits a plug-in's output into lines at line feeds, with a limit on the length
// of one line (line feed not counted). A line over the limit, or a buffer
// without line feed that grows past it, is rejected: the buffer is emptied, and
// after a line-less overflow the rest of that line is skipped up to its line feed.
class PluginFrameBuffer {
public:
    struct Lines {
        QList<QByteArray> lines;  // complete lines before any rejection, in order
        bool oversized = false;
    };

    explicit PluginFrameBuffer(qsizetype maximumFrameBytes = 1048576) : m_maximum(maximumFrameBytes) {}

    qsizetype maximumFrameBytes() const { return m_maximum; }
    void setMaximumFrameBytes(qsizetype bytes) { m_maximum = bytes; }

    Lines append(const QByteArray& chunk);
    qsizetype pendingBytes() const { return m_buffer.size(); }

private:
    qsizetype m_maximum;
    QByteArray m_buffer;
    bool m_skipping = false;  // inside the tail of a rejected line
};
