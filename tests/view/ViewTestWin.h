/*
 * Builds the menu and key table as plain data, and a window class that installs both in its
 * constructor and draws a figure at fixed world coordinates. A menu choice or key press leads to a
 * command id, which the table filled by SetupCommands ties to a handler. Painting and export share
 * DrawFigure, which picks its target by asking Pictex() for a writer. The two view setters are
 * overridden only to count calls before passing them on.
 */
#pragma once
// A small graphic window on the newest view level, for the end-to-end checks of the
// view: a menu and accelerators with the view's items, and a fixed little figure
// (two segments and a circle) drawn in black on the base layer under the axes and
// grid. "Arqui&vo PiCTeX ..." exports the segments, the axes and the grid.

#include <string>
#include <vector>

#include "framework/CommandIds.h"
#include "platform/DeviceContext.h"
#include "platform/Resources.h"
#include "view/GridWin.h"
#include "view/Pictex.h"

namespace kvtest {

// The export command of the windows that have a figure.
inline constexpr int PictexExportId = 70;

inline std::vector<kv::TMenuItem> ViewTestMenu() {
    using kv::TMenuItem;
    // Sets only id and text; the kind stays at the TMenuItem default, whereas popup below sets the
    // kind and leaves the id alone.
    auto item = [](int id, std::string text) {
        TMenuItem m;
        m.id = id;
        m.text = std::move(text);
        return m;
    };
    auto popup = [](std::string text, std::vector<TMenuItem> items) {
        TMenuItem m;
        m.kind = TMenuItem::Kind::Popup;
        m.text = std::move(text);
        m.items = std::move(items);
        return m;
    };
    return {
        popup("&Editar", {popup("&Legendas", {item(kv::CmOpaqueLabelsId, "Op&aco")})}),
        popup("&Ver", {item(kv::CmGridDialogId, "&Grade ..."), item(kv::CmViewDialogId, "&Ver ..."),
                       popup("&Eixos", {item(kv::CmToggleAxesId, "&Eixos"),
                                        item(kv::CmAxisWidthId, "Espessura do ei&xo ..."),
                                        item(kv::CmAxisPrintWidthId, "Espessura i&mpressa ...")}),
                       popup("&Linhas de grade", {item(kv::CmThicknessId, "Espessura da li&nha ..."),
                                                  item(kv::CmGridPrintWidthId, "Espessura i&mpressa ...")}),
                       popup("&Zoom", {item(kv::CmZoomOutId, "M&enos"), item(kv::CmZoomInId, "M&ais"),
                                       item(kv::CmZoomFactorId, "&Fator ...")}),
                       item(kv::CmPreviousViewId, "Últi&ma janela"),
                       popup("&Deslocar",
                             {item(kv::CmPanPercentId, "&Porcentagem ..."),
                              item(kv::CmPanLeftId, "&Esquerda"), item(kv::CmPanRightId, "&Direita"),
                              item(kv::CmPanDownId, "Para &baixo"), item(kv::CmPanUpId, "Para &cima")})}),
        popup("&Outros",
              {item(PictexExportId, "Arqui&vo PiCTeX ..."), item(kv::CmSolidArrowsId, "&Setas sólidas"),
               popup("&Cores", {item(kv::CmColorDashedId, "&Colorir"),
                                item(kv::CmDashedLineColorId, "&Retas tracejadas ...")}),
               popup("&Fontes", {item(kv::CmPiCharacterId, "&Símbolo do Pi ...")})})};
}

// Each id here also appears in ViewTestMenu, so a key and its menu item reach the same handler.
// The second value of a key is its modifier: 0 for the bare key, ModCtrl for Ctrl.
inline std::vector<kv::TAccelEntry> ViewTestAccelerators() {
    return {{{kv::KeyLeft, 0}, kv::CmPanLeftId},      {{kv::KeyRight, 0}, kv::CmPanRightId},
            {{kv::KeyDown, 0}, kv::CmPanDownId},      {{kv::KeyUp, 0}, kv::CmPanUpId},
            {{'A', kv::ModCtrl}, kv::CmToggleAxesId}, {{'G', kv::ModCtrl}, kv::CmGridDialogId},
            {{'V', kv::ModCtrl}, kv::CmViewDialogId}, {{kv::KeyPageDown, 0}, kv::CmZoomOutId},
            {{kv::KeyPageUp, 0}, kv::CmZoomInId}};
}

class TViewTestWin : public kv::TGridWin {
public:
    TViewTestWin() : TGridWin(nullptr, "vista de teste") {
        SetMenu(ViewTestMenu());
        SetAccelerators(ViewTestAccelerators());
    }

