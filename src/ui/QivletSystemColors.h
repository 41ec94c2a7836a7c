/*
 * Gives QML one property per system colour, each backed by a getter that looks its own name up in
 * the colour table. The getters go through color() and named() to resolve(), which picks the light
 * or dark variant, so no colour is stored in the object. When the appearance changes,
 * colorsChanged makes bindings call the getters again. A new colour needs a row in the table as
 * well as a property and a getter here.
 */
#pragma once

#include "ui/QivletColorScheme.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The platform's named and system colours for QML, resolved for the appearance in
// force (QivletSystemColors.controlBackground, QivletSystemColors.green, ...).
class QivletSystemColors : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor windowBackground READ windowBackground NOTIFY colorsChanged)
    Q_PROPERTY(QColor underPageBackground READ underPageBackground NOTIFY colorsChanged)
    Q_PROPERTY(QColor controlBackground READ controlBackground NOTIFY colorsChanged)
    Q_PROPERTY(QColor textBackground READ textBackground NOTIFY colorsChanged)
    Q_PROPERTY(QColor control READ control NOTIFY colorsChanged)
    Q_PROPERTY(QColor selectedContentBackground READ selectedContentBackground NOTIFY colorsChanged)
    Q_PROPERTY(QColor unemphasizedSelectedContentBackground READ unemphasizedSelectedContentBackground NOTIFY colorsChanged)
    Q_PROPERTY(QColor grid READ grid NOTIFY colorsChanged)
    Q_PROPERTY(QColor shadow READ shadow NOTIFY colorsChanged)
    Q_PROPERTY(QColor primary READ primary NOTIFY colorsChanged)
    Q_PROPERTY(QColor label READ label NOTIFY colorsChanged)
    Q_PROPERTY(QColor secondaryLabel READ secondaryLabel NOTIFY colorsChanged)
    Q_PROPERTY(QColor tertiaryLabel READ tertiaryLabel NOTIFY colorsChanged)
    Q_PROPERTY(QColor quaternaryLabel READ quaternaryLabel NOTIFY colorsChanged)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY colorsChanged)
    Q_PROPERTY(QColor text READ text NOTIFY colorsChanged)
    Q_PROPERTY(QColor placeholderText READ placeholderText NOTIFY colorsChanged)
    Q_PROPERTY(QColor selectedText READ selectedText NOTIFY colorsChanged)
    Q_PROPERTY(QColor link READ link NOTIFY colorsChanged)
    Q_PROPERTY(QColor separator READ separator NOTIFY colorsChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY colorsChanged)
    Q_PROPERTY(QColor blue READ blue NOTIFY colorsChanged)
    Q_PROPERTY(QColor green READ green NOTIFY colorsChanged)
    Q_PROPERTY(QColor orange READ orange NOTIFY colorsChanged)
    Q_PROPERTY(QColor red READ red NOTIFY colorsChanged)
    Q_PROPERTY(QColor yellow READ yellow NOTIFY colorsChanged)
    Q_PROPERTY(QColor pink READ pink NOTIFY colorsChanged)
    Q_PROPERTY(QColor purple READ purple NOTIFY colorsChanged)
    Q_PROPERTY(QColor teal READ teal NOTIFY colorsChanged)
    Q_PROPERTY(QColor indigo READ indigo NOTIFY colorsChanged)
    Q_PROPERTY(QColor mint READ mint NOTIFY colorsChanged)
    Q_PROPERTY(QColor cyan READ cyan NOTIFY colorsChanged)
    Q_PROPERTY(QColor brown READ brown NOTIFY colorsChanged)
    Q_PROPERTY(QColor gray READ gray NOTIFY colorsChanged)
    Q_PROPERTY(QColor white READ white NOTIFY colorsChanged)
    Q_PROPERTY(QColor black READ black NOTIFY colorsChanged)
    Q_PROPERTY(QColor clear READ clear NOTIFY colorsChanged)
