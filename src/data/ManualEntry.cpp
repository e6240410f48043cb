#include "data/ManualEntry.h"
