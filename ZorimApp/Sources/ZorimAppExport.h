#pragma once

#include <QtGlobal>

#if defined(ZORIM_APP_LIBRARY)
#define ZORIM_APP_EXPORT Q_DECL_EXPORT
#else
#define ZORIM_APP_EXPORT Q_DECL_IMPORT
#endif