    // The vertical segment of the figure, at this world x.
    static constexpr kv::Real SegmentX = 0.5L;

    // The base class draws its part at every level; the figure is added at level 0 only, so it is
    // not repeated on other layers. The axes and grid come last so that they are painted over the
    // figure.
    void DrawLayer(int level, kv::TDeviceContext& dc) override {
        TGridWin::DrawLayer(level, dc);
        if (level != 0) return;
        DrawFigure(dc);
        DrawAxesAndGrid(dc);
    }

    // With a writer present, the segments go to it in world coordinates and the early return skips
    // the dc, so the circle is drawn only on the device.
    void DrawFigure(kv::TDeviceContext& dc) {
        if (kv::TPictexWriter* tex = Pictex()) {
            tex->Segment({SegmentX, -3}, {SegmentX, 3}, 0);
            tex->Segment({-4, -1}, {4, -1}, 0);
            return;
        }
        kv::TPen old = dc.SelectPen(CreatePenRGB(kv::Rgb(0, 0, 0), 1));
        DrawSegment(dc, {SegmentX, -3}, {SegmentX, 3}, true);
        DrawSegment(dc, {-4, -1}, {4, -1}, true);
        // The null brush leaves the ellipse unfilled, so what was drawn beneath it stays visible.
        kv::TBrush oldBrush = dc.SelectBrush(kv::TBrush{kv::TBrushStyle::Null, 0});
        kv::TPoint a, b;
        // Opposite corners of the bounding box: from (-2, 2) to (-1, 1) in world units, which
        // gives centre (-1.5, 1.5) and radius 0.5.
        WorldToPixel({-2, 2}, &a);
        WorldToPixel({-1, 1}, &b);
        dc.Ellipse(a.x, a.y, b.x, b.y);
        // Put back the earlier brush and pen, so later drawing on this dc, such as the axes and
        // grid, does not inherit the figure's.
        dc.SelectBrush(oldBrush);
        dc.SelectPen(old);
    }

    // The count goes up before the base call, so it records requests whatever result the base
    // returns.
    int16_t SetViewByCentre(kv::Real cx, kv::Real cy, kv::Real halfWidth) override {
        ++centreCalls;
        return TGridWin::SetViewByCentre(cx, cy, halfWidth);
    }
    int16_t SetViewBox(kv::Real cx, kv::Real cy, kv::Real hw, kv::Real hh, bool cornerFlag) override {
        ++boxCalls;
        return TGridWin::SetViewBox(cx, cy, hw, hh, cornerFlag);
    }

    void CmExportPictex() {
        ExportPictex(true, [this](kv::TDeviceContext& dc) {
            DrawFigure(dc);
            DrawAxesAndGrid(dc);
        });
    }

    // Running totals since construction; nothing here resets them, so compare values from before
    // and after an action.
    int centreCalls = 0, boxCalls = 0;

protected:
    // The base call keeps the handlers that the base registers; the export command is then added
    // to the same table.
    void SetupCommands(kv::TCommandTable& table) override {
        TGridWin::SetupCommands(table);
        table.On(PictexExportId, &TViewTestWin::CmExportPictex);
    }
};

} // namespace kvtest
