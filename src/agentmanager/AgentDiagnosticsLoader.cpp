/*
 * Loads one diagnostics text on a worker thread and publishes it through properties and signals.
 * Each reload() takes a new generation number, and a finished read is used only while its number
 * is still the newest, so a slow older read cannot overwrite a later one.
 */
#include "agentmanager/AgentDiagnosticsLoader.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

AgentDiagnosticsLoader::AgentDiagnosticsLoader(QObject* parent) : QObject(parent) {}

std::optional<AgentDiagnostics::Source> AgentDiagnosticsLoader::sourceFromName(const QString& name)
{
    using Source = AgentDiagnostics::Source;
    static const std::pair<const char*, Source> kNames[] = {
        {"agentLog", Source::AgentLog},
        {"cursorHooks", Source::CursorHooks},
        {"cursorCliConfig", Source::CursorCliConfig},
        {"codexConfig", Source::CodexConfig},
        {"kimiConfig", Source::KimiConfig},
        {"permissionRequestLog", Source::PermissionRequestLog},
        {"codexHookLog", Source::CodexHookLog},
    };
    for (const auto& [text, source] : kNames) {
        if (name == QLatin1String(text))
            return source;
    }
    return std::nullopt;
}

void AgentDiagnosticsLoader::setSource(const QString& source)
{
    if (source == m_source)
        return;
    m_source = source;
    emit sourceChanged();
    reload();
}

void AgentDiagnosticsLoader::reload()
{
    // Raised before the checks below, so that emptying the source also makes a read still in
    // flight obsolete.
    const quint64 generation = ++m_generation;
    if (m_source.isEmpty()) {
        if (!m_text.isEmpty()) {
            m_text.clear();
            emit textChanged();
        }
        setLoading(false);
        return;
    }
    const std::optional<AgentDiagnostics::Source> source = sourceFromName(m_source);
    if (!source) {
        qWarning("AgentDiagnosticsLoader: unknown source \"%s\"", qPrintable(m_source));
        setLoading(false);
        return;
    }
    setLoading(true);
    auto* watcher = new QFutureWatcher<QString>(this);
    // With `this` as context the handler is not called once the loader is gone. The read itself
    // captures just the source value and may outlive it.
    connect(watcher, &QFutureWatcher<QString>::finished, this, [this, watcher, generation] {
        const QString text = watcher->result();
        watcher->deleteLater();
        // `loading` is left as it is here: the newer reload() has set it and settles it itself.
        if (generation != m_generation)
            return;
        if (text != m_text) {
            m_text = text;
            emit textChanged();
        }
        setLoading(false);
        emit loaded();
    });
    // Set after connect(), so that a read that ends quickly cannot finish unnoticed.
    watcher->setFuture(QtConcurrent::run([source = *source] { return AgentDiagnostics::read(source); }));
}

void AgentDiagnosticsLoader::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}
