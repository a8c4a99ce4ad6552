#pragma once

#include "TodoStoreWorkload.h"

#include "Data/SomedayTodoProvider.h"
#include "Data/TodayTodoProvider.h"

#include <QTemporaryDir>
#include <memory>

class ZorimCoreData;

// The app's own way: the store as the app loads it with its default settings (history
// tracking and the cloud mirror on) in a temporary ZORIM_HOME, filled once, read and
// written through a today and a someday provider on background contexts of their own.
// No watch is linked.
class ProviderWorkload : public TodoStoreWorkload
{
public:
    explicit ProviderWorkload(int todayCount);
    ~ProviderWorkload() override;

    qsizetype readDay(QDate day) override;
    qsizetype readSomeday() override;
    void create(const TodoModel& model) override;
    void update(const TodoModel& model) override;
    void reorder(const QList<TodoModel>& models) override;
    qint64 committedTransactions() override;

private:
    void fill();

    QTemporaryDir m_home;
    std::unique_ptr<ZorimCoreData> m_coreData;
    QString m_storePath;
    TodayTodoProvider m_today;
    SomedayTodoProvider m_someday;
};
