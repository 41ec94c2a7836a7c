/*
 * Sends finished transcripts to the cloud for tidying, keeps the account's settings on disk and
 * publishes the outcome as properties. A change to the switch or the account loads file and stored
 * token into one JSON object with loadConfigObject, edits it and hands it to saveConfig, which
 * splits the token off again; the status lines are then derived anew. processIfEnabled takes a
 * transcript through local checks, one POST and readReply, and ends in the caller's completion
 * with the cleaned or the raw text. Quota figures in a reply go through the same load, edit and
 * save.
 */
#include "voice/QivTypeTextOptimizer.h"

#include "cloud/CloudApiBase.h"
#include "cloud/CloudReply.h"
#include "cloud/HttpExchange.h"
#include "foundation/AtomicFile.h"
#include "foundation/Json.h"
#include "foundation/JsonObjectFile.h"
#include "foundation/Paths.h"
#include "foundation/Scheduler.h"
#include "platform/SecretKeys.h"
#include "platform/SecretStore.h"
#include "voice/DictationBounds.h"
#include "voice/QivTypeConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJSEngine>
#include <QJsonDocument>
#include <QNetworkRequest>
#include <QPointer>

namespace {

// Not owned. Whoever sets it must call setShared(nullptr) before destroying the object, or
// shared() returns a dangling reference.
QivTypeTextOptimizer* g_sharedOptimizer = nullptr;

// The messages are Chinese literals in UTF-8, which a Latin-1 conversion would garble.
QString text(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

QivTypeTextOptimizer::Services QivTypeTextOptimizer::Services::standard()
{
    return Services{Scheduler::standard(), SecretStore::shared(), Paths::typelessConfigFile()};
}

// m_services is declared before m_exchange, so the scheduler is in place when the exchange is
// built from it. The exchange is a child of this object and is deleted with it.
QivTypeTextOptimizer::QivTypeTextOptimizer(Services services, QObject* parent)
    : StudioTextCleanup(parent), m_services(std::move(services)), m_exchange(new HttpExchange(m_services.scheduler, this))
{
    reload();
    // The token arrives once the secret store has read it.
    connect(&m_services.secrets, &SecretStore::ready, this, &QivTypeTextOptimizer::reload);
}

QivTypeTextOptimizer::~QivTypeTextOptimizer() = default;

QivTypeTextOptimizer& QivTypeTextOptimizer::shared()
{
    if (g_sharedOptimizer)
        return *g_sharedOptimizer;
    // Lives as long as the application object.
    static QPointer<QivTypeTextOptimizer> instance;
    // The QPointer turns null when the application object deletes its child, so a later call
    // builds a new instance instead of returning a dead one.
    if (!instance)
        instance = new QivTypeTextOptimizer(Services::standard(), QCoreApplication::instance());
    return *instance;
}

void QivTypeTextOptimizer::setShared(QivTypeTextOptimizer* optimizer) { g_sharedOptimizer = optimizer; }

QivTypeTextOptimizer* QivTypeTextOptimizer::create(QQmlEngine*, QJSEngine*)
{
    QivTypeTextOptimizer* optimizer = &shared();
    // Without this the QML engine could take ownership and delete an object that C++ callers still
    // use.
    QJSEngine::setObjectOwnership(optimizer, QJSEngine::CppOwnership);
    return optimizer;
}

QString QivTypeTextOptimizer::fallbackAPIBase() { return CloudApiBase::builtInBase(); }

// --- The configuration ---------------------------------------------------------------

void QivTypeTextOptimizer::ensureConfigFileExists()
{
    // The defaults alone, written at a first start (before its first frame): should a
    // crash lose them, the next start writes them again, so nothing waits for the disk.
    if (!QFileInfo::exists(m_services.configPath))
        saveConfig(QivTypeConfig::defaultPayload(), false);
}

// Reading can also write: a missing file is created, and a token found in the file is moved out.
// The returned object holds the real token, so write it back only through saveConfig, which blanks
// it.
QJsonObject QivTypeTextOptimizer::loadConfigObject()
{
    ensureConfigFileExists();
    const JsonObjectFile::Contents contents = JsonObjectFile::load(m_services.configPath);
    // A file that cannot be loaded reads as the defaults, with the switch off and no token,
    // whatever the store holds.
    if (!contents.loaded())
        return QivTypeConfig::defaultPayload();
    QJsonObject config = QivTypeConfig::overDefaults(contents.object);
    const QString key = SecretKeys::textCleanupAccessToken();
    // A token left in the file (by an earlier version or another program) moves
    // to the secret store, and the file loses it at once.
    const QString legacy = QivTypeConfig::stringValue(config.value(QLatin1String(QivTypeConfig::kAccessToken)));
    if (!legacy.isEmpty()) {
        // Stored before saving, so saveConfig finds the same token in the store and only has to
        // blank the file.
        m_services.secrets.setValue(key, legacy);
        saveConfig(config);
    }
    // The store has the last word over the file. Before it has read, the token may be empty here;
    // the reload on SecretStore::ready makes up for that.
    config.insert(QLatin1String(QivTypeConfig::kAccessToken), m_services.secrets.value(key));
    return config;
}

// The token in `config` is stored as well, so a config without one empties the store's. To change
// a single key, start from loadConfigObject, which fills the token in.
bool QivTypeTextOptimizer::saveConfig(const QJsonObject& config, bool durable)
{
    QJsonObject payload = QivTypeConfig::overDefaults(config);
    // The token goes to the secret store (which keeps it in memory when it cannot
    // persist it); the file is written with the empty text whatever happens there.
    const QString key = SecretKeys::textCleanupAccessToken();
    const QString token = QivTypeConfig::stringValue(payload.value(QLatin1String(QivTypeConfig::kAccessToken)));
    // Set only on a difference. While the store is still reading, both sides can be empty, and
    // saving some other key must not count as clearing the token.
    if (token != m_services.secrets.value(key))
        m_services.secrets.setValue(key, token);
    // Only this copy is blanked. The caller's `config` keeps its token, so an updateStatus(config)
    // after the save still sees the account as signed in.
    payload.insert(QLatin1String(QivTypeConfig::kAccessToken), QString());

    const QString folder = QFileInfo(m_services.configPath).absolutePath();
    // The folder may be missing at a first start; mkpath also succeeds when it is already there.
    if (!QDir().mkpath(folder)
        || !AtomicFile::write(m_services.configPath, Json::pretty(payload, Json::kPlatformPretty),
                              AtomicFile::Options{.durable = durable})) {
        setStatusMessage(text("QivType 配置写入失败。"));
        return false;
    }
    return true;
}

QVariantMap QivTypeTextOptimizer::loadConfig() { return loadConfigObject().toVariantMap(); }

void QivTypeTextOptimizer::updateStatus(const QVariantMap& config) { updateStatus(QJsonObject::fromVariantMap(config)); }

// This overwrites the status line, so a message about a particular clean-up has to be set after
// this call, not before it.
void QivTypeTextOptimizer::updateStatus(const QJsonObject& config)
{
    setStatusMessage(QivTypeConfig::stateLine(config, m_services.scheduler.clock().now()));
    setLastQuotaSummary(QivTypeConfig::quotaSummary(config));
}

// Publishes the switch without storing it; setEnabled does both. An unchanged value emits no
// signal.
void QivTypeTextOptimizer::setIsEnabled(bool enabled)
{
    if (m_isEnabled == enabled)
        return;
    m_isEnabled = enabled;
    emit isEnabledChanged();
}

void QivTypeTextOptimizer::setStatusMessage(const QString& message)
{
    if (m_statusMessage == message)
        return;
    m_statusMessage = message;
    emit statusMessageChanged();
}

void QivTypeTextOptimizer::setLastQuotaSummary(const QString& summary)
{
    if (m_lastQuotaSummary == summary)
        return;
    m_lastQuotaSummary = summary;
    emit lastQuotaSummaryChanged();
}

// --- The switch and the account's session ---------------------------------------------

void QivTypeTextOptimizer::reload()
{
    const QJsonObject config = loadConfigObject();
    setIsEnabled(QivTypeConfig::boolValue(config.value(QLatin1String(QivTypeConfig::kEnabled))));
    updateStatus(config);
}

void QivTypeTextOptimizer::setEnabled(bool enabled)
{
    // Starts from the stored configuration, so the account's keys and the token survive the change
    // of the switch.
    QJsonObject config = loadConfigObject();
    config.insert(QLatin1String(QivTypeConfig::kEnabled), enabled);
    saveConfig(config);
    setIsEnabled(enabled);
    updateStatus(config);
}

void QivTypeTextOptimizer::patchCloudToken(const QString& token)
{
    QJsonObject config = loadConfigObject();
    config.insert(QLatin1String(QivTypeConfig::kAccessToken), token);
    // Set directly because saveConfig skips a token equal to the one the store reports. An empty
    // token given while the store is still reading would otherwise go unnoticed.
    m_services.secrets.setValue(SecretKeys::textCleanupAccessToken(), token);
    saveConfig(config);
    reload();
}

void QivTypeTextOptimizer::setUserProfile(const QJsonObject& profile)
{
    QJsonObject config = loadConfigObject();
    // `id` comes first and `user_id` is used only when it is empty; either one is stored as
    // "user_id".
    const QString id = QivTypeConfig::stringValue(profile.value(QLatin1String("id")));
    config.insert(QLatin1String(QivTypeConfig::kUser),
                  QJsonObject{{QStringLiteral("phone"), QivTypeConfig::stringValue(profile.value(QLatin1String("phone")))},
                              {QStringLiteral("user_id"),
                               id.isEmpty() ? QivTypeConfig::stringValue(profile.value(QLatin1String("user_id"))) : id}});
    // Unlike mergeQuota, the validity and all six counts are replaced even where the profile lacks
    // them, so a former account's limits do not linger. The token is no part of the profile and
    // stays.
    config.insert(QLatin1String(QivTypeConfig::kValidUntil), profile.contains(QLatin1String(QivTypeConfig::kValidUntil))
                                                  ? profile.value(QLatin1String(QivTypeConfig::kValidUntil))
                                                  : QJsonValue(QJsonValue::Null));
    for (const QString& key : QivTypeConfig::quotaKeys())
        config.insert(key, QivTypeConfig::intValue(profile.value(key)));
    saveConfig(config);
    reload();
}

void QivTypeTextOptimizer::clearSessionKeepToggle()
{
    QJsonObject config = loadConfigObject();
    // Read as a boolean and written back below, so the setting survives the logout and is stored
    // as a plain true or false.
    const bool enabled = QivTypeConfig::boolValue(config.value(QLatin1String(QivTypeConfig::kEnabled)));
    config.insert(QLatin1String(QivTypeConfig::kAccessToken), QString());
    config.insert(QLatin1String(QivTypeConfig::kUser), QJsonValue::Null);
    config.insert(QLatin1String(QivTypeConfig::kValidUntil), QJsonValue::Null);
    for (const QString& key : QivTypeConfig::quotaKeys())
        config.insert(key, 0);
    config.insert(QLatin1String(QivTypeConfig::kEnabled), enabled);
    // Removed even while the store is still reading, so the read cannot bring it back.
    m_services.secrets.setValue(SecretKeys::textCleanupAccessToken(), QString());
    saveConfig(config);
    reload();
}

// --- The clean-up of one transcript ----------------------------------------------------

void QivTypeTextOptimizer::later(Completion done, const QString& result)
{
    // Queued, so `done` runs after the caller has returned, even for a refusal decided at once.
    // With `this` as the context, Qt drops the call if the optimizer is destroyed first.
    QMetaObject::invokeMethod(
        this, [done = std::move(done), result] { done(result); }, Qt::QueuedConnection);
}

void QivTypeTextOptimizer::processIfEnabled(const QString& transcript, Completion done)
{
    // The trimmed text is what gets tested and sent; a refusal or failure gives back `transcript`
    // with its spaces intact.
    const QString trimmed = transcript.trimmed();
    if (trimmed.isEmpty()) {
        later(std::move(done), transcript);
        return;
    }
    // This moves `done` away, so it can be used only once, and each use below returns at once.
    // lastFailure is left alone, as no request was sent.
    const auto refuse = [&](const char* reason) {
        setStatusMessage(text(reason));
        later(std::move(done), transcript);
    };

    const QJsonObject config = loadConfigObject();
    // The published switch follows what was just read before it is tested, so a change made to the
    // file takes effect with this transcript.
    setIsEnabled(QivTypeConfig::boolValue(config.value(QLatin1String(QivTypeConfig::kEnabled))));
    if (!m_isEnabled)
        return refuse("QivType 未启用，直接写入原始转写。");
    // Decided from the stored date, so an expired session costs no request and no waiting.
    if (!QivTypeConfig::isTokenValid(config, m_services.scheduler.clock().now()))
        return refuse("QivType 登录已过期，直接写入原始转写。");
    const QString token = QivTypeConfig::token(config);
    if (token.isEmpty())
        return refuse("QivType 缺少登录令牌，直接写入原始转写。");
    // Only https://, or http:// to this machine, ever carries the token.
    const std::optional<QUrl> url = CloudApiBase::endpoint(QLatin1String(kProcessPath));
    if (!url)
        return refuse("QivType 云端地址无效，直接写入原始转写。");

    setStatusMessage(text("QivType 整理中…"));
    QNetworkRequest request(*url);
    request.setRawHeader("Content-Type", "application/json; charset=utf-8");
    request.setRawHeader("Authorization", QByteArrayLiteral("Bearer ") + token.toUtf8());
    const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("text"), trimmed}}).toJson(QJsonDocument::Compact);
    // The raw transcript travels along as the fallback. readReply settles the status line and
    // lastFailure before `done` runs, so the caller finds both up to date.
    m_exchange->send(
        request, "POST", body, kRequestTimeout,
        [this, transcript, done = std::move(done)](const HttpExchange::Reply& reply) {
            const std::optional<QString> cleaned = readReply(reply);
            done(cleaned.value_or(transcript));
        },
        DictationBounds::kReplyBytes);
}

