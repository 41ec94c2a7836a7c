#pragma once

#include <QObject>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The display hotspot's screen and upload badge, for the button's rectangle: the
// screen keeps the display's 2:1 and fills 86 % of the limiting side; the badge
// says how many picture frames the keyboard reports for the mode, and is absent
// while it reports none. It is green only while the display has nothing unwritten:
// with a change still to be written it says so, in grey.
class KeyboardCanvasDisplayLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double rectWidth READ rectWidth WRITE setRectWidth NOTIFY layoutChanged)
    Q_PROPERTY(double rectHeight READ rectHeight WRITE setRectHeight NOTIFY layoutChanged)
    // An integer, or undefined while the keyboard has not reported one.
    Q_PROPERTY(QVariant frameCount READ frameCountValue WRITE setFrameCountValue NOTIFY layoutChanged)
    // The display's configuration has a change the keyboard has not got (未同步).
    Q_PROPERTY(bool unwritten READ unwritten WRITE setUnwritten NOTIFY layoutChanged)

    Q_PROPERTY(double screenWidth READ screenWidth NOTIFY layoutChanged)
    Q_PROPERTY(double screenHeight READ screenHeight NOTIFY layoutChanged)
    Q_PROPERTY(bool hasBadge READ hasBadge NOTIFY layoutChanged)
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY layoutChanged)
    // Green while the keyboard holds frames and the display is written, grey otherwise.
    Q_PROPERTY(bool badgeShowsUpload READ badgeShowsUpload NOTIFY layoutChanged)
    Q_PROPERTY(double badgeFontSize READ badgeFontSize NOTIFY layoutChanged)
    Q_PROPERTY(double badgeHorizontalPadding READ badgeHorizontalPadding NOTIFY layoutChanged)
    Q_PROPERTY(double badgeVerticalPadding READ badgeVerticalPadding NOTIFY layoutChanged)
    Q_PROPERTY(double badgeInset READ badgeInset NOTIFY layoutChanged)
    Q_PROPERTY(double bezelRadius READ bezelRadius CONSTANT)
    Q_PROPERTY(double screenRadius READ screenRadius CONSTANT)
public:
    static constexpr double kBezelRadius = 10;
    static constexpr double kScreenRadius = 4;
    static constexpr double kBadgeFontFloor = 8;

    explicit KeyboardCanvasDisplayLayout(QObject* parent = nullptr);

    // The screen inside a button of that size.
    static QSizeF screenSize(QSizeF rect);
    // "未上传" below 1 frame, else "✓ 已上传 n 帧", or "未同步 · n 帧" while
    // `unwritten`; nothing without a count.
    static std::optional<QString> badgeText(std::optional<int> frameCount, bool unwritten = false);
    static double badgeFontSize(double rectHeight);

    double rectWidth() const { return m_rect.width(); }
    void setRectWidth(double width);
    double rectHeight() const { return m_rect.height(); }
    void setRectHeight(double height);
    std::optional<int> frameCount() const { return m_frameCount; }
    QVariant frameCountValue() const { return m_frameCount ? QVariant(*m_frameCount) : QVariant(); }
    void setFrameCountValue(const QVariant& value);

    double screenWidth() const { return screenSize(m_rect).width(); }
    double screenHeight() const { return screenSize(m_rect).height(); }
    bool unwritten() const { return m_unwritten; }
    void setUnwritten(bool unwritten);
    bool hasBadge() const { return m_frameCount.has_value(); }
    QString badgeText() const { return badgeText(m_frameCount, m_unwritten).value_or(QString()); }
    bool badgeShowsUpload() const { return m_frameCount.value_or(0) >= 1 && !m_unwritten; }
    double badgeFontSize() const { return badgeFontSize(m_rect.height()); }
    double badgeHorizontalPadding() const { return 0.04 * m_rect.width(); }
    double badgeVerticalPadding() const { return 0.02 * m_rect.height(); }
    double badgeInset() const { return 0.025 * m_rect.width(); }
    static double bezelRadius() { return kBezelRadius; }
    static double screenRadius() { return kScreenRadius; }

signals:
    void layoutChanged();

private:
    QSizeF m_rect;
    std::optional<int> m_frameCount;
    bool m_unwritten = false;
};
