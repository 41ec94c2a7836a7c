/*
 * Presents an icon, title, description and two compact labels through one notch controller.
 * Construction fills the fields the views read, creates the controller with factories for its
 * three QML views, and then sets the compact labels, which need the controller to exist. Show and
 * hide requests are moved to the object's own thread before they touch the controller. Field
 * setters store and signal, and the compact ones also switch their side of the controller on or
 * off; the variant accessors translate the same fields for QML.
 */
#include "notch/CorvaneInfo.h"

#include "notch/CorvaneInfoLabels.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QThread>

Q_LOGGING_CATEGORY(lcInfoViews, "lab.morvu.qivletconfig.CorvaneInfo")

CorvaneInfo::CorvaneInfo(Corvane::Services services, QQmlEngine& engine, Contents contents,
                         CorvaneHoverBehavior hoverBehavior, CorvaneStyle style, QObject* parent)
    : QObject(parent)
{
    // The icon match is a plain member that QML can reach through a property, so the engine must
    // not take ownership and delete it.
    QQmlEngine::setObjectOwnership(&m_iconMatch, QQmlEngine::CppOwnership);
    m_icon = std::move(contents.icon);
    m_title = contents.title;
    // This setter can run before the controller exists because it only stores and signals; the
    // compact label setters cannot.
    setDescription(std::move(contents.description));
    // The views are made here, each observing this presenter.
    m_corvane = std::make_unique<Corvane>(
        std::move(services), hoverBehavior, style, [this, &engine] { return makeView(engine, "CorvaneInfoInfoView.qml"); },
        [this, &engine] { return makeView(engine, "CorvaneInfoCompactLeadingView.qml"); },
        [this, &engine] { return makeView(engine, "CorvaneInfoCompactTrailingView.qml"); });
    // A view made while the controller was being constructed read a null internalCorvane(); this
    // signal tells it to look again.
    emit internalCorvaneChanged();
    if (contents.compactLeading) {
        setCompactLeading(std::move(contents.compactLeading));
    } else {
        // Copies the icon as it is now, so a later setIcon() leaves the compact label alone. With
        // no icon either, the leading side ends up disabled while the skip flag is still set.
        setCompactLeading(m_icon);
        m_skipHide = true;
        emit shouldSkipHideWhenConvertingChanged();
    }
    setCompactTrailing(std::move(contents.compactTrailing));
    // Comes last because the match takes the flag by value, and the flag is settled just above.
    m_iconMatch.attach(m_corvane.get(), m_skipHide);
}

CorvaneInfo::~CorvaneInfo()
{
    // The views observe this presenter: they go while it is whole.
    m_iconMatch.attach(nullptr, false);
    // Reset by hand because the icon match must let go of the controller first, and the fields the
    // views read still exist at this point.
    m_corvane.reset();
}

QQuickItem* CorvaneInfo::makeView(QQmlEngine& engine, const char* file)
{
    // The presenter is passed as an initial property, so it is in place before the view's bindings
    // are first evaluated.
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/CorvaneKit/") + QLatin1String(file)));
    QObject* made = component.isReady()
                        ? component.createWithInitialProperties({{QStringLiteral("corvane"), QVariant::fromValue(this)}})
                        : nullptr;
    auto* item = qobject_cast<QQuickItem*>(made);
    // Null here means that the component did not load, creation failed or the root is not an item.
    // In the last case the object exists and is deleted; in the others deleting null does nothing.
    // The caller gets null.
    if (!item) {
        qCWarning(lcInfoViews).noquote() << "the info view" << file << "could not be made:" << component.errorString();
        delete made;
    }
    return item;
}

void CorvaneInfo::onOwnThread(std::function<void()> request)
{
    // A queued request runs once this thread's event loop reaches it. With this object as its
    // context, it is dropped if the presenter is destroyed first.
    if (QThread::currentThread() == thread())
        request();
    else
        QMetaObject::invokeMethod(this, std::move(request), Qt::QueuedConnection);
}

