#pragma once

#include "platform/SecretBackend.h"

#include <QString>

#include <functional>
#include <memory>

// The desktop's secret service (KeychainSecretBackend), made by the secrets module on the
// first operation; loaded from then on. Without the module the service cannot be reached:
// the first operation says why, once, and every operation answers Failed (later, as the
// service would), so the store keeps its secrets in memory for the run.
class OnDemandSecretBackend final : public SecretBackend {
public:
    // Makes the backend of `service`; null, with `whyNot` set, when it cannot.
    using Make = std::function<std::unique_ptr<SecretBackend>(const QString& service, QString& whyNot)>;

    explicit OnDemandSecretBackend(QString service, Make make = madeByModule);
    ~OnDemandSecretBackend() override;

    void read(const QString& key, ReadDone done) override;
    void write(const QString& key, const QString& value, WriteDone done) override;
    void remove(const QString& key, WriteDone done) override;

    bool isLoaded() const { return m_backend != nullptr; }

    static std::unique_ptr<SecretBackend> madeByModule(const QString& service, QString& whyNot);

private:
    SecretBackend* backend();

    QString m_service;
    Make m_make;
    std::unique_ptr<SecretBackend> m_backend;
    bool m_tried = false;
};
