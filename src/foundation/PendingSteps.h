#pragma once

#include <functional>
#include <vector>

// Steps that wait for one moment (a start, a first answer): kept in order until
// release(), run at once afterwards.
class PendingSteps {
public:
    bool released() const { return m_released; }

    void runOrKeep(std::function<void()> step)
    {
        if (m_released)
            step();
        else
            m_steps.push_back(std::move(step));
    }

    // Runs the kept steps; a step that adds another runs it at once.
    void release()
    {
        if (m_released)
            return;
        m_released = true;
        auto steps = std::move(m_steps);
        m_steps.clear();
        for (auto& step : steps)
            step();
    }

private:
    bool m_released = false;
    std::vector<std::function<void()>> m_steps;
};
