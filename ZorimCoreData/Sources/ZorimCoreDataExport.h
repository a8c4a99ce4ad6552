/*
 * Lets one header export the library's symbols when building it and import them elsewhere.
 */
#pragma once

#include <QtGlobal>

#if defined(ZORIM_COREDATA_LIBRARY)
#define ZORIM_COREDATA_EXPORT Q_DECL_EXPORT
#else
#define ZORIM_COREDATA_EXPORT Q_DECL_IMPORT
#endif
