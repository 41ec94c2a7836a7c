#pragma once

#include "platform/KeyEventTap.h"

#include <optional>

// Stand-in for tests: events are sent by hand and their verdict returned.
class FakeKeyEventTap final : public KeyEventTap {
public:
    bool setKeys(const QList<TapKey>& newKeys) override
    {
        keys = newKeys;
        return !refusesKeys && held.isEmpty();
    }
    bool start(Handler handler) override
    {
        ++starts;
        if (refuses || !held.isEmpty())
            return false;
        m_handler = std::move(handler);
        return true;
    }
    void stop() override
    {
        ++stops;
        m_handler = nullptr;
    }
    void reenable() override { ++reenables; }
    bool isInstalled() const override { return static_cast<bool>(m_handler); }
    QList<TapKey> heldElsewhere() const override { return held; }

    // The handler's verdict; none while no tap is installed.
    std::optional<Verdict> send(const TappedKeyEvent& event) const
    {
        if (!m_handler)
            return std::nullopt;
        return m_handler(event);
    }

    bool refuses = false;
    bool refusesKeys = false;
    // Keys another program holds: every start and setKeys() is refused while any is.
    QList<TapKey> held;
    QList<TapKey> keys;
    int starts = 0;
    int stops = 0;
    int reenables = 0;

private:
    Handler m_handler;
};
