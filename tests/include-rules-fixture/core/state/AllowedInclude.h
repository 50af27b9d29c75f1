#pragma once

// The state layer may include the layers below it.
#include "data/ContentLibrary.h"
#include "theory/Note.h"
