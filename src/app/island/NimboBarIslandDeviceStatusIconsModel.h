#pragma once

#include "app/island/NimboBarDeviceStatusIcon.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The rules of the device status row (NimboBarIslandDeviceStatusIcons): the
// keyboard, its battery or the wait for it, the voice input and, once known, the
// lever, each a symbol with its tint and label. It only shows what it is given.
class NimboBarIslandDeviceStatusIconsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool keyboardConnected MEMBER m_keyboardConnected NOTIFY changed)
    Q_PROPERTY(int batteryLevel MEMBER m_batteryLevel NOTIFY changed)
    Q_PROPERTY(bool voiceRecording MEMBER m_voiceRecording NOTIFY changed)
    Q_PROPERTY(bool voiceListening MEMBER m_voiceListening NOTIFY changed)
    Q_PROPERTY(bool leverIsAuto MEMBER m_leverIsAuto NOTIFY changed)
    Q_PROPERTY(bool leverKnown MEMBER m_leverKnown NOTIFY changed)
    // The connected keyboard's tint.
    Q_PROPERTY(QColor accentCyan MEMBER m_accentCyan NOTIFY changed)
    // The platform's orange of the appearance in force.
    Q_PROPERTY(QColor orange MEMBER m_orange NOTIFY changed)
    // The colour of the quiet symbols (white on the island, the text colour on a light page).
    Q_PROPERTY(QColor neutral MEMBER m_neutral NOTIFY changed)
    // nimboBarDeviceStatusIcon values, left to right.
    Q_PROPERTY(QVariantList icons READ iconsValue NOTIFY changed)
public:
    struct Inputs {
        bool keyboardConnected = false;
        int batteryLevel = 0;
        bool voiceRecording = false;
        bool voiceListening = false;
        bool leverIsAuto = false;
        bool leverKnown = false;
        QColor accentCyan = defaultAccentCyan();
        QColor orange = QColor(0xFF, 0x95, 0x00);
        QColor neutral = Qt::white;
    };
    // sRGB (0.337, 0.761, 1.0).
    static QColor defaultAccentCyan() { return QColor::fromRgbF(0.337f, 0.761f, 1.0f); }
    static QList<NimboBarDeviceStatusIcon> icons(const Inputs& inputs);

    explicit NimboBarIslandDeviceStatusIconsModel(QObject* parent = nullptr);

    Inputs inputs() const;

signals:
    void changed();

private:
    QVariantList iconsValue() const;

    bool m_keyboardConnected = false;
    int m_batteryLevel = 0;
    bool m_voiceRecording = false;
    bool m_voiceListening = false;
    bool m_leverIsAuto = false;
    bool m_leverKnown = false;
    QColor m_accentCyan = defaultAccentCyan();
    QColor m_orange = Inputs().orange;
    QColor m_neutral = Qt::white;
};
