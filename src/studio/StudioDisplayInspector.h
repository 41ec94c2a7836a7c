#pragma once

#include "studio/QivletModeSlot.h"
#include "studio/QivletOLEDDraft.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class QivletStudioViewModel;

// The display inspector's rules and actions on the studio's selected mode: choosing
// an animation file (the size check, then the frame count off the GUI thread),
// clearing it, restoring the mode's factory animation and the playback speed. Each
// changes only the studio's configuration and status line; the studio's write
// takes the animation to the keyboard.
//
// A choice answers later: the mode it was made for gets the outcome, and a later
// choice, clear or restore drops a check still on its way.
class StudioDisplayInspector : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The display inspector belongs to the studio.")
    Q_PROPERTY(QString targetTitle READ targetTitle NOTIFY changed)
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY changed)
    // The stepper's value; a written value is clamped to 1-30.
    Q_PROPERTY(int oledFramesPerSecond READ oledFramesPerSecond WRITE setOLEDFramesPerSecond NOTIFY changed)
    Q_PROPERTY(QString framesPerSecondTitle READ framesPerSecondTitle NOTIFY changed)
    // Why the display's change stays unwritten: the mode has no animation to carry it.
    // Empty when there is none to say.
    Q_PROPERTY(QString unsentNote READ unsentNote NOTIFY changed)
    // The selected mode's animation file, undefined for none.
    Q_PROPERTY(QVariant assetPath READ assetPathValue NOTIFY changed)
    // The file as an image source for the still preview; empty for none.
    Q_PROPERTY(QUrl previewImageSource READ previewImageSource NOTIFY changed)
    Q_PROPERTY(bool canPreviewPlayback READ canPreviewPlayback NOTIFY changed)
    Q_PROPERTY(bool isCheckingFile READ isCheckingFile NOTIFY isCheckingFileChanged)
    Q_PROPERTY(QStringList fileNameFilters READ fileNameFilters CONSTANT)
public:
    static constexpr qint64 kMaxSourceFileBytes = 2'097'152;
    static constexpr int kMinFramesPerSecond = 1;
    static constexpr int kMaxFramesPerSecond = 30;

    explicit StudioDisplayInspector(QivletStudioViewModel& studio);
    ~StudioDisplayInspector() override;

    QString targetTitle() const;
    QString statusLine() const { return display().statusLine; }
    int oledFramesPerSecond() const { return display().framesPerSecond; }
    void setOLEDFramesPerSecond(int fps);
    QString framesPerSecondTitle() const;
    QString unsentNote() const;
    std::optional<QString> assetPath() const { return display().localAssetPath; }
    QVariant assetPathValue() const;
    QUrl previewImageSource() const;
    bool canPreviewPlayback() const { return assetPath().has_value(); }
    bool isCheckingFile() const { return m_pendingCheck != 0; }
    // GIF, PNG, JPEG and TIFF, for the file dialog.
    static QStringList fileNameFilters();

    // The chosen file, as the file dialog hands it over (a local file URL) or as a path.
    Q_INVOKABLE void selectOLEDGIF(const QUrl& file);
    void selectOLEDGIF(const QString& path);
    Q_INVOKABLE void clearCurrentOLED();
    Q_INVOKABLE void restoreDefaultOLED();
    // Presents the animation preview sheet.
    Q_INVOKABLE void showPlaybackPreview();

signals:
    void changed();
    void isCheckingFileChanged();

private:
    struct CheckResult;

    QivletOLEDDraft display() const;
    void updateDisplay(QivletModeSlot slot, const std::function<void(QivletOLEDDraft&)>& change);
    void dropPendingCheck();
    void accept(QivletModeSlot slot, const QString& path, int frameCount);
    void refuse(QivletModeSlot slot, const QString& message);

    QivletStudioViewModel& m_studio;
    // Number of the check on its way; 0 for none.
    quint64 m_pendingCheck = 0;
    quint64 m_lastCheck = 0;
};
