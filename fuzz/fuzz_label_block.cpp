// The text-label block of a document: any bytes give 11 with the list untouched, or a
// list of sound labels that writes out and reads back to the same bytes; the hit test
// and the anchor forms take every label read.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzCheck.h"
#include "kernel/BinaryIO.h"
#include "view/Labels.h"
#include "view/ViewState.h"

using namespace kv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (TLabelBlockKind kind : {TLabelBlockKind::TextLabels, TLabelBlockKind::MeasurementTexts}) {
        TBinaryReader r(data, size);
        TLabelList list(1);
        const int16_t code = ReadLabelBlock(r, kind, &list);
        FUZZ_CHECK(code == 0 || code == CodeCannotOpen);
        if (code != 0) {
            FUZZ_CHECK(list.size() == 1 && list[0].Text().empty());
            continue;
        }
        for (const TTextLabel& l : list) {
            FUZZ_CHECK(l.Text().size() <= size_t(LabelTextMaxChars));
            FUZZ_CHECK(l.attachment >= AttachViewFrame);
            if (kind == TLabelBlockKind::TextLabels) FUZZ_CHECK(l.shown == 1);
        }

        TBinaryWriter w;
        WriteLabelBlock(w, list);
        TBinaryReader back(w.Data());
        TLabelList again;
        FUZZ_CHECK(ReadLabelBlock(back, kind, &again) == 0 && back.AtEnd() && again.size() == list.size());
        TBinaryWriter w2;
        WriteLabelBlock(w2, again);
        FUZZ_CHECK(w2.Data() == w.Data());

        TWorldView view;
        view.SetArea(TViewArea{0, 0, 300, 200, false});
        view.Sync();
        const TLabelHit hit = HitTestLabelList(list, 0, {150, 100}, view, [](int16_t) {
            return TVec2{1, -1};
        });
        FUZZ_CHECK(hit.index >= -1 && hit.index < long(list.size()));
        ScaleCentreLabels(list, 2, 3, 4, 0);
    }
    return 0;
}
