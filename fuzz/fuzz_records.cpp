// Every record type, chained as the document blocks hold them: records are read
// one after another until the input ends or a record is refused. Each accepted
// record must write out at its stored size, read back, and write the same bytes
// again; its accessors must stay inside the record.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzCheck.h"
#include "kernel/LabelCode.h"
#include "kernel/Records.h"

using namespace kv;

namespace {

void Use(const TStep& s) {
    FUZZ_CHECK(s.GetText().size() <= size_t(StepTextAreaBytes));
    (void)s.GetStyle(0);
}
void Use(const TPointAttr& a) {
    if (a.labelCode >= 0) FUZZ_CHECK(!LabelText(a.labelCode).empty());
}
void Use(const TPointDef&) {}
void Use(const TSegmentRec& s) {
    (void)s.LastPoint();
    (void)s.CountShared(s);
    TSegmentRec copy = s;
    copy.InsertPoint(3, 0);
    copy.RemovePoint(3);
}
void Use(const TCircleRec& c) {
    TCircleRec copy = c;
    (void)copy.IndexOf(-7);
    copy.AddPoint(3);
    copy.RemovePoint(3);
}
void Use(const TFaceRec& f) {
    static uint8_t map[MaxPoints];
    (void)f.SameVertexSet(f, map);
    TFaceRec copy = f;
    copy.Close();
}
void Use(const TSurfaceRec& s) {
    (void)IsSolidSurfaceKind(s);
}
void Use(const TTextLabel& t) {
    FUZZ_CHECK(t.Text().size() < size_t(TextLabelTextBytes));
}
void Use(const TFillRegion& f) {
    int n = f.PointCount();
    FUZZ_CHECK(n <= FillRegionMaxPoints);
    for (int i = 0; i < n; ++i)
        FUZZ_CHECK(f.points[i] >= 0 && f.points[i] < MaxPoints);
}
void Use(const TUserFunc& u) {
    FUZZ_CHECK(u.Body().size() < size_t(UserFuncBodyBytes));
    FUZZ_CHECK(u.Name().size() < size_t(UserFuncNameBytes));
}
void Use(const TTrace& t) {
    (void)t.Colour();
}
void Use(const TConic5Node& n) {
    TConic5Node copy = n;
    RotateFourPoints(&copy);
}

template <class R> void Chain(const uint8_t* data, size_t size, size_t storedBytes) {
    TBinaryReader r(data, size);
    while (r.Ok() && !r.AtEnd()) {
        R rec;
        if (!ReadRecord(r, &rec)) {
            FUZZ_CHECK(!r.Ok()); // a refusal always fails the reader
            break;
        }
        Use(rec);
        TBinaryWriter w;
        WriteRecord(w, rec);
        FUZZ_CHECK(w.Size() == storedBytes);
        R again;
        TBinaryReader back(w.Data());
        FUZZ_CHECK(ReadRecord(back, &again) && back.AtEnd());
        TBinaryWriter w2;
        WriteRecord(w2, again);
        FUZZ_CHECK(w2.Data() == w.Data());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Chain<TStep>(data, size, StepBytes);
    Chain<TPointAttr>(data, size, PointAttrBytes);
    Chain<TPointDef>(data, size, PointDefBytes);
    Chain<TSegmentRec>(data, size, SegmentRecBytes);
    Chain<TCircleRec>(data, size, CircleRecBytes);
    Chain<TFaceRec>(data, size, FaceRecBytes);
    Chain<TSurfaceRec>(data, size, SurfaceRecBytes);
    Chain<TTextLabel>(data, size, TextLabelBytes);
    Chain<TFillRegion>(data, size, FillRegionBytes);
    Chain<TUserFunc>(data, size, UserFuncBytes);
    Chain<TTrace>(data, size, TraceBytes);
    Chain<TConic5Node>(data, size, Conic5NodeBytes);
    return 0;
}
