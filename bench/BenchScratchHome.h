// A benchmark's own home, made fresh in /tmp: the settings it reads are the defaults,
// and nothing of the user's is touched. Removed with the object.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

class BenchScratchHome {
public:
    // `name` becomes part of the folder's name.
    explicit BenchScratchHome(const std::string& name) : m_path("/tmp/" + name + "-XXXXXX")
    {
        m_made = ::mkdtemp(m_path.data()) != nullptr;
        if (!m_made)
            return;
        qputenv("HOME", QByteArray::fromStdString(m_path));
        qunsetenv("XDG_CONFIG_HOME");
    }
    ~BenchScratchHome()
    {
        std::error_code ignored;
        if (m_made)
            std::filesystem::remove_all(m_path, ignored);
    }
    BenchScratchHome(const BenchScratchHome&) = delete;
    BenchScratchHome& operator=(const BenchScratchHome&) = delete;

    bool made() const { return m_made; }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
    bool m_made = false;
};
