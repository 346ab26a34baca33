#include "plane/commands/EquationCommands.h"

#include <algorithm>

#include "engine/model/History.h"
#include "engine/model/StepTypes.h"
#include "kernel/MessageCodes.h"
#include "kernel/Random.h"
#include "plane/dialogs/EqnDlg.h"
#include "platform/CommandTable.h"

namespace kv {

namespace {

// The step keeps one text of 120 characters, or three of 40.
constexpr size_t JointTextChars = 120;
constexpr size_t EquationFieldChars = StepTextFieldBytes - 1;

template <size_t N> bool AnyEmpty(const std::array<std::string, N>& texts) {
    return std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return t.empty(); });
}

} // namespace

void TEquationCommands::Register(TCommandTable& table, TModuleOf<TEquationCommands> of) {
    TModuleCommands<TEquationCommands> m(table, of);
    m.On(CmLineByEquationId, &TEquationCommands::CmLineByEquation);
    m.On(CmCircleByEquationId, &TEquationCommands::CmCircleByEquation);
}

void TEquationCommands::CmLineByEquation() {
    if (host_.IsHyperbolic()) return;
    host_.ShowDialog("EQNLN", [this] { return std::make_unique<TEqnLnDlg>(*this); });
}

void TEquationCommands::CmCircleByEquation() {
    if (host_.IsHyperbolic()) return;
    host_.ShowDialog("EQNCI", [this] { return std::make_unique<TEqnCiDlg>(*this); });
}

// Style references of both steps: the colour as it is, width and line style minus 1.
TStep& TEquationCommands::BeginEquationStep(int16_t type, int form, int16_t colour) {
    const TPenAttr pen = host_.StyleBoxPen();
    return host_.History().BeginStep(type,
                                     {static_cast<int16_t>(form), colour, static_cast<int16_t>(pen.width - 1),
                                      static_cast<int16_t>(pen.style - 1)});
}

// Runs the pending step and keeps it on success; a failure gives back what the
// executor reserved and shows its code.
int16_t TEquationCommands::RunAndFinish() {
    return host_.BeginSteps().RunAndCommit(TCommitPolicy::Redraw);
}

int16_t TEquationCommands::Refuse() {
    host_.ShowCode(CodeCannotUnderstand);
    return CodeCannotUnderstand;
}

int16_t TEquationCommands::CreateLine(const std::array<std::string, 4>& expressions, int form,
                                      int16_t colour) {
    if (AnyEmpty(expressions)) return NothingToDo;
    // The executor splits the stored text at its commas, and the step holds no more
    // than 120 characters: such input would come back as other expressions.
    std::string joint;
    for (const std::string& e : expressions) {
        if (e.find(',') != std::string::npos || e.find('\0') != std::string::npos) return Refuse();
        joint += e;
        joint += ',';
    }
    if (joint.size() > JointTextChars) return Refuse();
    TStep& step = BeginEquationStep(StepTypeLineByEquation, form, colour);
    step.SetText(joint);
    step.reals[0] = host_.Random().Uniform(0.5L, 1);
    step.reals[1] = host_.Random().Uniform(1.5L, 2.5L);
    return RunAndFinish();
}

int16_t TEquationCommands::CreateCircle(const std::array<std::string, 3>& expressions, int form,
                                        int16_t colour) {
    if (AnyEmpty(expressions)) return NothingToDo;
    for (const std::string& e : expressions)
        if (e.size() > EquationFieldChars || e.find('\0') != std::string::npos) return Refuse();
    TStep& step = BeginEquationStep(StepTypeCircleByEquation, form, colour);
    step.SetTexts(expressions[0], expressions[1], expressions[2]);
    step.reals[0] = host_.Random().Uniform(0, 1);
    return RunAndFinish();
}

} // namespace kv
