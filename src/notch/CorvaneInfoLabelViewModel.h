#pragma once

#include "notch/CorvaneInfoLabel.h"
#include "notch/CorvaneInfoProgress.h"
#include "notch/CorvaneSection.h"
#include "notch/CorvaneStyle.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What CorvaneInfoLabelView draws of one label in the notch environment it stands in.
// Images and symbols keep 4 points clear on every edge and are scaled to fit, a ring 2
// points, a custom item nothing. Symbols and rings without a colour of their own draw
// white under the notch style and in the label colour elsewhere (outside any panel
// too); a ring strokes 4 points expanded and 3 on a compact side, over a faint track,
// and its arc grows in once, 0.1 s after it is first shown, over 0.8 s. Only a label of
// another id is a new drawing (`labelId`); a copy changes nothing.
class CorvaneInfoLabelViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A corvaneInfoLabel, or undefined for none.
    Q_PROPERTY(QVariant label READ labelValue WRITE setLabelValue NOTIFY labelChanged)
    Q_PROPERTY(CorvaneStyle notchStyle READ notchStyle WRITE setNotchStyle NOTIFY notchStyleChanged)
    Q_PROPERTY(CorvaneSection::Value notchSection READ notchSection WRITE setNotchSection NOTIFY notchSectionChanged)

    Q_PROPERTY(bool present READ isPresent NOTIFY labelChanged)
    Q_PROPERTY(QString labelId READ labelId NOTIFY labelChanged)
    Q_PROPERTY(bool isImage READ isImage NOTIFY labelChanged)
    Q_PROPERTY(bool isSystemImage READ isSystemImage NOTIFY labelChanged)
    Q_PROPERTY(bool isProgress READ isProgress NOTIFY labelChanged)
    Q_PROPERTY(bool isCustomView READ isCustomView NOTIFY labelChanged)
    Q_PROPERTY(QUrl imageSource READ imageSource NOTIFY labelChanged)
    Q_PROPERTY(QString systemName READ systemName NOTIFY labelChanged)
    Q_PROPERTY(CorvaneInfoProgress* progress READ progress NOTIFY labelChanged)
    // The ring's overlay or the custom item.
    Q_PROPERTY(QQuickItem* item READ item NOTIFY labelChanged)
    Q_PROPERTY(qreal margin READ margin NOTIFY labelChanged)
    Q_PROPERTY(QColor color READ color NOTIFY colorsChanged)
    Q_PROPERTY(QColor trackColor READ trackColor NOTIFY colorsChanged)
    Q_PROPERTY(qreal ringThickness READ ringThickness NOTIFY notchSectionChanged)
    Q_PROPERTY(int ringAppearanceDelay READ ringAppearanceDelay CONSTANT)
    Q_PROPERTY(int ringAppearanceDuration READ ringAppearanceDuration CONSTANT)
    // The cubic curve's control points (0, 0.55) and (0.45, 1) and its end, for Easing.BezierSpline.
    Q_PROPERTY(QVariantList ringAppearanceCurve READ ringAppearanceCurve CONSTANT)

public:
    explicit CorvaneInfoLabelViewModel(QObject* parent = nullptr);

    // The colour of a label without one of its own, in a notch environment of `style`.
    static QColor defaultColor(const CorvaneStyle& style);
    static qreal ringThickness(CorvaneSection::Value section);

    std::optional<CorvaneInfoLabel> label() const { return m_label; }
    void setLabel(const std::optional<CorvaneInfoLabel>& label);
    QVariant labelValue() const;
    void setLabelValue(const QVariant& label);
    CorvaneStyle notchStyle() const { return m_style; }
    void setNotchStyle(const CorvaneStyle& style);
    CorvaneSection::Value notchSection() const { return m_section; }
    void setNotchSection(CorvaneSection::Value section);

    bool isPresent() const { return m_label.has_value(); }
    QString labelId() const { return m_label ? m_label->idText() : QString(); }
    bool isImage() const { return is(CorvaneInfoLabelStyle::Kind::Image); }
    bool isSystemImage() const { return is(CorvaneInfoLabelStyle::Kind::SystemImage); }
    bool isProgress() const { return is(CorvaneInfoLabelStyle::Kind::Progress); }
    bool isCustomView() const { return is(CorvaneInfoLabelStyle::Kind::CustomView); }
    QUrl imageSource() const { return m_label ? m_label->iconStyle().imageSource() : QUrl(); }
    QString systemName() const { return m_label ? m_label->iconStyle().systemName() : QString(); }
    CorvaneInfoProgress* progress() const { return m_label ? m_label->iconStyle().progressObject() : nullptr; }
    QQuickItem* item() const { return m_label ? m_label->iconStyle().item() : nullptr; }
    qreal margin() const;
    QColor color() const;
    QColor trackColor() const;
    qreal ringThickness() const { return ringThickness(m_section); }
    int ringAppearanceDelay() const { return 100; }
    int ringAppearanceDuration() const { return 800; }
    QVariantList ringAppearanceCurve() const { return {0.0, 0.55, 0.45, 1.0, 1.0, 1.0}; }

signals:
    void labelChanged();
    void notchStyleChanged();
    void notchSectionChanged();
    void colorsChanged();

private:
    bool is(CorvaneInfoLabelStyle::Kind kind) const { return m_label && m_label->iconStyle().kind() == kind; }

    std::optional<CorvaneInfoLabel> m_label;
    CorvaneStyle m_style;
    CorvaneSection::Value m_section = CorvaneSection::Expanded;
};
