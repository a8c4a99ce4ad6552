/*
 * Gives callers on the application's thread one shared, never deleted object, and null on other
 * threads or without an application.
 */
#include "QueueHop.h"

#include <QCoreApplication>
#include <QThread>

namespace Platform {

QObject* applicationThreadResumer()
{
    const auto* application = QCoreApplication::instance();
    if (!application || application->thread() != QThread::currentThread())
        return nullptr;
    static QObject* const resumer = new QObject;
    return resumer;
}

} // namespace Platform
