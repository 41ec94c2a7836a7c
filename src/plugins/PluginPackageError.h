/*
 * Describes a refused package or install as an exception with a case for code and a sentence for
 * people. The private constructor leaves the static factories as the way to make a new one, which
 * keeps case and wording in step. Callers branch on kind() and show description().
 */
#pragma once

#include <QString>

#include <exception>
#include <string>

// Why a plug-in package or an install was refused. description() is the text
// users see, unchanged; what() is the same text in UTF-8.
class PluginPackageError : public std::exception {
public:
    enum class Case {
        FileNotFound,
        UnsupportedFile,
        ArchiveTooLarge,
        TooManyEntries,
        UnsafeEntry,
        // Also the case of a cancelled operation.
        ExtractionFailed,
        ExpandedPackageTooLarge,
        SymbolicLinkNotAllowed,
        MultipleManifests,
        VersionNotNewer,
        // The update failed and so did the return to the old version; the text holds both errors.
        RollbackFailed,
        ManifestNotFound,
        PackageChanged,
    };

    static PluginPackageError fileNotFound(const QString& path);
    static PluginPackageError unsupportedFile(const QString& fileName);
    static PluginPackageError archiveTooLarge(qint64 actual, qint64 max);
    static PluginPackageError tooManyEntries(qint64 actual, qint64 max);
    static PluginPackageError unsafeEntry(const QString& entry);
    static PluginPackageError extractionFailed(const QString& message);
    static PluginPackageError expandedPackageTooLarge(qint64 actual, qint64 max);
    static PluginPackageError symbolicLinkNotAllowed(const QString& path);
    static PluginPackageError multipleManifests(qint64 count);
    static PluginPackageError versionNotNewer(const QString& installed, const QString& candidate);
    static PluginPackageError rollbackFailed(const QString& updateError, const QString& rollbackError);
    static PluginPackageError manifestNotFound();
    static PluginPackageError packageChanged();
    // Package work given up because the runtime is stopping.
    static PluginPackageError cancelled();

    Case kind() const { return m_case; }
    const QString& description() const { return m_description; }
    // Points into m_what, so the text lasts as long as this object.
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    PluginPackageError(Case kind, QString description);

    Case m_case;
    // Must stay declared before m_what, which is initialised from it.
    QString m_description;
    std::string m_what;
};
