#pragma once
// TMarkDlg ("ACCENTS"): the modal dialog in which the plane window's marks are made,
// listed and deleted. It keeps the chosen kind, count and size between its buttons;
// the list it shows is the document's.

#include <memory>

#include "engine/commands/CommandHost.h"
#include "framework/Dialogs.h"
#include "kernel/LogFont.h"

namespace kv {

struct TPlaneModel;

// What the dialog and the marks module need of the window.
class TMarkHost : public virtual TCommandHost {
public:
    // The document: its figure, its marks and their sizes.
    virtual TPlaneModel& Model() = 0;
    virtual bool IsHyperbolic() const = 0;
    // The font of the point labels (the dialog's list and points field).
    virtual TLogFont LabelFont() = 0;
    // The marks changed: the figure layer is drawn again and the document marked.
    virtual void MarksChanged() = 0;
    // The colour picker a mark dialog may have left open.
    virtual void HideColourPicker() = 0;
};

// Control ids of "ACCENTS".
inline constexpr int MarkWhereId = 211;    // "onde": the points
inline constexpr int MarkKindBoxId = 296;  // "tipo"
inline constexpr int MarkCountBoxId = 297; // "número"
inline constexpr int MarkSizeBoxId = 298;  // "tamanho real"
inline constexpr int MarkListId = 293;
inline constexpr int MarkAddId = 91;       // "marcar"
inline constexpr int MarkDeleteId = 52;    // "apagar um"
inline constexpr int MarkDeleteAllId = 54; // "apagar todos"
// The points field takes at most so many characters.
inline constexpr int MarkWhereChars = 19;

class TMarkDlg : public TDlg {
public:
    explicit TMarkDlg(TMarkHost& host);

    int Kind() const { return kind_; }
    int Count() const { return count_; }
    int SizeIndex() const { return sizeIndex_; }

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;
    void EvControlChanged(int id) override;

private:
    void CmMark();
    void CmDeleteOne();
    void CmDeleteAll();
    void FillList();
    // The figure layer is drawn again and the document marked changed.
    void MarksChanged();

    TMarkHost& host_;
    int kind_ = 1;
    int count_ = 1;
    int sizeIndex_ = 0;
};

} // namespace kv
