/*
 * Takes the bounce path's settings from a dialog into the document and hands the drawing code the
 * resulting polyline. CmBounce reads the settings, and SetBouncePath checks the typed texts
 * completely before it writes any of them, so a refused input leaves the old path as it was.
 * CurrentPath later reads the same settings with the figure, the conics and the view, and gets the
 * points through the cache. The settings live in the model, while the scratch scene and the cache
 * belong to the module.
 */
#include "plane/commands/BounceCommands.h"

#include <optional>
#include <string>

#include "engine/model/FigureModel.h"
#include "framework/Dialogs.h"
#include "kernel/MessageCodes.h"
#include "platform/CommandTable.h"

namespace kv {

namespace {

constexpr int BounceOffChoice = 1; // radio 251 "desativar", the choice the dialog starts on
constexpr int BounceOnChoice = 2;  // radio 252 "ativar"
constexpr int BounceFieldSize = 40;
// The vector's labels: a typed list names at most one point per character.
constexpr int BounceLabelCapacity = BounceFieldSize;

} // namespace

void TBounceCommands::Register(TCommandTable& table, TModuleOf<TBounceCommands> of) {
    TModuleCommands<TBounceCommands> m(table, of);
    m.On(CmBounceId, &TBounceCommands::CmBounce);
}

bool TBounceCommands::Shown() const {
    return host_.Model().bounce.shown;
}

TBounceKind TBounceCommands::StartKind() const {
    return host_.Model().bounce.startKind;
}

int16_t TBounceCommands::StartIndex() const {
    return host_.Model().bounce.startIndex;
}

void TBounceCommands::CmBounce() {
    const TPlaneBounce& b = host_.Model().bounce;
    const TFigureModel& f = *host_.Model().figure;
    std::string points;
    // A stored index that is no point of the figure is left out, so the field can open with one
    // label or none.
    for (int16_t p : {b.first, b.second})
        if (f.IsPointIndex(p)) f.AppendLabel(points, p);
    std::string impacts = std::to_string(b.impacts);
    // The variable goes in as the number of buttons and comes back as the chosen one, 1 or 2.
    int choice = 2; // two radio buttons
    TRadBtDlg dialog(host_.DialogParent(), "BNCE", &choice, BounceFieldSize, &points, &impacts);
    if (dialog.Execute() != IdOk) return;
    if (choice == BounceOnChoice) {
        if (const int16_t code = SetBouncePath(points, impacts)) host_.ShowCode(code);
    } else if (choice == BounceOffChoice) {
        HideBouncePath();
    }
}

int16_t TBounceCommands::SetBouncePath(std::string_view points, std::string_view impacts) {
    TFigureModel& f = *host_.Model().figure;
    TPlaneBounce& b = host_.Model().bounce;
    int16_t parsed[BounceLabelCapacity + 1];
    const int last = f.ParseLabelList(points.substr(0, BounceLabelCapacity), parsed, BounceLabelCapacity);
    int16_t pair[2] = {-1, -1};
    int n = 0;
    // Separator entries are skipped and anything after the second point is ignored, so a list of
    // four points uses its first two.
    for (int i = 0; i <= last && n < 2; ++i)
        if (parsed[i] != LabelListMark) pair[n++] = parsed[i];
    if (n < 2 || !f.IsPointDefined(pair[0]) || !f.IsPointDefined(pair[1])) return CodeNotFound;
    if (pair[0] == pair[1]) return CodeDuplicateLabel;
    const std::optional<int32_t> count = ParseIntegerField(impacts);
    if (!count || *count < BounceImpactsMin) return CodePositiveValue;
    if (*count > BounceImpactsMax) return CodeOutOfRange;
    // The start object: the last shown line record listing the start, overridden by
    // the last shown circle listing it; without one the previous stays.
    for (int i = 0; i <= f.LastSegment(); ++i)
        if (f.segments[i].shown && f.segments[i].IndexOf(pair[0]) >= 0) {
            b.startKind = TBounceKind::Line;
            b.startIndex = static_cast<int16_t>(i);
        }
    for (int i = 0; i <= f.LastCircle(); ++i)
        if (f.circles[i].shown && f.circles[i].IndexOf(pair[0]) >= 0) {
            b.startKind = TBounceKind::Circle;
            b.startIndex = static_cast<int16_t>(i);
        }
    b.first = pair[0];
    b.second = pair[1];
    // The limits tested above keep the count within 16 bits.
    b.impacts = static_cast<int16_t>(*count);
    b.shown = true;
    host_.MarkModified();
    host_.RedrawTopLayer();
    return 0;
}

// Only the flag is cleared; points, impacts and start object stay, so the dialog can offer them
// again.
void TBounceCommands::HideBouncePath() {
    host_.Model().bounce.shown = false;
    host_.RedrawTopLayer();
}

void TBounceCommands::ClearBouncePath() {
    TPlaneBounce& b = host_.Model().bounce;
    b.shown = false;
    // The start object named a record of the figure that is gone.
    b.startKind = TBounceKind::None;
    b.startIndex = -1;
    cache_.Invalidate();
}

// The result refers to storage kept between calls, either the static empty list or the cache's
// path, so a caller should not hold it across a later call.
const std::vector<TVec2>& TBounceCommands::CurrentPath() {
    static const std::vector<TVec2> none;
    const TPlaneModel& m = host_.Model();
    const TPlaneBounce& b = m.bounce;
    if (!b.shown) return none;
    const TFigureModel& f = *m.figure;
    const int16_t s = b.first, d = b.second;
    // The settings come from a document as they are: both points must be there.
    if (!f.IsPointDefined(s) || !f.IsPointDefined(d) || f.points[s] == f.points[d]) return none;
    const TVec2 half = host_.ViewHalfSizes();
    // The scene is collected on every call, since the cache needs the present one to tell whether
    // its last path still holds.
    CollectBounceScene(f, &m.conics, host_.NearPointTolerance(), half.x, half.y, scratch_);
    TBounceStart start;
    start.start = f.points[s];
    start.toward = f.points[d];
    start.impacts = b.impacts;
    start.kind = b.startKind;
    start.index = b.startIndex;
    return cache_.Update(scratch_, start);
}

} // namespace kv
