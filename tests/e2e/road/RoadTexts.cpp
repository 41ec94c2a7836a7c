#include "RoadTexts.h"

#include "RoadScene.h"

#include <QColor>
#include <QFont>
#include <QFontInfo>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <utility>

namespace {

// Sub-pixel placement and antialiasing: a text this far past an edge still reads whole.
constexpr qreal kSlack = 1;
// The longest stretch of a text a fault quotes.
constexpr int kQuotedLength = 90;
// How long a place's end waits for a quoted name a control bears once its work is done.
constexpr std::chrono::seconds kNamesBackWithin{5};

// Every item shown under `item` (visible and not faded out), `item` first.
void eachShown(QQuickItem* item, const std::function<void(QQuickItem*)>& visit)
{
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    visit(item);
    for (QQuickItem* child : item->childItems())
        eachShown(child, visit);
}

bool isText(QQuickItem* item)
{
    // A field's text is the user's own; a read-only text area shows ours.
    return item->inherits("QQuickText") || (item->inherits("QQuickTextEdit") && item->property("readOnly").toBool());
}

bool isControl(QQuickItem* item)
{
    for (const char* type : {"QQuickAbstractButton", "QQuickComboBox"})
        if (item->inherits(type))
            return true;
    if (item->inherits("QQuickMouseArea"))
        return item->isEnabled() && (item->property("acceptedButtons").toInt() & Qt::LeftButton);
    for (QObject* child : item->children())
        if (child->inherits("QQuickTapHandler") && child->property("enabled").toBool())
            return true;
    return false;
}

// A control's text as a quote names it: without an ellipsis or an arrow after it.
QString nameFrom(QString text)
{
    static const QRegularExpression trailing(QStringLiteral("\\s*(…|\\.\\.\\.|›|→|>)$"));
    text = text.simplified();
    text.remove(trailing);
    return text;
}

QString excerpt(const QString& text)
{
    const QString line = text.simplified();
    return line.size() > kQuotedLength ? line.left(kQuotedLength) + QStringLiteral("…") : line;
}

// Where an item is, by the names of its nearest named ancestors.
QString placeOf(QQuickItem* item)
{
    QStringList names;
    for (QQuickItem* at = item->parentItem(); at && names.size() < 3; at = at->parentItem())
        if (!at->objectName().isEmpty())
            names.prepend(at->objectName());
    return names.isEmpty() ? QStringLiteral("the window") : names.join(QLatin1Char('/'));
}

// Its opacity with its ancestors': below 1 while it fades in or out.
qreal shownOpacity(QQuickItem* item)
{
    qreal opacity = 1;
    for (QQuickItem* at = item; at; at = at->parentItem())
        opacity *= at->opacity();
    return opacity;
}

bool draws(QQuickItem* item)
{
    if (!item->inherits("QQuickRectangle"))
        return false;
    if (item->property("color").value<QColor>().alpha() > 0)
        return true;
    const QObject* border = item->property("border").value<QObject*>();
    return border && border->property("width").toReal() > 0 && border->property("color").value<QColor>().alpha() > 0;
}

QRectF sceneRect(QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

// Whether `item` holds a text in view: a popup, a control, a clip, a card (a filled or
// bordered rectangle, or an item one such fills).
bool isBox(QQuickItem* item)
{
    if (item->inherits("QQuickControl") || item->clip() || draws(item))
        return true;
    const QRectF area = sceneRect(item);
    for (QQuickItem* child : item->childItems()) {
        if (!child->isVisible() || !draws(child))
            continue;
        const QRectF fill = sceneRect(child);
        if (std::abs(fill.left() - area.left()) < kSlack && std::abs(fill.top() - area.top()) < kSlack
            && std::abs(fill.right() - area.right()) < kSlack && std::abs(fill.bottom() - area.bottom()) < kSlack)
            return true;
    }
    return false;
}

// Such a box, for a fault's report.
QString boxName(QQuickItem* item)
{
    if (item->inherits("QQuickPopupItem"))
        return QStringLiteral("the popup ") + RoadScene::nameOf(item->parent());
    if (item->inherits("QQuickControl"))
        return QStringLiteral("the control ") + RoadScene::nameOf(item);
    if (item->clip())
        return QStringLiteral("the clip of ") + RoadScene::nameOf(item);
    return QStringLiteral("the card ") + RoadScene::nameOf(item);
}

}  // namespace

// What holds a text in view, as the walk down the tree finds it: the clips and popups
// around it and its nearest box. A box drawn beside its own parent on purpose (a label
// pointing at a button) holds its text; a scrolling view holds its content beyond its
// edges, so that what lies inside it is held by the boxes inside it alone.
struct TextHolders {
    QList<QQuickItem*> around;
    QQuickItem* nearest = nullptr;
    bool scrolled = false;
};

namespace {

using Holders = TextHolders;

// The holders of what lies under `item`, from those of `item` itself.
Holders within(const Holders& outer, QQuickItem* item)
{
    if (item->inherits("QQuickFlickable"))
        return Holders{{}, nullptr, true};
    if (!isBox(item))
        return outer;
    Holders inner = outer;
    if (item->clip() || item->inherits("QQuickPopupItem"))
        inner.around.append(item);
    inner.nearest = item;
    return inner;
}

// The holders of `item`, walked down to from the window's root.
Holders holdersOf(QQuickItem* item)
{
    QList<QQuickItem*> ancestors;
    for (QQuickItem* at = item->parentItem(); at; at = at->parentItem())
        ancestors.prepend(at);
    Holders holders;
    for (QQuickItem* at : std::as_const(ancestors))
        holders = within(holders, at);
    return holders;
}

// How far a text's line boxes reach above and below its glyphs: the part of a
// line's height past its font's size, split over both sides.
qreal verticalSlack(QQuickItem* text)
{
    const int lines = std::max(1, text->property("lineCount").toInt());
    const qreal lineHeight = text->property("contentHeight").toReal() / lines;
    const QFont font = text->property("font").value<QFont>();
    return kSlack + std::max<qreal>(0, (lineHeight - QFontInfo(font).pixelSize()) / 2);
}

// How far `inner` reaches past `outer`, as "N px past its right edge"; empty when it does not.
QString overreach(const QRectF& inner, const QRectF& outer, qreal slackY)
{
    const std::pair<qreal, const char*> edges[] = {{outer.left() - inner.left(), "left"},
                                                   {inner.right() - outer.right(), "right"},
                                                   {outer.top() - inner.top(), "top"},
                                                   {inner.bottom() - outer.bottom(), "bottom"}};
    for (const auto& [past, edge] : edges) {
        const bool vertical = edge[0] == 't' || edge[0] == 'b';
        if (past > (vertical ? slackY : kSlack))
            return QStringLiteral("%1 px past its %2 edge").arg(qRound(past)).arg(QLatin1String(edge));
    }
    return {};
}

// Whether a tool tip of the item or one of its ancestors up to its control shows `whole`.
bool toolTipShows(QQuickItem* item, const QString& whole)
{
    for (QQuickItem* at = item; at; at = at->parentItem()) {
        for (QObject* child : at->children())
            if ((child->inherits("QQuickToolTipAttached") || child->inherits("QQuickToolTip"))
                && child->property("text").toString().simplified().contains(whole.simplified()))
                return true;
        if (at->inherits("QQuickControl") || isControl(at))
            return false;
    }
    return false;
}

}  // namespace

QStringList RoadTexts::check(QQuickItem* view, const QString& viewName)
{
    QQuickItem* from = view ? view : m_scene.root();
    if (!from)
        return {};
    QStringList faults;
    const auto tell = [&](const QString& fault) {
        if (!fault.isEmpty() && !m_told.contains(fault)) {
            m_told.insert(fault);
            faults.append(QStringLiteral("%1: %2").arg(viewName, fault));
        }
    };
    QList<QPointer<QQuickItem>> misplaced;
    const std::function<void(QQuickItem*, const Holders&)> read = [&](QQuickItem* item, const Holders& holders) {
        if (!item->isVisible() || item->opacity() <= 0)
            return;
        if (isText(item)) {
            const QString text = item->property("text").toString();
            if (!text.trimmed().isEmpty()) {
                readQuotes(text, viewName);
                tell(wrapFault(item));
                tell(markupFault(item));
                if (!geometryFault(item, holders).isEmpty())
                    misplaced.append(item);
            }
        }
        const QList<QQuickItem*> children = item->childItems();
        if (children.isEmpty())
            return;
        const Holders inner = within(holders, item);
        for (QQuickItem* child : children)
            read(child, inner);
    };
    read(from, holdersOf(from));
    for (const QString& fault : tipFaults(from))
        tell(fault);
    // The names in view are gathered where a quote waits for them, and once at each
    // place for the paths' later steps.
    if (waiting() || std::exchange(m_placeLookedAround, true) == false)
        lookAround();
    // One still moving into place (a tip sliding in, a group unfolding, a pane taking
    // its new width) is judged at rest: most are, a frame later; one fading in or out
    // is on its way.
    if (!misplaced.isEmpty())
        m_scene.comesToRest(misplaced.first());
    for (const QPointer<QQuickItem>& item : std::as_const(misplaced)) {
        const auto fault = [&] {
            return item && item->isVisible() && shownOpacity(item) > 0.99 ? geometryFault(item, holdersOf(item)) : QString();
        };
        if (!fault().isEmpty() && m_scene.comesToRest(item))
            tell(fault());
    }
    return faults;
}

void RoadTexts::lookAround()
{
    const QSet<QString> names = reachableNames();
    m_everSeen.unite(names);
    QList<Quote> still;
    for (const Quote& quote : std::as_const(m_waiting)) {
        if (names.contains(quote.name) || (!quote.steps.isEmpty() && names.contains(quote.steps.first())))
            reached(quote);
        else
            still.append(quote);
    }
    m_waiting = std::move(still);
}

void RoadTexts::reached(const Quote& quote)
{
    if (m_reached.contains(quote.key))
        return;
    m_reached.insert(quote.key);
    if (quote.steps.isEmpty() || m_everSeen.contains(quote.name))
        return;
    for (const QString& step : quote.steps.mid(1))
        m_laterSteps.append({quote.key, step, QStringLiteral("%1 (its step 「%2」 is nowhere on the walk)").arg(quote.fault, step)});
}

void RoadTexts::leave()
{
    // A control that names its work while it does it (写入中… for 写入键盘) bears its
    // name again once done: the names still waiting get a moment for it.
    if (waiting())
        RoadScene::waitFor([&] {
            lookAround();
            return !waiting();
        }, kNamesBackWithin);
    for (const Quote& quote : std::as_const(m_waiting))
        if (!m_reached.contains(quote.key)
            && std::none_of(m_unreached.cbegin(), m_unreached.cend(), [&](const Quote& q) { return q.key == quote.key; }))
            m_unreached.append(quote);
    m_waiting.clear();
}

QStringList RoadTexts::unreached() const
{
    QStringList faults;
    for (const Quote& quote : m_unreached)
        if (!m_reached.contains(quote.key))
            faults.append(quote.fault);
    QSet<QString> told;
    for (const LaterStep& later : m_laterSteps)
        if (!m_everSeen.contains(later.step) && !told.contains(later.key + later.step)) {
            told.insert(later.key + later.step);
            faults.append(later.fault);
        }
    return faults;
}

QSet<QString> RoadTexts::reachableNames() const
{
    QSet<QString> names;
    const auto add = [&](const QVariant& text) {
        if (text.typeId() != QMetaType::QString)
            return;
        if (const QString name = nameFrom(text.toString()); !name.isEmpty())
            names.insert(name);
    };
    QQuickItem* root = m_scene.root();
    if (!root)
        return names;
    // A control's name: its text, the texts shown on it, or its accessible name, which
    // stays while its text tells what it does (写入中… for 写入键盘).
    const auto addControl = [&](QQuickItem* control, bool shownOnly) {
        add(control->property("text"));
        for (QObject* child : control->children())
            if (child->inherits("QQuickAccessibleAttached"))
                add(child->property("name"));
        const std::function<void(QQuickItem*)> labels = [&](QQuickItem* inner) {
            if (shownOnly && (!inner->isVisible() || inner->opacity() <= 0))
                return;
            if (inner->inherits("QQuickText"))
                add(inner->property("text"));
            for (QQuickItem* child : inner->childItems())
                labels(child);
        };
        labels(control);
    };
    eachShown(root, [&](QQuickItem* item) {
        // A page's, sheet's or card's title names a place.
        add(item->property("title"));
        add(item->property("sectionTitle"));
        for (QObject* child : item->children()) {
            if (!child->inherits("QQuickPopup"))
                continue;
            add(child->property("title"));
            // A menu's entries are a click away, shown or not; so are the buttons of a
            // dialog that a control here opens.
            if (child->inherits("QQuickMenu")) {
                const int count = child->property("count").toInt();
                for (int i = 0; i < count; ++i) {
                    QQuickItem* entry = nullptr;
                    QMetaObject::invokeMethod(child, "itemAt", Q_RETURN_ARG(QQuickItem*, entry), Q_ARG(int, i));
                    if (entry)
                        add(entry->property("text"));
                }
            } else if (!child->property("visible").toBool()) {
                const std::function<void(QQuickItem*)> buttons = [&](QQuickItem* inner) {
                    if (inner->inherits("QQuickAbstractButton"))
                        addControl(inner, false);
                    for (QQuickItem* each : inner->childItems())
                        buttons(each);
                };
                if (QQuickItem* inner = RoadScene::popupItem(child))
                    buttons(inner);
            }
        }
        if (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))
            add(item->property("placeholderText"));
        if (!isControl(item))
            return;
        addControl(item, true);
        // So are a picker's.
        if (item->inherits("QQuickComboBox")) {
            const int count = item->property("count").toInt();
            for (int i = 0; i < count; ++i) {
                QString entry;
                QMetaObject::invokeMethod(item, "textAt", Q_RETURN_ARG(QString, entry), Q_ARG(int, i));
                add(entry);
            }
        }
        for (const QVariant& option : item->property("options").toList())
            add(option.toMap().value(QStringLiteral("text")));
    });
    return names;
}

