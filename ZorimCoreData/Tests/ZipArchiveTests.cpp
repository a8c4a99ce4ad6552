/*
 * Checks ZipArchive by packing files, unpacking them again and comparing names and bytes, and by
 * handing it archives that must throw ZipArchive::Error. Archives of an unusual kind are written
 * directly with minizip, or made by changing bytes of a finished one. The tests work in temporary
 * folders of their own, so they share no state and can run in any order.
 */
#include "ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <zip.h>

namespace {

// The file is closed, and so flushed, at the end of the scope; the caller can archive it right
// away.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Builds an archive by hand, so tests can hold names and attributes our writer never makes.
void writeRawArchive(const QString& path, const QList<QPair<QByteArray, QByteArray>>& entries, bool asLinks = false)
{
    zipFile archive = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    QVERIFY(archive);
    for (const auto& [name, content] : entries) {
        zip_fileinfo info{};
        // The upper 16 bits of the external attributes hold the Unix mode, here that of a symbolic
        // link. The content of such an entry is the link's target.
        if (asLinks)
            info.external_fa = static_cast<uLong>(S_IFLNK | 0777) << 16;
        // The high byte names the system that made the entry, 3 for Unix, so that a reader takes
        // the attributes above as a Unix mode.
        const uLong madeByUnix = 3 << 8;
        // Negative window bits ask for raw deflate data without a zlib header, as the zip format
        // wants it.
        QCOMPARE(zipOpenNewFileInZip4_64(archive, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                         Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                         nullptr, 0, madeByUnix, 0, 0),
                 ZIP_OK);
        zipWriteInFileInZip(archive, content.constData(), static_cast<unsigned>(content.size()));
        zipCloseFileInZip(archive);
    }
    zipClose(archive, nullptr);
}

} // namespace

class ZipArchiveTests : public QObject
{
    Q_OBJECT

private slots:
    void roundTripStoresBaseNames()
    {
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath("nested/folder"));
        const QString store = dir.filePath("nested/folder/Zorim.sqlite");
        // i * 7 is cut to a byte: 37 * 7 = 259 is stored as 3. As 7 is odd, each run of 256 bytes
        // holds every byte value once, zeros and high bytes included.
        QByteArray content(300 * 1024, '\0');
        for (int i = 0; i < content.size(); ++i)
            content[i] = static_cast<char>(i * 7);
        writeFile(store, content);

        const QString archive = dir.filePath("backup.zip");
        ZipArchive::create(archive, {store});
        const QStringList names = ZipArchive::extract(archive, dir.filePath("out"));
        QCOMPARE(names, QStringList{"Zorim.sqlite"});
        QFile restored(dir.filePath("out/Zorim.sqlite"));
        QVERIFY(restored.open(QIODevice::ReadOnly));
        QCOMPARE(restored.readAll(), content);
    }

    void createReplacesAnExistingArchive()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("a.txt"), "first");
        writeFile(dir.filePath("b.txt"), "second");
        const QString archive = dir.filePath("backup.zip");
        ZipArchive::create(archive, {dir.filePath("a.txt")});
        ZipArchive::create(archive, {dir.filePath("b.txt")});
        // Only the second file may come out; an archive that was appended to would list a.txt as
        // well.
        QCOMPARE(ZipArchive::extract(archive, dir.filePath("out")), QStringList{"b.txt"});
    }

    void createFailsForAMissingFileAndLeavesNothing()
    {
        QTemporaryDir dir;
        const QString archive = dir.filePath("backup.zip");
        QVERIFY_THROWS_EXCEPTION(ZipArchive::Error, ZipArchive::create(archive, {dir.filePath("missing")}));
        QVERIFY(!QFile::exists(archive));
        QVERIFY(!QFile::exists(archive + ".partial"));
    }

    void unsafeArchivesAreRefusedWhole_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("asLink");
        QTest::newRow("parent folder") << QByteArray("../evil.txt") << false;
        QTest::newRow("parent inside") << QByteArray("a/../../evil.txt") << false;
        QTest::newRow("absolute") << QByteArray("/tmp/evil.txt") << false;
        QTest::newRow("backslash") << QByteArray("..\\evil.txt") << false;
        QTest::newRow("link") << QByteArray("link") << true;
    }
    // The harmless entry stands first, so an extraction that checks names one by one while writing
    // would leave good.txt behind. The target is two folders deep: "../evil.txt" from out/inner
    // would land in out, still inside the temporary folder, where the test can look for it. In the
    // "link" row both entries are marked as links.
    void unsafeArchivesAreRefusedWhole()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, asLink);
        QTemporaryDir dir;
        const QString archive = dir.filePath("evil.zip");
        writeRawArchive(archive, {{"good.txt", "fine"}, {name, "/etc/passwd"}}, asLink);
        QVERIFY_THROWS_EXCEPTION(ZipArchive::Error, ZipArchive::extract(archive, dir.filePath("out/inner")));
        QVERIFY(!QFile::exists(dir.filePath("out/inner/good.txt")));
        QVERIFY(!QFile::exists(dir.filePath("out/evil.txt")));
        QVERIFY(!QFile::exists(dir.filePath("evil.txt")));
    }

    void damagedOrMissingArchiveThrows()
    {
        QTemporaryDir dir;
        QVERIFY_THROWS_EXCEPTION(ZipArchive::Error, ZipArchive::extract(dir.filePath("missing.zip"), dir.path()));
        writeFile(dir.filePath("junk.zip"), QByteArray(1000, 'x'));
        QVERIFY_THROWS_EXCEPTION(ZipArchive::Error, ZipArchive::extract(dir.filePath("junk.zip"), dir.path()));
    }

    void truncatedArchiveThrows()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("data.bin"), QByteArray(200 * 1024, 'z'));
        const QString archive = dir.filePath("backup.zip");
        ZipArchive::create(archive, {dir.filePath("data.bin")});
        QFile file(archive);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Inverting a byte is sure to change it, and the file keeps its length. With the directory
        // intact, the error has to come from reading the entry's data, not from opening the
        // archive.
        QByteArray bytes = file.readAll();
        // Corrupt the compressed payload, keep the directory intact.
        for (int i = 100; i < 200; ++i)
            bytes[i] = static_cast<char>(~bytes[i]);
        // readAll left the position at the end, where the write would append instead of overwrite.
        file.seek(0);
        file.write(bytes);
        file.close();
        QVERIFY_THROWS_EXCEPTION(ZipArchive::Error, ZipArchive::extract(archive, dir.filePath("out")));
    }
};

QTEST_GUILESS_MAIN(ZipArchiveTests)
#include "ZipArchiveTests.moc"
