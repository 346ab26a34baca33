#pragma once
// THLDlg ("HLSEGS"): the highlighted segments of the figure. "adicionar" puts a new
// segment at the head of the list, "apagar" deletes the selected ones, "apagar tudo"
// all of them after a yes; the list shows each segment's labels, colour, arrow and
// width.

#include <cstdint>
#include <string>

#include "framework/Dialogs.h"
#include "kernel/MessageCodes.h"
#include "solidview/paint/Highlights.h"

namespace kv {

inline constexpr const char* HLDlgResource = "HLSEGS";
inline constexpr int HLListId = 293;
inline constexpr int HLSegmentId = 211;
inline constexpr int HLWidthId = 212;
inline constexpr int HLArrowId = 271;  // "vetor"
inline constexpr int HLAddId = 91;     // "adicionar"
inline constexpr int HLColourId = 204; // "cor"
inline constexpr int HLDeleteId = 52;  // "apagar"
inline constexpr int HLClearId = 54;   // "apagar tudo"
inline constexpr int HLTextChars = 19;
inline constexpr int HLMaxWidth = 100;
// The colour of new segments at first (palette index).
inline constexpr int16_t HLFirstColour = 4;

class THLHost {
public:
    virtual ~THLHost() = default;
    virtual THighlightList& Highlights() = 0;
    // The two defined points of a label text; false unless exactly two.
    virtual bool SegmentPoints(const std::string& text, int16_t& a, int16_t& b) = 0;
    virtual std::string Label(int point) = 0;
    virtual std::string ColourName(int index) = 0;
    // The list changed: the figure redrawn, the document modified.
    virtual void HighlightsChanged() = 0;
    // "apagar todos os itens?": true on yes.
    virtual bool ConfirmClearAll() = 0;
    virtual void OpenColourPicker(int16_t* colour) = 0;
    virtual void HideColourPicker() = 0;
    virtual void ShowCode(int16_t code) = 0;
};

// The list entry of a segment: "AB: vermelho vetor, espessura 2".
std::string HighlightEntryText(THLHost& host, const THighlightNode& node);

class THLDlg : public TDlg {
public:
    // Made and destroyed by the window's dialog list, after the window's hosts are gone:
    // the destructor leaves the colour picker to the window.
    THLDlg(TWindow* parent, THLHost& host);

    void FillList();
    void CmAdd();
    void CmColour();
    void CmDelete();
    void CmClearAll();
    int16_t Colour() const { return colour_; }

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;
    void CmCancel() override;

private:
    THLHost& host_;
    int16_t colour_ = HLFirstColour;
};

} // namespace kv
