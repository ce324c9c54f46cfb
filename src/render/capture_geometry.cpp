#include "render/capture_geometry.h"
