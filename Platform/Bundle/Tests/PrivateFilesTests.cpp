/*
 * Checks on real files that what PrivateFiles makes or tightens is open to its owner alone: 0700
 * for folders, 0600 for files. Each test works in a new temporary home that init makes and cleanup
 * drops. Results are read back from disk with mode, so a call that reports success without
 * changing the permissions still fails.
 */
#include "PrivateFiles.h"
#include "TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTest>
#include <sys/stat.h>

using Platform::PrivateFiles;

namespace {

// The permission bits of the entry itself, links not followed.
int mode(const QString& path)
{
    struct stat info
    {
    };
    // A missing entry gives -1, which equals no expected mode, so the comparison fails instead of
    // passing by chance.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    // The mask drops the file type: a regular file's 0100600 becomes 0600.
    return int(info.st_mode & 07777);
}

void writeFile(const QString& path, int permissions)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    // The mode is set after creation because chmod ignores the umask; asking for 0666 at creation
    // would give 0644 under 022.
    QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(permissions)) == 0);
}

} // namespace

class PrivateFilesTests : public QObject
{
    Q_OBJECT

private slots:
    // The usual mask, under which files would otherwise be readable by everyone.
    void initTestCase() { ::umask(022); }
    void init() { m_home = std::make_unique<TemporaryHome>(); }
    void cleanup() { m_home.reset(); }

    void foldersAreMadeForTheOwnerAlone()
    {
        QVERIFY(PrivateFiles::makeFolder(m_home->filePath("a/b/c")));
        // The parents made on the way are checked too, not just the last folder.
        for (const char* folder : {"a", "a/b", "a/b/c"})
            QCOMPARE(mode(m_home->filePath(folder)), 0700);
        // A folder that already exists counts as success.
        QVERIFY(PrivateFiles::makeFolder(m_home->filePath("a/b")));
        writeFile(m_home->filePath("file"), 0600);
        // A regular file in the middle of the path must be reported as a failure.
        QVERIFY(!PrivateFiles::makeFolder(m_home->filePath("file/below")));
    }

    void savedFileIsNeverOpenToOthers()
    {
        const QString path = m_home->filePath("saved.json");
        QSaveFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Restricted after opening and before the first byte, so the content never lies in a file
        // others can read; the commit then renames that same file into place.
        QVERIFY(PrivateFiles::restrict(file));
        file.write("{}");
        QVERIFY(file.commit());
        QCOMPARE(mode(path), 0600);
    }

    void tighteningClosesWhatAnEarlierRunLeftOpen()
    {
        const QString home = m_home->path();
        QVERIFY(QDir().mkpath(home + "/Library/Keychain"));
        QVERIFY(::chmod(QFile::encodeName(home + "/Library").constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(home + "/Library/Keychain").constData(), 0777) == 0);
        writeFile(home + "/Library/Keychain/user.json", 0644);
        writeFile(home + "/Zorim.sqlite-wal", 0666);
        // What a link leads to lies outside and keeps its mode.
        QTemporaryDir outside;
        writeFile(outside.filePath("shared.txt"), 0644);
        QVERIFY(QFile::link(outside.filePath("shared.txt"), home + "/link"));

        PrivateFiles::tighten(home);
        QCOMPARE(mode(home), 0700);
        QCOMPARE(mode(home + "/Library"), 0700);
        QCOMPARE(mode(home + "/Library/Keychain"), 0700);
        QCOMPARE(mode(home + "/Library/Keychain/user.json"), 0600);
        QCOMPARE(mode(home + "/Zorim.sqlite-wal"), 0600);
        QCOMPARE(mode(outside.filePath("shared.txt")), 0644);
    }

private:
    std::unique_ptr<TemporaryHome> m_home;
};

QTEST_GUILESS_MAIN(PrivateFilesTests)
#include "PrivateFilesTests.moc"
