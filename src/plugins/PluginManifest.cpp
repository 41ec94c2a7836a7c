/*
 * Reads plugin.json into a manifest, checks it and works out what to launch. load goes through
 * decode, which checks presence and JSON types, and validate, which checks the values; neither
 * looks at whether the command exists. That happens in resolvedEntrypoint, which builds the
 * child's environment first and then searches the PATH in it. The folder must be set before
 * resolving, since relative commands and "${pluginDir}" depend on it.
 */
#include "plugins/PluginManifest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>

#include <cmath>

#include <unistd.h>

namespace {

const QString kManifestFile = QStringLiteral("plugin.json");
const QString kPluginDir = QStringLiteral("${pluginDir}");

// Carries only the message through the helpers below; decode catches it and raises a
// PluginManifestError that adds the manifest's path.
struct DecodeFailure {
    QString message;
};

// For optional keys, null means the same as leaving the key out. Required keys are tested with
// contains() instead, so null there is reported as a wrong type.
bool isAbsent(const QJsonObject& object, const QString& key)
{
    return !object.contains(key) || object.value(key).isNull();
}

// The where text is appended after the key, giving for example: missing key "command" in
// "entrypoint". Top-level keys pass an empty one.
QString requiredString(const QJsonObject& object, const QString& key, const QString& where)
{
    if (!object.contains(key))
        throw DecodeFailure{QStringLiteral("missing key \"%1\"%2").arg(key, where)};
    const QJsonValue value = object.value(key);
    if (!value.isString())
        throw DecodeFailure{QStringLiteral("\"%1\"%2 must be a string").arg(key, where)};
    return value.toString();
}

// One item that is not a string refuses the whole array; an empty array is fine.
QStringList stringArray(const QJsonValue& value, const QString& key, const QString& where)
{
    if (!value.isArray())
        throw DecodeFailure{QStringLiteral("\"%1\"%2 must be an array of strings").arg(key, where)};
    QStringList result;
    for (const QJsonValue& item : value.toArray()) {
        if (!item.isString())
            throw DecodeFailure{QStringLiteral("\"%1\"%2 must be an array of strings").arg(key, where)};
        result.append(item.toString());
    }
    return result;
}

PluginEntrypoint decodeEntrypoint(const QJsonObject& object)
{
    const QString where = QStringLiteral(" in \"entrypoint\"");
    PluginEntrypoint entry;
    entry.command = requiredString(object, QStringLiteral("command"), where);
    // The key must be there even when the command takes no arguments; "args": [] says so.
    if (!object.contains(QStringLiteral("args")))
        throw DecodeFailure{QStringLiteral("missing key \"args\"") + where};
    entry.args = stringArray(object.value(QStringLiteral("args")), QStringLiteral("args"), where);
    if (!isAbsent(object, QStringLiteral("env"))) {
        const QJsonValue env = object.value(QStringLiteral("env"));
        if (!env.isObject())
            throw DecodeFailure{QStringLiteral("\"env\"") + where + QStringLiteral(" must be an object of strings")};
        PluginManifest::Environment map;
        const QJsonObject envObject = env.toObject();
        for (auto it = envObject.begin(); it != envObject.end(); ++it) {
            if (!it.value().isString())
                throw DecodeFailure{QStringLiteral("\"env\"") + where + QStringLiteral(" must be an object of strings")};
            map.insert(it.key(), it.value().toString());
        }
        // An empty object still sets env, so toJson writes it back as {} and does not drop it.
        entry.env = map;
    }
    return entry;
}

bool isExecutableFile(const QString& path)
{
    const QFileInfo info(path);
    // The isFile test is needed because folders usually carry the execute bit too and would pass
    // access() alone.
    return info.isFile() && ::access(QFile::encodeName(path).constData(), X_OK) == 0;
}

QString trimmed(const QString& text)
{
    return text.trimmed();
}

}  // namespace

PluginManifest PluginManifest::load(const QString& folder)
{
    const QString manifestPath = QDir(folder).filePath(kManifestFile);
    const QFileInfo info(manifestPath);
    // A symbolic link whose target is gone does not "exist", yet the entry is there. It goes on to
    // the failing open and is reported as unreadable, not as missing.
    if (!info.exists() && !info.isSymLink())
        throw PluginManifestError::fileNotFound(manifestPath);
    QFile file(manifestPath);
    if (!file.open(QIODevice::ReadOnly))
        throw PluginManifestError::decode(manifestPath, file.errorString());
    const QByteArray bytes = file.readAll();
    // readAll returns what it got before an error, so a cut-off read has to be noticed here and
    // not taken for the whole manifest.
    if (file.error() != QFileDevice::NoError)
        throw PluginManifestError::decode(manifestPath, file.errorString());
    PluginManifest manifest = decode(bytes, manifestPath);
    // decode leaves the folder at "/"; without this line relative commands would resolve from the
    // file system's root.
    manifest.directory = folder;
    manifest.validate();
    return manifest;
}

