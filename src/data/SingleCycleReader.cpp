#include "data/SingleCycleReader.h"
