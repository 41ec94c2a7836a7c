/*
 * Makes a folder and its missing parents with std::filesystem, reporting failure through an error
 * code and a text instead of an exception.
 */
#include "agentmanager/ToolFolder.h"

#include <QFile>

#include <filesystem>
#include <system_error>

namespace ToolFolder {

bool create(const QString& folder, QString* error)
{
    std::error_code failure;
    const std::filesystem::path path(QFile::encodeName(folder).toStdString());
    std::filesystem::create_directories(path, failure);
    // The error code decides, not the return value of create_directories, which is also false when
    // the folder was already there.
    if (!failure)
        return true;
    // The reason is optional: a caller may pass null and use the result alone.
    if (error)
        *error = QString::fromLocal8Bit(failure.message().c_str());
    return false;
}

}  // namespace ToolFolder
