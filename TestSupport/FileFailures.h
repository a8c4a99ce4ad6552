#pragma once

#include <QString>
#include <sys/resource.h>

// Writes that fail as they do on a full disk: while it lives, no file of this process grows
// past `bytes`; a write beyond fails with EFBIG instead of ending the process.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
};

// A folder no file can be made in while it lives, for its owner too: read-only permissions,
// and for the superuser, whom permissions do not stop, the immutable attribute.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString& path);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // Whether a file really cannot be made there (a file system without the attribute can
    // leave the superuser free to write).
    bool holds() const;

private:
    QString m_path;
    bool m_immutable = false;
};
