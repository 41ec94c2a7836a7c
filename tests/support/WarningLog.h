#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Every warning and error logged while it lives, passed on to the handler before it.
class WarningLog {
public:
    WarningLog()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&WarningLog::collect);
    }
    ~WarningLog()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;

    QStringList lines;
    QStringList categories;  // of each line, at the same position

private:
    static void collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        // The renderer choice of a later scene in the same program is not the page's.
        if (s_current && type != QtDebugMsg && type != QtInfoMsg
            && !message.startsWith(QLatin1String("Scenegraph already initialized"))) {
            s_current->lines << message;
            s_current->categories << QString::fromLatin1(context.category ? context.category : "");
        }
        if (s_current && s_current->m_previous)
            s_current->m_previous(type, context, message);
    }
    static inline WarningLog* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
};
