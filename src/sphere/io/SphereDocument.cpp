#include "sphere/io/SphereDocument.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/exec/Macro.h"
#include "engine/io/EngineBlocks.h"
#include "engine/io/HeadBlocks.h"
#include "engine/model/FillRegions.h"
#include "framework/KindSettings.h"
#include "framework/Protection.h"
#include "kernel/MessageCodes.h"
#include "sphere/model/SphereModel.h"
#include "view/Labels.h"
#include "view/MouseModes.h"
#include "view/Pictures.h"

namespace kv {

namespace {

// Bytes of one point in the three point tables: coordinates, record, definition.
constexpr size_t SpherePointBytes = 30 + 17 + 20;
constexpr int16_t SphereFillModeFirst = 901, SphereFillModeLast = 903;
constexpr Real SphereSmallestZoom = 1e-13L, SphereFreshZoom = 1.01L;
constexpr Real SphereFreshSliderSteps = 100, SphereFreshSliderPage = 10;
// A stored point farther than this from the unit sphere is no point of the figure;
// one within it is put back on the sphere.
constexpr Real SphereUnitSlack = 1e-9L;
// A point this close to the sphere is a unit vector as the steps compute them and is
// kept bit for bit, so that a document read and saved again is the same file.
constexpr Real SphereUnitRounding = 1e-15L;
// Values the settings keep "as stored", brought into the window's domains.
struct TSphereStoredDomain {
    int index;
    int16_t low, high;
};
constexpr TSphereStoredDomain SphereStoredDomains[] = {
    {SsDecimals, 0, 15},
    {SsMouseMode, FirstMouseMode, LastMouseMode},
    {SsPointSize, 1, 9999},
    {SsDashedColor, 0, 24},
};

// The raw head blocks as the file has them.
struct TSphereHead {
    std::array<int16_t, SphereSettingCount> settings{};
    std::array<uint8_t, SphereFlagCount> flags{};
    std::array<Real, SphereRealCount> reals{};
    std::array<int16_t, SphereSymbolCount> symbols{};
    int32_t dialogX = -1, dialogY = 0;
    std::array<TAnimVar, SphereAnimationWritten> animVars{};
    TVec3 axisLengths, observer;
    std::string heading;

