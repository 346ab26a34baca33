#pragma once
// A small graphic window on the newest view level, for the end-to-end checks of the
// view: a menu and accelerators with the view's items, and a fixed little figure
// (two segments and a circle) drawn in black on the base layer.

#include <string>
#include <vector>

#include "platform/DeviceContext.h"
#include "platform/Resources.h"
#include "view/OLMWing.h"

namespace kvtest {

inline std::vector<kv::TMenuItem> ViewTestMenu() {
    using kv::TMenuItem;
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
    return {popup("&Ver", {popup("&Zoom", {item(kv::CmZoomFactorId, "&Fator ...")}),
                           popup("&Deslocar",
                                 {item(kv::CmPanPercentId, "&Porcentagem ..."),
                                  item(kv::CmPanLeftId, "&Esquerda"), item(kv::CmPanRightId, "&Direita"),
                                  item(kv::CmPanDownId, "Para &baixo"), item(kv::CmPanUpId, "Para &cima")})}),
            popup("&Outros", {popup("&Cores", {item(kv::CmColorDashedId, "&Colorir")})})};
}

inline std::vector<kv::TAccelEntry> ViewTestAccelerators() {
    return {{{kv::KeyLeft, 0}, kv::CmPanLeftId},
            {{kv::KeyRight, 0}, kv::CmPanRightId},
            {{kv::KeyDown, 0}, kv::CmPanDownId},
            {{kv::KeyUp, 0}, kv::CmPanUpId}};
}

class TViewTestWin : public kv::TOLMWing {
public:
    TViewTestWin() : TOLMWing(nullptr, "vista de teste") {
        SetMenu(ViewTestMenu());
        SetAccelerators(ViewTestAccelerators());
    }

    // The vertical segment of the figure, at this world x.
    static constexpr kv::Real SegmentX = 0.5L;

    void DrawLayer(int level, kv::TDeviceContext& dc) override {
        TOLMWing::DrawLayer(level, dc);
        if (level != 0) return;
        kv::TPen old = dc.SelectPen(CreatePenRGB(kv::Rgb(0, 0, 0), 1));
        DrawSegment(dc, {SegmentX, -3}, {SegmentX, 3}, true);
        DrawSegment(dc, {-4, -1}, {4, -1}, true);
        kv::TBrush oldBrush = dc.SelectBrush(kv::TBrush{kv::TBrushStyle::Null, 0});
        kv::TPoint a, b;
        WorldToPixel({-2, 2}, &a);
        WorldToPixel({-1, 1}, &b);
        dc.Ellipse(a.x, a.y, b.x, b.y);
        dc.SelectBrush(oldBrush);
        dc.SelectPen(old);
    }

    int16_t SetViewByCentre(kv::Real cx, kv::Real cy, kv::Real halfWidth) override {
        ++centreCalls;
        return TOLMWing::SetViewByCentre(cx, cy, halfWidth);
    }
    int16_t SetViewBox(kv::Real cx, kv::Real cy, kv::Real hw, kv::Real hh, bool cornerFlag) override {
        ++boxCalls;
        return TOLMWing::SetViewBox(cx, cy, hw, hh, cornerFlag);
    }

    int centreCalls = 0, boxCalls = 0;
};

} // namespace kvtest
