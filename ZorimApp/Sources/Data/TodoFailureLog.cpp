#include "TodoFailureLog.h"

#include "Common/Logger.h"
#include "Common/ZRLog.h"

#include "ObjectStoreError.h"

void logTodoFailure(const std::exception_ptr& failure, const QString& in)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Platform::ObjectStoreError& error) {
        ZRLog::e(error, Logger::todo(), in);
    } catch (const std::exception& error) {
        ZRLog::e(error, Logger::todo(), in);
    }
}
