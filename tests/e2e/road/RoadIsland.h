#pragma once

#include <QPoint>
#include <QString>

class Corvane;
class RoadInput;
class RoadScene;

// The user's hands on the notch island, outside the main window: the pointer resting at
// the top centre of the screen expands it, and its controls are clicked where they show.
// Each step returns what went wrong, or nothing.
class RoadIsland {
public:
    RoadIsland(RoadScene& scene, RoadInput& hands);

    // The running island; null when there is none.
    static Corvane* notch();
    // The shown texts of its resting capsule, joined by spaces.
    static QString restingTexts();
    // From the rest point `rest` (where nothing arms the island) to the top centre, until
    // the island has expanded and its panel has come in.
    QString expand(QPoint rest);
    // A left click on the expanded island's control of that name, which must reach it.
    QString click(const QString& name);

private:
    RoadScene& m_scene;
    RoadInput& m_hands;
};
