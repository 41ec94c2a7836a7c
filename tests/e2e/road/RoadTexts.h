#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class QQuickItem;
class RoadScene;
struct TextHolders;

// What the road reads in a view: every text shown there, held to these rules.
// - A 「name」 it quotes is a control or place the user reaches from there: the text or
//   accessible name of a control (a button, tab, segment, sidebar row, menu or picker
//   entry, a field's placeholder, a button of a dialog it opens) or the title of a page,
//   sheet or card, shown in the window then or after one of the clicks the road makes at
//   that place, at one place at least where the text shows. Of a path "A → B" (or ">", "·") or
//   choices "A / B", A is such a name and each later step the name of a control or
//   place the walk comes to. Other words (a state, a label, a phrase to type, another
//   program's controls) are quoted “so”, not as a control of ours.
// - It is not cut short: not Qt's `truncated` without an elide, nor elided without a
//   tool tip that shows it whole.
// - Its lines break between words.
// - A feature tip's bubble lies over no control or text but its own.
// - It shows no markup as characters: no Markdown outside a Markdown text, no tag in
//   a plain one.
// - It is drawn inside its own width and inside the popup, card, control, clip and
//   window that hold it.
// Each fault names the view, the text and what was missing, once for the whole walk;
// those of quoted names are told at the walk's end.
class RoadTexts {
public:
    explicit RoadTexts(RoadScene& scene) : m_scene(scene) {}

    // The place the road walks now, named with what it shows.
    void enter(const QString& place)
    {
        m_place = place;
        m_placeLookedAround = false;
    }
    // The faults of the texts shown under `view` (the whole window and its popups when
    // null), `viewName` naming it in each; a quoted name not shown yet waits for the
    // place's other clicks.
    QStringList check(QQuickItem* view, const QString& viewName);
    // Whether a quoted name waits to be found.
    bool waiting() const { return !m_waiting.isEmpty(); }
    // Looks for the names waiting among what the window shows now (after a click).
    void lookAround();
    // At the end of a place: what still waits, given a moment for a control that names
    // its work while it does it, was not reached from there.
    void leave();
    // At the walk's end: the quoted names reached from no place that showed them, and
    // the later steps of paths that the walk never came to.
    QStringList unreached() const;
    // What a text item shows of markup as characters; empty for none or another item.
    static QString markupFault(QQuickItem* item);

private:
    // A quoted name waiting to be found: whole, or as a path by its first step.
    struct Quote {
        QString name;
        QStringList steps;
        QString fault;
        // The text and the name, whichever view showed them: each is told once.
        QString key;
    };
    struct LaterStep {
        QString key;
        QString step;
        QString fault;
    };
    // The quote's name or first step is reachable: the later steps are looked for in the walk.
    void reached(const Quote& quote);
    // The texts of the controls and places reachable in the window now.
    QSet<QString> reachableNames() const;
    void readQuotes(const QString& text, const QString& viewName);
    QString geometryFault(QQuickItem* item, const TextHolders& holders) const;
    // A feature tip's bubble shown under `from` that lies over a control or a text.
    QStringList tipFaults(QQuickItem* from) const;
    QString wrapFault(QQuickItem* item) const;


    RoadScene& m_scene;
    QString m_place;
    bool m_placeLookedAround = false;
    QSet<QString> m_told;
    QList<Quote> m_waiting;
    // Quotes reached from a place that showed them; those not reached from one, with
    // the fault of the first place, in the order met.
    QSet<QString> m_reached;
    QList<Quote> m_unreached;
    // Every name the walk has come to, and the later steps of paths.
    QSet<QString> m_everSeen;
    QList<LaterStep> m_laterSteps;
};
