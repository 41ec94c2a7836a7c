#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Every message logged while it lives that `keep` takes, passed on to the handler before it.
class CapturedLog {
public:
    using Keep = bool (*)(QtMsgType type, const QMessageLogContext& context, const QString& message);
    explicit CapturedLog(Keep keep) : m_keep(keep)
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&CapturedLog::collect);
    }
    ~CapturedLog()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    QStringList lines;
    QStringList categories;  // of each line, at the same position

private:
    static void collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (s_current && s_current->m_keep(type, context, message)) {
            s_current->lines << message;
            s_current->categories << QString::fromLatin1(context.category ? context.category : "");
        }
        if (s_current && s_current->m_previous)
            s_current->m_previous(type, context, message);
    }
    static inline CapturedLog* s_current = nullptr;
    Keep m_keep;
    QtMessageHandler m_previous = nullptr;
};

// Every warning and error logged while it lives.
class WarningLog : public CapturedLog {
public:
    WarningLog() : CapturedLog(&isWarning) {}

private:
    static bool isWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        // The renderer choice of a later scene in the same program is not the page's.
        return type != QtDebugMsg && type != QtInfoMsg && !message.startsWith(QLatin1String("Scenegraph already initialized"));
    }
};
