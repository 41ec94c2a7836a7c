#include "studio/StudioKeyboardHandover.h"

#include "studio/StudioAgentControl.h"

namespace {

const QString kEditing = QStringLiteral("已进入编辑配置，Qivlet Studio 将临时接管蓝牙。");
const QString kHandingBack = QStringLiteral("正在恢复键盘控制，Agent 正在连接键盘…");
const QString kHandBackDone = QStringLiteral("已返回键盘控制，Agent 将接管蓝牙。");
const QString kHandBackFailed = QStringLiteral("Agent 未能接管键盘，已由应用收回蓝牙连接。请在「Agent → 联动」里检查 Agent 后再试。");
const QString kNoAgent =
    QStringLiteral("未安装 Agent，键盘仍由本 App 连接。要交给 Agent，请在「Agent → 联动」里点「一键启用联动」。");
const QString kFellBack = QStringLiteral("Agent 未能接管键盘，键盘仍由本 App 连接。");

}  // namespace

StudioKeyboardHandover::StudioKeyboardHandover(QivletBLEManager& link, StudioAgentControl* agent, Scheduler& scheduler,
                                               QObject* parent)
    : QObject(parent), m_link(link), m_agent(agent), m_timer(scheduler)
{
    // The daemon has the keyboard: the watch need not wait for its next check.
    if (m_agent)
        connect(m_agent, &StudioAgentControl::isAgentBLEConnectedChanged, this, [this] {
            if (m_isTransitioning && m_agent->isAgentBLEConnected() && !m_agent->isBluetoothOwnedByStudio()) {
                m_timer.cancel();
                finish(true);
            }
        });
}

QString StudioKeyboardHandover::handingBackText() { return kHandingBack; }
QString StudioKeyboardHandover::editingText() { return kEditing; }

void StudioKeyboardHandover::setTransitioning(bool transitioning)
{
    if (transitioning == m_isTransitioning)
        return;
    m_isTransitioning = transitioning;
    emit isTransitioningChanged();
}

void StudioKeyboardHandover::claimForEditing()
{
    m_timer.cancel();
    setTransitioning(false);
    if (m_agent)
        m_agent->setBluetoothOwnerToStudio(m_link);
    // The keyboard is not this copy's to take: it says why, not that it takes it.
    emit statusMessage(m_agent && m_agent->keyboardClaimNotOurs() ? m_agent->keyboardProblem() : kEditing);
}

void StudioKeyboardHandover::handBack()
{
    setTransitioning(true);
    if (!m_agent) {
        // No agent manager in this build: the application keeps the keyboard.
        finish(false);
        return;
    }
    if (m_agent->keyboardClaimNotOurs()) {
        // Nothing here to hand back; the wish to borrow the keyboard goes.
        m_timer.cancel();
        m_agent->setBluetoothOwnerToAgentDaemon(m_link);
        emit statusMessage(m_agent->keyboardProblem());
        setTransitioning(false);
        return;
    }
    if (!m_agent->isInstalled() && !m_agent->isRunning()) {
        // Nobody to hand to: the application keeps the keyboard, and the owner stays.
        m_timer.cancel();
        emit statusMessage(kNoAgent);
        setTransitioning(false);
        return;
    }
    m_agent->setBluetoothOwnerToAgentDaemon(m_link);
    emit statusMessage(kHandingBack);
    // A later hand-back takes over the watch of an earlier one.
    m_timer.startSingleShot(kFirstWait, [this] { check(0); });
}

void StudioKeyboardHandover::check(int attempt)
{
    m_agent->refresh();
    m_timer.startSingleShot(kCheckWait, [this, attempt] {
        if (m_agent->isAgentBLEConnected()) {
            finish(true);
            return;
        }
        if (m_agent->keyboardFellBackToStudio()) {
            // The hand-over gave up and its alert says why; the status line agrees.
            emit statusMessage(kFellBack);
            setTransitioning(false);
            return;
        }
        if (attempt == kStartAtCheck && m_agent->isInstalled() && !m_agent->isRunning())
            m_agent->start();
        if (attempt == kChecks - 1) {
            finish(false);
            return;
        }
        m_timer.startSingleShot(kBetweenChecks, [this, attempt] { check(attempt + 1); });
    });
}

void StudioKeyboardHandover::finish(bool daemonHoldsKeyboard)
{
    if (daemonHoldsKeyboard) {
        emit statusMessage(kHandBackDone);
    } else {
        // Nobody would hold the keyboard otherwise: the application takes it back.
        if (m_agent)
            m_agent->setBluetoothOwnerToStudio(m_link);
        emit statusMessage(kHandBackFailed);
    }
    setTransitioning(false);
}
