#pragma once

#include "TodoWriteFixture.h"

#include "Common/Clock.h"

#include <QObject>
#include <memory>

// The base of a test class that writes to-dos through the use case: each test function gets a
// fresh store on disk, in a temporary home of its own, and the clock is unpinned after it. A
// class that makes more for each function calls these from its own init() and cleanup(),
// dropping what it made before the store goes.
class TodoWriteTest : public QObject
{
    Q_OBJECT

protected:
    using Type = TodoModel::TodoType;

    std::unique_ptr<TodoWriteFixture> m_store;

protected slots:
    void init() { m_store = std::make_unique<TodoWriteFixture>(); }
    void cleanup()
    {
        m_store.reset();
        Clock::unpin();
    }
};
