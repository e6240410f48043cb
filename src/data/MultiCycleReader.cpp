#include "data/MultiCycleReader.h"
