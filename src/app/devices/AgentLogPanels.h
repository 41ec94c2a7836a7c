#pragma once

#include <QString>
#include <QStringList>

// The seven panels of the my-device page's diagnostic log sheet, in picker order:
// their titles and the diagnostics source (AgentDiagnosticsLoader) each one shows.
namespace AgentLogPanels {

inline constexpr int count = 7;
// The panel with the merge of Cursor's two allow lists.
inline constexpr int cursorCliConfigPanel = 3;

QStringList titles();
// The loader's source of panel 0-6; empty for any other value.
QString source(int panel);

}  // namespace AgentLogPanels
