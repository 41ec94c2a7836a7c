/*
 * Pins how QivTypeConfig reads a JSON settings object whose members may hold the wrong type.
 * Single values go through coercion and date parsing; whole objects go through the filling-in of
 * defaults, the state line, the quota summary and the merge of a quota. Payloads from config()
 * start at the defaults, so a case names just the members that matter to it. Time is passed in as
 * kNow, which keeps expiry independent of the real clock.
 */
#include "voice/QivTypeConfig.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace QivTypeConfig;

namespace {

const QDateTime kNow(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);

// insert() replaces a default of the same key, and a key listed twice keeps its last value.
QJsonObject config(std::initializer_list<std::pair<QString, QJsonValue>> members)
{
    QJsonObject object = defaultPayload();
    for (const auto& [key, value] : members)
        object.insert(key, value);
    return object;
}

}  // namespace

// Numbers are true unless zero and lose their fraction towards zero (-5.9 gives -5). A string
// becomes an integer only if the whole of it is one that fits: " 7", "7.0" and twenty nines give
// 0. "2" is 2 as an integer yet false as a Boolean, because strings are matched as words there.
TEST(QivTypeConfig, CoercionsTakeOnlyWhatTheyAccept)
{
    const struct {
        QJsonValue value;
        bool asBool;
        const char* asString;
        qint64 asInt;
    } cases[] = {
        {true, true, "1", 1},
        {false, false, "0", 0},
        {2, true, "2", 2},
        {0, false, "0", 0},
        {5.9, true, "5.9", 5},
        {-5.9, true, "-5.9", -5},
        {"YES", true, "YES", 0},
        {"On", true, "On", 0},
        {"2", false, "2", 2},
        {"+7", false, "+7", 7},
        {"-7", false, "-7", -7},
        {" 7", false, " 7", 0},
        {"7.0", false, "7.0", 0},
        {"99999999999999999999", false, "99999999999999999999", 0},
        {QJsonValue::Null, false, "", 0},
        {QJsonArray{1}, false, "", 0},
        {QJsonValue::Undefined, false, "", 0},
    };
    for (const auto& c : cases) {
        // A QJsonDocument holds only an array or an object, so the bare value is wrapped to be
        // printable.
        SCOPED_TRACE(QJsonDocument(QJsonArray{c.value}).toJson(QJsonDocument::Compact).toStdString());
        EXPECT_EQ(boolValue(c.value), c.asBool);
        EXPECT_EQ(stringValue(c.value), QString::fromUtf8(c.asString));
        EXPECT_EQ(intValue(c.value), c.asInt);
    }
}

// Text without a zone is read as UTC, and an offset is applied: 13:06:07+08:00 is 05:06:07 UTC.
// Outer whitespace is tolerated; a fraction of a second, a bare date, an impossible day or a Z
// after the form with a space is not.
TEST(QivTypeConfig, DatesInTheThreeFormsOnly)
{
    const QDateTime expected(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC);
    const struct {
        QJsonValue value;
        std::optional<QDateTime> date;
    } cases[] = {
        {" 2026-03-04 05:06:07\n", expected},
        {"2026-03-04T05:06:07", expected},
        {"2026-03-04T05:06:07Z", expected},
        {"2026-03-04T13:06:07+08:00", expected},
        {"2026-03-04T00:06:07-05:00", expected},
        {"2026-03-04 05:06:07Z", std::nullopt},
        {"2026-03-04T05:06:07.500Z", std::nullopt},
        {"2026-02-30 05:06:07", std::nullopt},
        {"2026-03-04", std::nullopt},
        {1767258000, std::nullopt},
        {"", std::nullopt},
        {QJsonValue::Null, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QJsonDocument(QJsonArray{c.value}).toJson(QJsonDocument::Compact).toStdString());
        // QDateTime equality compares instants, so a result that still carries its offset matches
        // too.
        EXPECT_EQ(parseDate(c.value), c.date);
    }
}

