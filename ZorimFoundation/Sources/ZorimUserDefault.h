#pragma once

#include "DefaultsValue.h"

// Typed accessor of one key of the shared settings suite.
template<typename T>
using ZorimUserDefault = Platform::DefaultsValue<T>;
