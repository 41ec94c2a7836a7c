#pragma once

#include "notch/CorvaneInfoLabelStyle.h"

#include <QObject>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

// The small graphic of the info presenter: its expanded icon and its compact sides.
// Each making draws a fresh id, which copies keep: a label put in place of another
// with another id is drawn anew (a new ring fades in again), a copy is not. In QML
// labels are made by CorvaneInfoLabels.
class CorvaneInfoLabel {
    Q_GADGET
    QML_VALUE_TYPE(corvaneInfoLabel)
    Q_PROPERTY(QString id READ idText CONSTANT)

public:
    // An image label of no source, under a fresh id.
    CorvaneInfoLabel() = default;
    explicit CorvaneInfoLabel(CorvaneInfoLabelStyle style) : m_style(std::move(style)) {}

    static CorvaneInfoLabel image(const QUrl& source) { return CorvaneInfoLabel(CorvaneInfoLabelStyle::image(source)); }
    static CorvaneInfoLabel systemImage(const QString& systemName, std::optional<QColor> color = std::nullopt)
    {
        return CorvaneInfoLabel(CorvaneInfoLabelStyle::systemImage(systemName, color));
    }
    static CorvaneInfoLabel progress(CorvaneInfoProgress* progress, std::optional<QColor> color = std::nullopt,
                                     const CorvaneInfoLabelStyle::Builder& overlay = {})
    {
        return CorvaneInfoLabel(CorvaneInfoLabelStyle::progress(progress, color, overlay));
    }
    static CorvaneInfoLabel content(const CorvaneInfoLabelStyle::Builder& content)
    {
        return CorvaneInfoLabel(CorvaneInfoLabelStyle::customView(content));
    }

    QUuid id() const { return m_id; }
    QString idText() const { return m_id.toString(QUuid::WithoutBraces); }
    const CorvaneInfoLabelStyle& iconStyle() const { return m_style; }

private:
    QUuid m_id = QUuid::createUuid();
    CorvaneInfoLabelStyle m_style;
};
