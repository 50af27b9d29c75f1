#pragma once

// The chord and note tiles with what they share: the lasso set, the light poll and the drag image.
#include "ui/browser/ChordItem.h"
#include "ui/browser/ChordItemMulti.h"
#include "ui/browser/LassoableSelection.h"
#include "ui/browser/NoteItem.h"
#include "ui/browser/TileLightPoll.h"
