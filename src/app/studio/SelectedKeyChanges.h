#pragma once

#include <QObject>

#include <functional>

class QivletStudioViewModel;

// The changes after which the studio's selected key may read otherwise: the
// configuration, the selected mode and part, and the studio going away.
namespace SelectedKeyChanges {

void connect(QivletStudioViewModel* studio, QObject* receiver, const std::function<void()>& changed);

}  // namespace SelectedKeyChanges
