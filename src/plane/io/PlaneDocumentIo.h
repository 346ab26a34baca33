#pragma once
// The plane document's body, read once into a model and written from one: the
// kind's own blocks with the engine's and the framework's between them, in the
// document's order. The header and style block before it are the framework's.

#include "kernel/BinaryIO.h"
#include "plane/io/PlaneBlocks.h"
#include "plane/model/PlaneModel.h"

namespace kv {

// Reads the body into `m`, a blank model of the window's kind (its figure's model
// flag says whether points go to the half-plane). With `storedModel`, a hyperbolic
// document saved in the half-plane is read into the half-plane whatever the blank's
// model; one saved in the disk, or written before the model was kept, takes the
// blank's. 0, or 11 for a body that ends early, runs on past its last block or names
// what is not there: `m` is then to be dropped. `skippedFunctions` (when given) counts
// user functions left out.
int ReadPlaneDocument(TBinaryReader& r, TPlaneModel& m, int* skippedFunctions = nullptr,
                      bool storedModel = false);
// Writes the body of `m`; false when a list is too long for its count (the bytes
// written are then not a document).
bool WritePlaneDocument(TBinaryWriter& w, const TPlaneModel& m);

// The head blocks' record of a model, as a save writes it, and a read record into
// the model's typed fields.
TPlaneDocValues PlaneHeadOf(const TPlaneModel& m);
void TakePlaneHead(const TPlaneDocValues& v, TPlaneModel& m);

// The view a hyperbolic document is shown in: the model's default (documents keep
// the disk's view, which means nothing in the half-plane).
void SetDefaultHyperbolicView(TWorldView& view, bool halfPlane);

} // namespace kv
