#include "data/FieldReader.h"
