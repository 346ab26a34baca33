#pragma once
// TEST DOUBLE, not a window kind: the engine test window with a document body and
// macro windows, until the plane window lands.
//
// - The body keeps the engine's blocks in the plane document's order, with what a
//   kind's own blocks would hold in their place cut down to the macro range
//   (settings 9 and 10), the two presence flags (7: no graph block, 17: no
//   result points) and the point tables: range, flags, traced points, given
//   points, result points, point tables, history, text labels, traces, fill regions, measurement texts, user
//   functions, pictures, graph settings. The writer records where each block starts.
// - OpenMacroWindow (its kind's row) opens a second test double in macro mode on a desk
//   the test owns (the kinds' frame), made and shown when the test asks for it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/EngineBlocks.h"
#include "engine/support/EngineTestWin.h"
#include "framework/DocHeader.h"
#include "kernel/StringIds.h"
#include "platform/CommonDialogs.h"
#include "platform/Resources.h"
#include "view/Labels.h"
#include "view/Pictures.h"

namespace kvtest {

class TEngineDocTestWin;
using TDesk = std::vector<std::unique_ptr<TEngineDocTestWin>>;

class TEngineDocTestWin : public TEngineTestWin {
    // The body through the window's block readers; the replay with the window's hooks.
    class TTestKindDocument : public kv::TKindDocument {
    public:
        explicit TTestKindDocument(TEngineDocTestWin& w) : w_(w) {}
        int ReadBody(kv::TBinaryReader&, kv::TEngineModel& into, int32_t, int*) override {
            return w_.ReadTestBody(into);
        }
        bool WriteBody(kv::TBinaryWriter&, const kv::TEngineModel&, const std::string&) override {
            return false;
        }
        // A document's replay counts as the window's.
        std::unique_ptr<kv::TModelHooks> Hooks(kv::TEngineModel&) override {
            ++w_.replays;
            return std::make_unique<THooks>(w_);
        }

    private:
        class THooks : public kv::TModelHooks {
        public:
            explicit THooks(TEngineDocTestWin& w) : w_(w) {}
            kv::TGeometryHooks& Geometry() override { return w_.GeometryHooks(); }
            kv::TPlacementHooks& Placements() override { return w_.PlacementHooks(); }
            int16_t EvalMeasureTokens(kv::TExprEngine& engine) override {
                return w_.EvalMeasureTokens(engine);
            }
            int Dimension() const override { return 2; }

        private:
            TEngineDocTestWin& w_;
        };
        TEngineDocTestWin& w_;
    };

public:
    static constexpr int32_t Kind = kv::KindPlane;
    static constexpr int32_t Version = 14;

    explicit TEngineDocTestWin(TDesk* desk = nullptr) : desk_(desk) {
        SetDocumentKind(Kind, Version);
        SetUntitledName("sem nome1.kv2");
        auto data = std::make_unique<kv::TOpenSaveData>();
        data->filter = "Figuras (*.KV2)|*.kv2|";
        data->defaultExt = "kv2";
        SetFileData(std::move(data));
        TestKind().makeDocument = [](kv::TCommandTarget& t) -> std::unique_ptr<kv::TKindDocument> {
            return std::make_unique<TTestKindDocument>(static_cast<TEngineDocTestWin&>(t));
        };
        // "A&brir macro" opens the double's macro window.
        TestKind().openMacroWindow = [](kv::TCommandTarget& t) {
            static_cast<TEngineDocTestWin&>(t).OpenTestMacroWindow();
        };
    }

    // Where each block of the last written body starts, and where the body ends.
    std::vector<size_t> blockStarts;
    size_t bodyEnd = 0;
    // Whether the graph block is written (flag 7) and the result points (flag 17).
    bool writeGraph = true;
    bool writeResult = true;
    // Macro windows are made (Create) and shown when they open.
    bool createMacroWindows = false;
    TEngineDocTestWin* lastMacroWindow = nullptr;
    // Runs while the input dialog for the target points is open.
    std::function<void()> whileAsking;
    // Runs while the password is asked for.
    std::function<void()> whileAskingPassword;

    // The body after the header, on the open file.
    int ReadTestBody(kv::TEngineModel& m) {
        using B = TPointListBlock;
        kv::TEngineModel& into = m;
        kv::TBinaryReader& r = *InFile();
        m.macro.first = r.I16();
        m.macro.last = r.I16();
        const uint8_t noGraph = r.U8(), noResult = r.U8();
        if (!r.Ok()) return kv::CodeCannotOpen;
        int code = ReadPointList(B::TracedPoints, m);
        if (!code) code = ReadPointList(B::MacroGiven, m);
        if (!code && !noResult) code = ReadPointList(B::MacroResult, m);
        if (!code) code = ReadPointTables(r, *m.figure);
        if (!code) code = ReadHistory(m);
        if (!code) code = ReadLabels(kv::TLabelBlockKind::TextLabels, &m.labels);
        if (!code) code = ReadTraces(m);
        if (!code) code = ReadFillRegions(m);
        if (!code) code = ReadMeasurementTexts(m);
        if (!code) code = ReadUserFunctions(m);
        if (!code) code = ReadPictures(into);
        if (!code && !noGraph) code = ReadGraphSettings(m);
        // Blocks that read more or less than was written end elsewhere than the file.
        if (!code && !r.AtEnd()) code = kv::CodeCannotOpen;
        return code;
    }

