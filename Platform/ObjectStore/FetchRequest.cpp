/*
 * Moves the entity name it is given into the new request.
 */
#include "FetchRequest.h"

namespace Platform {

FetchRequest::FetchRequest(QString entityName)
    : m_entityName(std::move(entityName))
{
}

} // namespace Platform
