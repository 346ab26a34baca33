#pragma once
// "GRIDEDIT": shows the coordinates of a point by its label and moves it (or its
// group) to typed coordinates, with one level of undo. Modal, for one command.

#include <cstdint>
#include <string>

#include "framework/Dialogs.h"
#include "kernel/Vec2.h"

namespace kv {

class TFigureModel;

// What the dialog needs of its window.
class TEdGridHost {
public:
    virtual ~TEdGridHost() = default;
    virtual TWindow* DialogParent() = 0;
    virtual const TFigureModel& Figure() const = 0;
    virtual std::string FormatNumber(Real value) const = 0;
    virtual void ShowCode(int16_t code) = 0;
    // The labelled point's coordinates as the window formats them; false when no
    // defined point has the label.
    virtual bool GetPointText(std::string& x, std::string& y, std::string& label) = 0;
    // The labelled point (or its group) to the typed coordinates: 0 or the code.
    virtual int16_t MovePointTo(std::string& x, std::string& y, const std::string& label) = 0;
};

// Control ids of "GRIDEDIT".
inline constexpr int EdGridXId = 211;
inline constexpr int EdGridYId = 212;
inline constexpr int EdGridLabelId = 213;
inline constexpr int EdGridShowId = 729;
inline constexpr int EdGridMoveId = 724;
inline constexpr int EdGridUndoId = 98;

class TEdGridDlg : public TDlg {
public:
    // Starts on the window's last point.
    explicit TEdGridDlg(TEdGridHost& host);

    // The texts as the dialog holds them (figure bytes).
    const std::string& XText() const { return x_; }
    const std::string& YText() const { return y_; }
    const std::string& LabelText() const { return label_; }
    bool UndoAvailable() const { return undoAvailable_; }

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;

private:
    struct TTexts {
        std::string x, y, label;
    };
    // The three texts into their edits.
    void FillEdits();
    // "ver": the labelled point's coordinates.
    void CmShow();
    // "mover": the point to the typed coordinates; its old place is kept for undo.
    void CmMove();
    // "desfazer": back to the place before the last move.
    void CmUndo();
    std::string ReadLabel() const;

    TEdGridHost& host_;
    // Texts of any length: a coordinate far from the origin formats long.
    std::string x_, y_, label_;
    TTexts undo_;
    bool undoAvailable_ = false;
};

} // namespace kv
