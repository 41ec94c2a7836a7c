/*
 * Ties one callback to the studio's change signals and to its destruction, with the receiver as
 * context, so that Qt drops the links once the receiver is deleted.
 */
#include "app/studio/SelectedKeyChanges.h"

#include "studio/QivletStudioViewModel.h"

namespace SelectedKeyChanges {

void connect(QivletStudioViewModel* studio, QObject* receiver, const std::function<void()>& changed)
{
    for (auto signal : {&QivletStudioViewModel::studioDraftChanged, &QivletStudioViewModel::selectedModeChanged,
                        &QivletStudioViewModel::selectedPartChanged})
        QObject::connect(studio, signal, receiver, changed);
    // Sent from the QObject destructor, when the studio's own members are gone, so the callback
    // must not reach into it.
    QObject::connect(studio, &QObject::destroyed, receiver, changed);
}

}  // namespace SelectedKeyChanges
