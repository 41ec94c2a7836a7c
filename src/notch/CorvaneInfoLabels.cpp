/*
 * Makes info labels for QML by turning loose script arguments into what the C++ factories take: a
 * variant becomes an optional colour, a component a builder function. The label's style runs that
 * builder while the label is being made, so the item exists before the call returns.
 */
#include "notch/CorvaneInfoLabels.h"

#include "notch/CorvaneInfoProgress.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>

Q_LOGGING_CATEGORY(lcInfoLabels, "lab.morvu.qivletconfig.CorvaneInfo")

CorvaneInfoLabel CorvaneInfoLabels::image(const QUrl& source) const { return CorvaneInfoLabel::image(source); }

CorvaneInfoLabel CorvaneInfoLabels::systemImage(const QString& systemName, const QVariant& color) const
{
    return CorvaneInfoLabel::systemImage(systemName, colorOf(color));
}

CorvaneInfoLabel CorvaneInfoLabels::progress(CorvaneInfoProgress* progress, const QVariant& color,
                                             QQmlComponent* overlay) const
{
    return CorvaneInfoLabel::progress(progress, colorOf(color), builderOf(overlay));
}

CorvaneInfoLabel CorvaneInfoLabels::content(QQmlComponent* component) const
{
    return CorvaneInfoLabel::content(builderOf(component));
}

std::optional<QColor> CorvaneInfoLabels::colorOf(const QVariant& color)
{
    if (!color.isValid() || color.isNull())
        return std::nullopt;
    // Strings are converted here: "orange" gives a colour, while text that names none gives an
    // invalid QColor and counts as absent.
    const QColor value = color.value<QColor>();
    if (!value.isValid())
        return std::nullopt;
    return value;
}

CorvaneInfoLabelStyle::Builder CorvaneInfoLabels::builderOf(QQmlComponent* component) const
{
    // An empty builder makes the style hold no item.
    if (!component)
        return {};
    // Called at once, while the label is made.
    return [this, component]() -> QQuickItem* {
        QQmlContext* context = component->creationContext();
        // A component that was not declared in QML can lack a creation context, so this object's
        // context is tried instead.
        if (!context)
            context = qmlContext(this);
        QObject* made = component->create(context);
        auto* item = qobject_cast<QQuickItem*>(made);
        // The cast fails when creation failed, where made is null and the delete does nothing, and
        // when the root is no item, such as a QtObject, which would leak if it were not deleted.
        // Both return null.
        if (!item) {
            qCWarning(lcInfoLabels).noquote() << "an info label's component made no item:" << component->errorString();
            delete made;
        }
        return item;
    };
}
