/*
 * Turns an error into one line of diagnostic text: the case name, with its status, id or text in
 * brackets where it carries one. A missing value is written as "nil".
 */
#include "plugins/PluginClientError.h"

QString PluginClientError::description() const
{
    switch (m_case) {
    case Case::ProcessTerminated:
        return QStringLiteral("processTerminated(status: %1)").arg(m_status ? QString::number(*m_status) : QStringLiteral("nil"));
    case Case::UnknownResponseID: {
        QString id = QStringLiteral("nil");
        // An integer id 7 prints as 7 and a string id as "7" in quotes, so the two stay distinct.
        // An id that is neither prints as null, while no id at all keeps "nil".
        if (m_id && m_id->asInt())
            id = QString::number(*m_id->asInt());
        else if (m_id && m_id->asString())
            id = QLatin1Char('"') + *m_id->asString() + QLatin1Char('"');
        else if (m_id)
            id = QStringLiteral("null");
        return QStringLiteral("unknownResponseID(%1)").arg(id);
    }
    case Case::DecodingFailed:
        return QStringLiteral("decodingFailed(%1)").arg(m_text);
    case Case::NotRunning:
        return QStringLiteral("notRunning");
    case Case::Timeout:
        return QStringLiteral("timeout");
    case Case::FrameTooLarge:
        return QStringLiteral("frameTooLarge");
    case Case::UnreadableOutput:
        return QStringLiteral("unreadableOutput");
    case Case::LogFlood:
        return QStringLiteral("logFlood");
    }
    return {};
}
