#pragma once

#include "studio/QivletKeyRole.h"
#include "studio/QivletStudioPart.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The help centre's canvas page for the keyboard generation shown: the parts its canvas
// draws, each named as the studio names it (the inspector's header, the part tabs),
// with what Key 2 to Key 4 send by default read where the keys take their defaults,
// so that the page quotes what a new configuration holds.
class CanvasTopicViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The first generation draws the lever where the second has the magnetic port.
    Q_PROPERTY(bool firstGeneration READ firstGeneration WRITE setFirstGeneration NOTIFY generationChanged)
    // "七大热区": as many as the canvas draws.
    Q_PROPERTY(QString partsHeading READ partsHeading NOTIFY generationChanged)
    Q_PROPERTY(QString partsLine READ partsLine NOTIFY generationChanged)
    // [{part, symbol, title, text}] in the canvas's order.
    Q_PROPERTY(QVariantList hotspots READ hotspotsValue NOTIFY generationChanged)

public:
    struct Hotspot {
        QivletStudioPart part;
        QString symbol;
        QString title;  // the part's name, and its role where the studio gives one: "Key 2 / 确认键"
        QString text;
        bool operator==(const Hotspot&) const = default;
    };

    explicit CanvasTopicViewModel(QObject* parent = nullptr) : QObject(parent) {}

    bool firstGeneration() const { return m_firstGeneration; }
    void setFirstGeneration(bool first);

    static QList<Hotspot> hotspots(bool firstGeneration);
    static QString partsHeading(bool firstGeneration);
    static QString partsLine(bool firstGeneration);
    QString partsHeading() const { return partsHeading(m_firstGeneration); }
    QString partsLine() const { return partsLine(m_firstGeneration); }
    QVariantList hotspotsValue() const;

    // The key's default shortcut in the three tools' modes: "默认 Enter" when they
    // agree, else "依 Mode 默认：Escape / Backspace / Escape".
    static QString defaults(QivletKeyRole role);

signals:
    void generationChanged();

private:
    bool m_firstGeneration = false;
};