    bool WriteBody() override {
        using B = TPointListBlock;
        blockStarts.clear();
        if (!OpenDocumentForWrite(FileName())) return false;
        kv::TBinaryWriter& w = *OutFile();
        auto mark = [&] { blockStarts.push_back(w.Data().size()); };
        mark();
        w.I16(EngineModel().macro.first);
        w.I16(EngineModel().macro.last);
        w.U8(writeGraph ? 0 : 1);
        w.U8(writeResult ? 0 : 1);
        bool ok = true;
        mark();
        ok = ok && WritePointList(B::TracedPoints);
        mark();
        ok = ok && WritePointList(B::MacroGiven);
        if (writeResult) {
            mark();
            ok = ok && WritePointList(B::MacroResult);
        }
        mark();
        WritePointTables(w, Figure());
        mark();
        ok = ok && WriteHistory();
        mark();
        WriteLabels(Labels());
        mark();
        ok = ok && WriteTraces();
        mark();
        ok = ok && WriteFillRegions();
        mark();
        ok = ok && WriteMeasurementTexts();
        mark();
        ok = ok && WriteUserFunctions();
        mark();
        ok = ok && WritePictures();
        if (writeGraph) {
            mark();
            ok = ok && WriteGraphSettings();
        }
        bodyEnd = w.Data().size();
        return ok;
    }

    // The double's macro window, the row of its kind's value.
    void OpenTestMacroWindow() {
        if (!desk_) return;
        auto w = std::make_unique<TEngineDocTestWin>(desk_);
        w->SetCaption(kv::LoadString(kv::StringMacro));
        w->BecomeMacroWindowOf(*this);
        lastMacroWindow = w.get();
        TEngineDocTestWin* made = w.get();
        desk_->push_back(std::move(w));
        if (createMacroWindows && made->Create()) made->Show();
    }

protected:
    bool AskTargetPoints(std::string& text) override {
        if (whileAsking) whileAsking();
        return TEngineTestWin::AskTargetPoints(text);
    }
    bool AskPassword() override {
        if (whileAskingPassword) whileAskingPassword();
        return TEngineTestWin::AskPassword();
    }

private:
    // The kind's point blocks: the last index N, then per point its coordinates,
    // display record and definition (a replay recomputes from where points stand).
    static void WritePointTables(kv::TBinaryWriter& w, const kv::TFigureModel& f) {
        w.I16(f.LastPoint());
        for (int i = 0; i <= f.LastPoint(); ++i) {
            w.Vec2(f.points[i]);
            kv::WriteRecord(w, f.attrs[i]);
            kv::WriteRecord(w, f.defs[i]);
        }
    }
    static int ReadPointTables(kv::TBinaryReader& r, kv::TFigureModel& f) {
        const int16_t last = r.I16();
        if (!r.Ok() || last < -1 || last >= kv::MaxPoints) return kv::CodeCannotOpen;
        for (int i = 0; i <= last; ++i) {
            f.points[i] = r.Vec2();
            if (!kv::ReadRecord(r, &f.attrs[i]) || !kv::ReadRecord(r, &f.defs[i]) || !r.Ok())
                return kv::CodeCannotOpen;
        }
        return 0;
    }

    TDesk* desk_;
};

// A command through the window, committed as every command is: 0, or what stopped it.
inline int16_t WindowCommand(TEngineTestWin& w, const kv::TStep& step) {
    kv::TStepTransaction txn = w.BeginSteps();
    w.History().BeginStep(step);
    return txn.RunAndCommit(kv::TCommitPolicy::Redraw);
}

// Every list the engine keeps, through its block writer: equal bytes, equal lists.
inline std::vector<uint8_t> EngineParts(TEngineDocTestWin& w) {
    kv::TEngineModel& m = w.EngineModel();
    kv::TBinaryWriter out;
    out.I16(m.macro.first);
    out.I16(m.macro.last);
    kv::WriteMacroPointList(out, m.macro.given);
    kv::WriteMacroPointList(out, m.macro.result);
    kv::WriteMacroPointList(out, m.tracedPoints);
    kv::WriteHistoryBlock(out, std::as_const(m.history).Steps());
    kv::WriteUserFunctionBlock(out, m.userFunctions.functions);
    kv::WriteGraphSettingsBlock(out, m.graph);
    kv::WriteLabelBlock(out, w.Labels());
    kv::WriteLabelBlock(out, w.Measures());
    kv::WritePictureBlock(out, w.Pictures());
    kv::WriteFillRegions(out, m.figure->fillRegions);
    m.traces.Write(out);
    return out.Data();
}

} // namespace kvtest
