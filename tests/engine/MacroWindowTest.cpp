// Macro windows on two test doubles: the target opens a macro window, the macro
// window applies its range to points of the target, reapplies it to the results and
// takes applications back; a protected macro lends nothing, a target that goes takes
// its macro windows with it.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "SameTables.h"
#include "StepMix.h"
#include "engine/support/EngineDocTestWin.h"
#include "engine/support/FigureSnapshot.h"
#include "engine/win/MacWin.h"
#include "platform/Keys.h"
#include "platform/Resources.h"
#include "support/Files.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::TDesk;
using kvtest::TEngineDocTestWin;
using kvtest::TextStep;
using kvtest::WindowCommand;

namespace {

// The point tables, objects and history as bytes: equal bytes, equal tables.
std::vector<uint8_t> Tables(TEngineDocTestWin& w) {
    const TFigureModel& m = w.Figure();
    TBinaryWriter out;
    out.I16(m.LastPoint());
    out.I16(m.LastSegment());
    out.I16(m.LastCircle());
    out.I16(m.GroupCounter());
    for (int i = 0; i <= m.LastPoint(); ++i) {
        out.U8(m.defined[i]);
        out.Vec2(m.points[i]);
        WriteRecord(out, m.attrs[i]);
        WriteRecord(out, m.defs[i]);
    }
    for (int i = 0; i <= m.LastSegment(); ++i)
        WriteRecord(out, m.segments[i]);
    for (int i = 0; i <= m.LastCircle(); ++i)
        WriteRecord(out, m.circles[i]);
    std::vector<uint8_t> bytes = out.Data();
    const std::vector<uint8_t> parts = kvtest::EngineParts(w);
    bytes.insert(bytes.end(), parts.begin(), parts.end());
    return bytes;
}

// The target's own figure: a triangle A, B, C (5, 6, 7), a line and a circle of its
// own, a point D, and a fill region.
void BuildTarget(TEngineDocTestWin& t) {
    t.SetRandomSeed(11);
    ASSERT_EQ(WindowCommand(t, TextStep(53, {-1, -1, -1, 0, 0, -1}, "5", "6", "7")), 0);
    ASSERT_EQ(WindowCommand(t, TStep(116, {0, 2, 1, 0, 0})), 0);
    ASSERT_EQ(WindowCommand(t, TStep(91, {1, 2, -1, 0, 0, 0})), 0);
    ASSERT_EQ(t.AddPointStep(2.5L, 1.5L), 0);
    TFillRegion own;
    own.points[0] = 0, own.points[1] = 1, own.points[2] = 2, own.points[3] = -1;
    t.Figure().fillRegions.regions = {own};
}

// The steps the macro records on given points a, b (its figure has made `made` points
// before): segment ab, its midpoint M, the circle about M through b, the point X a
// quarter turn from b on it.
void BuildSteps(TEngineDocTestWin& w, int16_t a, int16_t b) {
    const TFigureModel& f = w.Figure();
    const int16_t m = static_cast<int16_t>(f.LastPoint() + 1);
    ASSERT_EQ(WindowCommand(w, TStep(111, {a, b, 0, 0, -1})), 0);
    ASSERT_EQ(WindowCommand(w, TextStep(101, {a, b, f.LastSegment()}, "1/2")), 0);
    ASSERT_EQ(WindowCommand(w, TStep(91, {m, b, -1, 2, 0, 0})), 0);
    ASSERT_EQ(WindowCommand(w, TextStep(102, {m, b, f.LastCircle()}, "90")), 0);
}

// The macro document: a triangle A, B, C (step 0), then the four steps on A and B
// (steps 1 to 4, making M = 3 and X = 4); given A, B; results M, X; a fill region
// over A, B, M.
void BuildMacro(TEngineDocTestWin& m) {
    m.SetRandomSeed(3);
    ASSERT_EQ(WindowCommand(m, TextStep(53, {-1, -1, -1, 0, 0, -1}, "3", "4", "5")), 0);
    BuildSteps(m, 0, 1);
    TMacroDefinition& def = m.EngineModel().macro;
    def.first = 1, def.last = 4;
    const int16_t given[] = {0, 1}, result[] = {3, 4};
    ASSERT_TRUE(SetMacroPointList(def.given, given));
    ASSERT_TRUE(SetMacroPointList(def.result, result));
    TFillRegion region;
    region.points[0] = 0, region.points[1] = 1, region.points[2] = 3, region.points[3] = -1;
    region.colour = 5;
    m.Figure().fillRegions.regions = {region};
}

class MacroWindow : public ::testing::Test {
protected:
    MacroWindow() {
        target = std::make_unique<TEngineDocTestWin>(&desk);
        BuildTarget(*target);
        target->OpenMacroWindow();
        macro = target->lastMacroWindow;
        BuildMacro(*macro);
        kvtest::Script().Clear();
    }

