/*
 * Keeps a small state machine for each session in one vector: note() moves it by events, lapse()
 * by time. No clock is read here; callers pass `now`, and nextDeadline() tells when lapse() next
 * has something to do, both going by deadline(). answered(), setFollowed() and setWatched() change
 * only a session already kept, so they have no effect before note() has added it. What they set is
 * lost when the session rests, and a session added again starts with the defaults.
 */
#include "agent/ToolSessions.h"

#include <algorithm>

ToolSessions::Activity ToolSessions::activityOf(quint8 light)
{
    switch (light) {
    case 1:
    case 2:
    case 3:
    case 7: return Activity::work;
    case 5:
    case 8: return Activity::rest;
    case 0: return Activity::remind;
    default: return Activity::keep;
    }
}

std::optional<ToolSessions::Activity> ToolSessions::activityNamed(const QString& name)
{
    if (name == QLatin1String("work"))
        return Activity::work;
    if (name == QLatin1String("rest"))
        return Activity::rest;
    if (name == QLatin1String("keep"))
        return Activity::keep;
    if (name == QLatin1String("remind"))
        return Activity::remind;
    return std::nullopt;
}

QString ToolSessions::usableId(const QString& id)
{
    // A length of 128 still passes, 129 does not. An id with one unusable character is dropped
    // whole, not trimmed, so it can't come to equal another session's id.
    if (id.size() > kMaxIdLength)
        return {};
    const bool printable = std::all_of(id.begin(), id.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; });
    return printable ? id : QString();
}

bool ToolSessions::answeredByHook(const QString& tool, std::optional<qint64> lever)
{
    // An absent lever does not compare equal to 0, so without one only Cursor's hook counts as
    // answering.
    return lever == 0 || tool == QLatin1String("cursor");
}

bool ToolSessions::note(const Event& event, Time now)
{
    Session* session = find(event.tool, event.session);
    switch (event.activity) {
    case Activity::remind:
        return false;
    case Activity::rest:
        if (!session)
            return false;
        // Turns the pointer from find() into an iterator by its index. Erasing keeps the others in
        // order, which entries() relies on.
        m_sessions.erase(m_sessions.begin() + (session - m_sessions.data()));
        return true;
    case Activity::keep:
        // Puts off the idle limit only: an open request keeps its waitEnds, and an unknown session
        // is not added.
        if (session)
            session->lastEvent = now;
        return false;
    case Activity::work:
    case Activity::ask: {
        const State state = event.activity == Activity::ask ? State::waiting : State::working;
        // Worked out before add(), whose new session is already in the working state: compared
        // afterwards, a first prompt would seem to change nothing.
        const bool changed = !session || session->state != state;
        if (!session)
            session = &add(event.tool, event.session);
        session->state = state;
        session->lightAt = session->lastEvent = now;
        // A new event voids an earlier answer. A request leaves the light of the last work in
        // place, to be shown again once the wait is over.
        session->answered = false;
        if (state == State::waiting)
            session->waitEnds = now + kWaitLimit;
        else
            session->light = event.light;
        return changed;
    }
    }
    return false;
}

void ToolSessions::answered(const QString& tool, const QString& session, Time now)
{
    Session* found = find(tool, session);
    if (found && found->state == State::waiting) {
        // The minimum lets an answer only shorten the wait. For a request at 0 ms, waitEnds is
        // 30000: an answer at 500 brings it to 1500, one at 29500 leaves it at 30000.
        found->waitEnds = std::min(found->waitEnds, now + kAnsweredHold);
        found->answered = true;
    }
}

void ToolSessions::setFollowed(const QString& tool, const QString& session, bool followed, bool recordsApprovals)
{
    if (Session* found = find(tool, session)) {
        found->followed = followed;
        found->approvalsRecorded = followed && recordsApprovals;
    }
}

void ToolSessions::setWatched(const QString& tool, const QString& session, bool watched)
{
    if (Session* found = find(tool, session))
        found->watched = watched;
}

bool ToolSessions::has(const QString& tool, const QString& session) const { return find(tool, session) != nullptr; }

