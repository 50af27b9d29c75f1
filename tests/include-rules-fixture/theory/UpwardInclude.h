#pragma once

// A model header that reaches up into the hub: the include rules must name it.
#include "theory/Note.h"
#include "core/HarvexManager.h"
