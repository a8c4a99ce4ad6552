/*
 * Saves ZORIM_HOME before overriding it, and restores it so that unset and empty stay distinct.
 */
#include "TemporaryHome.h"

TemporaryHome::TemporaryHome()
    : m_previous(qgetenv("ZORIM_HOME"))
    , m_hadPrevious(qEnvironmentVariableIsSet("ZORIM_HOME"))
{
    qputenv("ZORIM_HOME", m_dir.path().toUtf8());
}

TemporaryHome::~TemporaryHome()
{
    if (m_hadPrevious)
        qputenv("ZORIM_HOME", m_previous);
    else
        qunsetenv("ZORIM_HOME");
}
