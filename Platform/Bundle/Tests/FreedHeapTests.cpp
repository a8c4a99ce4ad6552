/*
 * Measures the process's resident memory to show that a release returns pages freed by another
 * thread while leaving memory in use alone.
 */
#include "FreedHeap.h"
#include "ProcessMemory.h"

#include <QTest>
#include <memory>
#include <thread>
#include <vector>

using Platform::FreedHeap;

class FreedHeapTests : public QObject
{
    Q_OBJECT

private slots:
    // Small blocks freed on another thread, below a block still held, stay in that thread's
    // heap until released.
    void memoryFreedOnAnyThreadIsGivenBack()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the sanitizer's allocator keeps freed memory its own way");
#endif
        constexpr int blocks = 256 * 1024;
        constexpr int blockBytes = 256;
        const QByteArray held(1 << 20, 'x');
        // Clears out what was already free, so that it does not lower the later readings.
        FreedHeap::release();
        const qint64 before = processStatusBytes("RssAnon");
        std::unique_ptr<char[]> stillHeld;
        std::thread worker([&stillHeld] {
            std::vector<std::unique_ptr<char[]>> taken;
            taken.reserve(blocks);
            for (int i = 0; i < blocks; ++i) {
                taken.push_back(std::make_unique<char[]>(blockBytes));
                taken.back()[0] = char(i);
            }
            // Made after the blocks and owned outside the thread, so it outlives them when the
            // vector is destroyed at the end of this function.
            stillHeld = std::make_unique<char[]>(blockBytes);
        });
        worker.join();
        const qint64 kept = processStatusBytes("RssAnon") - before;
        // The blocks come to 262144 times 256 bytes, 64 MiB. More than 32 MiB must still be
        // resident, or the release would have nothing to prove.
        QVERIFY2(kept > blocks * blockBytes / 2, qPrintable(QString::number(kept)));
        FreedHeap::release();
        const qint64 left = processStatusBytes("RssAnon") - before;
        QVERIFY2(left < kept / 4, qPrintable(QStringLiteral("%1 of %2").arg(left).arg(kept)));
        QCOMPARE(held.count('x'), 1 << 20);
    }
};

QTEST_GUILESS_MAIN(FreedHeapTests)
#include "FreedHeapTests.moc"
