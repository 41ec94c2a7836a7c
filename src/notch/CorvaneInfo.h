#pragma once

#include "notch/Corvane.h"
#include "notch/CorvaneControllable.h"
#include "notch/CorvaneInfoIconMatch.h"
#include "notch/CorvaneInfoLabel.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class QQmlEngine;

// The kit's ready-made notch content: an icon, a title and an optional description
// expanded, and a label on each compact side. It owns one notch controller whose three
// contents are its own views (CorvaneInfoInfoView, CorvaneInfoCompactLeadingView,
// CorvaneInfoCompactTrailingView), made in `engine` once, at construction; the views
// redraw from the fields, which callers read and write directly.
//
// Without a compact leading label the icon stands in for it, and the presenter then
// goes between compact and expanded without the controller's hide step
// (`shouldSkipHideWhenConverting`, fixed at construction), carrying the icon across as
// one element. A compact side without a label is disabled on the controller; giving it
// one enables it again.
//
// Confined to the thread it lives on; a request from another thread goes there first.
class CorvaneInfo final : public QObject, public CorvaneControllable {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("An info presenter is made in C++")
    Q_PROPERTY(Corvane* internalCorvane READ internalCorvane NOTIFY internalCorvaneChanged)
    // Labels: a corvaneInfoLabel, or undefined while absent.
    Q_PROPERTY(QVariant icon READ iconValue WRITE setIconValue NOTIFY iconChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    // A string, or undefined while absent.
    Q_PROPERTY(QVariant description READ descriptionValue WRITE setDescriptionValue NOTIFY descriptionChanged)
    // A colour, or undefined while absent.
    Q_PROPERTY(QVariant textColor READ textColorValue WRITE setTextColorValue NOTIFY textColorChanged)
    Q_PROPERTY(QVariant compactLeading READ compactLeadingValue WRITE setCompactLeadingValue NOTIFY
                   compactLeadingChanged)
    Q_PROPERTY(QVariant compactTrailing READ compactTrailingValue WRITE setCompactTrailingValue NOTIFY
                   compactTrailingChanged)
    Q_PROPERTY(bool shouldSkipHideWhenConverting READ shouldSkipHideWhenConverting NOTIFY
                   shouldSkipHideWhenConvertingChanged)
    Q_PROPERTY(CorvaneInfoIconMatch* iconMatch READ iconMatch CONSTANT)

public:
    struct Contents {
        std::optional<CorvaneInfoLabel> icon{};
        QString title{};
        std::optional<QString> description{};
        std::optional<CorvaneInfoLabel> compactLeading{};
        std::optional<CorvaneInfoLabel> compactTrailing{};
    };

    CorvaneInfo(Corvane::Services services, QQmlEngine& engine, Contents contents,
                CorvaneHoverBehavior hoverBehavior = {}, CorvaneStyle style = {}, QObject* parent = nullptr);
    ~CorvaneInfo() override;

    // Expanding and compacting skip the hide step when the flag is set; the in-place
    // variants always do.
    void expand(const ScreenFrame& screen, Completion done = {}) override;
    void expandInPlace(const ScreenFrame& screen, Completion done = {}) override;
    void compact(const ScreenFrame& screen, Completion done = {}) override;
    void compactInPlace(const ScreenFrame& screen, Completion done = {}) override;
    void hide(Completion done = {}) override;

    Corvane* internalCorvane() const { return m_corvane.get(); }
    std::optional<CorvaneInfoLabel> icon() const { return m_icon; }
    void setIcon(std::optional<CorvaneInfoLabel> icon);
    QString title() const { return m_title; }
    void setTitle(const QString& title);
    std::optional<QString> description() const { return m_description; }
    void setDescription(std::optional<QString> description);
    std::optional<QColor> textColor() const { return m_textColor; }
    void setTextColor(std::optional<QColor> color);
    std::optional<CorvaneInfoLabel> compactLeading() const { return m_compactLeading; }
    void setCompactLeading(std::optional<CorvaneInfoLabel> label);
    std::optional<CorvaneInfoLabel> compactTrailing() const { return m_compactTrailing; }
    void setCompactTrailing(std::optional<CorvaneInfoLabel> label);
    bool shouldSkipHideWhenConverting() const { return m_skipHide; }
    CorvaneInfoIconMatch* iconMatch() { return &m_iconMatch; }

    QVariant iconValue() const;
    void setIconValue(const QVariant& icon);
    QVariant descriptionValue() const;
    void setDescriptionValue(const QVariant& description);
    QVariant textColorValue() const;
    void setTextColorValue(const QVariant& color);
    QVariant compactLeadingValue() const;
    void setCompactLeadingValue(const QVariant& label);
    QVariant compactTrailingValue() const;
    void setCompactTrailingValue(const QVariant& label);

    // A label as QML holds it (undefined while absent), and back; anything else is absent.
    static QVariant variantOfLabel(const std::optional<CorvaneInfoLabel>& label);
    static std::optional<CorvaneInfoLabel> labelOfVariant(const QVariant& value);

signals:
    void internalCorvaneChanged();
    void iconChanged();
    void titleChanged();
    void descriptionChanged();
    void textColorChanged();
    void compactLeadingChanged();
    void compactTrailingChanged();
    void shouldSkipHideWhenConvertingChanged();

private:
    QQuickItem* makeView(QQmlEngine& engine, const char* file);
    // Runs `request` on this object's thread: at once when called there.
    void onOwnThread(std::function<void()> request);

    std::optional<CorvaneInfoLabel> m_icon;
    QString m_title;
    std::optional<QString> m_description;
    std::optional<QColor> m_textColor;
    std::optional<CorvaneInfoLabel> m_compactLeading;
    std::optional<CorvaneInfoLabel> m_compactTrailing;
    bool m_skipHide = false;
    CorvaneInfoIconMatch m_iconMatch;
    // Last, so that it and the views it holds go first.
    std::unique_ptr<Corvane> m_corvane;
};