    // "&Aplicar" with the target points typed (null: the defaults offered).
    bool Apply(const char* points) {
        auto& answer = kvtest::Script().AnswerDialog("ONEINPUT");
        if (points) answer.Type(211, points);
        answer.Press(IdOk);
        return macro->CommandIfEnabled(CmApplyMacroId);
    }

    int Dialogs() const {
        int n = 0;
        for (const TInteractionRecord& r : kvtest::Script().Records())
            n += r.kind == TInteractionRecord::Kind::Dialog;
        return n;
    }

    TDesk desk;
    std::unique_ptr<TEngineDocTestWin> target;
    TEngineDocTestWin* macro = nullptr;
};

TEST_F(MacroWindow, OpeningMakesAMacroWindowOfThisTarget) {
    ASSERT_NE(macro, nullptr);
    EXPECT_TRUE(macro->IsMacroWindow());
    EXPECT_EQ(macro->Target(), target.get());
    ASSERT_EQ(target->MacroWindows().size(), 1u);
    EXPECT_FALSE(macro->WriteSettingsOn());
    EXPECT_FALSE(macro->OpenLast());
    EXPECT_EQ(macro->ReadSettingsOn(), !target->MacroWindowsUseDefaults());
    EXPECT_FALSE(target->IsMacroWindow());
    EXPECT_EQ(macro->MacroCaption(), "macro(A,B)-->(D,E)");

    // Who may do what.
    struct TCase {
        TEngineDocTestWin* window;
        int command;
        bool enabled;
    } cases[] = {
        {target.get(), CmOpenMacroId, true},       {macro, CmOpenMacroId, false},
        {target.get(), CmApplyMacroId, false},     {macro, CmApplyMacroId, true},
        {macro, CmReapplyMacroId, false},          {macro, CmUndoApplyMacroId, false},
        {target.get(), CmUndoApplyMacroId, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(c.window->QueryCommand(c.command).Enabled(), c.enabled);
    }
    // An empty history opens no macro; an empty target takes none.
    TEngineDocTestWin empty(&desk);
    EXPECT_FALSE(empty.QueryCommand(CmOpenMacroId).Enabled());
    target->ClearDocument();
    EXPECT_FALSE(macro->QueryCommand(CmApplyMacroId).Enabled());
}

void CollectIds(const std::vector<TMenuItem>& items, std::vector<int>& ids) {
    for (const TMenuItem& item : items) {
        if (item.kind == TMenuItem::Kind::Command) ids.push_back(item.id);
        CollectIds(item.items, ids);
    }
}

// The menu of the macro level: every item has a handler; F5, F4 and F6 apply,
// reapply and undo.
TEST_F(MacroWindow, TheMacroMenuAndItsKeys) {
    std::vector<int> ids;
    CollectIds(macro->MenuBar(), ids);
    for (int id : {CmOpenMacroId, CmApplyMacroId, CmReapplyMacroId, CmUndoApplyMacroId})
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    for (int id : ids)
        EXPECT_TRUE(macro->HasHandler(id)) << id;
    const std::pair<const char*, int> keys[] = {
        {"F5", CmApplyMacroId}, {"F4", CmReapplyMacroId}, {"F6", CmUndoApplyMacroId}};
    for (const auto& [key, id] : keys) {
        const std::optional<TKeyChord> chord = ParseKeyChord(key);
        ASSERT_TRUE(chord);
        EXPECT_EQ(macro->FindAccelerator(*chord), std::optional<int>(id)) << key;
    }
}

TEST_F(MacroWindow, ApplyingAddsTheRangeOnTheNamedPointsAndUndoTakesExactlyItBack) {
    const int steps = target->History().Count();
    const std::vector<uint8_t> before = Tables(*target);
    ASSERT_TRUE(Apply("AC"));
    // The input dialog: "aplicar" and the caption, "aos vértices", the last two points offered.
    const TInteractionRecord* asked = kvtest::Script().Last();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->caption, "aplicar macro(A,B)-->(D,E)");
    ASSERT_NE(asked->Control(231), nullptr);
    EXPECT_EQ(asked->Control(231)->text, "aos vértices");

    ASSERT_EQ(target->History().Count(), steps + 4);
    const TStep& segment = target->History()[steps];
    EXPECT_EQ(segment.type, 111);
    EXPECT_EQ(segment.refs[0], 0); // A
    EXPECT_EQ(segment.refs[1], 2); // C in place of B
    const TFigureModel& f = target->Figure();
    const int16_t m = macro->MacroState().Mapped(3);
    EXPECT_EQ(m, 4); // after the target's last point D = 3
    const TVec2 mid = 0.5L * (f.points[0] + f.points[2]);
    EXPECT_NEAR(static_cast<double>(f.points[m].x), static_cast<double>(mid.x), 1e-15);
    EXPECT_NEAR(static_cast<double>(f.points[m].y), static_cast<double>(mid.y), 1e-15);
    EXPECT_EQ(macro->MacroState().Marks().size(), 2u);
    EXPECT_TRUE(target->IsModified());

    ASSERT_TRUE(macro->CommandIfEnabled(CmUndoApplyMacroId));
    EXPECT_EQ(target->History().Count(), steps);
    EXPECT_EQ(Tables(*target), before); // fill regions included
    EXPECT_FALSE(macro->QueryCommand(CmUndoApplyMacroId).Enabled());
}

// Fills a table of the target through steps of its history where the macro's steps
// need it (a failed application replays the target, which keeps only what steps
// made), and by claiming its entries otherwise.
void FillTargetTable(TEngineDocTestWin& t, TFigureModel::TTable table) {
    using TTable = TFigureModel::TTable;
    TFigureModel& f = t.Figure();
    const int cap = f.CapOf(table);
    for (int guard = 0; f.LastOf(table) < cap && guard <= cap; ++guard) {
        switch (table) {
        case TTable::Points:
            ASSERT_EQ(t.AddPointStep(0.001L * guard, 5), 0);
            break;
        case TTable::Segments:
            ASSERT_EQ(WindowCommand(t, TStep(111, {0, 1, 0, 0, -1})), 0);
            break;
        case TTable::Circles:
            ASSERT_EQ(WindowCommand(t, TStep(91, {1, 2, -1, 0, 0, 0})), 0);
            break;
        default:
            kvtest::FillTable(f, table);
            break;
        }
    }
    ASSERT_EQ(f.LastOf(table), cap);
}

// An application that runs out of room in any one table takes itself back whole:
// the target's tables, history and modified marks are as they were.
TEST_F(MacroWindow, AnApplicationWithATableFullLeavesTheTargetAsItWas) {
    using TTable = TFigureModel::TTable;
    int refusals = 0;
    for (int t = 0; t < TFigureModel::TableCount; ++t) {
        const auto table = static_cast<TTable>(t);
        SCOPED_TRACE(kvtest::TableName(table));
        TDesk desk2;
        auto fresh = std::make_unique<TEngineDocTestWin>(&desk2);
        BuildTarget(*fresh);
        fresh->OpenMacroWindow();
        TEngineDocTestWin* m = fresh->lastMacroWindow;
        BuildMacro(*m);
        kvtest::Script().Clear();
        FillTargetTable(*fresh, table);
        fresh->SetModified(false);
        fresh->History().modified = false;
        auto state = [&] {
            std::vector<std::string> lines = kvtest::FigureLines(fresh->Figure());
            for (std::string& line : kvtest::HistoryLines(fresh->History(), fresh->IsModified()))
                lines.push_back(std::move(line));
            return lines;
        };
        const std::vector<std::string> before = state();
        const int steps = fresh->History().Count();
        auto& answer = kvtest::Script().AnswerDialog("ONEINPUT");
        answer.Type(211, "AC");
        answer.Press(IdOk);
        m->CommandIfEnabled(CmApplyMacroId);
        if (fresh->History().Count() > steps) continue;
        ++refusals;
        EXPECT_TRUE(kvtest::SameLines(before, state()));
    }
    EXPECT_GE(refusals, 3); // points, segments and circles at least
}

TEST_F(MacroWindow, ApplyingGivesTheTablesOfBuildingTheConstructionDirectly) {
    ASSERT_TRUE(Apply("BD"));
    TEngineDocTestWin direct;
    BuildTarget(direct);
    BuildSteps(direct, 1, 3);
    kvtest::ExpectSameTables(direct.Figure(), target->Figure());
    // The macro's region, mapped, follows the target's own.
    const TFillRegionList& fills = target->Figure().fillRegions;
    ASSERT_EQ(fills.Count(), 2);
    EXPECT_EQ(fills.regions[1].points[0], 1);
    EXPECT_EQ(fills.regions[1].points[1], 3);
    EXPECT_EQ(fills.regions[1].points[2], 4);
    EXPECT_EQ(fills.regions[1].colour, 5);
    // The macro window shows its whole figure again.
    EXPECT_EQ(macro->Figure().LastPoint(), 4);
}

TEST_F(MacroWindow, ApplyingWithTheOfferedPointsTakesTheTargetsLastPoints) {
    ASSERT_TRUE(Apply(nullptr));
    EXPECT_EQ(macro->MacroState().Mapped(0), 2);
    EXPECT_EQ(macro->MacroState().Mapped(1), 3);
}

TEST_F(MacroWindow, UndoAfterTheTargetChangedCannotBeDone) {
    ASSERT_TRUE(Apply("AB"));
    ASSERT_EQ(target->AddPointStep(1, 1), 0);
    const std::vector<uint8_t> now = Tables(*target);
    kvtest::Script().Clear();
    ASSERT_TRUE(macro->CommandIfEnabled(CmUndoApplyMacroId));
    EXPECT_EQ(kvtest::CountMessages(CodeCannotUndo), 1);
    EXPECT_EQ(Tables(*target), now);
}

TEST_F(MacroWindow, ReapplyingTakesThePreviousResultsWithoutAsking) {
    EXPECT_FALSE(macro->QueryCommand(CmReapplyMacroId).Enabled());
    ASSERT_TRUE(Apply("AB"));
    const int16_t m = macro->MacroState().Mapped(3), x = macro->MacroState().Mapped(4);
    ASSERT_TRUE(macro->QueryCommand(CmReapplyMacroId).Enabled());
    const int dialogs = Dialogs();
    const int steps = target->History().Count();
    ASSERT_TRUE(macro->CommandIfEnabled(CmReapplyMacroId));
    EXPECT_EQ(Dialogs(), dialogs);
    EXPECT_EQ(target->History().Count(), steps + 4);
    EXPECT_EQ(macro->MacroState().Mapped(0), m);
    EXPECT_EQ(macro->MacroState().Mapped(1), x);
    EXPECT_EQ(target->History()[steps].refs[0], m);
    EXPECT_EQ(target->History()[steps].refs[1], x);
    // Two applications, two undos.
    ASSERT_TRUE(macro->CommandIfEnabled(CmUndoApplyMacroId));
    EXPECT_EQ(target->History().Count(), steps);
    ASSERT_TRUE(macro->CommandIfEnabled(CmUndoApplyMacroId));
    EXPECT_EQ(target->History().Count(), steps - 4);
}

TEST_F(MacroWindow, RefusalsShowTheirMessageAndChangeNothing) {
    struct TCase {
        const char* what;
        std::function<void()> arrange;
        int16_t code;
    };
    const TCase cases[] = {
        {"a bracketed name the keywords do not know", [&] { macro->History()[2].SetText("[X](A)"); },
         CodeCannotUnderstand},
        {"the range beyond the history", [&] { macro->EngineModel().macro.last = 9; }, CodeMacroUndefined},
        {"the range backwards",
         [&] { macro->EngineModel().macro.first = 3, macro->EngineModel().macro.last = 2; },
         CodeMacroUndefined},
        {"no given points", [&] { macro->EngineModel().macro.given = EmptyMacroPointList(); },
         CodeMacroUndefined},
        {"fewer target points than given points",
         [&] {
             target->ClearDocument();
             ASSERT_EQ(target->AddPointStep(0, 0), 0);
         },
         CodeTooFewVertices},
        {"a typed list without points", [] { kvtest::Script().Clear(); }, CodeInconsistent},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        target = std::make_unique<TEngineDocTestWin>(&desk);
        BuildTarget(*target);
        target->OpenMacroWindow();
        macro = target->lastMacroWindow;
        BuildMacro(*macro);
        c.arrange();
        const std::vector<uint8_t> before = Tables(*target);
        kvtest::Script().Clear();
        const bool typed = c.code == CodeInconsistent;
        ASSERT_TRUE(Apply(typed ? "?!" : "AB"));
        EXPECT_EQ(kvtest::CountMessages(c.code), 1);
        EXPECT_EQ(Tables(*target), before);
        EXPECT_FALSE(macro->MacroState().HasMark());
    }
}

// The points the range makes follow the target's last point: past the table's last
// slot the application stops with "sem mais espaço" and takes itself back.
TEST_F(MacroWindow, ATargetWithoutRoomForTheNewPointsTakesTheApplicationBack) {
    // M would be 7877, the table's last slot; X has no room.
    while (target->Figure().LastPoint() < MaxPoints - 2)
        ASSERT_EQ(target->AddPointStep(target->Figure().LastPoint() * 1e-3L, 1), 0);
    const std::vector<uint8_t> before = Tables(*target);
    ASSERT_TRUE(Apply("AB"));
    EXPECT_EQ(kvtest::CountMessages(CodeNoRoom), 1);
    EXPECT_EQ(Tables(*target), before);
    EXPECT_FALSE(macro->MacroState().HasMark());
}

TEST_F(MacroWindow, CancellingTheInputDialogDoesNothing) {
    const std::vector<uint8_t> before = Tables(*target);
    kvtest::Script().AnswerDialog("ONEINPUT").Press(IdCancel);
    ASSERT_TRUE(macro->CommandIfEnabled(CmApplyMacroId));
    EXPECT_EQ(Tables(*target), before);
    EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
}

// A protected macro document would show its construction in the target's listing.
TEST_F(MacroWindow, AProtectedMacroAsksForItsPasswordBeforeLendingSteps) {
    macro->Protection().SetPassword("segredo");
    macro->Protection().mask = ProtectHistory;
    macro->Protection().unlocked = 0;
    const std::vector<uint8_t> before = Tables(*target);
    kvtest::Script().AnswerDialog("ASKPW").Press(IdCancel);
    ASSERT_TRUE(macro->CommandIfEnabled(CmApplyMacroId));
    EXPECT_EQ(Tables(*target), before);
    ASSERT_NE(kvtest::Script().Last(), nullptr);
    EXPECT_EQ(kvtest::Script().Last()->name, "ASKPW");
    EXPECT_EQ(Dialogs(), 1); // never the input dialog
}

TEST_F(MacroWindow, ALockedTargetKeepsItsApplicationAndItsMarks) {
    ASSERT_TRUE(Apply("AB"));
    const std::vector<uint8_t> applied = Tables(*target);
    target->Protection().SetPassword("segredo");
    target->Protection().mask = ProtectHistory;
    target->Protection().unlocked = 0;
    kvtest::Script().Clear();
    kvtest::Script().AnswerDialog("ASKPW").Press(IdCancel);
    ASSERT_TRUE(macro->CommandIfEnabled(CmUndoApplyMacroId));
    EXPECT_EQ(Tables(*target), applied);
    EXPECT_EQ(macro->MacroState().Marks().size(), 2u);
    EXPECT_EQ(kvtest::CountMessages(CodeNotAuthorized), 0); // the password box said it
}

TEST_F(MacroWindow, ClosingTheTargetFirstClosesItsMacroWindows) {
    ASSERT_TRUE(Apply("AB"));
    target.reset();
    EXPECT_EQ(macro->Target(), nullptr);
    EXPECT_FALSE(macro->MacroState().HasMark());
    for (int id : {CmApplyMacroId, CmReapplyMacroId, CmUndoApplyMacroId})
        EXPECT_FALSE(macro->QueryCommand(id).Enabled()) << id;
    // Commands that arrive anyway find no target.
    kvtest::Script().Clear();
    macro->Command(CmApplyMacroId);
    macro->Command(CmReapplyMacroId);
    macro->Command(CmUndoApplyMacroId);
    EXPECT_EQ(Dialogs(), 0);
    desk.clear();
}

// The input dialog is modal, yet the target may go while it is open.
TEST_F(MacroWindow, ATargetThatGoesWhileThePointsAreAskedForIsNotUsed) {
    macro->whileAsking = [&] { target.reset(); };
    ASSERT_TRUE(Apply("AB"));
    EXPECT_EQ(macro->Target(), nullptr);
    EXPECT_FALSE(macro->MacroState().HasMark());
    EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
    desk.clear();
}

TEST_F(MacroWindow, ATargetThatGoesWhileTheMacrosPasswordIsAskedForIsNotUsed) {
    macro->Protection().SetPassword("segredo");
    macro->Protection().mask = ProtectHistory;
    macro->Protection().unlocked = 0;
    macro->whileAskingPassword = [&] { target.reset(); };
    kvtest::Script().AnswerDialog("ASKPW").Type(211, "segredo").Press(IdOk);
    ASSERT_TRUE(macro->CommandIfEnabled(CmApplyMacroId));
    // The closing macro window's save question (its document was changed), then the
    // password; never the input dialog nor a message.
    std::vector<std::string> asked;
    for (const TInteractionRecord& r : kvtest::Script().Records())
        asked.push_back(r.name);
    EXPECT_EQ(asked, (std::vector<std::string>{"YNCMBOX", "ASKPW"}));
    EXPECT_EQ(macro->Target(), nullptr);
    EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
    desk.clear();
}

TEST_F(MacroWindow, AMacroWindowThatGoesFirstLeavesTheTargetsList) {
    desk.clear();
    EXPECT_TRUE(target->MacroWindows().empty());
    target.reset();
}

TEST_F(MacroWindow, ATargetThatTakesAnotherDocumentForgetsTheApplications) {
    ASSERT_TRUE(Apply("AB"));
    target->ClearDocument();
    BuildTarget(*target);
    // Same step numbers as after the application: the old marks would undo these steps.
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(target->AddPointStep(i, -i), 0);
    const std::vector<uint8_t> now = Tables(*target);
    EXPECT_FALSE(macro->QueryCommand(CmUndoApplyMacroId).Enabled());
    kvtest::Script().Clear();
    macro->Command(CmUndoApplyMacroId);
    EXPECT_EQ(kvtest::CountMessages(CodeNothingToDo), 1);
    EXPECT_EQ(Tables(*target), now);
}

TEST_F(MacroWindow, AMacroDocumentOpenedInTheMacroWindowNamesItsCaption) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("macro.kv2").toStdString();
    TEngineDocTestWin author;
    BuildMacro(author);
    author.SetFileName(path);
    ASSERT_TRUE(author.WriteBody());
    ASSERT_TRUE(author.CloseFile());

