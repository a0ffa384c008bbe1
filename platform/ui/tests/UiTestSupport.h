#pragma once
// The Qt application of the test programs (offscreen), made on first use.
#include "ui/TestDriver.h"
