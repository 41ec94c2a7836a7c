#include "cloud/CloudProfile.h"
#include "cloud/CloudReply.h"
#include "support/JsonText.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

QString tokenWithPayload(const QByteArray& payload)
{
    const auto piece = payload.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QStringLiteral("eyJhbGciOiJIUzI1NiJ9.") + QString::fromLatin1(piece) + QStringLiteral(".c2ln");
}

}  // namespace

TEST(CloudReply, IntegersAreReadFromNumbersAndStrictDecimalTexts)
{
    const struct {
        const char* json;  // the value under "v"
        qint64 expected;
    } cases[] = {
        {"42", 42},     {"\"42\"", 42},   {"\"+7\"", 7},  {"\"-3\"", -3}, {"\" 7\"", 0},
        {"\"4.9\"", 0}, {"\"4a\"", 0},    {"\"\"", 0},    {"\"+\"", 0},   {"4.9", 4},
        {"-4.9", -4},   {"true", 1},      {"false", 0},   {"null", 0},    {"[1]", 0},
        {"\"99999999999999999999\"", 0},  {"1e300", 0},   {"9007199254740993", 9007199254740993},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const QJsonObject o = json(QByteArray("{\"v\":") + c.json + "}");
        EXPECT_EQ(CloudReply::intValue(o.value("v")), c.expected);
    }
    EXPECT_EQ(CloudReply::intValue(QJsonValue(QJsonValue::Undefined)), 0);
}

TEST(CloudReply, TextsComeFromTheFirstUsableKey)
{
    const QJsonObject o = json(R"({"blank":"  ","num":12345,"frac":4.5,"flag":true,"obj":{},"text":" a b "})");
    EXPECT_EQ(CloudReply::firstString(o, {"missing", "blank", "obj", "num"}), "12345");
    EXPECT_EQ(CloudReply::firstString(o, {"text"}), "a b");
    EXPECT_EQ(CloudReply::firstString(o, {"frac"}), "4.5");
    EXPECT_EQ(CloudReply::firstString(o, {"flag"}), "1");
    EXPECT_EQ(CloudReply::firstString(o, {"blank", "obj"}), "");
    EXPECT_EQ(CloudReply::stringValue(o.value("text")), " a b ") << "not trimmed";
    EXPECT_EQ(CloudReply::stringValue(o.value("obj")), "");
}

