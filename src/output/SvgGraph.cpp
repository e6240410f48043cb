#include "output/SvgGraph.h"
