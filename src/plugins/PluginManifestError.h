/*
 * Carries the reason a plug-in manifest was refused as a throwable value that can also be
 * compared. The constructor is private, so outside code obtains an instance from the named factory
 * functions or by copying one. Readers look at kind() first, because it decides which of the other
 * details mean something.
 */
#pragma once

#include <QString>

#include <exception>
#include <string>

// Why a plug-in manifest cannot be used. description() is the text users see.
class PluginManifestError : public std::exception {
public:
    enum class Case { FileNotFound, Decode, Invalid, IncompatibleAPIVersion, RuntimeUnavailable };

    static PluginManifestError fileNotFound(QString manifestPath);
    static PluginManifestError decode(QString manifestPath, QString message);
    static PluginManifestError invalid(QString message);
    static PluginManifestError incompatibleAPIVersion(qint64 requested, qint64 supported);
    static PluginManifestError runtimeUnavailable(QString message);

    Case kind() const { return m_case; }
    const QString& path() const { return m_path; }
    const QString& message() const { return m_message; }
    qint64 requested() const { return m_requested; }
    qint64 supported() const { return m_supported; }

    QString description() const;
    // The pointer leads into m_what, so it must not be used after this object is gone.
    const char* what() const noexcept override { return m_what.c_str(); }

    // Compares the case and its four details; m_what is left out.
    bool operator==(const PluginManifestError& other) const
    {
        return m_case == other.m_case && m_path == other.m_path && m_message == other.m_message
               && m_requested == other.m_requested && m_supported == other.m_supported;
    }

private:
    PluginManifestError(Case kind, QString path, QString message, qint64 requested = 0, qint64 supported = 0);

    Case m_case;
    QString m_path;
    QString m_message;
    // Both numbers default to 0 in the constructor, so 0 can also mean that no version was given.
    qint64 m_requested;
    qint64 m_supported;
    std::string m_what;
};