void QivTypeTextOptimizer::setLastFailure(const QString& failure)
{
    if (m_lastFailure == failure)
        return;
    m_lastFailure = failure;
    emit lastFailureChanged();
}

// The checks go from the outside in: transport, HTTP status, JSON, the service's own code, `data`,
// and last the text. The first that fails ends the reading, and processIfEnabled then falls back
// to the raw transcript.
std::optional<QString> QivTypeTextOptimizer::readReply(const HttpExchange::Reply& reply)
{
    const auto fail = [this](const QString& reason) {
        setStatusMessage(reason);
        setLastFailure(reason);
        return std::nullopt;
    };
    using Failure = HttpExchange::Reply::Failure;
    switch (reply.failure) {
    case Failure::none:
        break;
    case Failure::timedOut:
        return fail(text("QivType %1 秒内没有回应，已写入原始转写。").arg(kRequestTimeout.count()));
    case Failure::tlsFailed:
        return fail(text("QivType 证书未通过验证，已拒绝连接，已写入原始转写。"));
    case Failure::redirectRefused:
        return fail(text("QivType 把请求转向了别的地址，已拒绝，已写入原始转写。"));
    case Failure::cutOff:
        return fail(text("QivType 的回复中途断开，已写入原始转写。"));
    case Failure::tooLarge:
        return fail(text("QivType 的回复超过 %1 KB，已拒绝，已写入原始转写。").arg(DictationBounds::kReplyBytes / 1024));
    case Failure::network:
        return fail(text("QivType 网络错误，已写入原始转写。"));
    }
    // Exactly 200 is accepted; a 204 is refused too, although HTTP counts it as a success.
    if (reply.status != 200)
        return fail(text("QivType 请求失败（HTTP %1），已写入原始转写。").arg(reply.status));
    const std::optional<QJsonValue> document = Json::parse(reply.body);
    if (!document)
        return fail(text("QivType 网络错误，已写入原始转写。"));
    if (!document->isObject())
        return fail(text("QivType 返回非 JSON，已写入原始转写。"));
    const QJsonObject object = document->toObject();

    const qint64 code = QivTypeConfig::intValue(object.value(QLatin1String("code")));
    // A reply with HTTP status 200 can still report a failure in its body, where both 0 and 200
    // mean success. For a code of 500 the first text found under errorKeys follows the prefix, or
    // a general sentence stands in when there is none.
    if (code != 0 && code != 200) {
        const QString message = CloudReply::firstString(object, CloudReply::errorKeys());
        return fail(message.isEmpty() ? text("QivType 处理失败，已写入原始转写。")
                                      : text("QivType 处理失败：") + message);
    }
    const QJsonValue data = object.value(QLatin1String("data"));
    if (!data.isObject())
        return fail(text("QivType 返回缺少 data，已写入原始转写。"));
    const QJsonObject payload = data.toObject();

    const QJsonValue quota = payload.value(QLatin1String("quota"));
    // Merged before the text is examined, so the counts are kept even when the text is refused. It
    // must also come before the closing messages, because updateStatus puts the state line in
    // their place.
    if (quota.isObject()) {
        // Read again: what changed while the request was out stays.
        QJsonObject config = loadConfigObject();
        QivTypeConfig::mergeQuota(quota.toObject(), config, m_services.scheduler.clock().now());
        saveConfig(config);
        updateStatus(config);
    }
    QString result = QivTypeConfig::stringValue(payload.value(QLatin1String("text")));
    // Tested before trimming: a `text` of spaces alone does not lead to `result` but is refused
    // below as empty.
    if (result.isEmpty())
        result = QivTypeConfig::stringValue(payload.value(QLatin1String("result")));
    result = result.trimmed();
    if (result.isEmpty())
        return fail(text("QivType 返回空文本，已写入原始转写。"));
    // size() counts UTF-16 units, so one emoji takes two or more. A text of exactly the limit
    // passes.
    if (result.size() > DictationBounds::kTextCharacters)
        return fail(text("QivType 返回的文本超过 %1 个字符，已拒绝，已写入原始转写。").arg(DictationBounds::kTextCharacters));
    setStatusMessage(text("QivType 已整理，准备粘贴。"));
    setLastFailure(QString());
    return result;
}
