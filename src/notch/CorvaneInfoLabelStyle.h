#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class CorvaneInfoProgress;
class QQuickItem;

// What an info label shows: an image (by URL), a system symbol with an optional colour,
// a progress ring reading a shared fraction with an optional colour and an item laid
// over its centre, or an item of the caller's. Items are made once, when the style is,
// and belong to it and its copies; the last copy to go deletes them.
//
// Two styles are equal when they are the same kind and: images have equal URLs; symbols
// equal names and colours; rings read equal fractions now and have equal colours (their
// overlays are not compared); custom items come from the same making (the content id),
// whatever the items show. An absent colour equals only an absent one.
class CorvaneInfoLabelStyle {
public:
    enum class Kind { Image, SystemImage, Progress, CustomView };
    using Builder = std::function<QQuickItem*()>;

    CorvaneInfoLabelStyle() = default;

    static CorvaneInfoLabelStyle image(const QUrl& source);
    static CorvaneInfoLabelStyle systemImage(const QString& systemName, std::optional<QColor> color = std::nullopt);
    // The overlay, when given, is made here, once.
    static CorvaneInfoLabelStyle progress(CorvaneInfoProgress* progress, std::optional<QColor> color = std::nullopt,
                                          const Builder& overlay = {});
    // The item is made here, once, under a fresh content id.
    static CorvaneInfoLabelStyle customView(const Builder& content);

    Kind kind() const { return m_kind; }
    QUrl imageSource() const { return m_image; }
    QString systemName() const { return m_systemName; }
    std::optional<QColor> color() const { return m_color; }
    CorvaneInfoProgress* progressObject() const;
    // The fraction the ring reads now; 0 once its object is gone.
    qreal progressValue() const;
    // The overlay of a ring, or the item of a custom view; none while absent.
    QQuickItem* item() const;
    QUuid contentId() const { return m_contentId; }

    bool operator==(const CorvaneInfoLabelStyle& other) const;

private:
    // One made item, deleted with the last style that shares it.
    struct OwnedItem {
        explicit OwnedItem(QQuickItem* made);
        ~OwnedItem();
        OwnedItem(const OwnedItem&) = delete;
        OwnedItem& operator=(const OwnedItem&) = delete;
        QPointer<QQuickItem> item;
    };
    static std::shared_ptr<const OwnedItem> own(const Builder& builder);

    Kind m_kind = Kind::Image;
    QUrl m_image;
    QString m_systemName;
    std::optional<QColor> m_color;
    QPointer<CorvaneInfoProgress> m_progress;
    std::shared_ptr<const OwnedItem> m_item;
    QUuid m_contentId;
};
