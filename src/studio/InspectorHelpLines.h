#pragma once

#include "studio/QivletKeyDraft.h"
#include "studio/QivletModeSlot.h"
#include "studio/QivletStudioPart.h"

#include <QString>
#include <QStringList>

// The inspector header's hover help: a title and the lines for the selected part
// (for a key, built from the key, its role and the selected mode).
namespace InspectorHelpLines {

// The part's name followed by " · 说明".
QString title(QivletStudioPart part);
QStringList lines(QivletStudioPart part, bool firstGeneration, QivletModeSlot mode, const QivletKeyDraft& key);
QStringList keyLines(QivletModeSlot mode, const QivletKeyDraft& key);

}  // namespace InspectorHelpLines
