#pragma once

#include "platform/SecretBackend.h"

// The desktop's Secret Service through QtKeychain, never with its plain-file
// fallback.
class KeychainSecretBackend final : public SecretBackend {
public:
    explicit KeychainSecretBackend(QString service);

    void read(const QString& key, ReadDone done) override;
    void write(const QString& key, const QString& value, WriteDone done) override;
    void remove(const QString& key, WriteDone done) override;

private:
    QString m_service;
};
