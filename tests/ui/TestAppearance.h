#pragma once

#include "foundation/UserDefaults.h"
#include "ui/FakeDesktopColorScheme.h"
#include "ui/QivletAppearance.h"

#include <QTemporaryDir>

#include <memory>

// An appearance on a throw-away user-defaults file and a fake desktop, installed as
// the process's appearance for the lifetime of the object.
struct TestAppearance {
    explicit TestAppearance(QivletAppearanceMode::Value mode = QivletAppearanceMode::Light)
    {
        appearance.setModeValue(mode);
        QivletAppearance::setShared(&appearance);
    }
    ~TestAppearance() { QivletAppearance::setShared(nullptr); }

    QTemporaryDir dir;
    std::unique_ptr<UserDefaults> defaults{UserDefaults::atPath(dir.filePath(QStringLiteral("defaults.json")))};
    FakeDesktopColorScheme desktop;
    QivletAppearance appearance{*defaults, desktop};
};
