#include "agentmanager/AgentAlertText.h"

namespace AgentAlertText {

QString plain(QString text)
{
    text.remove(QStringLiteral("**"));
    text.remove(QLatin1Char('`'));
    return text;
}

}  // namespace AgentAlertText
