/*
 * Both helpers block in performAndWait, so the save is done, or the list complete, when they
 * return.
 */
#pragma once

#include "ManagedObjectContext.h"
#include "TodayTodo.h"

#include <QStringList>
#include <QUuid>

// Small helpers to put to-dos into a store and read them back.
namespace StoreFixture {

inline QUuid insertTodayTodo(const std::shared_ptr<Platform::ManagedObjectContext>& context, const QString& text)
{
    QUuid id = QUuid::createUuid();
    context->performAndWait([&] {
        auto todo = context->insertNewObject<TodayTodo>(TodayTodo::entityName);
        todo->setId(id);
        todo->setTodo(text);
        context->save();
    });
    return id;
}

// Sorts by text, so tests compare with a fixed list whatever the order of insertion: "kept" saved
// before "after" reads back as "after", "kept". A to-do without a text counts as an empty string.
inline QStringList todayTexts(const std::shared_ptr<Platform::ManagedObjectContext>& context)
{
    QStringList texts;
    context->performAndWait([&] {
        auto request = TodayTodo::fetchRequest();
        request.setSortDescriptors({{QStringLiteral("todo"), true}});
        for (const auto& todo : context->fetch<TodayTodo>(request))
            texts.append(todo->todo().value_or(QString()));
    });
    return texts;
}

} // namespace StoreFixture
