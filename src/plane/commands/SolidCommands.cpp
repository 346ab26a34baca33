#include "plane/commands/SolidCommands.h"

#include <cmath>

#include "engine/ExprTokens.h"
#include "engine/model/FigureModel.h"
#include "framework/Dialogs.h"
#include "kernel/MessageCodes.h"
#include "kernel/StringIds.h"
#include "platform/CommandTable.h"
#include "platform/Resources.h"

namespace kv {

namespace {

// The dialog of a solid on a base: base labels, height, foot label, x and y offsets,
// the foot given by a point (choice 1) or by the offsets (choice 2).
constexpr int SolidFieldChars = 80;
constexpr size_t SolidMaxBase = 24;
constexpr int SolidParsedEntries = 2 * SolidMaxBase + 2;
constexpr int SolidFootChoice = 1;
constexpr Real SmallestHeight = 1e-16L;

constexpr int16_t SolidCancelled = -1;
constexpr int16_t SolidNotUnderstood = 1;
constexpr int16_t SolidNotPositive = 14;

// The SOLID dialog starts on its second choice (the offsets).
class TSolidDlg : public TRadBtDlg {
public:
    using TRadBtDlg::TRadBtDlg;

protected:
    void SetupWindow() override {
        TRadBtDlg::SetupWindow();
        SetCheck(252, true);
    }
};

} // namespace

void TSolidCommands::Register(TCommandTable& table, TModuleOf<TSolidCommands> of) {
    TModuleCommands<TSolidCommands> m(table, of);
    m.On(CmPrismId, &TSolidCommands::CmPrism);
    m.On(CmPyramidId, &TSolidCommands::CmPyramid);
}

int16_t TSolidCommands::BuildSolidFromBase(bool prism) {
    TFigureModel& f = host_.Figure();
    // Without a 3-D window to build in (the command is greyed then) nothing is asked.
    if (f.LastPoint() < 2 || !host_.HasSolidBuilder()) return SolidNotUnderstood;
    std::string base = "ABC", height = "2.72", foot, dx = "0.00", dy = "0.00";
    f.LabelOf(f.LastPoint(), foot);
    int choice = 2;
    TSolidDlg dialog(host_.DialogParent(), "SOLID", &choice, SolidFieldChars, &base, &height, &foot, &dx,
                     &dy);
    if (dialog.Execute() != IdOk) return SolidCancelled;

    // Room for every label of a base one too long, with its marks: a longer base is
    // refused rather than cut to its first 24 points.
    int16_t list[SolidParsedEntries + 1];
    const int last = f.ParseLabelList(base, list, SolidParsedEntries);
    TSolidOnBase solid;
    solid.prism = prism;
    for (int i = 0; i <= last; ++i)
        if (list[i] != LabelListMark) solid.base.push_back(list[i]);
    if (solid.base.size() < 3 || solid.base.size() > SolidMaxBase) return CodeOutOfRange;
    for (int16_t p : solid.base)
        if (!f.IsPointDefined(p)) return CodeNotFound;
    int16_t footPoint = -1;
    if (choice == SolidFootChoice) {
        footPoint = f.FindLabel(foot);
        // An undefined point has no place to measure from.
        if (!f.IsPointDefined(footPoint)) return CodeNotFound;
    }
    // A number that does not evaluate, or evaluates to no finite value, is not understood.
    const auto number = [&](std::string text, Real& value) -> int16_t {
        TVec3 v;
        if (const int16_t code = host_.Evaluate(text, v); code > 0) return FormulaFault(code);
        if (!std::isfinite(v.x)) return SolidNotUnderstood;
        value = v.x;
        return 0;
    };
    Real h = 0;
    if (const int16_t fault = number(height, h)) return fault;
    if (!(h >= SmallestHeight)) return SolidNotPositive;
    const TVec2 first = f.points[solid.base[0]];
    if (choice == SolidFootChoice) {
        const TVec2 at = f.points[footPoint];
        solid.apexOffset = {at.x - first.x, at.y - first.y, h};
    } else {
        Real x = 0, y = 0;
        if (const int16_t fault = number(dx, x)) return fault;
        if (const int16_t fault = number(dy, y)) return fault;
        solid.apexOffset = {x, y, h};
    }
    solid.owner = host_.SolidOwner();
    solid.title = LoadString(prism ? StringPrism : StringPyramid) + ".kv3";
    solid.points = f.points.span();
    solid.attrs = f.attrs.span();
    return host_.HandOverSolid(solid).value_or(SolidNotUnderstood);
}

void TSolidCommands::CmPrism() {
    if (BuildSolidFromBase(true) > 0) host_.ShowCode(SolidNotUnderstood);
}

void TSolidCommands::CmPyramid() {
    if (BuildSolidFromBase(false) > 0) host_.ShowCode(SolidNotUnderstood);
}

} // namespace kv
