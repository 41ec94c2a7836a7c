/*
 * Pins the text form of the device generation, as a raw string and as JSON. Both readers accept
 * just the exact spellings, and the JSON reader reports a rejected value by quoting it in its
 * error text.
 */
#include "studio/DeviceGeneration.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

TEST(DeviceGeneration, RawTextIsExact)
{
    EXPECT_EQ(DeviceGenerations::fromRawValue(u"zv1"), DeviceGeneration::zv1);
    EXPECT_EQ(DeviceGenerations::fromRawValue(u"zv2"), DeviceGeneration::zv2);
    // The whole string has to match, so a change of case or a blank at either end yields no value.
    for (const auto* raw : {u"ZV2", u" zv2", u"zv2 ", u"", u"zv3"})
        EXPECT_FALSE(DeviceGenerations::fromRawValue(QStringView(raw))) << QStringView(raw).toString().toStdString();
}

TEST(DeviceGeneration, JsonIsOneStringBothWays)
{
    for (const auto generation : DeviceGenerations::allCases) {
        const QJsonValue coded = DeviceGenerations::toJson(generation);
        ASSERT_TRUE(coded.isString());
        EXPECT_EQ(coded.toString(), DeviceGenerations::rawValue(generation));
        EXPECT_EQ(DeviceGenerations::fromJson(coded), generation);
    }
}

TEST(DeviceGeneration, JsonOtherThanACaseFailsNamingIt)
{
    // Each rejected value must appear in the error as compact JSON. A string therefore keeps its
    // quotes, which makes the leading blank in " zv2" visible.
    const struct {
        QJsonValue value;
        const char* named;
    } cases[] = {
        {QJsonValue(QStringLiteral("ZV2")), "\"ZV2\""},
        {QJsonValue(QStringLiteral(" zv2")), "\" zv2\""},
        {QJsonValue(QString()), "\"\""},
        {QJsonValue(2), "2"},
        {QJsonValue(QJsonObject{{QStringLiteral("rawValue"), QStringLiteral("zv2")}}), "{\"rawValue\":\"zv2\"}"},
        {QJsonValue(QJsonValue::Null), "null"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(DeviceGenerations::fromJson(c.value, &error)) << c.named;
        EXPECT_TRUE(error.contains(QLatin1String(c.named))) << error.toStdString();
    }
}
