#pragma once

#include "foundation/ManualScheduler.h"
#include "notch/CorvaneInfo.h"
#include "notch/CorvaneInfoLabels.h"
#include "notch/RecordingCorvanePanelHost.h"
#include "platform/FakeScreenLayout.h"

#include <QQmlEngine>
#include <QVariantMap>

#include <chrono>
#include <memory>
#include <vector>

// Info presenters for the screenshots (--presenters): each on a panel host that makes
// no window, on a desktop screen 1440 by 900 with a 32-point top panel, and moved at
// once to the state asked for, so that a view draws its controller
// (NotchContentView { controller: info.internalCorvane }).
class ScreenshotInfoPresenters final : public QObject {
    Q_OBJECT

public:
    explicit ScreenshotInfoPresenters(QQmlEngine& engine) : m_engine(engine)
    {
        m_screens.list = {m_screen};
        m_screens.axis = 900;
    }
    // The presenters go before the hosts, clock and screens their controllers use.
    ~ScreenshotInfoPresenters() override { qDeleteAll(findChildren<CorvaneInfo*>(Qt::FindDirectChildrenOnly)); }

    // `contents`: icon, title, description, compactLeading, compactTrailing, textColor
    // (each may be left out) and style ("notch", the default, or "floating");
    // `state`: "expanded", "compact" or "hidden".
    Q_INVOKABLE CorvaneInfo* make(const QVariantMap& contents, const QString& state)
    {
        auto& host = *m_hosts.emplace_back(std::make_unique<RecordingCorvanePanelHost>());
        const bool floating = contents.value(QStringLiteral("style")).toString() == QLatin1String("floating");
        auto* info = new CorvaneInfo(
            Corvane::Services{host, m_scheduler, m_screens}, m_engine,
            {CorvaneInfo::labelOfVariant(contents.value(QStringLiteral("icon"))),
             contents.value(QStringLiteral("title")).toString(),
             contents.contains(QStringLiteral("description"))
                 ? std::optional<QString>(contents.value(QStringLiteral("description")).toString())
                 : std::nullopt,
             CorvaneInfo::labelOfVariant(contents.value(QStringLiteral("compactLeading"))),
             CorvaneInfo::labelOfVariant(contents.value(QStringLiteral("compactTrailing")))},
            CorvaneHoverBehavior::keepVisible(), floating ? CorvaneStyle::floating(20) : CorvaneStyle::notch(15, 20),
            this);
        info->setTextColor(CorvaneInfoLabels::colorOf(contents.value(QStringLiteral("textColor"))));
        if (state == QLatin1String("expanded"))
            info->expandInPlace(m_screen);
        else if (state == QLatin1String("compact"))
            info->compactInPlace(m_screen);
        m_scheduler.advance(std::chrono::seconds(1));
        return info;
    }

private:
    QQmlEngine& m_engine;
    const ScreenFrame m_screen{QRectF(0, 0, 1440, 900), QRectF(0, 0, 1440, 868), QStringLiteral("screenshot")};
    ManualScheduler m_scheduler;
    FakeScreenLayout m_screens;
    std::vector<std::unique_ptr<RecordingCorvanePanelHost>> m_hosts;
};
