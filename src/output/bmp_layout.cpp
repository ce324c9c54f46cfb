#include "output/bmp_layout.h"
