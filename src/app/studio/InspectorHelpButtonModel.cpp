/*
 * Shows the popover on entry and hides it from a timer on exit.
 */
#include "app/studio/InspectorHelpButtonModel.h"

InspectorHelpButtonModel::InspectorHelpButtonModel(QObject* parent, Scheduler* scheduler)
    : QObject(parent), m_dismiss(scheduler ? *scheduler : Scheduler::standard())
{
}

void InspectorHelpButtonModel::setPresented(bool presented)
{
    // A pending close may fire after the popover has already dismissed itself; this check then
    // prevents a second signal.
    if (presented == m_isPresented)
        return;
    m_isPresented = presented;
    emit isPresentedChanged();
}

void InspectorHelpButtonModel::pointerEntered()
{
    m_dismiss.cancel();
    setPresented(true);
}

void InspectorHelpButtonModel::pointerExited()
{
    m_dismiss.startSingleShot(kDismissDelay, [this] { setPresented(false); });
}
