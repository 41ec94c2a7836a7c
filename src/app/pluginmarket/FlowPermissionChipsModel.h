#pragma once

#include <QFont>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The grid of the permission chips: as many equal columns as fit with 6 points
// between them, at least one, each at least 120 points and at least as wide as the
// widest chip, so that every chip fits its text on one line. A chip is as wide as its
// text; only a string wider than the whole grid wraps, after a "/" or ".".
class FlowPermissionChipsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY changed)
    Q_PROPERTY(QStringList permissions READ permissions WRITE setPermissions NOTIFY changed)
    // The chips' font, by which their texts are measured.
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY changed)
    Q_PROPERTY(int columns READ columns NOTIFY changed)
    Q_PROPERTY(qreal columnWidth READ columnWidth NOTIFY changed)
    Q_PROPERTY(qreal spacing READ spacing CONSTANT)
    Q_PROPERTY(qreal padding READ padding CONSTANT)
public:
    static constexpr qreal minimumColumnWidth = 120;
    static constexpr qreal gap = 6;
    // Left and right of a chip's text.
    static constexpr qreal chipPadding = 8;

    explicit FlowPermissionChipsModel(QObject* parent = nullptr) : QObject(parent) {}

    qreal availableWidth() const { return m_width; }
    void setAvailableWidth(qreal width);
    QStringList permissions() const { return m_permissions; }
    void setPermissions(const QStringList& permissions);
    QFont font() const { return m_font; }
    void setFont(const QFont& font);
    int columns() const { return columns(m_width, widestChip()); }
    qreal columnWidth() const { return columnWidth(m_width, widestChip()); }
    qreal spacing() const { return gap; }
    qreal padding() const { return chipPadding; }

    // The widest chip: its text's advance and its padding.
    qreal widestChip() const;
    static int columns(qreal width, qreal widestChip = 0);
    static qreal columnWidth(qreal width, qreal widestChip = 0);
    // The string as a chip shows it: the same characters, with a break allowed after
    // each "/" and "." ("host/​registerGlobalHotkey"), never inside a name.
    Q_INVOKABLE static QString breakable(const QString& permission);

signals:
    void changed();

private:
    qreal m_width = 0;
    QStringList m_permissions;
    QFont m_font;
};