public:
    // Subscribes to the shared appearance object, so an instance passes on scheme changes from its
    // construction onwards.
    explicit QivletSystemColors(QObject* parent = nullptr);

    // Any colour of the table by name (aliases such as "systemGreen" included);
    // an unknown name is reported and gives transparent.
    Q_INVOKABLE QColor named(const QString& name) const;

    // The same for C++ callers, against an explicit appearance.
    static QColor resolve(const QString& name, QivletColorScheme scheme);

    // The string in each getter must equal a table name exactly. The compiler cannot check it: a
    // typo shows up at run time as a logged warning and a transparent colour.
    QColor windowBackground() const { return color("windowBackground"); }
    QColor underPageBackground() const { return color("underPageBackground"); }
    QColor controlBackground() const { return color("controlBackground"); }
    QColor textBackground() const { return color("textBackground"); }
    // Opaque white in light, but white with alpha 0x40 (64/255, about a quarter) in dark, so there
    // the surface beneath shows through.
    QColor control() const { return color("control"); }
    QColor selectedContentBackground() const { return color("selectedContentBackground"); }
    QColor unemphasizedSelectedContentBackground() const { return color("unemphasizedSelectedContentBackground"); }
    QColor grid() const { return color("grid"); }
    // Black in both appearances and fully opaque; a softer shadow needs its opacity lowered where
    // it is drawn.
    QColor shadow() const { return color("shadow"); }
    // Fully opaque, unlike label, which has the same base colours with alpha 0xD9 (217/255, about
    // 85 percent).
    QColor primary() const { return color("primary"); }
    QColor label() const { return color("label"); }
    // This level and the two below fade by alpha alone, over black in light and white in dark. In
    // light the steps are 0x80, 0x42 and 0x1A, about 50, 26 and 10 percent, so the result depends
    // on the background.
    QColor secondaryLabel() const { return color("secondaryLabel"); }
    QColor tertiaryLabel() const { return color("tertiaryLabel"); }
    QColor quaternaryLabel() const { return color("quaternaryLabel"); }
    // Has the same values as secondaryLabel, but from a row of its own; changing one does not
    // change the other.
    QColor secondary() const { return color("secondary"); }
    QColor text() const { return color("text"); }
    QColor placeholderText() const { return color("placeholderText"); }
    // White in both appearances, to be read on a strong fill such as selectedContentBackground,
    // which is blue in both.
    QColor selectedText() const { return color("selectedText"); }
    QColor link() const { return color("link"); }
    QColor separator() const { return color("separator"); }
    // Equal to blue at present, through a separate row, so the accent can change without altering
    // blue.
    QColor accent() const { return color("accent"); }
    QColor blue() const { return color("blue"); }
    QColor green() const { return color("green"); }
    QColor orange() const { return color("orange"); }
    QColor red() const { return color("red"); }
    QColor yellow() const { return color("yellow"); }
    QColor pink() const { return color("pink"); }
    QColor purple() const { return color("purple"); }
    QColor teal() const { return color("teal"); }
    QColor indigo() const { return color("indigo"); }
    QColor mint() const { return color("mint"); }
    QColor cyan() const { return color("cyan"); }
    QColor brown() const { return color("brown"); }
    // One value for both appearances, 0xFF8E8E93, so a scheme change leaves it as it is.
    QColor gray() const { return color("gray"); }
    QColor white() const { return color("white"); }
    QColor black() const { return color("black"); }
    // Zero alpha, the same as the result for an unknown name; only the logged warning tells the
    // two apart.
    QColor clear() const { return color("clear"); }

signals:
    // Shared by all the properties, so one emission makes every bound colour read again, including
    // those whose two variants are equal.
    void colorsChanged();

private:
    // Takes a Latin-1 literal from the getters and passes it to named(), which reads the current
    // scheme on each call.
    QColor color(const char* name) const;
};
