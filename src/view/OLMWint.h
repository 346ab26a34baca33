#pragma once
// TOLMWint: free text labels of a graphic window. Each label has its own font, size,
// colour, angle and opaque or transparent box, and is fixed in the figure, fixed in
// the view frame, or attached to an object of the figure so that it moves with it.
// Labels are edited in the modal dialog "NEWTEXT", dragged with the mouse, drawn by
// the window kinds on their top layer, written to PiCTeX and stored in documents as
// a block. The list lives in the document model (TLabelModel); the window-free rules
// are in view/Labels.h.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/Dialogs.h"
#include "kernel/MessageCodes.h"
#include "view/GridWin.h"
#include "view/Labels.h"
#include "view/ViewModel.h"

namespace kv {

class TDialog;
class TPictexWriter;

// Commands of this level.
inline constexpr int CmClearLabelsId = 113;
inline constexpr int CmToggleLabelsId = 360;

// Strings of this level.
inline constexpr int ClearLabelsPromptString = 69; // "apagar todo texto?"

// Control ids of "NEWTEXT".
inline constexpr int TextDlgTextId = 211;
inline constexpr int TextDlgDashCodeId = 213;
inline constexpr int TextDlgAngleId = 214;
inline constexpr int TextDlgFrameId = 251;
inline constexpr int TextDlgFigureId = 252;
inline constexpr int TextDlgObjectId = 253;
inline constexpr int TextDlgOpaqueId = 271;
inline constexpr int TextDlgDashesId = 272;
inline constexpr int TextDlgObjectListId = 299;
inline constexpr int TextDlgFontId = 60;
// The character a dash becomes unless the user types another.
inline constexpr int DefaultDashCode = 150;
// The font slot new labels take their font and size from.
inline constexpr int LabelFontSlot = 4;

class TOLMWint;

// "NEWTEXT" ("editar texto"): edits one label record in its world form. OK takes
// the text (dashes replaced when asked), the opaque box, the attachment and the angle
// and marks the record shown; "fonte" changes font, size and colour at once.
class TTextDlg : public TDlg {
public:
    TTextDlg(TOLMWint& window, TTextLabel* label, TDlgPos* position);

protected:
    void SetupCommands(TCommandTable& table) override;
    void SetupWindow() override;
    void CleanupWindow() override;
    bool CanClose() override;

private:
    void CmFont();
    TOLMWint& window_;
    TTextLabel* label_;
    int jitter_ = 0; // pixels the dialog stands below the remembered position
};

class TOLMWint : public TGridWin {
public:
    TOLMWint(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model = nullptr);
    ~TOLMWint() override;

    // --- the label list ---
    TLabelModel& LabelModel() { return static_cast<TLabelModel&>(Model()); }
    const TLabelModel& LabelModel() const { return static_cast<const TLabelModel&>(Model()); }
    TLabelList& Labels() { return LabelModel().labels; }
    const TLabelList& Labels() const { return LabelModel().labels; }
    // Whether the figure has objects a label can be attached to (set by the
    // construction windows).
    bool HasObjects() const { return hasObjects_; }
    void SetHasObjects(bool on) { hasObjects_ = on; }
    // Positions of the attach list box to object indices (FillObjectList fills it).
    std::vector<int16_t>& ObjectIndexTable() { return objectIndex_; }
    const std::vector<int16_t>& ObjectIndexTable() const { return objectIndex_; }

    // --- virtual operations of this level ---
    // Fills the dialog's attach list with the figure's objects, the index table with
    // their indices, and selects the one given. Base: nothing.
    virtual void FillObjectList(TDialog& dialog, int listId, int16_t selected);
    // After the view's half-sizes changed. Base: the frame labels follow the frame.
    virtual void RescaleLabels(Real newHalfWidth, Real newHalfHeight, Real oldHalfWidth, Real oldHalfHeight);
    // The position of an object labels attach to. Base: the origin.
    virtual TVec2 ObjectPosition(int16_t index) const;

