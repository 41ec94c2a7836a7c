/*
 * Swaps the studio a model follows, cutting the old connections first so a former studio no longer
 * drives it.
 */
#include "app/studio/StudioBoundModel.h"

void StudioBoundModel::setStudio(QivletStudioViewModel* studio)
{
    if (studio == m_studio)
        return;
    for (const auto& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_studio = studio;
    if (studio)
        m_connections = follow(*studio);
    emit studioChanged();
    studioReplaced();
}
