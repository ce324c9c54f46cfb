#include "output/snapshot_naming.h"
