#pragma once
// TSliceDlg ("NEWSLICE"): cuts the listed solids by a plane through three vertices, by
// an equation ax + by + cz = d, or through a point perpendicular to a line or parallel
// to two lines; "descartar lado com vértice" also takes away the side holding a vertex.
// "desfazer" takes back the discarding step first, then the cut.

#include <cstdint>
#include <string>

#include "framework/Dialogs.h"

namespace kv {

inline constexpr const char* SliceDlgResource = "NEWSLICE";
inline constexpr int SliceSolidsId = 211;
inline constexpr int SliceThreePointsId = 212;
inline constexpr int SliceFirstCoefficientId = 213; // a, b, c, d: 213-216
inline constexpr int SliceVertexId = 217;
inline constexpr int SlicePointId = 218;
inline constexpr int SliceLineId = 219;
inline constexpr int SliceFirstParallelId = 220; // 220, 221
inline constexpr int SliceByThreePointsId = 251;
inline constexpr int SliceByEquationId = 252;
inline constexpr int SlicePerpendicularId = 253;
inline constexpr int SliceParallelId = 254;
inline constexpr int SliceDiscardId = 271;
inline constexpr int SliceHideLabelsId = 272;
inline constexpr int SliceCutId = 91;  // "fazer"
inline constexpr int SliceUndoId = 98; // "desfazer"
// Characters an edit takes; the solids list takes more.
inline constexpr int SliceTextChars = 29;
inline constexpr int SliceSolidsChars = 39;

// The texts the cut dialog hands over, as typed.
struct TCutRequest {
    std::string solids; // the vertices of the solids to cut
    std::string vertex; // the vertex whose side goes
    bool discard = false;
    bool hideLabels = false;
};

class TSliceHost {
public:
    virtual ~TSliceHost() = default;
    virtual bool CutByEquation(const TCutRequest& r, const std::string& a, const std::string& b,
                               const std::string& c, const std::string& d) = 0;
    virtual bool CutByThreePoints(const TCutRequest& r, const std::string& points) = 0;
    virtual bool CutByPointAndLines(const TCutRequest& r, const std::string& point, const std::string& line,
                                    const std::string& line2, bool parallel) = 0;
    // Undoes the last step only when it has the type; true when done.
    virtual bool UndoStep(int16_t type) = 0;
};

class TSliceDlg : public TDlg {
public:
    // `solids`: the range of the defined labels; `vertex`: the label of the last point.
    TSliceDlg(TWindow* parent, TSliceHost& host, std::string solids, std::string vertex);

    void CmCut();
    void CmUndo();

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;
    void CmCancel() override;
    void CmOk() override {}

private:
    // A plane choice: its button alone checked, the focus on its first edit with the
    // text selected.
    void Chose(int radio, int edit);
    std::string Text(int id, int chars) const;

    TSliceHost& host_;
    std::string solids_, vertex_;
};

} // namespace kv
