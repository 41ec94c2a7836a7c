#pragma once

#include "foundation/Scheduler.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <chrono>

// The hover rule of the inspector's help button: the popover opens as soon as the
// pointer enters the icon or the popover, and closes 60 ms after the pointer left
// both. Every report cancels the pending close, so moving from the icon into the
// popover keeps it open and several exits leave one pending close.
class InspectorHelpButtonModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isPresented READ isPresented WRITE setPresented NOTIFY isPresentedChanged)
public:
    static constexpr std::chrono::milliseconds kDismissDelay{60};

    // Null: the process-wide scheduler.
    explicit InspectorHelpButtonModel(QObject* parent = nullptr, Scheduler* scheduler = nullptr);

    bool isPresented() const { return m_isPresented; }
    // A dismissal by the popover itself (a click elsewhere) writes false.
    void setPresented(bool presented);
    bool hasPendingDismissal() const { return m_dismiss.isActive(); }

    Q_INVOKABLE void pointerEntered();
    Q_INVOKABLE void pointerExited();

signals:
    void isPresentedChanged();

private:
    ScopedTimer m_dismiss;
    bool m_isPresented = false;
};
