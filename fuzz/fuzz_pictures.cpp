// The picture block of a graphic window's document: counts and sizes that the
// bytes must hold, metafiles whose header agrees with their size; a list that was
// read writes out and reads back the same.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzCheck.h"
#include "view/Pictures.h"

using namespace kv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TBinaryReader r(data, size);
    std::vector<TPictureNode> list;
    const int code = ReadPictureBlock(r, &list);
    FUZZ_CHECK(code == 0 || code == CodeCannotOpen);
    if (code != 0) {
        FUZZ_CHECK(list.empty());
        return 0;
    }
    for (const TPictureNode& p : list)
        FUZZ_CHECK(p.metafile.IsValid() && p.metafile.Header().totalBytes == p.metafile.Bytes().size());

    TBinaryWriter w;
    WritePictureBlock(w, list);
    TBinaryReader back(w.Data());
    std::vector<TPictureNode> again;
    FUZZ_CHECK(ReadPictureBlock(back, &again) == 0 && back.AtEnd() && again.size() == list.size());
    for (size_t i = 0; i < list.size(); ++i)
        FUZZ_CHECK(again[i].metafile.Bytes() == list[i].metafile.Bytes() && again[i].xLeft == list[i].xLeft &&
                   again[i].yTop == list[i].yTop && again[i].transparent == list[i].transparent);
    return 0;
}