bool ToolSessions::isWaiting(const QString& tool, const QString& session) const
{
    const Session* found = find(tool, session);
    return found && found->state == State::waiting;
}

QList<ToolSessions::Lapse> ToolSessions::lapse(Time now)
{
    QList<Lapse> lapsed;
    for (auto it = m_sessions.begin(); it != m_sessions.end();) {
        const std::optional<Time> due = deadline(*it);
        // lastEvent stays as it was, so the idle check below may apply in the same pass: a request
        // at 0 ms, first looked at after 600000 ms, gives two lapses, the wait's end and then the
        // rest.
        if (it->state == State::waiting && due && now >= *due) {
            it->state = State::working;
            it->lightAt = now;
            lapsed.append({it->tool, it->id, false, now - it->lastEvent});
        }
        if (it->state == State::working && !toldByTranscript(*it) && now >= it->lastEvent + kIdleLimit) {
            lapsed.append({it->tool, it->id, true, now - it->lastEvent});
            it = m_sessions.erase(it);
        } else {
            ++it;
        }
    }
    return lapsed;
}

std::optional<ToolSessions::Time> ToolSessions::nextDeadline() const
{
    std::optional<Time> next;
    for (const Session& session : m_sessions) {
        // Time::max() stands in while no deadline has been found, so the first one found is taken.
        if (const std::optional<Time> due = deadline(session))
            next = std::min(next.value_or(Time::max()), *due);
    }
    return next;
}

QList<ToolSessions::Entry> ToolSessions::entries() const
{
    QList<Entry> list;
    list.reserve(qsizetype(m_sessions.size()));
    for (const Session& session : m_sessions)
        list.append({session.tool, session.state});
    return list;
}

std::optional<quint8> ToolSessions::light() const
{
    const Session* latest = nullptr;
    for (const Session& session : m_sessions) {
        // One waiting session decides at once, whatever the others show. Otherwise the latest
        // lightAt wins, and on a tie the session later in the list.
        if (session.state == State::waiting)
            return quint8(1);
        if (!latest || session.lightAt >= latest->lightAt)
            latest = &session;
    }
    return latest ? std::optional<quint8>(latest->light) : std::nullopt;
}

ToolSessions::Session* ToolSessions::find(const QString& tool, const QString& id)
{
    const auto it = std::find_if(m_sessions.begin(), m_sessions.end(),
                                 [&](const Session& session) { return session.id == id && session.tool == tool; });
    return it == m_sessions.end() ? nullptr : &*it;
}

const ToolSessions::Session* ToolSessions::find(const QString& tool, const QString& id) const
{
    // The cast is sound because the other find() only searches and changes nothing.
    return const_cast<ToolSessions*>(this)->find(tool, id);
}

ToolSessions::Session& ToolSessions::add(const QString& tool, const QString& id)
{
    // Makes room before adding, so the count never passes kMaxSessions. Both the erase and the
    // push may invalidate pointers from an earlier find(); the returned reference holds until the
    // list next changes.
    if (int(m_sessions.size()) >= kMaxSessions) {
        const auto quietest = std::min_element(m_sessions.begin(), m_sessions.end(),
                                               [](const Session& a, const Session& b) { return a.lastEvent < b.lastEvent; });
        m_sessions.erase(quietest);
    }
    m_sessions.push_back({.tool = tool, .id = id});
    return m_sessions.back();
}

std::optional<ToolSessions::Time> ToolSessions::deadline(const Session& session)
{
    // The condition reads as (not told, or answered) ? waitEnds : none. A followed and watched
    // session whose transcript records approvals thus waits without limit until answered() is
    // called; then the shortened waitEnds applies.
    if (session.state == State::waiting)
        return !(session.approvalsRecorded && toldByTranscript(session)) || session.answered ? std::optional<Time>(session.waitEnds)
                                                                                             : std::nullopt;
    return !toldByTranscript(session) ? std::optional<Time>(session.lastEvent + kIdleLimit) : std::nullopt;
}
