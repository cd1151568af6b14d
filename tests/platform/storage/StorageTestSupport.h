#pragma once

// The storage tests' helpers are the shared ones.
#include "support/TestFiles.h"
