/*
 * Edits the selected mode's display settings: the animation file, its speed and the status line.
 * The settings live in the studio's draft, and updateDisplay() is the path by which they are
 * changed here. Choosing a file runs a size test at once and a frame count on the thread pool,
 * then ends in accept() or refuse(). m_pendingCheck identifies the check whose answer still
 * counts, so choosing again, clearing or restoring makes an older answer void. Nothing here writes
 * to the keyboard.
 */
#include "studio/StudioDisplayInspector.h"

#include "keyboard/OLEDFrameEncoder.h"
#include "keyboard/OLEDFrameEncodingError.h"
#include "studio/QivletStudioViewModel.h"
#include "studio/StudioCommandList.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace {

const QString kUnfitFileText = QStringLiteral("图片文件不符合上传限制。");

}  // namespace

// Carries the outcome from the pool thread; a set error means frameCount is not used.
struct StudioDisplayInspector::CheckResult {
    int frameCount = 0;
    std::optional<QString> error;
};

StudioDisplayInspector::StudioDisplayInspector(QivletStudioViewModel& studio) : QObject(&studio), m_studio(studio)
{
    connect(&studio, &QivletStudioViewModel::studioDraftChanged, this, &StudioDisplayInspector::changed);
    connect(&studio, &QivletStudioViewModel::selectedModeChanged, this, &StudioDisplayInspector::changed);
    // unsentNote() compares with the synced draft, so a sync must refresh it too.
    connect(&studio, &QivletStudioViewModel::lastSyncedDraftChanged, this, &StudioDisplayInspector::changed);
}

StudioDisplayInspector::~StudioDisplayInspector() = default;

QivletOLEDDraft StudioDisplayInspector::display() const
{
    return m_studio.studioDraft().draft(m_studio.selectedMode()).oled;
}

QString StudioDisplayInspector::targetTitle() const
{
    return QStringLiteral("当前目标：") + StudioCommandList::modeTitle(m_studio.selectedMode());
}

QString StudioDisplayInspector::framesPerSecondTitle() const
{
    return QStringLiteral("播放速度 ") + QString::number(oledFramesPerSecond()) + QStringLiteral(" FPS");
}

QString StudioDisplayInspector::unsentNote() const
{
    const QivletModeSlot mode = m_studio.selectedMode();
    // The note appears when there is no animation to upload yet the display differs from what was
    // last synced, such as after clearing a synced file.
    if (assetPath() || display() == m_studio.lastSyncedDraft().draft(mode).oled)
        return {};
    return QStringLiteral("没有动图：显示屏的更改要等选好动图后才能写入键盘。");
}

QVariant StudioDisplayInspector::assetPathValue() const
{
    const auto path = assetPath();
    return path ? QVariant(*path) : QVariant();
}

QUrl StudioDisplayInspector::previewImageSource() const
{
    const auto path = assetPath();
    return path && !path->isEmpty() ? QUrl::fromLocalFile(*path) : QUrl();
}

QStringList StudioDisplayInspector::fileNameFilters()
{
    return {QStringLiteral("GIF (*.gif)"), QStringLiteral("PNG (*.png)"), QStringLiteral("JPEG (*.jpg *.jpeg)"),
            QStringLiteral("TIFF (*.tif *.tiff)")};
}

void StudioDisplayInspector::updateDisplay(QivletModeSlot slot, const std::function<void(QivletOLEDDraft&)>& change)
{
    // The draft is read afresh, changed as a copy and set back whole, so edits made while a file
    // was being checked are kept and the studio's setter sees the change.
    QivletStudioDraft draft = m_studio.studioDraft();
    QivletModeDraft mode = draft.draft(slot);
    change(mode.oled);
    draft.updateMode(mode);
    m_studio.setStudioDraft(draft);
}

void StudioDisplayInspector::setOLEDFramesPerSecond(int fps)
{
    const int clamped = std::clamp(fps, kMinFramesPerSecond, kMaxFramesPerSecond);
    updateDisplay(m_studio.selectedMode(), [clamped](QivletOLEDDraft& oled) { oled.framesPerSecond = clamped; });
}

void StudioDisplayInspector::selectOLEDGIF(const QUrl& file)
{
    if (file.isEmpty())
        return;
    selectOLEDGIF(file.isLocalFile() ? file.toLocalFile() : file.toString());
}

