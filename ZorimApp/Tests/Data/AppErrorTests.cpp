#include "Common/LogMessage.h"
#include "Common/Localized.h"
#include "Data/AppError.h"

#include "ObjectStoreError.h"

#include <QTest>
#include <cerrno>
#include <stdexcept>

using Platform::ObjectStoreError;

class AppErrorTests : public QObject
{
    Q_OBJECT

private slots:
    // Whatever a store operation throws reaches the screens as one type, with words a person
    // reads: the store's errors by their code or errno, others by their own text.
    void failuresInTheUsersWords_data()
    {
        QTest::addColumn<std::exception_ptr>("failure");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no store open") << std::make_exception_ptr(
            ObjectStoreError(ObjectStoreError::NoPersistentStore, "no store"))
                                       << localized("failure_reason_no_store");
        QTest::newRow("a backup without a store file")
            << std::make_exception_ptr(ObjectStoreError(1, "no location", "CoreDataBackup"))
            << localized("failure_reason_no_store");
        QTest::newRow("another backup failure")
            << std::make_exception_ptr(ObjectStoreError(2, "cannot write", "CoreDataBackup")) << "cannot write";
        QTest::newRow("a full disk") << std::make_exception_ptr(
            ObjectStoreError(ObjectStoreError::StoreIOFailed, "disk full", ObjectStoreError::storeDomain(), ENOSPC))
                                     << localized("failure_reason_no_room");
        QTest::newRow("a statement refused")
            << std::make_exception_ptr(ObjectStoreError(ObjectStoreError::StoreIOFailed, "A statement failed: refused"))
            << "A statement failed: refused";
        QTest::newRow("another error") << std::make_exception_ptr(std::runtime_error("broken")) << "broken";
        QTest::newRow("already the app's") << std::make_exception_ptr(AppError("why", "log")) << "why";
    }
    void failuresInTheUsersWords()
    {
        QFETCH(std::exception_ptr, failure);
        QFETCH(QString, reason);
        QCOMPARE(AppError::of(failure).reason(), reason);
        // The same failure handed over as it is, as a store's report carries it.
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            QCOMPARE(AppError::of(error).reason(), reason);
        }
    }

    // A call that reads the store in place hands back its value, or throws the app's error.
    void aCallIsPassedOn()
    {
        QCOMPARE(AppError::passedOn([] { return 3; }), 3);
        try {
            AppError::passedOn([] { throw ObjectStoreError(ObjectStoreError::StoreIOFailed, "refused"); });
            QFAIL("the store's error was not passed on");
        } catch (const AppError& error) {
            QCOMPARE(error.reason(), QStringLiteral("refused"));
            QCOMPARE(error.code(), std::optional<qint64>(ObjectStoreError::StoreIOFailed));
        }
    }

    // The log reads the failure as it read the store's error: its text, and its code for the
    // analytics; another error has no code.
    void theLogKeepsTheStoresCode_data()
    {
        QTest::addColumn<std::exception_ptr>("failure");
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<qint64>>("code");
        QTest::newRow("the store's") << std::make_exception_ptr(
            ObjectStoreError(ObjectStoreError::StoreIOFailed, "A statement failed: refused"))
                                     << "A statement failed: refused"
                                     << std::optional<qint64>(ObjectStoreError::StoreIOFailed);
        QTest::newRow("another") << std::make_exception_ptr(std::runtime_error("broken")) << "broken"
                                 << std::optional<qint64>();
    }
    void theLogKeepsTheStoresCode()
    {
        QFETCH(std::exception_ptr, failure);
        QFETCH(QString, text);
        QFETCH(std::optional<qint64>, code);
        const LogMessage message(AppError::of(failure));
        QCOMPARE(message.text(), text);
        QCOMPARE(message.errorCode(), code);
    }
};

QTEST_GUILESS_MAIN(AppErrorTests)
#include "AppErrorTests.moc"
