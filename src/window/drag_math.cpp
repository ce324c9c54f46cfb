#include "window/drag_math.h"
