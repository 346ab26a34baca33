#pragma once
// The solid window's "&Outros" commands that read the whole figure: the lists of the
// faces and of the curved objects (into the engine's list windows), the Euler counts,
// and the steps that make every face transparent or white. The module reaches its
// window through TSolidListHost.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/commands/CommandHost.h"
#include "engine/commands/CommandModule.h"
#include "engine/exec/StepTransaction.h"
#include "engine/model/CommandState.h"
#include "framework/CommandIds.h"

namespace kv {

class TFigureModel;
class THistory;
class TEdgeList;
class TExecutorTable;
struct TSolidModel;

// "faces", "curvas e superfícies", "face", "vértices", "arestas", "dados".
inline constexpr int SolidStringFaces = 729;
inline constexpr int SolidStringCurvedObjects = 730;

class TSolidListHost : public virtual TCommandHost {
public:
    // The edge table the Euler counts rebuild.
    virtual TEdgeList& Edges() = 0;
    // The description of curved object i (Windows-1252) appended in the window's format.
    virtual void DescribeSurface(int i, std::string& out) = 0;
    // The document's file name without its folder.
    virtual std::string DocumentName() = 0;
    // Puts a text (Windows-1252) into a list window with its title and file name and shows it.
    virtual void ShowList(TListWindow which, std::string_view text, const std::string& title,
                          const std::string& fileName) = 0;
    // A message box with one ok button.
    virtual void ShowMessage(const std::string& caption, const std::string& text) = 0;

    // --- condensing ---
    // The save question, then the history's password: true when the document may be
    // rebuilt.
    virtual bool MayRebuildDocument() = 0;
    // A blank document of the window's kind, to build a new history in.
    virtual std::unique_ptr<TSolidModel> BlankDocument() = 0;
    // The executors the window replays with.
    virtual const TExecutorTable& Executors() = 0;
    // The points' places and attributes and the history of `made` become the
    // document's; the rest of the figure goes, its protection and author card stay.
    virtual void TakeRebuiltDocument(TSolidModel& made) = 0;
};

// V, E and F of V - E + F: the defined points, the edges of the shown faces and the
// shown faces of three or more vertices.
struct TEulerCounts {
    int vertices = 0, edges = 0, faces = 0;
};
// Rebuilds the edge table from the shown faces and counts.
TEulerCounts CountEuler(const TFigureModel& figure, TEdgeList& edges);
// The message of the counts (UTF-8, CR LF after each line): the face word is "face" for
// exactly one face, "faces" otherwise.
std::string EulerCountsText(const TEulerCounts& counts);

// The menu commands of the lists, the counts and the colours of all faces.
inline constexpr int CmFaceListId = 813;
inline constexpr int CmSurfaceListId = 814;
inline constexpr int CmAllFacesTransparentId = 616;
inline constexpr int CmAllFacesWhiteId = 617;
// "&Outros > &Listas > &Condensar ...".
inline constexpr int CmCondenseId = 853;

class TSolidListCommands {
public:
    explicit TSolidListCommands(TSolidListHost& host) : host_(host) {}

    // "&Outros > &Listas > &Faces ...": one line of vertex labels per shown face;
    // nothing without faces. The number of lines listed (-1 when nothing was shown).
    int FaceList();
    // "&Outros > &Listas > &Superfícies ...": the description of every curved object in
    // use; nothing without curved objects.
    int SurfaceList();
    // "&Outros > &Relação de Euler ...": the counts in a message box.
    TEulerCounts EulerCounts();
    // "&Outros > &Cores > Faces &transparentes" (386) and "Faces &brancas" (383): one
    // step without references; 0, or the code shown.
    int16_t AllFacesStep(int16_t type);
    // "&Outros > &Listas > &Condensar ...": after the save question and the history's
    // password, the shown faces become the whole document, rebuilt by a short history
    // made in a blank document and taken only when every step of it succeeded; the
    // document stays as it was otherwise. 0; 12 when not allowed; else the code, shown.
    int16_t Condense();
    // The lists, the counts and the colours of all faces with their enablers.
    static void Register(TCommandTable& table, TModuleOf<TSolidListCommands> of);

private:
    TSolidListHost& host_;
};

} // namespace kv