// Checks form only: an empty name or an unknown apiVersion passes here and is left to validate.
// Unknown keys are ignored.
PluginManifest PluginManifest::decode(const QByteArray& bytes, const QString& manifestPath)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw PluginManifestError::decode(manifestPath, parseError.errorString() + QStringLiteral(" at offset %1").arg(parseError.offset));
    if (!document.isObject())
        throw PluginManifestError::decode(manifestPath, QStringLiteral("the manifest must be a JSON object"));
    const QJsonObject object = document.object();
    try {
        PluginManifest manifest;
        manifest.id = requiredString(object, QStringLiteral("id"), {});
        manifest.name = requiredString(object, QStringLiteral("name"), {});
        manifest.version = requiredString(object, QStringLiteral("version"), {});
        if (!isAbsent(object, QStringLiteral("apiVersion"))) {
            const QJsonValue value = object.value(QStringLiteral("apiVersion"));
            const double number = value.toDouble();
            if (!value.isDouble() || std::floor(number) != number || std::abs(number) > 9.2e18)
                throw DecodeFailure{QStringLiteral("\"apiVersion\" must be an integer")};
            manifest.apiVersion = value.toInteger();
        }
        if (!object.contains(QStringLiteral("entrypoint")))
            throw DecodeFailure{QStringLiteral("missing key \"entrypoint\"")};
        if (!object.value(QStringLiteral("entrypoint")).isObject())
            throw DecodeFailure{QStringLiteral("\"entrypoint\" must be an object")};
        manifest.entrypoint = decodeEntrypoint(object.value(QStringLiteral("entrypoint")).toObject());
        if (!isAbsent(object, QStringLiteral("permissions")))
            manifest.permissions = stringArray(object.value(QStringLiteral("permissions")), QStringLiteral("permissions"), {});
        return manifest;
    } catch (const DecodeFailure& failure) {
        throw PluginManifestError::decode(manifestPath, failure.message);
    }
}

// The folder is not written, as it is where the manifest was found and not part of it. apiVersion
// and permissions are written even if the source left them out, env only if it was set.
QJsonObject PluginManifest::toJson() const
{
    QJsonObject entry{{QStringLiteral("command"), entrypoint.command},
                      {QStringLiteral("args"), QJsonArray::fromStringList(entrypoint.args)}};
    if (entrypoint.env) {
        QJsonObject env;
        for (auto it = entrypoint.env->begin(); it != entrypoint.env->end(); ++it)
            env.insert(it.key(), it.value());
        entry.insert(QStringLiteral("env"), env);
    }
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("version"), version},
                       {QStringLiteral("apiVersion"), apiVersion},
                       {QStringLiteral("entrypoint"), entry},
                       {QStringLiteral("permissions"), QJsonArray::fromStringList(permissions)}};
}

void PluginManifest::validate() const
{
    // One first character plus 2 to 127 more makes the 3 to 128 of the message. "a.b" passes,
    // ".ab" does not, since the first must be a letter or digit. \A and \z also refuse a newline
    // at the end.
    static const QRegularExpression idPattern(QStringLiteral("\\A[A-Za-z0-9][A-Za-z0-9._-]{2,127}\\z"));
    // Three number groups are required: "1.2.3" and "1.2.3-beta.1" pass, "1.2" does not.
    static const QRegularExpression versionPattern(QStringLiteral("\\A[0-9]+\\.[0-9]+\\.[0-9]+(?:[-+][0-9A-Za-z.-]+)?\\z"));
    if (!idPattern.match(id).hasMatch())
        throw PluginManifestError::invalid(QStringLiteral("id must be 3-128 reverse-DNS-safe characters"));
    if (trimmed(name).isEmpty())
        throw PluginManifestError::invalid(QStringLiteral("name must not be empty"));
    if (!versionPattern.match(version).hasMatch())
        throw PluginManifestError::invalid(QStringLiteral("version must be semantic versioning compatible"));
    // Only the exact version is accepted; an older one is refused just like a newer one.
    if (apiVersion != supportedAPIVersion)
        throw PluginManifestError::incompatibleAPIVersion(apiVersion, supportedAPIVersion);
    if (trimmed(entrypoint.command).isEmpty())
        throw PluginManifestError::invalid(QStringLiteral("entrypoint.command must not be empty"));
    // The set drops repeats, so three entries with two alike give 2 against 3.
    if (QSet<QString>(permissions.begin(), permissions.end()).size() != permissions.size())
        throw PluginManifestError::invalid(QStringLiteral("permissions must not contain duplicates"));
    for (const QString& permission : permissions) {
        // Only the prefix is tested. Whether the host really offers the method is decided in
        // PluginManager::validateHostPermissions.
        if (!permission.startsWith(QStringLiteral("host/")))
            throw PluginManifestError::invalid(QStringLiteral("permissions may only contain host/* methods"));
    }
}

