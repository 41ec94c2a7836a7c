// What the module exports to SecretsModule (src/platform), with the type it declares.
#include "platform/SecretsModule.h"
#include "secrets/KeychainSecretBackend.h"

#include <QtGlobal>

extern "C" {

Q_DECL_EXPORT SecretBackend* qivlet_secrets_make_backend(const QString& service)
{
    return new KeychainSecretBackend(service);
}
}

static_assert(std::is_same_v<decltype(&qivlet_secrets_make_backend), SecretsModule::MakeBackend>);
