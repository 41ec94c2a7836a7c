/*
 * Sorts light state numbers into work begun, work ended or no news; note() keeps the last definite
 * answer.
 */
#include "agent/ToolWork.h"

std::optional<bool> ToolWork::reportedBy(quint8 state)
{
    switch (state) {
    case 1:
    case 2:
    case 3:
    case 7: return true;
    case 5:
    case 8: return false;
    default: return std::nullopt;
    }
}

bool ToolWork::note(quint8 state)
{
    if (const std::optional<bool> reported = reportedBy(state))
        m_working = *reported;
    return m_working;
}
