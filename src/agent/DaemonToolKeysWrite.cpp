/*
 * Writes the configured tool keys to the connected keyboard frame by frame and records the
 * outcome. A ready link or a changed key setting calls retry(), which checks that a write is due
 * and builds the frame list. step() sends one frame, waits for its status and a pause, then moves
 * to the next index. end() and letGo() close a run and emit finished(). The generation number,
 * raised whenever a run starts or stops, makes replies and timers of an earlier run fall away.
 */
#include "agent/DaemonToolKeysWrite.h"

#include "agent/AgentKeyboardLink.h"
#include "foundation/UserDefaults.h"
#include "platform/KeyboardToolKeyRecord.h"

namespace {

// Pads to two digits: 10 becomes "0A".
QString hexByte(quint8 value) { return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper(); }

// The key a frame of the write belongs to, for the failure's words.
QString subject(const QByteArray& frame)
{
    // The size check covers the read of byte 5; a frame that fails either test is named as the
    // save step.
    if (frame.size() > 5 && quint8(frame[2]) == 0x73)
        return KeyboardToolKeys::name({int(quint8(frame[4])), int(quint8(frame[5]))});
    return QStringLiteral("保存到闪存");
}

}  // namespace

DaemonToolKeysWrite::DaemonToolKeysWrite(AgentKeyboardLink& link, Scheduler& scheduler, UserDefaults& applicationDefaults,
                                         std::function<void(const QString&)> log, QObject* parent)
    : QObject(parent), m_link(link), m_scheduler(scheduler), m_defaults(applicationDefaults), m_log(std::move(log)),
      m_pause(scheduler)
{
    connect(&m_link, &AgentKeyboardLink::ready, this, &DaemonToolKeysWrite::onReady);
    // Keys published meanwhile (the studio opened, or saved a change) mend a failed try.
    connect(&m_defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == QLatin1String(KeyboardToolKeys::kConfiguredKey))
            retry();
    });
}

void DaemonToolKeysWrite::onReady()
{
    // A new connection: what the one before was writing has failed by itself.
    m_pause.cancel();
    // Replies still due from the old connection no longer match, and with m_writing cleared
    // retry() can start afresh.
    ++m_generation;
    m_writing = false;
    retry();
}

// True when a write is running or has just started; false when none was started, in which case
// finished() is not emitted.
bool DaemonToolKeysWrite::retry()
{
    if (m_writing)
        return true;
    const QString keyboard = m_link.identifier();
    if (!m_link.isConnected() || keyboard.isEmpty()
        || !KeyboardToolKeyRecord::needsWrite(KeyboardToolKeyRecord::load(m_defaults), keyboard))
        return false;
    const std::optional<KeyboardToolKeys::Entries> configured = KeyboardToolKeys::configured(m_defaults);
    if (!configured) {
        const QString failure = QStringLiteral("设置里的批准、拒绝键由旧版 Qivlet Studio 保存，Agent 读不到；打开一次 Qivlet Studio 即可");
        KeyboardToolKeyRecord::recordFailure(m_defaults, keyboard, failure);
        m_log(QStringLiteral("⚠️ 没有写入键盘的批准、拒绝键：") + failure + QStringLiteral("。"));
        return false;
    }
    m_writing = true;
    // Kept for end(), so the record names the keyboard and entries the frames were built from,
    // even if the setting changes midway.
    m_keyboard = keyboard;
    m_entries = *configured;
    m_frames.clear();
    for (const KeyboardToolKeys::Entry& entry : m_entries)
        m_frames += KeyboardToolKeys::framesFor(entry);
    // The save goes last, after every key frame. With four key frames it has index 4, and step()
    // at index 5 ends the run as a success.
    m_frames.append(KeyboardToolKeys::saveFrame());
    m_log(QStringLiteral("键盘 %1 的批准、拒绝键没有写入记录，按设置写入…").arg(keyboard));
    step(++m_generation, 0);
    return true;
}

void DaemonToolKeysWrite::step(int generation, int index)
{
    if (index == m_frames.size()) {
        end({});
        return;
    }
    const QByteArray frame = m_frames[index];
    m_link.writeCommand(frame, kReplyTimeout, [this, generation, index, frame](std::optional<quint8> status) {
        if (generation != m_generation || !m_writing)
            return;
        // Tested before the failure branch, so handing over the keyboard is not recorded as a
        // failed write.
        if (!status && m_link.isReleased()) {
            letGo();
            return;
        }
        if (!status) {
            end(m_link.isConnected() ? QStringLiteral("键盘 %1s 内没有回应（%2）")
                                           .arg(std::chrono::duration_cast<std::chrono::seconds>(kReplyTimeout).count())
                                           .arg(subject(frame))
                                     : QStringLiteral("写到一半连接断开了"));
            return;
        }
        if (*status != 0) {
            end(QStringLiteral("键盘拒绝了 %1（状态 %2）").arg(subject(frame), hexByte(*status)));
            return;
        }
        // The next frame waits for both the reply and this delay; the generation is checked again
        // because the run may have stopped during the pause.
        m_pause.startSingleShot(kInterCommandDelay, [this, generation, index] {
            if (generation == m_generation)
                step(generation, index + 1);
        });
    });
}

void DaemonToolKeysWrite::letGo()
{
    // Nothing failed: the record still says what it said, and the next holder writes.
    m_writing = false;
    ++m_generation;
    m_log(QStringLiteral("批准、拒绝键没写完就交出了键盘：仍待写入，下次连上键盘时再写。"));
    emit finished();
}

void DaemonToolKeysWrite::end(const QString& failure)
{
    m_writing = false;
    ++m_generation;
    if (failure.isEmpty()) {
        KeyboardToolKeyRecord::recordWritten(m_defaults, m_keyboard, m_entries);
        m_log(QStringLiteral("已按设置写入键盘的批准、拒绝键（Mode 1–3 的 Key2、Key3）并保存。"));
    } else {
        KeyboardToolKeyRecord::recordFailure(m_defaults, m_keyboard, failure);
        m_log(QStringLiteral("⚠️ 写入键盘的批准、拒绝键失败：") + failure + QStringLiteral("。下次连上键盘时再试。"));
    }
    // Sent after success and failure alike, with m_writing already cleared, so a slot that calls
    // retry() is not told a write is still running.
    emit finished();
}
