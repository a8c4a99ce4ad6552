#include "StoreFixture.h"
#include "TemporaryHome.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

using namespace Platform;

namespace {

constexpr int objects = 10; // as the mover keeps

// "<identity> <entity>" of every object of both entities, sorted.
QStringList places(PersistentContainer& container)
{
    QStringList result;
    const auto context = StoreFixture::configuredContext(container);
    context->performAndWait([&] {
        for (const QString& entity : {QStringLiteral("Item"), QStringLiteral("Note")}) {
            for (const auto& object : context->fetch(FetchRequest(entity)))
                result.append(object->value(QStringLiteral("id")).toUuid().toString() + QLatin1Char(' ') + entity);
        }
    });
    result.sort();
    return result;
}

QString identityText(int n)
{
    return QUuid::createUuidV5(QUuid(), QStringLiteral("moved %1").arg(n)).toString();
}

void sync(PersistentContainer& container)
{
    static_cast<PersistentCloudKitContainer&>(container).syncNow();
}

// The number of the given kills: the environment's ZORIM_KILLS when set, for a long run.
int kills(int inTheSuite)
{
    const int asked = qEnvironmentVariableIntValue("ZORIM_KILLS");
    return asked > 0 ? asked : inTheSuite;
}

} // namespace

// Programs that move objects between entities, killed at random moments, with their stores
// mirrored through a cloud folder: no move is lost, no object is stored twice, and a store
// that only stopped keeps its one log. ZORIM_KILLS=200 runs a longer round.
class MirrorCrashTests : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TemporaryHome> m_home;

    QString path(const QString& name) const { return m_home->filePath(name); }
    QString cloud() const { return path(QStringLiteral("Cloud")); }
    QStringList logs() const
    {
        return QDir(QDir(cloud()).filePath(QStringLiteral("Fixture")))
            .entryList({QStringLiteral("*.jsonl")}, QDir::Files);
    }

    std::shared_ptr<PersistentContainer> open(const QString& name) const
    {
        StoreFixture::Options options;
        options.remoteChanges = true;
        options.mirrored = true;
        options.cloudDirectory = cloud();
        return StoreFixture::loadedContainer(path(name), options);
    }

    // Starts the mover on the store and kills it once it has printed `lines` lines.
    QByteArray runAndKill(const QString& store, const QString& mode, int lines, int afterMs) const
    {
        QProcess mover;
        mover.start(QStringLiteral(CRASH_MOVER), {path(store), cloud(), mode});
        if (!mover.waitForStarted())
            return {};
        QByteArray output;
        QDeadlineTimer deadline(120000);
        while (output.count('\n') < lines && !deadline.hasExpired() && mover.state() == QProcess::Running) {
            mover.waitForReadyRead(100);
            output += mover.readAllStandardOutput();
        }
        QThread::msleep(afterMs); // the kill comes at a random point of what follows
        mover.kill();             // SIGKILL
        mover.waitForFinished();
        return output + mover.readAllStandardOutput();
    }

private slots:
    void init() { m_home = std::make_unique<TemporaryHome>(); }
    void cleanup() { m_home.reset(); }

    void aMoverKilledAtRandomLosesNoMoveAndKeepsItsLog()
    {
        QRandomGenerator random(20261216);
        // Where each object's last returned move put it, and the object whose save was under
        // way at the kill, which may have been committed or not.
        QHash<QString, QString> placed;
        QString underWay;
        for (int kill = 0, count = kills(12); kill < count; ++kill) {
            const QByteArray output = runAndKill(QStringLiteral("Mover.sqlite"), QStringLiteral("each"),
                                                 random.bounded(1, 15), random.bounded(30));
            int next = 0;
            for (const QByteArray& line : output.split('\n')) {
                const QList<QByteArray> words = line.split(' ');
                if (words.size() != 2)
                    continue;
                const int n = words.at(0).toInt();
                placed.insert(identityText(n), QString::fromLatin1(words.at(1)));
                next = (n + 1) % objects;
            }
            underWay = identityText(next);
            // The next run starts with the first object: the one under way is settled by it.
            const auto container = open(QStringLiteral("Mover.sqlite"));
            for (const QString& place : places(*container)) {
                const QStringList words = place.split(QLatin1Char(' '));
                if (words.first() == underWay)
                    placed.insert(words.first(), words.last());
            }
        }
        const auto mover = open(QStringLiteral("Mover.sqlite"));
        sync(*mover);
        const auto peer = open(QStringLiteral("Peer.sqlite"));
        sync(*peer);
        sync(*mover);
        QStringList expected;
        for (auto it = placed.cbegin(); it != placed.cend(); ++it)
            expected.append(it.key() + QLatin1Char(' ') + it.value());
        expected.sort();
        QCOMPARE(expected.size(), objects);
        QCOMPARE(places(*mover), expected);
        QCOMPARE(places(*peer), expected);
        // The mover's own log and the peer's: a stop makes no store a copy.
        QCOMPARE(logs().size(), 2);
    }

    // A data folder copied while its last moves waited for the log: the original and the copy
    // send the same moves, each under its own identity, and a third installation joins.
    void aCopyOfAKilledMoverLosesNoMove()
    {
        QRandomGenerator random(20261217);
        for (int round = 0, count = kills(3); round < count; ++round) {
            // One home a round; the last one's goes first, as it restores the environment.
            m_home.reset();
            m_home = std::make_unique<TemporaryHome>();
            {
                // Ten Items, in the log before the moves.
                const auto original = open(QStringLiteral("A.sqlite"));
                const auto context = StoreFixture::configuredContext(*original);
                for (int n = 0; n < objects; ++n) {
                    context->performAndWait([&] {
                        auto item = context->insertNewObject(QStringLiteral("Item"));
                        item->setValue(QStringLiteral("id"), QUuid::fromString(identityText(n)));
                        item->setValue(QStringLiteral("title"), QStringLiteral("object %1").arg(n));
                        context->save();
                    });
                }
                sync(*original);
            }
            QVERIFY(
                runAndKill(QStringLiteral("A.sqlite"), QStringLiteral("all"), 1, random.bounded(20)).contains("moved"));
            for (const QString& suffix : {QString(), QStringLiteral("-wal")}) {
                if (QFile::exists(path(QStringLiteral("A.sqlite") + suffix)))
                    QVERIFY(QFile::copy(path(QStringLiteral("A.sqlite") + suffix),
                                        path(QStringLiteral("C.sqlite") + suffix)));
            }
            QStringList expected;
            for (int n = 0; n < objects; ++n)
                expected.append(identityText(n) + QStringLiteral(" Note"));
            expected.sort();
            {
                const auto original = open(QStringLiteral("A.sqlite"));
                const auto copy = open(QStringLiteral("C.sqlite"));
                const auto joining = open(QStringLiteral("B.sqlite"));
                for (int exchange = 0; exchange < 2; ++exchange) {
                    for (const auto& side : {original, copy, joining})
                        sync(*side);
                }
                for (const auto& side : {original, copy, joining})
                    QCOMPARE(places(*side), expected);
            }
            // And after a restart of each.
            for (const QString& name :
                 {QStringLiteral("A.sqlite"), QStringLiteral("C.sqlite"), QStringLiteral("B.sqlite")}) {
                const auto side = open(name);
                sync(*side);
                QCOMPARE(places(*side), expected);
            }
        }
    }
};

QTEST_MAIN(MirrorCrashTests)
#include "MirrorCrashTests.moc"