    // Each remembers the half-sizes, changes the view, then rescales the labels.
    bool PreviousView() override;
    int16_t SetViewByCentre(Real cx, Real cy, Real halfWidth) override;
    int16_t SetViewBox(Real cx, Real cy, Real halfWidth, Real halfHeight, bool cornerFlag) override;
    void ResetView() override;

    // --- anchors ---
    // What an attachment is relative to: the view centre (-2), an object's position
    // (0 and above) or nothing.
    TVec2 AnchorOf(int16_t attachment) const;
    void LabelToWorld(TTextLabel& label) const { kv::LabelToWorld(label, AnchorOf(label.attachment)); }
    void LabelToAttached(TTextLabel& label) const { kv::LabelToAttached(label, AnchorOf(label.attachment)); }

    // --- operations ---
    // A new label at the pixel, or the label hit there edited ("NEWTEXT"); OK with an
    // empty text deletes an edited label.
    void EditLabel(TPoint pixel);
    // Drags the label hit at the pixel; false when none is hit.
    bool DragLabel(TPoint pixel);
    // Label `index` (nothing when there is none) gets its box's top-left corner at
    // the pixel; the document is modified.
    void MoveLabelTo(size_t index, TPoint topLeft);
    // The same without marking the document, for a drag that commits the change
    // itself; false when there is no label `index`.
    bool PlaceLabelAt(size_t index, TPoint topLeft);
    // Whether a box dragged to this top-left corner stays there: a corner outside
    // the drawing area sends it back to where it started.
    bool DragBoxLands(TPoint topLeft) const;
    // The first shown label at the pixel from `start` on.
    TLabelHit HitTestLabels(TPoint pixel, size_t start = 0) const;
    // The box (a parallelogram for a non-zero angle, tenths of a degree) follows the
    // mouse until the left button is released; `topLeft` is then the box's corner,
    // or where it started when the box ended outside the drawing area.
    void TrackDragBox(TPoint& topLeft, TPoint grab, TSize size, int32_t angle);
    // Draws the window's labels with the background of the colour slot; while a
    // PiCTeX export runs, writes them instead.
    void DrawLabels(TDeviceContext& dc, int backgroundSlot);
    void WriteLabelsPictex(TPictexWriter& writer);
    // The label block on the open file.
    void WriteLabels(const TLabelList& list);
    // The label block from the open file: 0 and the list, or 11 (`out` untouched).
    // Text labels are all shown once read; measurement texts keep their flags.
    int ReadLabels(TLabelBlockKind kind, TLabelList* out);
    void ClearLabels() { Labels().clear(); }
    // Any label list (the measurement texts too).
    static void FreeLabels(TLabelList& list) { list.clear(); }
    static const TTextLabel* LastLabel(const TLabelList& list) {
        return list.empty() ? nullptr : &list.back();
    }
    // Unlinks the label and renumbers the others from 0.
    void DeleteLabel(size_t index) { DeleteLabelAt(Labels(), index); }

    void ClearDocument() override;
    void Paint(TDeviceContext& dc) override;

    // --- commands ---
    void CmClearLabels();
    void CeClearLabels(TCommandEnabler& ce) { ce.Enable(!Labels().empty()); }
    void CmToggleLabels();
    void CeToggleLabels(TCommandEnabler& ce) { ce.Enable(!Labels().empty()); }

    // The box being dragged, drawn over the window (none outside a drag).
    struct TDragBox {
        TPoint topLeft;
        TSize size;
        int32_t angle = 0;
    };
    const std::optional<TDragBox>& DragBox() const { return dragBox_; }
    // The four corners of a box from its top-left corner, clockwise on the screen.
    static std::array<TPoint, 4> DragBoxCorners(const TDragBox& box);

protected:
    void SetupCommands(TCommandTable& table) override;

private:
    // Labels changed: the document is modified, the top layer and the window redrawn.
    void LabelsChanged();

    bool hasObjects_ = false;
    std::vector<int16_t> objectIndex_;
    TDlgPos textDialogPos_;
    std::optional<TDragBox> dragBox_;
};

} // namespace kv
