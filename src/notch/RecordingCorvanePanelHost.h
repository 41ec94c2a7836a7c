#pragma once

#include "notch/CorvanePanelHost.h"

#include <QList>

// Test double: records every panel made and closed (a test may clear the records);
// the panel's screen is the one it was made on while `screensGone` does not name it.
class RecordingCorvanePanelHost final : public CorvanePanelHost {
public:
    struct Opened {
        ScreenFrame screen;
        QRectF frame;
        CorvaneStyle style;
    };

    QList<Opened> opened;
    int closed = 0;
    QList<QString> screensGone;

    void open(Corvane&, const ScreenFrame& screen, const QRectF& frame, const CorvaneStyle& style) override
    {
        close();
        opened << Opened{screen, frame, style};
        m_screen = screen.name;
        m_open = true;
    }
    void close() override
    {
        if (!m_open)
            return;
        m_open = false;
        ++closed;
    }
    bool isOpen() const override { return m_open; }
    std::optional<QString> screenName() const override
    {
        if (!m_open || screensGone.contains(m_screen))
            return std::nullopt;
        return m_screen;
    }

private:
    bool m_open = false;
    QString m_screen;
};
