#pragma once
// A small graphic window on the picture level: three fixed points that pictures
// attach to, a document holding the picture block, a figure (axes with tick
// labels, a dashed segment, a text) drawn on the screen and into metafiles, and
// the two mouse modes of the pictures (123 drags, 124 edits or pastes).

#include <string>
#include <vector>

#include "framework/DocHeader.h"
#include "platform/DeviceContext.h"
#include "platform/Resources.h"
#include "view/AxesGrid.h"
#include "view/MouseModes.h"
#include "view/OLMWinm.h"

namespace kvtest {

inline std::vector<kv::TMenuItem> PictureTestMenu() {
    using kv::TMenuItem;
    auto item = [](int id, std::string text) {
        TMenuItem m;
        m.id = id;
        m.text = std::move(text);
        return m;
    };
    TMenuItem file;
    file.kind = TMenuItem::Kind::Popup;
    file.text = "&Arquivo";
    file.items = {item(kv::CmCopyMetafileId, "C&opiar"), item(kv::CmSaveMetafileId, "Salvar como e&mf ..."),
                  item(kv::CmHighResolutionId, "Reso&lução alta"),
                  item(kv::CmDrawInBlackId, "Em co&r preta")};
    return {file};
}

class TPictureTestWin : public kv::TOLMWinm {
public:
    // The points pictures attach to: objects 0, 1 and 2.
    static constexpr kv::TVec2 Points[3] = {{1, 1}, {-2, 0.5L}, {0, -2}};
    // The dashed segment of the figure and the text's corner (world).
    static constexpr kv::TVec2 DashFrom{-4, -3}, DashTo{4, -3}, TextAt{-4, 4};
    static constexpr const char* Text = "Korvane teste";

    TPictureTestWin() : TOLMWinm(nullptr, "gráficos de teste") {
        SetDocumentKind(kv::KindPlane, 1);
        auto data = std::make_unique<kv::TOpenSaveData>();
        data->filter = "Documentos (*.KV2)|*.kv2|";
        data->defaultExt = "kv2";
        SetFileData(std::move(data));
        SetKindName("korvanet");
        SetMenu(PictureTestMenu());
        MutableAxesSettings().axesShown = true;
        MutableAxesSettings().tickLabelFlags = kv::TickLabelsX | kv::TickLabelsY;
    }

    kv::TVec2 AttachedObjectPosition(int32_t attachment) const override {
        return attachment >= 0 && attachment < 3 ? Points[attachment] : kv::TVec2{0, 0};
    }
    void ListAttachableObjects(std::vector<std::string>* names,
                               std::vector<int32_t>* objects) const override {
        *names = {"A", "B", "C"};
        *objects = {0, 1, 2};
    }

    void DrawFigure(kv::TDeviceContext& dc) {
        const kv::TPenContext pens = MakePenContext();
        DrawAxesAndGrid(dc);
        kv::TPen old = dc.SelectPen(kv::CreatePenRGB(pens, kv::Rgb(0, 0, 255), 1, kv::TPenStyle::Dash));
        DrawSegment(dc, DashFrom, DashTo, true);
        dc.SelectPen(old);
        dc.SelectFont(Fonts().logFonts[0]);
        dc.SetBkMode(kv::TBkMode::Transparent);
        dc.TextOut(PixelOfX(TextAt.x), PixelOfY(TextAt.y), Text);
        DrawPictures(dc);
        DrawLabels(dc, 2);
    }

    void DrawLayer(int level, kv::TDeviceContext& dc) override {
        TOLMWinm::DrawLayer(level, dc);
        if (level == 0) DrawFigure(dc);
    }
    kv::TDeviceContext& DrawToMetafile(kv::TDeviceContext& dc) override {
        ++metafileDraws;
        recordingSeen = MetafileOptions().recording;
        areaSeen = {AreaWidth(), AreaHeight()};
        if (DrawInBlack()) PaintBackground(dc);
        DrawFigure(dc);
        return dc;
    }

    int ReadBody(kv::TDocumentModel& into) override {
        if (OpenDocumentForRead(into) <= 0) return kv::CodeCannotOpen;
        if (int code =
                ReadLabels(kv::TLabelBlockKind::TextLabels, &static_cast<kv::TLabelModel&>(into).labels))
            return code;
        return ReadPictures(into);
    }
    // The label block, then the picture block.
    bool WriteBody() override {
        if (!OpenDocumentForWrite(FileName())) return false;
        WriteLabels(Labels());
        return WritePictures();
    }

    void EvLButtonDown(const kv::TMouseInfo& mouse) override {
        if (MouseMode() == kv::MouseModePaste) EditPicture({mouse.x, mouse.y});
        if (MouseMode() == kv::MouseModeText) DragPicture({mouse.x, mouse.y});
    }

    using TOLMWinm::ScaleFonts;
    int metafileDraws = 0;
    bool recordingSeen = false;
    kv::TSize areaSeen{};
};

} // namespace kvtest
