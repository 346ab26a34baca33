/*
 * Lists a figure's shown faces and its curved objects as text, counts its vertices, edges and
 * faces, recolours all faces in one step, and swaps the document for a condensed one. Register
 * ties the menu ids to these methods, which reach the figure, the history and the windows through
 * host_. The lists and counts leave the history alone, though counting refills the host's edge
 * table. The recolouring goes through a step transaction, while condensing builds a separate
 * document first and hands it over only on success.
 */
#include "solidview/commands/SolidListCommands.h"

#include <string>

#include "engine/commands/OptionIds.h"
#include "engine/model/FigureModel.h"
#include "engine/model/History.h"
#include "engine/model/StepTypes.h"
#include "framework/CommandIds.h"
#include "framework/Palette.h"
#include "kernel/Codepage.h"
#include "kernel/MessageCodes.h"
#include "kernel/StringIds.h"
#include "platform/Resources.h"
#include "solid/model/Edges.h"
#include "solid/model/SolidModel.h"
#include "solidview/model/Condense.h"

namespace kv {

namespace {

constexpr const char* SolidListLineEnd = "\r\n";
// A curved object's line of the list is cut here.
constexpr size_t SurfaceListLineChars = 255;

// "6 faces (nome.kv3)".
std::string SolidListTitle(int count, int word, const std::string& name) {
    return std::to_string(count) + " " + LoadString(word) + " (" + name + ")";
}

} // namespace

// BuildEdgeList's result is used as a last index, hence the + 1. A closed cube gives 8 vertices,
// 12 edges and 6 faces, so V - E + F = 2. Defined points that belong to no shown face still count
// as vertices and shift that sum.
TEulerCounts CountEuler(const TFigureModel& figure, TEdgeList& edges) {
    TEulerCounts counts;
    counts.edges = BuildEdgeList(figure, edges) + 1;
    for (int i = 0; i <= figure.LastPoint(); ++i)
        if (figure.IsPointDefined(i)) ++counts.vertices;
    for (int i = 0; i <= figure.LastFace(); ++i)
        if (figure.faces[i].shown && figure.faces[i].count > 2) ++counts.faces;
    return counts;
}

std::string EulerCountsText(const TEulerCounts& counts) {
    const int faceWord = counts.faces == 1 ? StringFaceWord : SolidStringFaces;
    return std::to_string(counts.vertices) + " " + LoadString(StringVertices) + SolidListLineEnd +
           std::to_string(counts.edges) + " " + LoadString(StringEdges) + SolidListLineEnd +
           std::to_string(counts.faces) + " " + LoadString(faceWord) + SolidListLineEnd;
}

int TSolidListCommands::FaceList() {
    const TFigureModel& f = host_.Figure();
    // -1 means no window was opened. If faces exist but all are hidden, the list still opens,
    // empty, and the result is 0.
    if (f.LastFace() < 0) return -1;
    std::string text;
    int count = 0;
    // The limit is tested before a face is added, so the text may pass it by one line. Faces after
    // that are left out, and the title counts only the lines listed.
    for (int i = 0; i <= f.LastFace() && text.size() < ListTextLimit; ++i) {
        if (!f.faces[i].shown) continue;
        f.FaceLabelsText(text, i, 0);
        text += SolidListLineEnd;
        ++count;
    }
    const std::string word = LoadString(SolidStringFaces);
    host_.ShowList(TListWindow::Lines, text, SolidListTitle(count, SolidStringFaces, host_.DocumentName()),
                   word + ".txt");
    return count;
}

int TSolidListCommands::SurfaceList() {
    const TFigureModel& f = host_.Figure();
    if (f.LastSurface() < 0) return -1;
    std::string text, line;
    int count = 0;
    for (int i = 0; i <= f.LastSurface() && text.size() < ListTextLimit; ++i) {
        if (!f.surfaces[i].inUse) continue;
        // DescribeSurface appends, so without this each line would repeat the objects before it.
        line.clear();
        host_.DescribeSurface(i, line);
        // The cut comes before the line end is added, so even a shortened line keeps its CR LF.
        // The text is Windows-1252, one byte per character, so no character is split.
        if (line.size() > SurfaceListLineChars) line.resize(SurfaceListLineChars);
        text += line;
        text += SolidListLineEnd;
        ++count;
    }
    const std::string word = LoadString(SolidStringCurvedObjects);
    host_.ShowList(TListWindow::Circles, text,
                   SolidListTitle(count, SolidStringCurvedObjects, host_.DocumentName()), word + ".txt");
    return count;
}

TEulerCounts TSolidListCommands::EulerCounts() {
    const TEulerCounts counts = CountEuler(host_.Figure(), host_.Edges());
    host_.ShowMessage("Euler " + LoadString(StringData), EulerCountsText(counts));
    return counts;
}

int16_t TSolidListCommands::AllFacesStep(int16_t type) {
    TStepTransaction txn = host_.BeginSteps();
    host_.History().BeginStep(type);
    return txn.RunAndCommit(TCommitPolicy::Redraw);
}

int16_t TSolidListCommands::Condense() {
    // A refusal returns without showing a code here, unlike a failed build below.
    if (!host_.MayRebuildDocument()) return CodeCannotSave;
    // The new history is made whole in a document of its own: a step that fails there
    // leaves this document exactly as it was.
    const std::unique_ptr<TSolidModel> made = host_.BlankDocument();
    const int16_t code = BuildCondensedHistory(host_.Figure(), *made, host_.Executors(), [](int16_t colour) {
        return Utf8ToCp1252(PaletteColorName(colour));
    });
    if (code != 0) {
        host_.ShowCode(code);
        return code;
    }
    // `made` is destroyed when this method returns, so the host must have taken all it needs by
    // the end of this call.
    host_.TakeRebuiltDocument(*made);
    return 0;
}

void TSolidListCommands::Register(TCommandTable& table, TModuleOf<TSolidListCommands> of) {
    using C = TSolidListCommands;
    TModuleCommands<C> m(table, of);
    m.On(CmFaceListId, &C::FaceList);
    m.On(CmSurfaceListId, &C::SurfaceList);
    m.On(CmDataId, &C::EulerCounts);
    m.OnCall(CmAllFacesTransparentId, [](C& c, int) { c.AllFacesStep(StepTypeAllFacesTransparent); });
    m.OnCall(CmAllFacesWhiteId, [](C& c, int) { c.AllFacesStep(StepTypeAllFacesWhite); });
    // The test is on the last face index, so these stay enabled when every face is hidden.
    for (const int id : {CmFaceListId, CmDataId, CmAllFacesTransparentId, CmAllFacesWhiteId})
        m.EnabledWhen(id, [](C& c) { return c.host_.Figure().LastFace() >= 0; });
    m.EnabledWhen(CmSurfaceListId, [](C& c) { return c.host_.Figure().LastSurface() >= 0; });
    m.On(CmCondenseId, &C::Condense);
    m.EnabledWhen(CmCondenseId, [](C&) { return true; });
}

} // namespace kv
