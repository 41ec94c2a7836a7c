#pragma once

#include "agentmanager/AgentDiagnostics.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One text of the log panel, read off the GUI thread: set `source`, call reload()
// (setting a new source reloads by itself), show `text` once `loading` is false.
// A reload that overlaps an older one wins over it.
class AgentDiagnosticsLoader : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "agentLog", "cursorHooks", "cursorCliConfig", "codexConfig", "kimiConfig",
    // "permissionRequestLog" or "codexHookLog"; empty for no text (nothing is read).
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
public:
    explicit AgentDiagnosticsLoader(QObject* parent = nullptr);

    QString source() const { return m_source; }
    void setSource(const QString& source);
    QString text() const { return m_text; }
    bool loading() const { return m_loading; }

    Q_INVOKABLE void reload();

    static std::optional<AgentDiagnostics::Source> sourceFromName(const QString& name);

signals:
    void sourceChanged();
    void textChanged();
    void loadingChanged();
    void loaded();

private:
    void setLoading(bool loading);

    QString m_source;
    QString m_text;
    bool m_loading = false;
    quint64 m_generation = 0;
};
