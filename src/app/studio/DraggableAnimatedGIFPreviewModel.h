#pragma once

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The pannable picture of the display animation preview: the picture's size, read
// from its file once when the view is made and again whenever the path changes,
// and its displacement from the stage's centre, which a drag moves within the
// picture's excess over the container and never further. The file is read only
// then, not on each drag step, so a file replaced on disk shows at the next
// showing of the sheet.
class DraggableAnimatedGIFPreviewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    // The space the view offers (its width W and height H).
    Q_PROPERTY(QSizeF containerSize READ containerSize WRITE setContainerSize NOTIFY containerSizeChanged)
    Q_PROPERTY(QSizeF imageSize READ imageSize NOTIFY imageChanged)
    // The file's URL while it holds a picture; empty otherwise, so nothing tries to show it.
    Q_PROPERTY(QUrl imageSource READ imageSource NOTIFY imageChanged)
    // The displacement of the picture's centre from the container's centre.
    Q_PROPERTY(QPointF offset READ offset NOTIFY offsetChanged)
public:
    static constexpr QSizeF kFallbackSize{480, 240};

    explicit DraggableAnimatedGIFPreviewModel(QObject* parent = nullptr);

    // The picture's size in the file when both sides exceed 0, else kFallbackSize.
    static QSizeF imageSizeOf(const QString& path);
    // `candidate` held within ±max((image − container) / 2, 0) on each axis.
    static QPointF clampedOffset(QPointF candidate, QSizeF image, QSizeF container);

    QString path() const { return m_path; }
    void setPath(const QString& path);
    QSizeF containerSize() const { return m_containerSize; }
    void setContainerSize(QSizeF size);
    QSizeF imageSize() const { return m_imageSize; }
    QUrl imageSource() const { return m_imageSource; }
    QPointF offset() const { return m_offset; }
    QPointF dragStartOffset() const { return m_dragStartOffset; }

    // Reads the picture's size from the file and puts the picture back in the centre.
    Q_INVOKABLE void reloadImageSizeAndResetOffset();
    // The drag's translation from where it started.
    Q_INVOKABLE void dragChanged(qreal translationX, qreal translationY);
    // The next drag continues from where this one left the picture.
    Q_INVOKABLE void dragEnded();

    void classBegin() override { m_complete = false; }
    void componentComplete() override;

signals:
    void pathChanged();
    void containerSizeChanged();
    void imageChanged();
    void offsetChanged();

private:
    // The picture's size in the file; none when it holds no picture with both sides above 0.
    static std::optional<QSizeF> pictureSizeOf(const QString& path);
    void setOffset(QPointF offset);

    QString m_path;
    QSizeF m_containerSize;
    QSizeF m_imageSize = kFallbackSize;
    QUrl m_imageSource;
    QPointF m_offset;
    QPointF m_dragStartOffset;
    bool m_complete = true;
};
