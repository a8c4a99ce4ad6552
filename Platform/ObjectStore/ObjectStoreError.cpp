/*
 * Fills the error's fields; what()'s bytes are encoded from m_message, which must stay declared
 * before m_what.
 */
#include "ObjectStoreError.h"

namespace Platform {

ObjectStoreError::ObjectStoreError(int code, QString message, QString domain, int systemError)
    : m_domain(std::move(domain))
    , m_code(code)
    , m_message(std::move(message))
    , m_systemError(systemError)
    , m_what(m_message.toUtf8())
{
}

} // namespace Platform
