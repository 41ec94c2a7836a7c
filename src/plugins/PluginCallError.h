#pragma once

#include "plugins/JSONRPCError.h"
#include "plugins/PluginClientError.h"

#include <QString>

#include <variant>

// Why a call to a plug-in failed: a client error (not running, time-out, process
// ended, frame too large), the plug-in's own error object, cancellation by the
// caller, or a failure to write the request (non-finite number, closed input,
// a plug-in that stopped reading).
class PluginCallError {
public:
    struct Cancelled {
        bool operator==(const Cancelled&) const = default;
    };
    struct WriteFailure {
        QString description;
        bool operator==(const WriteFailure&) const = default;
    };

    PluginCallError(PluginClientError error) : m_error(std::move(error)) {}
    PluginCallError(JSONRPCError error) : m_error(std::move(error)) {}
    PluginCallError(Cancelled cancelled) : m_error(cancelled) {}
    PluginCallError(WriteFailure failure) : m_error(std::move(failure)) {}

    const PluginClientError* clientError() const { return std::get_if<PluginClientError>(&m_error); }
    const JSONRPCError* rpcError() const { return std::get_if<JSONRPCError>(&m_error); }
    bool isCancelled() const { return std::holds_alternative<Cancelled>(m_error); }
    const WriteFailure* writeFailure() const { return std::get_if<WriteFailure>(&m_error); }

    bool operator==(const PluginCallError& other) const = default;

    // One line for diagnostics.
    QString description() const;

private:
    std::variant<PluginClientError, JSONRPCError, Cancelled, WriteFailure> m_error;
};
