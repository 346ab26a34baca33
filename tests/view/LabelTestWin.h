#pragma once
// A small graphic window on the label level, for the end-to-end checks of the text
// labels: three fixed points labels can attach to, a document of the header and the
// label block, labels drawn on the top layer, and two mouse modes (text: a click
// edits; otherwise a press drags the label under the mouse).

#include <array>
#include <string>
#include <vector>

#include "framework/DocHeader.h"
#include "platform/Dialog.h"
#include "platform/Resources.h"
#include "view/OLMWint.h"

namespace kvtest {

inline std::vector<kv::TMenuItem> LabelTestMenu() {
    using kv::TMenuItem;
    TMenuItem text;
    text.id = kv::CmClearLabelsId;
    text.text = "Te&xto";
    TMenuItem erase;
    erase.kind = TMenuItem::Kind::Popup;
    erase.text = "&Apagar";
    erase.items = {text};
    TMenuItem edit;
    edit.kind = TMenuItem::Kind::Popup;
    edit.text = "&Editar";
    edit.items = {erase};
    return {edit};
}

class TLabelTestWin : public kv::TOLMWint {
public:
    static constexpr int32_t Kind = kv::KindPlane;
    static constexpr int32_t Version = 1;
    // The points, object indices 0, 1, 2, named A, B, C in the attach list.
    static constexpr std::array<kv::TVec2, 3> Points{{{1, 2}, {-2, 1}, {3, -1}}};

    TLabelTestWin() : TOLMWint(nullptr, "rótulos de teste") {
        SetMenu(LabelTestMenu());
        SetDocumentKind(Kind, Version);
        SetInvalidateLevel(2);
        SetHasObjects(true);
        SetUntitledName("sem nome1.kv2");
        auto data = std::make_unique<kv::TOpenSaveData>();
        data->filter = "Documentos (*.KV2)|*.kv2|";
        data->defaultExt = "kv2";
        SetFileData(std::move(data));
    }

    bool textMode = false;

    void FillObjectList(kv::TDialog& dialog, int listId, int16_t selected) override {
        dialog.ClearList(listId);
        for (int i = 0; i < 3; ++i) {
            dialog.AddString(listId, std::string(1, char('A' + i)));
            ObjectIndexTable()[static_cast<size_t>(i)] = static_cast<int16_t>(i);
        }
        if (selected >= 0 && selected < 3) dialog.SetSelIndex(listId, selected);
    }
    kv::TVec2 ObjectPosition(int16_t index) const override {
        return index >= 0 && index < 3 ? Points[static_cast<size_t>(index)] : kv::TVec2{0, 0};
    }

    void DrawLayer(int level, kv::TDeviceContext& dc) override {
        TOLMWint::DrawLayer(level, dc);
        if (level == 2) DrawLabels(dc, 0);
    }

    // Paints that showed the box of a drag.
    int dragPaints = 0;
    void Paint(kv::TDeviceContext& dc) override {
        TOLMWint::Paint(dc);
        if (DragBox()) ++dragPaints;
    }

    void EvLButtonDown(const kv::TMouseInfo& m) override {
        if (textMode)
            EditLabel({m.x, m.y});
        else
            DragLabel({m.x, m.y});
    }

    int ReadBody(kv::TDocumentModel& into) override {
        int32_t v = OpenDocumentForRead(into);
        if (v <= 0 || v > FormatVersion()) return kv::CodeCannotOpen;
        return ReadLabels(kv::TLabelBlockKind::TextLabels, &static_cast<kv::TLabelModel&>(into).labels);
    }
    bool WriteBody() override {
        if (!OpenDocumentForWrite(FileName())) return false;
        WriteLabels(Labels());
        return true;
    }
};

} // namespace kvtest
