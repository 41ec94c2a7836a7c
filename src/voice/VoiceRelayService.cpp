#include "voice/VoiceRelayService.h"

#include "foundation/Clock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Paths.h"
#include "foundation/TextLog.h"
#include "foundation/UserDefaults.h"
#include "studio/QivletModeNameStore.h"
#include "voice/VoiceFunctionRelay.h"
#include "voice/VoiceKeyCodes.h"
#include "voice/VoiceKeyHandler.h"
#include "voice/VoiceRoutes.h"

#include <QJSEngine>
#include <QMetaObject>

namespace {

const QString kWorkModeChanged = QStringLiteral("lab.morvu.qivletconfig.keyboardWorkModeChanged");

QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

}  // namespace

VoiceRelayService::VoiceRelayService(Options options, QObject* parent)
    : QObject(parent),
      m_tap(options.tap),
      m_notifications(options.notifications ? options.notifications : &NotificationCenter::defaultCenter()),
      m_clock(options.clock ? options.clock : &Clock::system()),
      m_defaults(options.defaults ? options.defaults : &UserDefaults::standard()),
      m_log(TextLog::open(options.logPath.isEmpty() ? Paths::voiceRelayLog() : options.logPath)),
      m_statusMessage(QStringLiteral("等待语音路由初始化。")),
      m_activeRouteSummary(QString::fromUtf16(VoiceRoutes::kNoRoutesSummary)),
      m_lastPermissionCheckSummary(QStringLiteral("尚未检查权限。"))
{
    m_notifications->observe(kWorkModeChanged, this, [this](const QVariantMap& info) { applyWorkMode(info); });
}

VoiceRelayService::~VoiceRelayService()
{
    if (m_tap && m_isListening)
        m_tap->stop();
}

VoiceRelayService& VoiceRelayService::shared()
{
    // Lives as long as the process; no key event tap until the platform offers one.
    static VoiceRelayService* const instance = new VoiceRelayService(Options{});
    return *instance;
}

VoiceRelayService* VoiceRelayService::create(QQmlEngine*, QJSEngine*)
{
    VoiceRelayService* service = &shared();
    QJSEngine::setObjectOwnership(service, QJSEngine::CppOwnership);
    return service;
}

void VoiceRelayService::appendDiagnostic(const QString& message)
{
    m_log->post(TextLog::isoLine(m_clock->now(), message));
}

void VoiceRelayService::setPermissions(bool inputMonitoring, bool accessibility)
{
    m_inputMonitoringGranted = inputMonitoring;
    m_accessibilityGranted = accessibility;
    refreshStatusMessage();
}

QString VoiceRelayService::modeName(QivletModeSlot slot) const
{
    const int number = QivletModeSlots::rawValue(slot);
    const QMap<int, QString> custom = QivletModeNameStore(*m_defaults).load();
    if (const auto it = custom.find(number); it != custom.end())
        return *it;
    static const char* const builtIn[] = {"Claude", "Cursor", "Codex", "custom"};
    return QString::fromLatin1(builtIn[number]);
}

void VoiceRelayService::applyWorkMode(const QVariantMap& userInfo)
{
    const QVariant value = userInfo.value(QStringLiteral("workMode"));
    const int typeId = value.metaType().id();
    const bool isInteger = typeId == QMetaType::Int || typeId == QMetaType::LongLong || typeId == QMetaType::UInt
                           || typeId == QMetaType::ULongLong || typeId == QMetaType::Short
                           || typeId == QMetaType::UShort || typeId == QMetaType::UChar || typeId == QMetaType::SChar;
    if (!isInteger)
        return;
    m_workMode = QivletModeSlots::fromRaw(value.toLongLong()).value_or(QivletModeSlot::mode0);
    appendDiagnostic(QStringLiteral("keyboard work mode (hardware) → %1 (%2)")
                         .arg(QivletModeSlots::rawValue(m_workMode))
                         .arg(modeName(m_workMode)));
}

void VoiceRelayService::updateRoutes(const QivletStudioDraft& draft)
{
    QList<VoiceRoute> routes = VoiceRoutes::buildRoutes(draft);
    if (routes != m_routes && m_functionRelay)
        m_functionRelay->releaseHoldIfNeeded();
    m_routes = std::move(routes);
    const QString summary = VoiceRoutes::summary(m_routes);
    QMetaObject::invokeMethod(
        this,
        [this, summary] {
            m_activeRouteSummary = summary;
            refreshStatusMessage();
        },
        Qt::QueuedConnection);
}