TEST(CloudProfile, TokenExpiry)
{
    // 2026-01-01 00:00:00 UTC
    const QString midnight = QStringLiteral("2026-01-01 00:00:00");
    const QByteArray urlChars = R"({"exp":1767225600,"n":"??>"})";
    ASSERT_TRUE(tokenWithPayload(urlChars).contains('-') || tokenWithPayload(urlChars).contains('_'));
    const struct {
        const char* name;
        QString token;
        std::optional<QString> expected;
    } cases[] = {
        {"number", tokenWithPayload(R"({"exp":1767225600})"), midnight},
        {"decimal text", tokenWithPayload(R"({"exp":"1767225600"})"), midnight},
        {"base64url alphabet", tokenWithPayload(urlChars), midnight},
        {"zero", tokenWithPayload(R"({"exp":0})"), std::nullopt},
        {"negative", tokenWithPayload(R"({"exp":-5})"), std::nullopt},
        {"no exp", tokenWithPayload(R"({"sub":"42"})"), std::nullopt},
        {"not an object", tokenWithPayload("[1767225600]"), std::nullopt},
        {"not base64", QStringLiteral("a.%%%%.c"), std::nullopt},
        {"no dot", QStringLiteral("eyJleHAiOjE3NjcyMjU2MDB9"), std::nullopt},
        {"leading dot: the third piece is the payload",
         QStringLiteral(".") + tokenWithPayload(R"({"exp":1767225600})"), midnight},
        {"empty", QString(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CloudProfile::jwtExpirationString(c.token), c.expected);
    }
}

TEST(CloudProfile, NormalisationFillsSnakeCaseKeysAndTheExpiry)
{
    const QString token = tokenWithPayload(R"({"exp":1767225600})");
    {
        const QJsonObject p = CloudProfile::normalized(json(R"({"userId":42,"limitDaily":"9"})"), token);
        EXPECT_EQ(p.value("id"), QJsonValue(42)) << "copied as sent";
        EXPECT_EQ(p.value("user_id"), QJsonValue(42));
        EXPECT_EQ(p.value("userId"), QJsonValue(42)) << "the alternative stays";
        EXPECT_EQ(p.value("limit_daily"), QJsonValue("9")) << "values are not converted";
        EXPECT_EQ(p.value("token_valid_until"), QJsonValue("2026-01-01 00:00:00"));
    }
    {
        const QJsonObject p = CloudProfile::normalized(json(R"({"id":"7","userId":42})"), token);
        EXPECT_EQ(p.value("id"), QJsonValue("7"));
        EXPECT_EQ(p.value("user_id"), QJsonValue(42));
    }
    {
        // A present null counts as present: not filled from the alternative, then read from the token.
        const QJsonObject p = CloudProfile::normalized(
            json(R"({"token_valid_until":null,"tokenValidUntil":"2030-01-01 00:00:00"})"), token);
        EXPECT_EQ(p.value("token_valid_until"), QJsonValue("2026-01-01 00:00:00"));
    }
    {
        const QJsonObject p = CloudProfile::normalized(json(R"({"tokenValidUntil":"2030-01-01 00:00:00"})"), token);
        EXPECT_EQ(p.value("token_valid_until"), QJsonValue("2030-01-01 00:00:00"));
        EXPECT_FALSE(CloudProfile::normalized(json("{}"), "not-a-jwt").contains("token_valid_until"));
    }
    {
        const QJsonObject p = CloudProfile::normalized(
            json(R"({"policy":{"rechargePricesFen":{"monthly":100},"enableDaily":true,"enable_weekly":false}})"), {});
        const QJsonObject policy = p.value("policy").toObject();
        EXPECT_EQ(policy.value("recharge_prices_fen").toObject().value("monthly"), QJsonValue(100));
        EXPECT_EQ(policy.value("enable_daily"), QJsonValue(true));
        EXPECT_EQ(policy.value("enable_weekly"), QJsonValue(false));
        EXPECT_EQ(CloudProfile::normalized(json(R"({"policy":"none"})"), {}).value("policy"), QJsonValue("none"));
    }
}

TEST(CloudProfile, TheLoginSeed)
{
    const QString token = tokenWithPayload(R"({"exp":1767225600})");
    const struct {
        const char* name;
        const char* payload;
        const char* key;
        QJsonValue expected;
    } cases[] = {
        {"mobile stands for phone", R"({"mobile":"13900001111"})", "phone", "13900001111"},
        {"no number: the typed one, trimmed", R"({})", "phone", "13800138000"},
        {"limitDaily alone", R"({"limitDaily":200})", "limit_daily", 200},
        {"limit_daily 0 gives way to limitDaily", R"({"limit_daily":0,"limitDaily":50})", "limit_daily", 50},
        {"no counter is 0", R"({})", "used_monthly", 0},
        {"counter texts become integers", R"({"used_weekly":"12"})", "used_weekly", 12},
        {"userId fills both ids", R"({"userId":42})", "user_id", "42"},
        {"userId fills both ids (id)", R"({"userId":42})", "id", "42"},
        {"id wins over user_id", R"({"id":"a","user_id":"b"})", "user_id", "a"},
        {"the token's expiry wins", R"({"token_valid_until":"2030-01-01 00:00:00"})", "token_valid_until",
         "2026-01-01 00:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonObject p = CloudProfile::seeded(json(c.payload), token, QStringLiteral(" 13800138000\n"));
        EXPECT_EQ(p.value(c.key), c.expected);
    }
    EXPECT_EQ(CloudProfile::seeded(json(R"({"token_valid_until":null})"), "opaque", {}).value("token_valid_until"),
              QJsonValue(QJsonValue::Null))
        << "a null the token cannot replace stays";
}
