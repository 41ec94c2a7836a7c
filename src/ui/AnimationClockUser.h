#pragma once

#include "ui/ItemOnScreen.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Keeps the animation clock running while it is on screen (visible, in a window
// that is shown): a mark places one inside itself instead of a timer of its own.
// It draws nothing and takes no input.
class AnimationClockUser : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isOnScreen READ isOnScreen NOTIFY isOnScreenChanged)
public:
    explicit AnimationClockUser(QQuickItem* parent = nullptr);
    ~AnimationClockUser() override;

    bool isOnScreen() const { return m_onScreen.isOnScreen(); }

signals:
    void isOnScreenChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    ItemOnScreen m_onScreen;
};
