#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The grid of the permission chips: as many equal columns as fit at 120 points with
// 6 points between them, at least one. A chip is as wide as its text and never
// wider than its column; a string too long for it wraps between its words.
class FlowPermissionChipsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY changed)
    Q_PROPERTY(int columns READ columns NOTIFY changed)
    Q_PROPERTY(qreal columnWidth READ columnWidth NOTIFY changed)
    Q_PROPERTY(qreal spacing READ spacing CONSTANT)
public:
    static constexpr qreal minimumColumnWidth = 120;
    static constexpr qreal gap = 6;

    explicit FlowPermissionChipsModel(QObject* parent = nullptr) : QObject(parent) {}

    qreal availableWidth() const { return m_width; }
    void setAvailableWidth(qreal width);
    int columns() const { return columns(m_width); }
    qreal columnWidth() const { return columnWidth(m_width); }
    qreal spacing() const { return gap; }

    static int columns(qreal width);
    static qreal columnWidth(qreal width);
    // The string as a chip shows it: the same characters, with a break allowed after
    // each "/" and "." and before each word of a camel-cased name
    // ("host/​register​Global​Hotkey"), so that a line never ends inside a word.
    Q_INVOKABLE static QString breakable(const QString& permission);

signals:
    void changed();

private:
    qreal m_width = 0;
};
