/*
 * Holds one timed notice, whose title is mirrored to the island, and a separate list of standing
 * notices that only closeStanding() shortens. Showing and hiding both change the state first, then
 * update the island, then emit changed().
 */
#include "app/InAppNotice.h"

#include "app/StoredFileNotice.h"
#include "foundation/StoredFileProblems.h"
#include "island/NimboBarState.h"

#include <QVariantMap>

InAppNotice::InAppNotice(Scheduler& scheduler, QObject* parent) : QObject(parent), m_hide(scheduler) {}

void InAppNotice::setIsland(NimboBarState* island)
{
    m_island = island;
    updateIsland();
}

void InAppNotice::show(const QString& title, const QString& body)
{
    m_title = title;
    m_body = body;
    m_shown = true;
    m_hide.startSingleShot(shownFor, [this] { hide(); });
    updateIsland();
    emit changed();
}

void InAppNotice::hide()
{
    m_shown = false;
    updateIsland();
    emit changed();
}

void InAppNotice::updateIsland()
{
    // hide() leaves the title and body in place, so m_shown decides here: a hidden notice counts
    // as an empty title. A text the island already has is not set again.
    if (m_island && m_island->notice() != (m_shown ? m_title : QString()))
        m_island->setNotice(m_shown ? m_title : QString());
}

void InAppNotice::showStanding(const QString& title, const QString& body)
{
    m_standing.append(QVariantMap{{QStringLiteral("title"), title}, {QStringLiteral("body"), body}});
    emit standingChanged();
}

void InAppNotice::closeStanding(int index)
{
    // An index outside the list is ignored: with two notices, -1 and 2 change nothing.
    if (index < 0 || index >= m_standing.size())
        return;
    m_standing.removeAt(index);
    emit standingChanged();
}

void InAppNotice::followStoredFileProblems(StoredFileProblems& problems)
{
    const auto tell = [this](const StoredFileProblem& problem) {
        const StoredFileNotice notice = StoredFileNotice::of(problem);
        showStanding(notice.title, notice.body);
    };
    // Problems already told are added before the connection is made, which keeps them ahead of
    // those it delivers.
    for (const StoredFileProblem& problem : problems.told())
        tell(problem);
    // Queued where a store reports from another thread.
    connect(&problems, &StoredFileProblems::reported, this, tell);
}