void CorvaneInfo::expand(const ScreenFrame& screen, Completion done)
{
    // The screen and callback are captured by value because the request may outlive the call,
    // whereas m_skipHide is read when the request runs.
    onOwnThread([this, screen, done = std::move(done)] { m_corvane->expandOn(screen, m_skipHide, done); });
}

void CorvaneInfo::expandInPlace(const ScreenFrame& screen, Completion done)
{
    onOwnThread([this, screen, done = std::move(done)] { m_corvane->expandOn(screen, true, done); });
}

void CorvaneInfo::compact(const ScreenFrame& screen, Completion done)
{
    onOwnThread([this, screen, done = std::move(done)] { m_corvane->compactOn(screen, m_skipHide, done); });
}

void CorvaneInfo::compactInPlace(const ScreenFrame& screen, Completion done)
{
    onOwnThread([this, screen, done = std::move(done)] { m_corvane->compactOn(screen, true, done); });
}

void CorvaneInfo::hide(Completion done)
{
    onOwnThread([this, done = std::move(done)] { m_corvane->hide(done); });
}

void CorvaneInfo::setIcon(std::optional<CorvaneInfoLabel> icon)
{
    // Like the other field setters, this one signals even when the new value equals the old.
    m_icon = std::move(icon);
    emit iconChanged();
}

void CorvaneInfo::setTitle(const QString& title)
{
    m_title = title;
    emit titleChanged();
}

void CorvaneInfo::setDescription(std::optional<QString> description)
{
    m_description = std::move(description);
    emit descriptionChanged();
}

void CorvaneInfo::setTextColor(std::optional<QColor> color)
{
    m_textColor = color;
    emit textColorChanged();
}

void CorvaneInfo::setCompactLeading(std::optional<CorvaneInfoLabel> label)
{
    m_compactLeading = std::move(label);
    emit compactLeadingChanged();
    // An absent label disables the side and a present one enables it, so the controller's flag
    // follows the field on each write.
    m_corvane->setDisableCompactLeading(!m_compactLeading);
}

void CorvaneInfo::setCompactTrailing(std::optional<CorvaneInfoLabel> label)
{
    m_compactTrailing = std::move(label);
    emit compactTrailingChanged();
    m_corvane->setDisableCompactTrailing(!m_compactTrailing);
}

QVariant CorvaneInfo::variantOfLabel(const std::optional<CorvaneInfoLabel>& label)
{
    return label ? QVariant::fromValue(*label) : QVariant();
}

std::optional<CorvaneInfoLabel> CorvaneInfo::labelOfVariant(const QVariant& value)
{
    // The type must match exactly: no conversion is tried, so a plain string or undefined gives an
    // absent label.
    if (value.metaType() != QMetaType::fromType<CorvaneInfoLabel>())
        return std::nullopt;
    return value.value<CorvaneInfoLabel>();
}

QVariant CorvaneInfo::iconValue() const { return variantOfLabel(m_icon); }
void CorvaneInfo::setIconValue(const QVariant& icon) { setIcon(labelOfVariant(icon)); }

QVariant CorvaneInfo::descriptionValue() const { return m_description ? QVariant(*m_description) : QVariant(); }

void CorvaneInfo::setDescriptionValue(const QVariant& description)
{
    // Undefined and null from QML both clear the description; other values are kept in their
    // string form, so the number 5 becomes "5".
    const bool given = description.isValid() && !description.isNull();
    setDescription(given ? std::optional<QString>(description.toString()) : std::nullopt);
}

QVariant CorvaneInfo::textColorValue() const { return m_textColor ? QVariant(*m_textColor) : QVariant(); }
void CorvaneInfo::setTextColorValue(const QVariant& color) { setTextColor(CorvaneInfoLabels::colorOf(color)); }

QVariant CorvaneInfo::compactLeadingValue() const { return variantOfLabel(m_compactLeading); }
void CorvaneInfo::setCompactLeadingValue(const QVariant& label) { setCompactLeading(labelOfVariant(label)); }

QVariant CorvaneInfo::compactTrailingValue() const { return variantOfLabel(m_compactTrailing); }
void CorvaneInfo::setCompactTrailingValue(const QVariant& label) { setCompactTrailing(labelOfVariant(label)); }