void VoiceRelayService::ensureMonitorsIfPossible()
{
    if (m_tap && m_tap->isInstalled()) {
        m_isListening = true;
        refreshStatusMessage();
        return;
    }
    if (!m_inputMonitoringGranted || !m_accessibilityGranted) {
        m_isListening = false;
        refreshStatusMessage();
        return;
    }
    if (!m_tap || !m_tap->start([this](const TappedKeyEvent& event) { return handleTappedEvent(event); })) {
        appendDiagnostic(QStringLiteral("event tap create failed (缺辅助功能或输入监控权限?)"));
        m_isListening = false;
        refreshStatusMessage();
        return;
    }
    m_isListening = true;
    appendDiagnostic(QStringLiteral("cg event tap started"));
    refreshStatusMessage();
}

void VoiceRelayService::stopMonitors()
{
    if (m_tap && m_tap->isInstalled())
        m_tap->stop();
    if (m_functionRelay)
        m_functionRelay->releaseHoldIfNeeded();
    m_isListening = false;
    appendDiagnostic(QStringLiteral("cg event tap stopped"));
    refreshStatusMessage();
}

KeyEventTap::Verdict VoiceRelayService::handleTappedEvent(const TappedKeyEvent& event)
{
    using Verdict = KeyEventTap::Verdict;
    if (event.type == TappedKeyEvent::tapDisabledByTimeout || event.type == TappedKeyEvent::tapDisabledByUserInput) {
        if (m_tap && m_tap->isInstalled()) {
            m_tap->reenable();
            appendDiagnostic(event.type == TappedKeyEvent::tapDisabledByTimeout
                                 ? QStringLiteral("cg event tap re-enabled after timeout")
                                 : QStringLiteral("cg event tap re-enabled after user input"));
        }
        return Verdict::pass;
    }
    if (event.userData == syntheticEventUserData)
        return Verdict::pass;
    if (event.type != TappedKeyEvent::keyDown && event.type != TappedKeyEvent::keyUp)
        return Verdict::pass;

    const quint16 keyCode = event.keyCode;
    if (keyCode == VoiceKeyCodes::kEmojiShadow && m_shadowSuppressUntil.isValid()
        && m_clock->now() <= m_shadowSuppressUntil) {
        appendDiagnostic(QStringLiteral("shadow suppress keyCode=179 type=%1").arg(event.type));
        return Verdict::swallow;
    }
    const std::optional<VoiceRoute> route =
        VoiceRoutes::matchingRoute(m_routes, keyCode, VoiceRoutes::normalizedModifierSet(event.flags), m_workMode);
    if (!route)
        return Verdict::pass;

    const bool down = event.type == TappedKeyEvent::keyDown;
    appendDiagnostic(QStringLiteral("matched keyCode=%1 type=%2 autorepeat=%3 route=%4 mode=%5")
                         .arg(keyCode)
                         .arg(event.type)
                         .arg(boolText(event.autorepeat), route->action.displayName())
                         .arg(QivletModeSlots::rawValue(route->mode)));

    switch (route->action.kind) {
    case VoiceRouteAction::Kind::macOSDictation:
        if (down && event.autorepeat)
            return Verdict::swallow;
        // After the tap has answered: dictation never holds up the event.
        QMetaObject::invokeMethod(
            this,
            [this, down] {
                if (!m_voiceKeys)
                    return;
                if (down)
                    m_voiceKeys->handleVoiceKeyDown();
                else
                    m_voiceKeys->handleVoiceKeyUp();
            },
            Qt::QueuedConnection);
        return Verdict::swallow;
    case VoiceRouteAction::Kind::functionRelay:
        if (down && event.autorepeat)
            return Verdict::swallow;
        if (m_functionRelay) {
            if (down)
                m_functionRelay->startHold(*route);
            else
                m_functionRelay->finishHold(*route);
        }
        return Verdict::swallow;
    case VoiceRouteAction::Kind::doubaoPassThrough:
        if (!event.autorepeat)
            appendDiagnostic(down ? QStringLiteral("doubao pass-through keyDown → let physical event reach IME")
                                  : QStringLiteral("doubao pass-through keyUp → let physical event reach IME"));
        return Verdict::pass;
    }
    return Verdict::pass;
}

void VoiceRelayService::refreshStatusMessage()
{
    if (!m_inputMonitoringGranted || !m_accessibilityGranted)
        m_statusMessage = QStringLiteral("还缺系统权限：请为 Qivlet Studio 打开“输入监控”和“辅助功能”，授权后回到软件点“重新检查权限”。");
    else if (!m_isListening)
        m_statusMessage = QStringLiteral("语音键后台监听准备中。关闭窗口后，Qivlet Studio 也会继续驻留后台。");
    else if (m_activeRouteSummary == QString::fromUtf16(VoiceRoutes::kNoRoutesSummary))
        m_statusMessage = QStringLiteral("后台监听已启动，但当前没有可接管的语音软件。");
    else
        m_statusMessage = QStringLiteral("后台监听已启动。Fn/Globe 语音走 F19；macOS 原生与旧版 F18 会继续兼容。");
    emit stateChanged();
}