void RoadTexts::readQuotes(const QString& text, const QString& viewName)
{
    static const QRegularExpression quoted(QStringLiteral("「([^「」]+)」"));
    static const QRegularExpression steps(QStringLiteral("\\s+(?:→|›|>|·|/)\\s+"));
    // What the assistant's words tell one to say (可以说「…」, 或试试：「…」「…」) is a
    // sentence for its draft, not a control's name.
    static const QRegularExpression said(QStringLiteral("(?:说|试试)(?:\\s|[：:，、或]|「[^「」]*」)*$"));
    for (const QRegularExpressionMatch& match : quoted.globalMatch(text)) {
        if (said.match(text.left(match.capturedStart())).hasMatch())
            continue;
        const QString name = nameFrom(match.captured(1));
        const QString fault = QStringLiteral("[%1] %2: \"%3\" quotes 「%4」, but no control or place of that name is reachable from there")
                                  .arg(m_place, viewName, excerpt(text), name);
        // A name of its own, or a path or choice by its steps.
        QStringList parts;
        if (const QStringList split = name.split(steps, Qt::SkipEmptyParts); split.size() > 1)
            for (const QString& part : split)
                parts.append(nameFrom(part));
        const QString key = excerpt(text) + QLatin1Char('\n') + name;
        if (!m_reached.contains(key))
            m_waiting.append({name, parts, fault, key});
    }
}

