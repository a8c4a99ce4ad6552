#include "FileExporter.h"
#include "FileFailures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <optional>

using Platform::FileExporter;

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class FileExporterTests : public QObject
{
    Q_OBJECT

private slots:
    void aDocumentLandsWhole_data()
    {
        QTest::addColumn<bool>("isThereAlready");
        QTest::newRow("new file") << false;
        QTest::newRow("replacing a file") << true;
    }

    void aDocumentLandsWhole()
    {
        QFETCH(bool, isThereAlready);
        QTemporaryDir folder;
        const QString destination = folder.filePath("Zorim_backup.zip");
        if (isThereAlready) {
            QFile old(destination);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("an older and longer backup");
        }
        const QByteArray bytes = QByteArrayLiteral("PK\x03\x04 archive");
        FileExporter::write(bytes, destination);
        QCOMPARE(contents(destination), bytes);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"Zorim_backup.zip"});
    }

    void aPlaceThatCannotTakeTheFileThrows_data()
    {
        QTest::addColumn<QString>("destination");
        QTest::newRow("missing folder") << QStringLiteral("missing/Zorim_backup.zip");
        QTest::newRow("a folder") << QStringLiteral("taken");
    }

    void aPlaceThatCannotTakeTheFileThrows()
    {
        QFETCH(QString, destination);
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir("taken"));
        QVERIFY_THROWS_EXCEPTION(FileExporter::Error, FileExporter::write("bytes", folder.filePath(destination)));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
        QVERIFY(QFileInfo(folder.filePath("taken")).isDir());
    }

    // Why the file is not there, as the system said it.
    void aFailedWriteKeepsItsErrorNumber_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QList<int>>("errorNumbers");
        QTest::newRow("missing folder") << "gone" << QList<int>{ENOENT};
        QTest::newRow("full disk") << "full" << QList<int>{EFBIG};
        QTest::newRow("read-only folder") << "read-only" << QList<int>{EACCES, EPERM};
    }

    void aFailedWriteKeepsItsErrorNumber()
    {
        QFETCH(QString, place);
        QFETCH(QList<int>, errorNumbers);
        QTemporaryDir folder;
        std::optional<int> errorNumber;
        {
            const FailingPlace failing(place, folder.path(), 1024);
            if (!failing.holds())
                QSKIP("this file system lets the superuser write into a read-only folder");
            try {
                FileExporter::write(QByteArray(64 * 1024, 'z'), failing.filePath("Zorim_backup.zip"));
            } catch (const FileExporter::Error& error) {
                errorNumber = error.systemError;
            }
        }
        QVERIFY(errorNumber);
        QVERIFY2(errorNumbers.contains(*errorNumber), qPrintable(QString::number(*errorNumber)));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
    }

    void theDialogOpensInTheDocumentsFolderWhenThereIsOne()
    {
        QTemporaryDir home;
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(".config").toUtf8());
        QCOMPARE(FileExporter::defaultFolder(), home.path());
        QVERIFY(QDir(home.path()).mkdir("Documents"));
        QCOMPARE(FileExporter::defaultFolder(), home.filePath("Documents"));
    }
};

QTEST_GUILESS_MAIN(FileExporterTests)
#include "FileExporterTests.moc"
