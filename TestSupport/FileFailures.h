#pragma once

#include <QString>
#include <memory>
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

// A place where writing a file fails, as `kind` names it: "read-only" (a folder no file can be
// made in), "full" (a disk with room for no more than `room` bytes a file) or "gone" (a folder
// that is not there), in the folder given.
class FailingPlace
{
public:
    FailingPlace(const QString& kind, const QString& folder, rlim_t room = 64);
    ~FailingPlace();

    // Where a file named `name` would go.
    QString filePath(const QString& name) const;
    // Whether the failure really holds (see ReadOnlyFolder::holds()).
    bool holds() const;

private:
    QString m_folder;
    std::unique_ptr<ReadOnlyFolder> m_readOnly;
    std::unique_ptr<FileSizeLimit> m_full;
};
