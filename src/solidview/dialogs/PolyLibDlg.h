#pragma once
// The library dialog "POLYLIB" ("poliedros clássicos") of the solid window: five
// categories of library solids, an edge-length formula, the mirror image of a chiral
// solid and one colour for every face. Each "construir" builds the chosen solid as a
// step of the window's history through TPolyLibHost; "desfazer" undoes the newest
// solid this dialog built while it is still the window's last step (the button is
// greyed whenever it would do nothing). Modeless: "fechar"
// hides it, and the window shows the same dialog again.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/Dialogs.h"
#include "kernel/LogFont.h"

namespace kv {

// Control ids of "POLYLIB".
inline constexpr int PolyLibListId = 293;
inline constexpr int PolyLibEdgeId = 211;
inline constexpr int PolyLibFirstCategoryId = 251; // 251..255
inline constexpr int PolyLibReflectId = 271;
inline constexpr int PolyLibAllFacesId = 272;
inline constexpr int PolyLibColourId = 209;
inline constexpr int PolyLibUnitEdgeId = 862;
inline constexpr int PolyLibBuildId = 91;
inline constexpr int PolyLibUndoId = 98;

inline constexpr int PolyLibCategoryCount = 5; // regular, semiregular, Kepler-Poinsot, convex, others

// The number of solids a category lists (0 outside 0..4).
int PolyLibCategorySize(int category);
// The library index of list position `position` of a category, -1 outside it: the
// category's offset plus the position, the semiregular ones in the order the list
// shows them (by their families).
int PolyLibIndex(int category, int position);
// The text a list shows for a position: the convex solids as "J01 name" .. "J92 name",
// the others their bare names (UTF-8).
std::string PolyLibEntryText(int category, int position);
// Whether the solid at that position has a mirror image of its own.
bool PolyLibChiral(int category, int position);

class TPolyLibHost {
public:
    virtual ~TPolyLibHost() = default;
    // Builds library solid step `type` (see TSolidViewCommands::AddLibrarySolidStep):
    // 0, or the code it showed.
    virtual int16_t AddLibrarySolidStep(int16_t type, const std::string& edge, int colour, bool mirror) = 0;
    // The number of steps in the history.
    virtual int HistoryCount() = 0;
    // Undoes the window's last step when it has this type.
    virtual void UndoStep(int16_t type) = 0;
    // Whether UndoStep(type) would take a step back now.
    virtual bool CanUndoStep(int16_t type) = 0;
    // The colour picker bound to the face colour; hidden again when the dialog closes.
    virtual void OpenColourPicker(int16_t* colour) = 0;
    virtual void HideColourPicker() = 0;
    // The font of the list: the window's font slot 6 as it stands.
    virtual TLogFont ListFont() = 0;
};

class TPolyLibDlg : public TDlg {
public:
    TPolyLibDlg(TWindow* parent, TPolyLibHost& host);

    int Category() const { return category_; }
    int16_t FaceColour() const { return faceColour_; }
    // The list position the build would use: -1 for an empty list, 0 for a list of
    // one entry, else the selection.
    int SelectedIndex() const;
    bool IsChiralSelection() const { return PolyLibChiral(category_, SelectedIndex()); }
    // "construir": 0, the host's code, or -1 when nothing is selected.
    int16_t Build();
    // "desfazer" is enabled exactly when it would take a solid of this dialog back.
    bool CanUndo() const;
    // Enables "desfazer" as the window's history now stands; an emptied history
    // (a new document) forgets the solids built before.
    void RefreshUndo();

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;
    void CmOk() override; // Enter builds
    void CmCancel() override;
    void EvControlChanged(int id) override;

private:
    void CmCategory();
    void CmUnitEdge();
    void CmColour();
    void CmBuild() { Build(); }
    void CmUndo();
    void FillList();
    void UpdateReflectBox();

    TPolyLibHost& host_;
    int category_ = 0;
    int16_t faceColour_ = 1;
    std::vector<int16_t> undo_; // the types of the solids built here, newest last
    bool firstBuildUndoable_ = false;
};

} // namespace kv