    bool On(int flag) const { return flags[static_cast<size_t>(flag)] != 0; }
};

// A definition names only objects the tables can hold: a line, a circle, and points
// of the figure.
bool SphereDefinitionWithin(const TPointDef& d, int last, const TFigureCapacities& caps) {
    const auto within = [](int v, int count) { return v >= -1 && v < count; };
    return within(d.parent, caps.segments) && within(d.secondParent, caps.circles) &&
           within(d.polygon, std::max(last + 1, caps.faces)) && within(d.spare, last + 1);
}

bool ReadSphereHead(TBinaryReader& r, TSphereHead& h) {
    ReadHeadBlocks(r, h.settings, h.flags, h.reals);
    if (!r.Ok()) return false;
    const int16_t last = h.settings[SsLastPoint];
    if (last < -1 || last >= MaxPoints) return false;
    // Fewer variables may be stored, never more than the six a document keeps.
    const int animations = h.settings[SsAnimationExtra] + 3;
    if (animations < 0 || animations > SphereAnimationWritten) return false;
    if (!(h.reals[SrHalfWidth] > 0)) return false;
    if (!h.On(SfNoSymbols))
        for (int16_t& s : h.symbols)
            s = r.I16();
    h.dialogX = r.I32();
    h.dialogY = r.I32();
    ReadAnimVars(r, std::span(h.animVars).first(static_cast<size_t>(animations)));
    h.axisLengths = r.Vec3();
    // Any stored observer is taken: one that is not finite and outside the sphere
    // becomes the default when the head is taken.
    h.observer.x = r.Real10();
    h.observer.y = r.Real10();
    h.observer.z = r.Real10();
    return r.Ok();
}

// A point of the sphere as the file has it: a unit vector, or within the slack of
// one (then put back on the sphere). The zero vector stands for a slot no step ever
// gave a place (a reserved point that stayed undefined) and is kept as it is.
bool ReadSpherePoint(TBinaryReader& r, TVec3& p) {
    p = r.Vec3();
    if (!r.Ok()) return false;
    if (p == TVec3{}) return true;
    const Real length = sqrtl(Vec3Dot(p, p));
    if (!(fabsl(length - 1) <= SphereUnitSlack)) return false;
    if (fabsl(length - 1) > SphereUnitRounding) p = (1 / length) * p;
    return true;
}

bool ReadSpherePoints(TBinaryReader& r, int last, TFigureModel& f) {
    if (static_cast<size_t>(last + 1) * SpherePointBytes > r.Remaining()) return false;
    for (int i = 0; i <= last; ++i)
        if (!ReadSpherePoint(r, f.points3[i])) return false;
    for (int i = 0; i <= last; ++i)
        if (!ReadRecord(r, &f.attrs[i])) return false;
    for (int i = 0; i <= last; ++i)
        if (!ReadRecord(r, &f.defs[i]) || !SphereDefinitionWithin(f.defs[i], last, f.Capacities()))
            return false;
    return r.Ok();
}

// Values kept "as stored" brought into the window's domains.
void ClampSphereSettings(TSphereHead& h) {
    for (const TSphereStoredDomain& d : SphereStoredDomains) {
        int16_t& v = h.settings[static_cast<size_t>(d.index)];
        v = std::clamp(v, d.low, d.high);
    }
    if (h.reals[SrZoom] < SphereSmallestZoom) h.reals[SrZoom] = SphereFreshZoom;
}

// The head's values into the model, with the corrections a reader makes.
void TakeSphereHead(const TSphereHead& h, TSphereModel& m) {
    TSphereWindowValues& k = m.windowValues;
    TakeWindowValuesHead(h, k);
    TakeEngineModelHead(h.settings, h.flags, h.reals, m);
    k.state.fillMode =
        h.settings[SsFillMode] < SphereFillModeFirst || h.settings[SsFillMode] > SphereFillModeLast
            ? SphereFillModeFirst
            : h.settings[SsFillMode];
    k.pictexMode = h.settings[SsPictexMode];
    k.angleFold = h.On(SfAngleFold);
    if (!h.On(SfNoSymbols)) std::copy_n(h.symbols.begin(), k.symbols.size(), k.symbols.begin());
    const Real steps = h.reals[SrSliderSteps], page = h.reals[SrSliderPage];
    const bool usable = steps >= 3 && steps <= 1e9L && page >= 2 && page <= 1e9L;
    k.anim.framesPerRange = static_cast<int32_t>(usable ? std::trunc(steps) : SphereFreshSliderSteps);
    k.anim.pageSize = static_cast<int32_t>(usable ? std::trunc(page) : SphereFreshSliderPage);
    k.animVars = h.animVars;
    k.graphStored = !h.On(SfNoGraph);
    k.notesStored = !h.On(SfNoNotes);

    // The 3-D view level keeps its options under the same name.
    TWorldView& view = static_cast<TViewModel&>(m).view;
    const TViewState& s = view.State();
    const Real ratio = s.halfWidth > 0 ? s.halfHeight / s.halfWidth : 1;
    view.SetViewCentreHalf(h.reals[SrCentreX], h.reals[SrCentreY], h.reals[SrHalfWidth],
                           h.reals[SrHalfWidth] * ratio, false);
    if (!h.On(SfNoSymbols)) m.axes.piChar = h.symbols[7];
    m.options.axisLengths = h.axisLengths;
    // The camera needs an observer outside the sphere: another becomes the default.
    m.camera.observer = SphereObserverOrDefault(h.observer);
}

TSphereHead SphereHeadOf(const TSphereModel& m) {
    TSphereHead h;
    const TSphereWindowValues& k = m.windowValues;
    PutWindowValuesHead(k, SphereHeadingBytes, h);
    PutEngineModelHead(m, h.settings, h.flags, h.reals);
    h.settings[SsPictexMode] = k.pictexMode;
    h.flags[SfNoGraph] = FlagByte(!k.graphStored);
    h.flags[SfAngleFold] = FlagByte(k.angleFold);
    h.flags[SfNoNotes] = FlagByte(!k.notesStored);
    for (int i = SfFiller; i < SphereFlagCount; ++i)
        h.flags[static_cast<size_t>(i)] = 1;
    std::copy(k.symbols.begin(), k.symbols.end(), h.symbols.begin());
    h.symbols[7] = m.axes.piChar;
    h.animVars = k.animVars;
    h.axisLengths = m.options.axisLengths;
    h.observer = m.camera.observer;
    return h;
}

} // namespace

int ReadSphereDocument(TBinaryReader& r, TSphereModel& m) {
    TFigureModel& f = *m.figure;
    TSphereHead h;
    if (!ReadSphereHead(r, h)) return CodeCannotOpen;
    const int last = h.settings[SsLastPoint];
    if (ReadMacroPointList(r, &m.tracedPoints) != 0 || ReadMacroPointList(r, &m.macro.given) != 0)
        return CodeCannotOpen;
    // Entries past the figure's last point go after the replay (DropPointEntriesPastLastPoint).
    if (!h.On(SfNoResult) && ReadMacroPointList(r, &m.macro.result) != 0) return CodeCannotOpen;
    if (!r.ZeroText(SphereHeadingBytes, &h.heading)) return CodeCannotOpen;
    if (!ReadSpherePoints(r, last, f)) return CodeCannotOpen;
    // A mask of 0 or below is an unprotected document, whose file has no block.
    m.protection.mask = h.settings[SsProtection];
    m.protection.unlocked = h.settings[SsProtection] < 1 ? 1 : 0;
    if (h.settings[SsProtection] > 0 && ReadProtectionBlock(r, &m.protection) != 0) return CodeCannotOpen;
    if (ReadHistoryInto(r, m) != 0) return CodeCannotOpen;
    if (ReadLabelBlock(r, TLabelBlockKind::TextLabels, &m.labels) != 0) return CodeCannotOpen;
    if (m.traces.Read(r) != 0) return CodeCannotOpen;
    if (ReadFillRegions(r, &f.fillRegions) != 0) return CodeCannotOpen;
    if (ReadLabelBlock(r, TLabelBlockKind::MeasurementTexts, &f.measures) != 0) return CodeCannotOpen;
    if (ReadUserFunctionsInto(r, m) != 0) return CodeCannotOpen;
    if (ReadPictureBlock(r, &m.pictures) != 0) return CodeCannotOpen;
    if (!ReadGraphAndNotes(r, !h.On(SfNoGraph), !h.On(SfNoNotes), m.graph, nullptr, m.graph, m.notes))
        return CodeCannotOpen;
    // Bytes beyond the last block are not a document of ours.
    if (!r.Ok() || !r.AtEnd()) return CodeCannotOpen;
    ClampSphereSettings(h);
    TakeSphereHead(h, m);
    return 0;
}

bool WriteSphereDocument(TBinaryWriter& w, const TSphereModel& m) {
    const TSphereHead h = SphereHeadOf(m);
    const TFigureModel& f = *m.figure;
    bool ok = BlockCountFits(m.labels.size()) && BlockCountFits(f.measures.size());
    WriteHeadBlocks(w, h.settings, h.flags, h.reals);
    for (int16_t s : h.symbols)
        w.I16(s);
    w.I32(h.dialogX);
    w.I32(h.dialogY);
    WriteAnimVars(w, h.animVars);
    w.Vec3(h.axisLengths);
    w.Vec3(h.observer);
    WriteMacroPointList(w, m.tracedPoints);
    WriteMacroPointList(w, m.macro.given);
    WriteMacroPointList(w, m.macro.result);
    w.FixedText(h.heading, SphereHeadingBytes);
    for (int i = 0; i <= f.LastPoint(); ++i)
        w.Vec3(f.points3[i]);
    for (int i = 0; i <= f.LastPoint(); ++i)
        WriteRecord(w, f.attrs[i]);
    for (int i = 0; i <= f.LastPoint(); ++i) {
        // A point named by a definition but given back with an undo is no longer in the
        // table: the reader would refuse the whole document for it, so it is written as none.
        TPointDef def = f.defs[i];
        if (def.spare > f.LastPoint()) def.spare = -1;
        WriteRecord(w, def);
    }
    // The reader looks for the block only behind a positive mask.
    if (m.protection.mask > 0) WriteProtectionBlock(w, m.protection);
    ok = WriteHistoryBlock(w, std::as_const(m.history).Steps()) && ok;
    WriteLabelBlock(w, m.labels);
    ok = m.traces.Write(w) && ok;
    ok = WriteFillRegions(w, f.fillRegions) && ok;
    WriteLabelBlock(w, f.measures);
    ok = WriteUserFunctionBlock(w, m.userFunctions.functions) && ok;
    WritePictureBlock(w, m.pictures);
    WriteGraphAndNotes(w, m.windowValues.graphStored, m.windowValues.notesStored, m.graph, m.notes);
    return ok;
}

} // namespace kv
