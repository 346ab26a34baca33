#pragma once
// The values of the special windows that answer the engine otherwise than the plane
// window they are built on. They are built with the special kinds' registration
// (SpecialKinds.cpp); this header names them alone, so that the window levels reach
// them without including the registration, which includes them.

namespace kv {

struct TConstructionKind;

// The plane's value with the colour demo's brightness slider in the slot of "#".
const TConstructionKind& RgbDemoKind();
// The plane's value with the guessing game counting each transformation as an attempt.
const TConstructionKind& GuessKind();
// The plane's value with the Euclidean tiling keeping its view through undo and redo.
const TConstructionKind& TilingKind();

} // namespace kv
