#pragma once

#include "plugins/JSONRPCID.h"

#include <QString>

#include <optional>

// Errors of the plug-in client. processTerminated carries the exit status when
// there is one; unknownResponseID and decodingFailed are part of the type but
// nothing raises them (unmatched responses are dropped silently).
class PluginClientError {
public:
    enum class Case { ProcessTerminated, UnknownResponseID, DecodingFailed, NotRunning, Timeout, FrameTooLarge, UnreadableOutput, LogFlood };

    static PluginClientError processTerminated(std::optional<qint32> status) { return {Case::ProcessTerminated, status, {}, {}}; }
    static PluginClientError unknownResponseID(std::optional<JSONRPCID> id) { return {Case::UnknownResponseID, {}, std::move(id), {}}; }
    static PluginClientError decodingFailed(QString text) { return {Case::DecodingFailed, {}, {}, std::move(text)}; }
    static PluginClientError notRunning() { return {Case::NotRunning, {}, {}, {}}; }
    static PluginClientError timeout() { return {Case::Timeout, {}, {}, {}}; }
    static PluginClientError frameTooLarge() { return {Case::FrameTooLarge, {}, {}, {}}; }
    // The plug-in kept writing output that is no message of the protocol, and was stopped.
    static PluginClientError unreadableOutput() { return {Case::UnreadableOutput, {}, {}, {}}; }
    // The plug-in wrote to its standard error or log far faster than a log can take, and was stopped.
    static PluginClientError logFlood() { return {Case::LogFlood, {}, {}, {}}; }

    Case kind() const { return m_case; }
    std::optional<qint32> status() const { return m_status; }
    const std::optional<JSONRPCID>& responseID() const { return m_id; }
    const QString& text() const { return m_text; }

    bool operator==(const PluginClientError& other) const = default;

    // A diagnostic form such as "processTerminated(status: 1)"; no user sees it
    // unless a caller chooses to show it.
    QString description() const;

private:
    PluginClientError(Case kind, std::optional<qint32> status, std::optional<JSONRPCID> id, QString text)
        : m_case(kind), m_status(status), m_id(std::move(id)), m_text(std::move(text)) {}

    Case m_case;
    std::optional<qint32> m_status;
    std::optional<JSONRPCID> m_id;
    QString m_text;
};
