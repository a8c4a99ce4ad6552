/*
 * Exports the library's symbols while it is being built and imports them elsewhere.
 */
#pragma once

#include <QtGlobal>

#if defined(ZORIM_FOUNDATION_LIBRARY)
#define ZORIM_FOUNDATION_EXPORT Q_DECL_EXPORT
#else
#define ZORIM_FOUNDATION_EXPORT Q_DECL_IMPORT
#endif
