#pragma once

#include <QList>
#include <QObject>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <functional>

class DesktopReduceMotion;
class NativeSpeechTranscriptionService;
class QDateTime;
class Scheduler;

// The floating voice capsule: which face it shows from the speech service's
// recording, status and last committed text, the "Done" flash after a commit,
// the drag arithmetic and the activity meter's bars. It never changes the
// service; every action leaves through the host's four callbacks.
class VoiceInputFloatingHUDModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the application")
    Q_PROPERTY(bool isVisible READ isVisible NOTIFY faceChanged)
    // "hidden", "recording", "finalising" or "recentlyFinished".
    Q_PROPERTY(QString face READ face NOTIFY faceChanged)
    // The word of the text capsule: "Thinking" or "Done", or "已复制" when the text
    // did not reach its window and waits on the clipboard; empty otherwise.
    Q_PROPERTY(QString faceText READ faceText NOTIFY faceChanged)
    // The text capsule's second line: how to paste a copied text ("按 Ctrl+V 粘贴").
    Q_PROPERTY(QString faceDetail READ faceDetail NOTIFY faceChanged)
    Q_PROPERTY(bool recentlyFinished READ recentlyFinished NOTIFY faceChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY barHeightsChanged)
    // The meter's thirteen bar heights in points; the middle one is the fixed bar.
    Q_PROPERTY(QList<qreal> barHeights READ barHeights NOTIFY barHeightsChanged)
public:
    struct Callbacks {
        std::function<void()> onCancel;
        std::function<void()> onConfirm;
        // The movement since the previous call: x to the right, y upwards.
        std::function<void(QSizeF)> onDragChanged;
        std::function<void()> onDragEnded;
    };

    static constexpr int kBarCount = 13;
    static constexpr int kMiddleBar = 6;
    static constexpr int kFramesPerSecond = 24;
    static constexpr int kCommitFlashMs = 1200;
    // "已复制" with how to paste stays long enough to be read.
    static constexpr int kCopiedFlashMs = 3000;

    VoiceInputFloatingHUDModel(NativeSpeechTranscriptionService& speech, Callbacks callbacks, Scheduler& scheduler,
                               DesktopReduceMotion& reduceMotion, QObject* parent = nullptr);
    ~VoiceInputFloatingHUDModel() override;

    bool isVisible() const;
    QString face() const;
    QString faceText() const;
    QString faceDetail() const;
    bool recentlyFinished() const { return m_recentlyFinished; }
    bool reduceMotion() const;
    QList<qreal> barHeights() const { return m_barHeights; }
    QSizeF dragStartTranslation() const { return m_dragStartTranslation; }

    Q_INVOKABLE void cancel();
    Q_INVOKABLE void confirm();
    // The drag's total translation so far (x to the right, y downwards).
    Q_INVOKABLE void dragChanged(qreal totalWidth, qreal totalHeight);
    Q_INVOKABLE void dragEnded();

    // Height of bar `index` at `seconds` since 1 January 2001.
    static qreal barHeight(int index, double seconds, bool reduceMotion);
    static double secondsSinceReferenceDate(const QDateTime& time);

signals:
    void faceChanged();
    void barHeightsChanged();

private:
    void onCommittedTextChanged();
    void updateMeter();
    void sampleBars();

    NativeSpeechTranscriptionService& m_speech;
    Callbacks m_callbacks;
    Scheduler& m_scheduler;
    DesktopReduceMotion& m_reduceMotion;
    bool m_recentlyFinished = false;
    bool m_dragging = false;
    QSizeF m_dragStartTranslation{0, 0};
    QList<qreal> m_barHeights;
    QList<quint64> m_flashTimers;
    quint64 m_meterTimer = 0;
};
