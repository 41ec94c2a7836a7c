#pragma once

#include "island/NimboBarCompactNotchContentModel.h"

#include <QtQml/qqmlregistration.h>

// The capsule's left side: the resting cluster, then the left slot. The cluster is
// "appSquare" (the app square, with the pause glyph when `showsPauseGlyph`),
// "dashedSquare" or "spinner".
class NimboBarCompactLeadingNotchContentModel : public NimboBarCompactNotchContentModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString clusterKind READ clusterKind NOTIFY contentChanged)
    Q_PROPERTY(bool showsPauseGlyph READ showsPauseGlyph NOTIFY contentChanged)
public:
    explicit NimboBarCompactLeadingNotchContentModel(QObject* parent = nullptr);

    QString clusterKind() const;
    // Running always shows it; auto as the model asks; the others never.
    bool showsPauseGlyph() const;
};
