/*
 * Keeps a socket path and a scheduler and builds a new SocketBleCentral from them on each request.
 */
#include "platform/SocketBleTransport.h"

#include "platform/SocketBleCentral.h"

SocketBleTransport::SocketBleTransport(QString socketPath, Scheduler& scheduler)
    : m_path(std::move(socketPath)), m_scheduler(scheduler)
{
}

std::unique_ptr<BleCentral> SocketBleTransport::createCentral()
{
    return std::make_unique<SocketBleCentral>(m_path, m_scheduler);
}
