#pragma once
// Every list of a plane document and the kind's own values, through the block
// writers: two windows that hold the same document give the same bytes.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/exec/Macro.h"
#include "engine/io/EngineBlocks.h"
#include "engine/model/FillRegions.h"
#include "kernel/BinaryIO.h"
#include "plane/FigrEWin.h"
#include "plane/io/PlaneBlocks.h"
#include "view/Labels.h"
#include "view/Pictures.h"

namespace kvtest {

inline std::vector<uint8_t> PlaneDocumentParts(kv::TFigrEWin& w) {
    kv::TEngineModel& m = w.EngineModel();
    kv::TBinaryWriter out;
    kv::WritePlaneHead(out, w.PlaneValues());
    kv::WritePlaneTexts(out, w.PlaneValues());
    kv::WritePlaneMarks(out, w.PlaneValues());
    kv::WritePlaneConics(out, w.PlaneValues());
    kv::WritePlaneConics5(out, w.PlaneValues());
    out.I16(m.macro.first);
    out.I16(m.macro.last);
    kv::WriteMacroPointList(out, m.macro.given);
    kv::WriteMacroPointList(out, m.macro.result);
    kv::WriteMacroPointList(out, m.tracedPoints);
    kv::WriteHistoryBlock(out, std::as_const(m.history).Steps());
    kv::WriteUserFunctionBlock(out, m.userFunctions.functions);
    kv::WriteLabelBlock(out, w.Labels());
    kv::WriteLabelBlock(out, w.Measures());
    kv::WritePictureBlock(out, w.Pictures());
    kv::WriteFillRegions(out, m.figure->fillRegions);
    m.traces.Write(out);
    return out.Data();
}

} // namespace kvtest