// The order is switch, token, validity: the "no" row reports the switch although its token and
// date are good. A token of whitespace counts as missing.
TEST(QivTypeConfig, StateLineTakesTheFirstRowThatApplies)
{
    // One second past kNow. With the row at exactly 09:00:00, which counts as expired, it fixes
    // the comparison as strict.
    const QString valid = QStringLiteral("2026-01-01 09:00:01");
    const struct {
        QJsonObject config;
        const char* line;
    } cases[] = {
        {config({{"typeless_enabled", "no"}, {"access_token", "t"}, {"token_valid_until", valid}}), "QivType 未启用。"},
        {config({{"typeless_enabled", true}, {"access_token", "  \n"}}), "QivType 已开启，但尚未登录。"},
        {config({{"typeless_enabled", true}, {"access_token", "t"}}), "QivType 已开启，但登录已过期。"},
        {config({{"typeless_enabled", 1}, {"access_token", "t"}, {"token_valid_until", 1767300000}}),
         "QivType 已开启，但登录已过期。"},
        {config({{"typeless_enabled", true}, {"access_token", "t"}, {"token_valid_until", "2026-01-01 09:00:00"}}),
         "QivType 已开启，但登录已过期。"},
        {config({{"typeless_enabled", "TRUE"}, {"access_token", "t"}, {"token_valid_until", valid}}),
         "QivType 已开启，语音结果会先经云端整理。"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stateLine(c.config, kNow), QString::fromUtf8(c.line));
}

// A limit alone is enough to show a period (0/100), while a use of -2 without a limit shows
// nothing. The validity is copied as raw text, neither trimmed nor parsed, hence the double space
// and "soon".
TEST(QivTypeConfig, QuotaSummaryLeavesOutEmptyPeriodsAndAppendsTheValidity)
{
    const struct {
        QJsonObject config;
        const char* summary;
    } cases[] = {
        {defaultPayload(), "暂无配额信息。"},
        {config({{"limit_daily", 100}}), "日 0/100"},
        {config({{"used_daily", 3}, {"limit_daily", 100}, {"used_monthly", "40"}, {"limit_monthly", 500}}),
         "日 3/100 · 月 40/500"},
        {config({{"used_daily", 3}, {"limit_daily", 100}, {"token_valid_until", " 2026-02-01 00:00:00"}}),
         "日 3/100 · 有效期  2026-02-01 00:00:00"},
        {config({{"used_weekly", -2}, {"token_valid_until", "soon"}}), "有效期 soon"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quotaSummary(c.config), QString::fromUtf8(c.summary));
}

TEST(QivTypeConfig, SanitisingDropsTheForbiddenKeysAndKeepsTheRest)
{
    QJsonObject file{{"api_base", "x"},        {"token_balance", 1},   {"typeless_balance", 2},
                     {"custom", "kept"},       {"typeless_enabled", true},
                     {"user", QJsonObject{{"phone", "1"}, {"is_admin", true}, {"extra", 3}}}};
    const QJsonObject merged = overDefaults(file);
    EXPECT_FALSE(merged.contains("api_base"));
    EXPECT_FALSE(merged.contains("token_balance"));
    EXPECT_FALSE(merged.contains("typeless_balance"));
    EXPECT_EQ(merged.value("custom"), QJsonValue("kept"));
    // The filter reaches one level down: is_admin goes, while the unknown "extra" stays.
    EXPECT_EQ(merged.value("user"), QJsonValue(QJsonObject{{"phone", "1"}, {"extra", 3}}));
    EXPECT_EQ(merged.value("limit_daily"), QJsonValue(0));
    EXPECT_EQ(merged.value("typeless_enabled"), QJsonValue(true));
}

TEST(QivTypeConfig, MergedQuotaKeepsWhatItLacks)
{
    QJsonObject target = config({{"used_daily", 4}, {"limit_daily", 10}, {"token_valid_until", "2026-02-01 00:00:00"}});
    mergeQuota(QJsonObject{{"used_daily", "5"}, {"limit_weekly", 7.5}, {"token_valid_until", QJsonValue::Null}}, target,
               kNow);
    EXPECT_EQ(target.value("used_daily"), QJsonValue(5));
    EXPECT_EQ(target.value("limit_daily"), QJsonValue(10));
    EXPECT_EQ(target.value("limit_weekly"), QJsonValue(7));
    // An explicit null clears the validity, whereas a key the quota lacks, such as limit_daily,
    // leaves the target alone.
    EXPECT_TRUE(target.value("token_valid_until").isNull());
    EXPECT_DOUBLE_EQ(target.value("quota_updated_at").toDouble(), kNow.toSecsSinceEpoch());
}
