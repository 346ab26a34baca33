#pragma once
// TFaceDlg ("FACES", "editar itens lineares"): the faces and segments of the solid
// window. The combo box lists them; its edit field takes a typed list of vertex
// labels. Every change is an ordinary step of the window's history built through
// TFaceHost (add or hide a face, transparency, subdivision; the colour picked for
// the selected face becomes a colour step in the window). "desfazer" takes back the
// dialog's own newest change only while it is still the history's last step.
// Modeless: "fechar" hides it and the window shows the same dialog again.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/Dialogs.h"
#include "kernel/LogFont.h"
#include "kernel/MessageCodes.h"
#include "kernel/Records.h"
#include "solidview/dialogs/ObjectColourSource.h"

namespace kv {

class TFigureModel;

inline constexpr const char* FaceDlgResource = "FACES";
// Control ids of "FACES".
inline constexpr int FaceListId = 295;
inline constexpr int FaceAddId = 791;
inline constexpr int FaceDeleteId = 52;
inline constexpr int FaceUndoId = 98;
inline constexpr int FaceLabelsId = 783;
inline constexpr int FaceColourId = 209;
inline constexpr int FaceTransparentId = 790;
inline constexpr int FaceCentreId = 865;
inline constexpr int FaceMidpointId = 866;
inline constexpr int FaceNumbersId = 823;
// What the combo box's edit field takes.
inline constexpr int FaceEditChars = 130;
// The colour picker's change code of the selected face's colour.
inline constexpr int32_t FaceColourChangeCode = 4;

class TFaceHost {
public:
    virtual ~TFaceHost() = default;
    virtual TFigureModel& Figure() = 0;
    // The step builders: 0, or the code they showed.
    virtual int16_t AddOrDeleteFace(const TFaceRec& face, int index, const std::string& labels) = 0;
    virtual int16_t ToggleFaceTransparency(int face) = 0;
    virtual int16_t SubdivideFace(int face, int variant) = 0;
    // The window's undo of its last step when it has this type: true when undone.
    virtual bool UndoStep(int16_t type) = 0;
    // The number of steps in the history and its last step (null when empty).
    virtual int HistoryCount() = 0;
    virtual const TStep* LastStep() = 0;
    virtual void ShowCode(int16_t code) = 0;
    // "legendas": every label shown or hidden after the last point's state.
    virtual void ToggleAllLabels() = 0;
    // The selected face changed: the window draws its outline anew (and an open colour
    // picker shows the face's colour).
    virtual void SelectionChanged() = 0;
    virtual void OpenColourPicker(int16_t* colour) = 0;
    virtual void HideColourPicker() = 0;
    // The dialog was hidden: the outline goes, the window takes the focus.
    virtual void DialogClosed() = 0;
    // The font of the list: the window's font slot 6 as it stands.
    virtual TLogFont ListFont() = 0;
};

// A change this dialog made: its step type, the history's length right after it and
// the step's references, by which the dialog knows its step again.
struct TLibUndoNode {
    int16_t type = 0;
    int count = 0;
    uint8_t variant = 0;
    std::array<int16_t, StepRefCount> refs{};
};

// The labels of a list entry or a typed text without the entry's number ("007.  ").
std::string FaceEntryLabels(const std::string& text);

class TFaceDlg : public TDlg, public TObjectColourSource {
public:
    TFaceDlg(TWindow* parent, TFaceHost& host);

    // Rebuilds the list (the font taken again first when `newFont`).
    void FillList(bool newFont);
    // The list's first entry selected, and the dialog's selection read from it.
    void SelectFirst();
    // The face the edit field (`fromEdit`) or the selected list entry names, -1 for none.
    int SelectedFace(bool fromEdit);
    // The face the list chose (-1 none) and whether colour, transparency and
    // subdivision take it.
    int Selected() const { return selected_; }
    bool IsUsable(int face) const;
    bool NoNumbers() const { return noNumbers_; }
    int16_t Colour() const { return colour_; }
    const std::vector<TLibUndoNode>& UndoNodes() const { return undo_; }

    // The object the colour picker colours: the selected face when usable.
    int SelectedObject() const override;
    int16_t PickedColour(int32_t code) const override { return code == FaceColourChangeCode ? colour_ : -1; }

    void CmAdd();
    void CmDelete();
    void CmUndo();
    void CmLabels();
    void CmColour();
    void CmTransparent();
    void CmCentre() { Subdivide(1); }
    void CmMidpoint() { Subdivide(0); }
    void CmNumbers();

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;
    void CmOk() override {}
    void CmCancel() override;
    void EvControlChanged(int id) override;

private:
    // The selection read from the list; the outline and the colour follow it.
    void ApplySelection();
    void Subdivide(int variant);
    void Push(int16_t type);
    // Whether the node's step is still the history's last.
    bool IsLastStep(const TLibUndoNode& node);
    void UpdateColourButton();

    TFaceHost& host_;
    int selected_ = -1;
    int listSelection_ = -1; // the list entry ApplySelection last read
    int16_t colour_ = 1;
    bool noNumbers_ = false;
    std::vector<TLibUndoNode> undo_; // newest last
};

} // namespace kv
