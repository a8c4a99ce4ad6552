#pragma once

#include "Data/TodoModel.h"

#include <QDate>
#include <QList>

// The to-dos every benchmark store holds, the same for the provider store and the raw
// one: today to-dos, todosPerDay on each day from firstDay() on, and the someday list.
// The same number always gives the same to-do.
namespace BenchmarkTodos {

constexpr int todosPerDay = 20;
constexpr int somedayCount = 1000;

// In the kept zone, as the app's date helpers make dates: not in Qt's local time, whose every
// conversion asks the C library, which rereads the zone file.
QDateTime at(QDate day, QTime time);
QDate day(int dayNumber);
int dayCount(int todayCount);

// Numbers from 0; today to-do n lies on day n / todosPerDay.
TodoModel today(int number);
TodoModel someday(int number);
QList<TodoModel> onDay(int dayNumber);
// Every today to-do of a store of todayCount, and the someday list, in order.
QList<TodoModel> allToday(int todayCount);
QList<TodoModel> allSomeday();

// A new to-do, with a fresh id, at the top of a day (day -1 lies before every stored one).
TodoModel fresh(int dayNumber);

} // namespace BenchmarkTodos
