#pragma once

#include "studio/QivletKeyRole.h"
#include "studio/QivletStudioPart.h"

#include <QString>

#include <optional>

// How the studio names each keyboard part: the inspector header and the status bar
// use the name, symbol and subtitle; the part tabs their short label and tooltip.
struct StudioPartInfo {
    QString name;
    QString symbol;
    QString subtitle;
    int helpWidth = 300;  // the header's help popover, in points
    QString tabLabel;

    // The name, " · " and the subtitle.
    QString tooltip() const;
};

namespace StudioPartTable {

StudioPartInfo info(QivletStudioPart part);
// key1 voice, key2 approve, key3 reject, key4 submit; no role for the other parts.
std::optional<QivletKeyRole> keyRole(QivletStudioPart part);

}  // namespace StudioPartTable
