#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The rules of the island menu bar (NimboBarIslandMenuBar): its three round
// buttons, left to right the interaction-sound switch, the main window and quit,
// each a symbol with its tint and label, and what a press of each does. The
// switch's value belongs to the host: the model only reports the new value.
class NimboBarIslandMenuBarModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isSoundMuted MEMBER m_isSoundMuted NOTIFY changed)
    // The platform's orange of the appearance in force.
    Q_PROPERTY(QColor orange MEMBER m_orange NOTIFY changed)
    // {systemName, tint, accessibilityLabel} per button, left to right.
    Q_PROPERTY(QVariantList buttons READ buttonsValue NOTIFY changed)
public:
    enum Index { SoundButton = 0, MainWindowButton = 1, QuitButton = 2 };

    struct Button {
        QString systemName;
        QColor tint;
        QString accessibilityLabel;
        bool operator==(const Button&) const = default;
    };
    static QList<Button> buttons(bool isSoundMuted, const QColor& orange);

    explicit NimboBarIslandMenuBarModel(QObject* parent = nullptr);

    bool isSoundMuted() const { return m_isSoundMuted; }
    void setSoundMuted(bool muted);

    // The press of the button at `index` (an unknown index does nothing).
    Q_INVOKABLE void press(int index);
    // Reports the inverted switch and, when the sound is now on, plays it once
    // (unless the stored switch still says muted).
    Q_INVOKABLE void toggleSound();

signals:
    void changed();
    void soundMutedToggled(bool isSoundMuted);
    void openMainWindowRequested();
    void quitRequested();

private:
    QVariantList buttonsValue() const;

    bool m_isSoundMuted = false;
    QColor m_orange = QColor(0xFF, 0x95, 0x00);
};
