#pragma once
// TOLMWinm: embedded pictures and metafile export of a graphic window.
//
// Pictures are enhanced metafiles pasted from the clipboard, placed in world
// coordinates (optionally attached to an object of the figure), edited in the
// "editar gráfico" dialog, dragged with the mouse, drawn by the window kinds in
// their top layer and stored in documents. The level also exports the window's
// whole picture as a metafile, to the clipboard or to a file, optionally at high
// resolution (nine times the screen's pixels).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/Dialogs.h"
#include "platform/CommonDialogs.h"
#include "view/OLMWint.h"
#include "view/Pictures.h"

namespace kv {

// Commands of this level.
inline constexpr int CmCopyMetafileId = 311;
inline constexpr int CmSaveMetafileId = 370;
inline constexpr int CmHighResolutionId = 371;

// Strings of this level.
inline constexpr int MetafileFilterString = 99;

// The picture dialog "METADLG" ("editar gráfico").
class TMetaDlg : public TDlg {
public:
    // Control ids and the action codes the dialog ends with.
    static constexpr int SizeCheckId = 271, AttachCheckId = 272, TransparentCheckId = 273;
    static constexpr int WidthId = 211, HeightId = 212, ObjectListId = 299;
    static constexpr int CutId = 96, CopyId = 95, DeleteId = 52;

    // `picture` in world form; `objectNames` the list's entries and `objects` their
    // object indices. OK stores into the picture and ends with IdOk; an entry that
    // does not fit shows 6 and keeps the dialog open.
    TMetaDlg(TWindow* parent, TPictureNode& picture, const TViewState& view, TSize pixelSize,
             std::vector<std::string> objectNames, std::vector<int32_t> objects);
    // 1, 2 (cancelled), 95, 96 or 52.
    int Action() const { return Result(); }
    bool Changed() const { return changed_; }

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;
    void CmOk() override;

private:
    void EndWithAction(int id) { EndDialog(id); }
    TPictureDialogFields ReadFields() const;
    TPictureNode& picture_;
    const TViewState& view_;
    TSize pixelSize_;
    std::vector<std::string> objectNames_;
    std::vector<int32_t> objects_;
    bool changed_ = false;
};

class TOLMWinm : public TOLMWint {
public:
    // `model`: the document model of the level above (a TPictureModel when none is given).
    TOLMWinm(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model = nullptr);
    ~TOLMWinm() override;

    // --- the picture list (attached form) ---
    std::vector<TPictureNode>& Pictures();
    const std::vector<TPictureNode>& Pictures() const;

    // --- what pictures attach to ---
    // The figure's objects belong to the levels above: where an object is, and the
    // entries of the dialog's object list with the object index of each.
    virtual TVec2 AttachedObjectPosition(int32_t attachment) const;
    virtual void ListAttachableObjects(std::vector<std::string>* names, std::vector<int32_t>* objects) const;

    // --- operations ---
    // The picture hit at the pixel point opens the picture dialog; no picture there
    // pastes the clipboard's metafile with its top-left corner at the point.
    void EditPicture(TPoint pixel);
    // Starts dragging the picture hit at the point (false: none); the drag follows
    // the mouse and ends where the left button is released.
    bool DragPicture(TPoint pixel);
    bool IsDraggingPicture() const { return drag_.has_value(); }
    // The picture with this sequence id gets its top-left corner at the pixel; the
    // document is modified. False when there is no such picture.
    bool MovePictureTo(int32_t sequenceId, TPoint topLeft);
    // The same without marking the document, for a drag that commits the change itself.
    bool PlacePictureAt(int32_t sequenceId, TPoint topLeft);
    // Index of the first picture whose pixel rectangle holds the point, with the
    // point's offset in it and the rectangle's size; -1 for none.
    int HitTestPictures(TPoint pixel, TPoint* offset, TSize* size) const;
    // Every picture played into its pixel rectangle, on a box of the background
    // colour unless transparent (a colour metafile gets no boxes unless the window
    // draws in black).
    void DrawPictures(TDeviceContext& dc);
    // The clipboard's metafile; none when it offers no sound one.
    std::optional<TEmfPicture> PastePicture() const;
    // Removes the picture with this sequence id (false: no such picture).
    bool DeletePicture(int32_t sequenceId);
    void FreePictures() { Pictures().clear(); }
    // The picture block on the open file.
    bool WritePictures();
    // The picture block from the open file into the model being read: 0, or 11 with
    // the model's list untouched.
    int ReadPictures(TDocumentModel& into);

    // --- metafile export ---
    // Draws the window's whole picture into the metafile's context; the export has
    // scaled the drawing area by the high-resolution factor and set the
    // metafile-recording flag around the call. Base: nothing.
    virtual TDeviceContext& DrawToMetafile(TDeviceContext& dc);
    // The picture as a metafile to the clipboard, or to a file chosen by the user; a
    // file that cannot be written shows 12.
    void ExportMetafile(bool toClipboard);
    // The bytes of the window's picture as a metafile (what ExportMetafile puts out).
    std::vector<uint8_t> RecordMetafile();
    bool HighResolution() const { return highResolution_; }
    void SetHighResolution(bool on) { highResolution_ = on; }
    // The window kind's name, the first text of an exported metafile's description.
    const std::string& KindName() const { return kindName_; }
    void SetKindName(std::string name) { kindName_ = std::move(name); }
    TOpenSaveData& MetafileFileData() { return metafileData_; }

    void ClearDocument() override;
    void UpdateMenu(int redraw) override;
    void Paint(TDeviceContext& dc) override;
    void EvMouseMove(const TMouseInfo& mouse) override;
    void EvLButtonUp(const TMouseInfo& mouse) override;

    // --- commands ---
    void CmCopyMetafile() { ExportMetafile(true); }
    void CmSaveMetafile() { ExportMetafile(false); }
    void CmHighResolution();
    void CeHighResolution(TCommandEnabler& ce) { ce.SetCheck(highResolution_); }

protected:
    void SetupCommands(TCommandTable& table) override;

private:
    TPictureModel& PictureModel();
    const TPictureModel& PictureModel() const;
    TVec2 OffsetOf(const TPictureNode& picture) const;
    TRect PixelRectOf(const TPictureNode& picture) const; // the picture in attached form
    void PicturesChanged();

    struct TDrag {
        int32_t sequenceId = 0;
        TPoint offset;
        TSize size;
        TRect box; // where the picture would land now
    };
    std::optional<TDrag> drag_;
    bool highResolution_ = false;
    std::string kindName_;
    TOpenSaveData metafileData_;
};

} // namespace kv