PluginManifest::Environment PluginManifest::processEnvironment()
{
    Environment env;
    const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    for (const QString& key : system.keys())
        env.insert(key, system.value(key));
    return env;
}

// Starts from a copy of the host's variables, so the child inherits what is not replaced below.
PluginManifest::Environment PluginManifest::resolvedEnvironment(const Environment& hostEnvironment) const
{
    Environment env = hostEnvironment;
    // These folders come before the host's own PATH, and a repeat keeps its first place. A host
    // PATH of "/usr/bin:/opt/x" adds only "/opt/x", at the end.
    QStringList candidates{QStringLiteral("/opt/homebrew/bin"), QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/bin"),
                           QStringLiteral("/bin"), QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")};
    candidates += env.value(QStringLiteral("PATH")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    QStringList kept;
    for (const QString& candidate : candidates) {
        if (!kept.contains(candidate))
            kept.append(candidate);
    }
    env.insert(QStringLiteral("PATH"), kept.join(QLatin1Char(':')));
    // Applied last, so the manifest wins over the host. A PATH given here replaces the whole list
    // built above and also steers the command search.
    if (entrypoint.env) {
        for (auto it = entrypoint.env->begin(); it != entrypoint.env->end(); ++it)
            env.insert(it.key(), substitute(it.value()));
    }
    return env;
}

ResolvedEntrypoint PluginManifest::resolvedEntrypoint() const
{
    return resolvedEntrypoint(processEnvironment());
}

ResolvedEntrypoint PluginManifest::resolvedEntrypoint(const Environment& hostEnvironment) const
{
    const Environment env = resolvedEnvironment(hostEnvironment);
    const QDir folder(directory);
    const QString command = substitute(entrypoint.command);
    QString executable;
    // Tested after substitution, so "${pluginDir}/run" counts as a path. A bare "run" is looked up
    // on PATH alone; a file in the plug-in folder needs "./run".
    if (command.contains(QLatin1Char('/'))) {
        // Relative paths name files inside the plug-in, never the host's working directory.
        const QString path = QDir::cleanPath(folder.absoluteFilePath(command));
        if (!isExecutableFile(path))
            throw PluginManifestError::runtimeUnavailable(command);
        executable = path;
    } else {
        for (const QString& dir : env.value(QStringLiteral("PATH")).split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
            // An absolute PATH entry stays as it is, while a relative one such as "bin" is taken
            // from the plug-in folder. The first executable match wins.
            const QString path = QDir::cleanPath(folder.absoluteFilePath(QDir(dir).filePath(command)));
            if (isExecutableFile(path)) {
                executable = path;
                break;
            }
        }
        if (executable.isEmpty())
            throw PluginManifestError::runtimeUnavailable(command + QStringLiteral(" (install it or use an absolute executable path)"));
    }
    ResolvedEntrypoint resolved;
    resolved.executable = executable;
    // Each argument is substituted by itself and remains one argument, even if the folder's path
    // contains spaces.
    for (const QString& arg : entrypoint.args)
        resolved.arguments.append(substitute(arg));
    resolved.environment = env;
    resolved.workingDirectory = directory;
    return resolved;
}

QString PluginManifest::substitute(const QString& text) const
{
    // Works on a copy; text without the placeholder comes back unchanged. With the folder "/p/a",
    // "${pluginDir}/run" becomes "/p/a/run".
    QString result = text;
    return result.replace(kPluginDir, QDir(directory).path());
}
