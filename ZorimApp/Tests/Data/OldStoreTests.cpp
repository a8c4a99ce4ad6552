#include "StoredState.h"

#include "PinnedTimeZone.h"

#include "Data/TodoUseCase.h"
#include "TemporaryHome.h"
#include "ZorimCoreData.h"

#include <QJsonDocument>
#include <QTest>

namespace {

QJsonObject expectedOf(const QString& fixture)
{
    QFile file(QDir(fixture).filePath(QStringLiteral("expected.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QString compact(const QJsonValue& value)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
}

QStringList cloudLogs(const QString& home)
{
    QStringList logs;
    QDirIterator files(home, {QStringLiteral("*.jsonl")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        logs.append(files.next());
    return logs;
}

QByteArray contentsOf(const QStringList& paths)
{
    QByteArray contents;
    for (const QString& path : paths) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            contents += file.readAll();
    }
    return contents;
}

} // namespace

// Data folders written by earlier versions of the app (made by ZorimOldStoreWriter) open
// and read the same in this one.
class OldStoreTests : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { pinTimeZone("Asia/Seoul"); }

    void readsTheSame_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("written at 7d1eac8") << QStringLiteral(OLD_STORE_DIR "/7d1eac8");
        QTest::newRow("written at d033a06") << QStringLiteral(OLD_STORE_DIR "/d033a06");
    }
    void readsTheSame()
    {
        QFETCH(QString, fixture);
        const QJsonObject expected = expectedOf(fixture);
        QVERIFY(!expected.isEmpty());
        TemporaryHome home;
        QVERIFY(StoredState::copyFolder(QDir(fixture).filePath(QStringLiteral("home")), home.path()));
        const QStringList logs = cloudLogs(home.path());
        QCOMPARE(logs.size(), 1);
        const QByteArray logBefore = contentsOf(logs);

        ZorimCoreData coreData;
        coreData.load({});
        TodayTodoProvider::shared().configure(coreData.backgroundContext(), nullptr);
        SomedayTodoProvider::shared().configure(coreData.backgroundContext(), nullptr);
        const QJsonObject read = StoredState::read();
        for (const QString& key : expected.keys()) {
            const QJsonValue want = expected.value(key);
            const QJsonValue got = read.value(key);
            if (want.isArray() && got.isArray()) {
                QCOMPARE(got.toArray().size(), want.toArray().size());
                for (qsizetype at = 0; at < want.toArray().size(); ++at)
                    QCOMPARE(compact(got.toArray().at(at)), compact(want.toArray().at(at)));
            }
            QCOMPARE(compact(got), compact(want));
        }

        // The save left in the outbox reaches the cloud folder (in a log of a new name, as
        // the store now lies in another folder than the one it was written in).
        QString lastWritten;
        for (const QJsonValue& todo : expected.value(QStringLiteral("someday")).toArray()) {
            if (todo[QStringLiteral("todo")] == QStringLiteral("Written last"))
                lastWritten = todo[QStringLiteral("id")].toString();
        }
        QVERIFY(!lastWritten.isEmpty());
        QVERIFY(!logBefore.contains(lastWritten.toUtf8()));
        QTRY_VERIFY(contentsOf(cloudLogs(home.path())).contains(lastWritten.toUtf8()));

        // And the store takes new writes.
        TodoModel added{.id = QUuid::createUuid(), .type = TodoModel::TodoType::someday, .todo = QStringLiteral("New")};
        QCoro::waitFor(TodoUseCase::shared()->create(added));
        const auto someday = QCoro::waitFor(SomedayTodoProvider::shared().readTodo());
        QCOMPARE(someday.size(), expected.value(QStringLiteral("someday")).toArray().size() + 1);
        QCOMPARE(someday.first().id, added.id);
        TodayTodoProvider::shared().configure(nullptr, nullptr);
        SomedayTodoProvider::shared().configure(nullptr, nullptr);
    }
};

QTEST_GUILESS_MAIN(OldStoreTests)
#include "OldStoreTests.moc"