    target->OpenMacroWindow();
    TEngineDocTestWin* second = target->lastMacroWindow;
    ASSERT_EQ(target->MacroWindows().size(), 2u);
    kvtest::Script().AnswerFile(path);
    second->Open();
    EXPECT_EQ(second->Caption(), "macro(A,B)-->(D,E)");
    EXPECT_EQ(second->History().Count(), 5);
    kvtest::ExpectSameTables(author.Figure(), second->Figure());
    // Saved, it keeps the macro caption as its title.
    ASSERT_TRUE(second->Save());
    EXPECT_EQ(second->Caption(), "macro(A,B)-->(D,E)");
    // It applies like the one built in place.
    kvtest::Script().AnswerDialog("ONEINPUT").Type(211, "AB").Press(IdOk);
    ASSERT_TRUE(second->CommandIfEnabled(CmApplyMacroId));
    EXPECT_EQ(second->MacroState().Marks().size(), 2u);
}

TEST_F(MacroWindow, AMacroWindowTakesItsPlaceCaptionAndHelpWhenMade) {
    target->createMacroWindows = true;
    target->OpenMacroWindow();
    TEngineDocTestWin* made = target->lastMacroWindow;
    ASSERT_TRUE(made->IsCreated());
    const TScreenMetrics& screen = made->Screen();
    const TWindowRect r = made->WindowRect();
    EXPECT_EQ(r.x, screen.halfWidth);
    EXPECT_EQ(r.width, screen.width * 3 / 8);
    EXPECT_EQ(r.height, r.width);
    EXPECT_EQ((r.y - screen.captionMenuHeight) % 20, 0);
    EXPECT_EQ(made->Caption(), "macro indefinido");
    EXPECT_EQ(made->MainHelpName(), "KV2MACRH");
    // Closing the target closes the made window too.
    target.reset();
    EXPECT_FALSE(made->IsCreated());
    desk.clear();
}

} // namespace