void StudioDisplayInspector::selectOLEDGIF(const QString& path)
{
    if (path.isEmpty())
        return;
    // Comes before the size test, so that even a refused choice stops the previous file from being
    // accepted later.
    dropPendingCheck();
    const QivletModeSlot slot = m_studio.selectedMode();

    // An unknown size passes on to the pool's check.
    if (const auto size = OLEDFrameEncoder::sourceFileByteCount(path); size && *size > kMaxSourceFileBytes) {
        refuse(slot, OLEDFrameEncodingError::sourceFileTooLarge(*size, kMaxSourceFileBytes).userText());
        return;
    }

    // Reading the file can take long: the count is made on the thread pool.
    const quint64 check = ++m_lastCheck;
    // Zero stands for no pending check.
    m_pendingCheck = check;
    emit isCheckingFileChanged();
    auto* watcher = new QFutureWatcher<CheckResult>(this);
    // Connected before setFuture() so that a quick finish is not missed. The captured slot sends
    // the answer to the mode selected at the start, even if the selection has moved since.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, check, slot, path] {
        // Deletion waits for the event loop, so result() can still be read below. It is requested
        // before the test so that outdated watchers are freed too.
        watcher->deleteLater();
        // If file A is check 1 and file B then starts check 2, A's answer finds 2 pending and is
        // dropped.
        if (check != m_pendingCheck)
            return;
        m_pendingCheck = 0;
        emit isCheckingFileChanged();
        const CheckResult result = watcher->result();
        if (result.error)
            refuse(slot, *result.error);
        else
            accept(slot, path, result.frameCount);
    });
    // The task captures just the path and touches no member, so it does not depend on this object
    // staying alive.
    watcher->setFuture(QtConcurrent::run([path] {
        CheckResult result;
        try {
            OLEDFrameEncoder::validateFrameCount(path);
            QImageReader reader(path);
            // The content decides the format, so a PNG named .gif is read as a PNG.
            reader.setDecideFormatFromContent(true);
            result.frameCount = reader.canRead() ? std::max(reader.imageCount(), 0) : 0;
        } catch (const OLEDFrameEncodingError& error) {
            const QString text = error.userText();
            result.error = text.isEmpty() ? kUnfitFileText : text;
        } catch (...) {
            // Exceptions become a result here; otherwise they would surface from result() in the
            // finished handler.
            result.error = kUnfitFileText;
        }
        return result;
    }));
}

void StudioDisplayInspector::accept(QivletModeSlot slot, const QString& path, int frameCount)
{
    const QString mode = StudioCommandList::modeTitle(slot);
    updateDisplay(slot, [&](QivletOLEDDraft& oled) {
        oled.localAssetPath = path;
        // A count of 0, as when the reader cannot tell, is shown as 1 frame.
        oled.statusLine = QStringLiteral("已选 ") + QString::number(std::max(frameCount, 1))
            + QStringLiteral(" 帧图片预览；写入时将上传到 ") + mode + QStringLiteral(" 固定分区。");
    });
    m_studio.setSyncStatusMessage(QStringLiteral("已更新 ") + mode
                                  + QStringLiteral(" 的 LCD 预览；写入设备请使用底部通用按钮。"));
}

void StudioDisplayInspector::refuse(QivletModeSlot slot, const QString& message)
{
    m_studio.setSyncStatusMessage(message);
    // Only the status line changes, so a file chosen earlier stays in the draft.
    updateDisplay(slot, [&](QivletOLEDDraft& oled) { oled.statusLine = message; });
}

void StudioDisplayInspector::dropPendingCheck()
{
    if (!m_pendingCheck)
        return;
    m_pendingCheck = 0;
    emit isCheckingFileChanged();
}

void StudioDisplayInspector::clearCurrentOLED()
{
    dropPendingCheck();
    const QivletModeSlot slot = m_studio.selectedMode();
    updateDisplay(slot, [slot](QivletOLEDDraft& oled) {
        // The playback speed is kept, unlike in restoreDefaultOLED(), which replaces the whole
        // display draft.
        oled.localAssetPath.reset();
        oled.statusLine = QivletOLEDDraft::defaultFor(slot).statusLine;
    });
    m_studio.setSyncStatusMessage(StudioCommandList::modeTitle(slot)
                                  + QStringLiteral(" LCD 动图已清空；写入键盘后设备端才会更新。"));
}

void StudioDisplayInspector::restoreDefaultOLED()
{
    dropPendingCheck();
    const QivletModeSlot slot = m_studio.selectedMode();
    const QivletOLEDDraft factory = QivletOLEDDraft::defaultFor(slot);
    updateDisplay(slot, [&factory](QivletOLEDDraft& oled) { oled = factory; });
    const QString asset = factory.localAssetPath ? QFileInfo(*factory.localAssetPath).fileName() : QStringLiteral("固件默认");
    m_studio.setSyncStatusMessage(StudioCommandList::modeTitle(slot) + QStringLiteral(" LCD 已恢复默认（") + asset
                                  + QStringLiteral("，12 FPS）；请点「写入键盘」同步到设备。"));
}

void StudioDisplayInspector::showPlaybackPreview() { m_studio.setShowsOLEDPlaybackPreview(true); }