QString RoadTexts::geometryFault(QQuickItem* item, const TextHolders& holders) const
{
    const auto quoted = [&] {
        return QStringLiteral("\"%1\" (in %2)").arg(excerpt(item->property("text").toString()), placeOf(item));
    };
    if (item->inherits("QQuickText") && item->property("truncated").toBool()) {
        if (item->property("elide").toInt() == 0)
            return quoted() + QStringLiteral(" is cut short: it has more lines than it may show, and no elide");
        if (!toolTipShows(item, item->property("text").toString()))
            return quoted() + QStringLiteral(" is elided, and no tool tip shows it whole");
    }
    const qreal contentWidth = item->property("contentWidth").toReal();
    const qreal width = item->width() - item->property("leftPadding").toReal() - item->property("rightPadding").toReal();
    if (contentWidth > width + kSlack)
        return quoted() + QStringLiteral(" runs past its own width (%1 px wide in %2 px)").arg(qRound(contentWidth)).arg(qRound(width));
    const QRectF drawn = item->mapRectToScene(item->boundingRect());
    const qreal slackY = verticalSlack(item);
    QList<QQuickItem*> held = holders.around;
    if (holders.nearest && !held.contains(holders.nearest))
        held.append(holders.nearest);
    for (QQuickItem* box : std::as_const(held))
        if (const QString past = overreach(drawn, sceneRect(box), slackY); !past.isEmpty())
            return quoted() + QStringLiteral(" is drawn outside %1 (%2)").arg(boxName(box), past);
    if (holders.scrolled)
        return {};
    const QRectF window(QPointF(0, 0), QSizeF(m_scene.window().size()));
    if (const QString past = overreach(drawn, window, slackY); !past.isEmpty())
        return quoted() + QStringLiteral(" is drawn outside the window (%1)").arg(past);
    return {};
}

