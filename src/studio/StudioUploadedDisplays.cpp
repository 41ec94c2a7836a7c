#include "studio/StudioUploadedDisplays.h"

void StudioUploadedDisplays::recordUpload(QivletModeSlot slot, const QivletOLEDDraft& display)
{
    m_sent.insert(QivletModeSlots::rawValue(slot), display);
}

void StudioUploadedDisplays::recordUnknownContents(QivletModeSlot slot)
{
    m_sent.insert(QivletModeSlots::rawValue(slot), std::nullopt);
}

bool StudioUploadedDisplays::needsUpload(QivletModeSlot slot, const QivletOLEDDraft& display,
                                         const QivletOLEDDraft& lastWritten, std::optional<int> frameCount) const
{
    if (!frameCount || *frameCount == 0)
        return true;
    const auto sent = m_sent.constFind(QivletModeSlots::rawValue(slot));
    if (sent == m_sent.constEnd())
        return display != lastWritten;
    return !sent->has_value() || **sent != display;
}
