#pragma once

#include "platform/SecretBackend.h"

#include <QString>

#include <memory>

// The secret service's layer over QtKeychain (src/secrets) lives in a module of its own,
// lib/libqivlet-secrets.so beside the program's folder, opened when the secrets are first
// read: QtKeychain and the libraries it loads cost the start nothing. Each call makes a
// new backend; null when the module cannot be opened (errorString() says why).
// GUI thread.
namespace SecretsModule {

// The items of `service` (see KeychainSecretBackend).
std::unique_ptr<SecretBackend> makeBackend(const QString& service);
QString errorString();

// What the module exports, unmangled; it gives a new backend the caller owns.
using MakeBackend = SecretBackend* (*)(const QString& service);
inline constexpr char makeBackendName[] = "qivlet_secrets_make_backend";

}  // namespace SecretsModule
