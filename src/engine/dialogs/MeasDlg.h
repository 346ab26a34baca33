#pragma once
// "medidas": the modal dialog of a construction window's measurement texts. A
// formula typed into edit 211 is evaluated and, when understood, added to the
// figure; list 293 shows every measurement text with its value, and its chosen
// lines are deleted, shown or hidden, or switched between formula and value only.
//
// Formulas keep their symbols (pi, phi, root, square) as code bytes; the dialog
// shows and reads them as the Unicode characters, and its formula edit (TEditPi)
// types them with F1, F2, F3 and F5.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/dialogs/ConstructionDlgHost.h"

namespace kv {

struct TTextLabel;

inline constexpr int MeasFormulaId = 211;
inline constexpr int MeasListId = 293;
inline constexpr int MeasEnterId = 91;
inline constexpr int MeasDeleteId = 52;
inline constexpr int MeasShowId = 840;
inline constexpr int MeasFormulaOnlyId = 842;
inline constexpr int MeasCopyId = 95;
inline constexpr int MeasHelpId = 354;
// Characters a typed formula may have.
inline constexpr int MeasFormulaChars = 59;
// Display codes from this one up show the value without the formula.
inline constexpr int16_t MeasValueOnly = 1000;

// The formula edit: after the edit's own handling, F1 types pi, F2 a root and "(",
// F3 the square and F5 phi at the caret.
class TEditPi {
public:
    TEditPi(TDialog& dialog, int id) : dialog_(dialog), id_(id) {}
    int Id() const { return id_; }
    // True when the key typed a symbol.
    bool Key(int key);

private:
    TDialog& dialog_;
    int id_;
};

// The list line of a measurement text: the formula and its value text, as UTF-8,
// with the symbols and the degree sign as their Unicode characters.
std::string MeasureLine(TExprEngine& engine, std::string_view formula);

class TMeasDlg : public TConstructionDlg {
public:
    TMeasDlg(TWindow* parent, TConstructionDlgHost& host);

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;
    bool EvEditKey(int id, int key) override;

private:
    void CmEnter();
    void CmDelete();
    void CmShow();
    void CmFormulaOnly();
    void CmCopy();
    void CmHelp();
    // The chosen lines, or none after "faça uma seleção".
    std::vector<int> Chosen();
    // After a change of the stored texts.
    void Changed();

    TEditPi edit_;
};

} // namespace kv
