#pragma once
// The plane document's blocks and their readers and writers live in the io folder.
#include "plane/io/PlaneBlocks.h"
