/*
 * Opens the module and looks up its maker function once, on the first call that needs it, then
 * keeps the outcome for the run, so a failed open is not tried again.
 */
#include "platform/SecretsModule.h"

#include "platform/OnDemandLibrary.h"

namespace {

OnDemandLibrary& secretsLibrary()
{
    static OnDemandLibrary module(OnDemandLibrary::besideProgram(QStringLiteral("libqivlet-secrets.so")));
    return module;
}

SecretsModule::MakeBackend secretsMaker()
{
    static const SecretsModule::MakeBackend loaded = []() -> SecretsModule::MakeBackend {
        OnDemandLibrary& module = secretsLibrary();
        if (!module.open())
            return nullptr;
        const auto make = reinterpret_cast<SecretsModule::MakeBackend>(module.symbol(SecretsModule::makeBackendName));
        // The pointer is used only if the library is complete after the lookup; otherwise null is
        // kept.
        return module.complete() ? make : nullptr;
    }();
    return loaded;
}

}  // namespace

std::unique_ptr<SecretBackend> SecretsModule::makeBackend(const QString& service)
{
    const MakeBackend make = secretsMaker();
    return std::unique_ptr<SecretBackend>(make ? make(service) : nullptr);
}

QString SecretsModule::errorString() { return secretsMaker() ? QString() : secretsLibrary().errorString(); }
