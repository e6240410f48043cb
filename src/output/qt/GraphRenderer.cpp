#include "output/qt/GraphRenderer.h"
