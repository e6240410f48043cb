#include "output/GraphPrimitives.h"
