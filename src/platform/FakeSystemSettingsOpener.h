#pragma once

#include "platform/SystemSettingsOpener.h"

#include <QSet>
#include <QStringList>

// Stand-in for tests: records every call in order (the address, or
// settingsApplication for the settings application) and answers at once; it
// opens the addresses in `accepted` (and the application while
// acceptsSettingsApplication) and refuses the rest.
class FakeSystemSettingsOpener final : public SystemSettingsOpener {
public:
    static constexpr const char* settingsApplication = "<settings application>";

    QStringList calls;
    // The calls that opened.
    QStringList opened;
    QSet<QString> accepted;
    bool acceptsSettingsApplication = false;

    FakeSystemSettingsOpener() = default;
    explicit FakeSystemSettingsOpener(QSet<QString> accepts) : accepted(std::move(accepts)) {}

    void open(const QString& address, Completion done) override { answer(address, accepted.contains(address), done); }
    bool canOpen(const QString& address) const override { return accepted.contains(address); }
    void openSettingsApplication(Completion done) override
    {
        answer(QString::fromLatin1(settingsApplication), acceptsSettingsApplication, done);
    }

private:
    void answer(const QString& call, bool opens, const Completion& done)
    {
        calls << call;
        if (opens)
            opened << call;
        if (done)
            done(opens);
    }
};