// What of `item` shows: its rectangle inside every clip around it (a scrolled view's too).
static QRectF shownRect(QQuickItem* item)
{
    QRectF rect = sceneRect(item);
    for (QQuickItem* at = item->parentItem(); at && !rect.isEmpty(); at = at->parentItem())
        if (at->clip())
            rect &= sceneRect(at);
    return rect;
}

QStringList RoadTexts::tipFaults(QQuickItem* from) const
{
    QList<QQuickItem*> bubbles;
    eachShown(from, [&](QQuickItem* item) {
        if (item->objectName() == QLatin1String("featureCoachTipBubble") && shownOpacity(item) > 0.99)
            bubbles.append(item);
    });
    QStringList faults;
    for (QQuickItem* bubble : std::as_const(bubbles)) {
        // At rest: a bubble sliding in or a page moving under it is judged where it stops.
        m_scene.comesToRest(bubble);
        QObject* tip = bubble->property("item").value<QObject*>();
        const QRectF over = shownRect(bubble);
        // One dismissed meanwhile has slid away.
        if (!tip || !bubble->isVisible() || shownOpacity(bubble) < 0.99 || over.isEmpty())
            continue;
        const auto within = [&](QQuickItem* item, QQuickItem* outer) {
            for (QQuickItem* at = item; at; at = at->parentItem())
                if (at == outer)
                    return true;
            return false;
        };
        // Its layer: the popup it shows in, or the window's content under every popup.
        const auto layerOf = [](QQuickItem* item) -> QQuickItem* {
            for (QQuickItem* at = item; at; at = at->parentItem())
                if (at->inherits("QQuickPopupItem"))
                    return at;
            return nullptr;
        };
        QQuickItem* layer = layerOf(bubble);
        eachShown(m_scene.root(), [&](QQuickItem* item) {
            const bool control = isControl(item);
            const bool text = isText(item) && !item->property("text").toString().trimmed().isEmpty();
            if ((!control && !text) || within(item, bubble) || within(bubble, item) || shownOpacity(item) <= 0
                || layerOf(item) != layer)
                return;
            const QRectF under = shownRect(item) & over;
            // More than a sliver: an edge's antialiasing or a shared border is no cover.
            if (under.width() > 2 && under.height() > 2)
                faults.append(QStringLiteral("the tip %1 lies over %2 (in %3)")
                                  .arg(tip->property("tipId").toString(),
                                       text && !control ? QStringLiteral("\"%1\"").arg(excerpt(item->property("text").toString()))
                                                        : RoadScene::nameOf(item),
                                       placeOf(item)));
        });
    }
    return faults;
}

QString RoadTexts::markupFault(QQuickItem* item)
{
    if (!isText(item))
        return {};
    // Markdown shows as its characters but in a Markdown text, a tag in a plain one.
    enum { plainText = 0, markdownText = 3 };
    static const QRegularExpression markdown(QStringLiteral("\\*\\*[^*\\n]+\\*\\*|__[^_\\n]+__|`[^`\\n]+`|\\[[^\\]\\n]+\\]\\([^)\\n]+\\)"));
    static const QRegularExpression tag(QStringLiteral("</?(?:a|b|i|u|br|p|font|span|code|strong|em|tt)\\b[^<>]*>"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QString text = item->property("text").toString();
    const int format = item->property("textFormat").toInt();
    QRegularExpressionMatch match;
    if (format != markdownText)
        match = markdown.match(text);
    if (!match.hasMatch() && format == plainText)
        match = tag.match(text);
    if (!match.hasMatch())
        return {};
    return QStringLiteral("\"%1\" (in %2) shows its markup as characters (“%3”)").arg(excerpt(text), placeOf(item), match.captured(0));
}

QString RoadTexts::wrapFault(QQuickItem* item) const
{
    // Text.WrapAnywhere and Text.Wrap may break inside a word; Text.WordWrap never does.
    enum { wrapAnywhere = 3, wrapAtWordBoundaryOrAnywhere = 4 };
    const int mode = item->property("wrapMode").toInt();
    if (!item->inherits("QQuickText") || (mode != wrapAnywhere && mode != wrapAtWordBoundaryOrAnywhere)
        || item->property("lineCount").toInt() < 2)
        return {};
    QString text = item->property("text").toString();
    if (item->property("textFormat").toInt() != 0 && Qt::mightBeRichText(text))
        return {};
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const qreal width = item->width() - item->property("leftPadding").toReal() - item->property("rightPadding").toReal();
    // Laid out again as the item lays it out, each line's start is checked.
    QTextLayout layout(text, item->property("font").value<QFont>());
    QTextOption option;
    option.setWrapMode(mode == wrapAnywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<int> starts;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        starts.append(line.textStart());
    }
    layout.endLayout();
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    for (const int start : starts.mid(1)) {
        if (start <= 0 || start >= text.size() || text.at(start - 1).isSpace() || text.at(start - 1) == QChar::LineSeparator)
            continue;
        breaks.setPosition(start);
        if (breaks.isAtBoundary())
            continue;
        const qsizetype from = std::max<qsizetype>(0, breaks.toPreviousBoundary());
        breaks.setPosition(start);
        const qsizetype next = breaks.toNextBoundary();
        const qsizetype to = next < 0 ? text.size() : next;
        return QStringLiteral("\"%1\" (in %2) breaks the word \"%3\" across lines (%4 px wide)")
            .arg(excerpt(item->property("text").toString()), placeOf(item), text.mid(from, to - from).trimmed())
            .arg(qRound(width));
    }
    return {};
}
