// The forcing rules: after a new tile, every tile the vertex rules make unavoidable.
// Each tile's rules run as a small resumable program on an explicit stack; a tile a
// rule adds gets its own frame on top and runs to the end before its parent
// resumes: the depth-first order of a recursive walk (which decides the order of the
// stored moves) without a call stack as deep as the tiling.

#include <algorithm>

#include "special/penrose/PenroseTiling.h"

namespace kv {

namespace {

// Program counters: where each tile's rules start.
enum : int16_t {
    // Each start value leaves space for the steps that follow it: the kite's apex uses 0 to 3, the
    // long edge 20 to 23 and 30 to 35, the thin rhomb 80 to 91. A new step needs a number no other
    // case uses, since all programs share one switch.
    KiteApex = 0,
    KiteTail = 10,
    LongEdge = 20,
    DartNotch = 40,
    DartTip = 42,
    ThickRhomb = 60,
    ThinRhomb = 80,
};

} // namespace

// Yields a negative value when the far side is empty, which callers test. The tile must lie on the
// edge; for one that does not, side 0 is returned.
int16_t TPenroseTiling::OtherTile(int16_t edge, int16_t tile) const {
    const TPenroseEdge& e = edges_[static_cast<size_t>(edge)];
    return e.side[0] == tile ? e.side[1] : e.side[0];
}

// The range test comes first so that callers can pass the content of an edge side directly: an
// empty side is negative and simply counts as not of that kind.
bool TPenroseTiling::IsKind(int16_t tile, int16_t kind) const {
    return tile >= 0 && tile <= lastTile_ && tiles_[static_cast<size_t>(tile)].kind == kind;
}

// Gathers, in ascending tile order, up to `most` tiles of one kind that have the given vertex at
// the given corner, and rewinds f.i for the loop that follows. The list is a snapshot: tiles added
// while the frame waits are not in it, but they run rules of their own. f.list must have room for
// `most` entries.
void TPenroseTiling::Collect(TForceFrame& f, int corner, int16_t vertex, int16_t kind, int most) const {
    f.count = 0;
    for (int16_t t = 0; t <= lastTile_ && f.count < most; ++t) {
        const TPenroseTile& x = tiles_[static_cast<size_t>(t)];
        if (x.kind == kind && x.v[corner] == vertex) f.list[f.count++] = t;
    }
    f.i = 0;
}

// Only describes the tile to add; RunForcing does the attaching. The edge is remembered in the
// frame so that the next step can look up which tile sits on it, whether that tile was just added
// or was there before.
TPenroseTiling::TForceRequest TPenroseTiling::AttachOnEdge(TForceFrame& f, int16_t edge, int16_t side,
                                                           int16_t kind) {
    f.lastEdge = edge;
    TForceRequest r;
    r.what = TForceRequest::Attach;
    r.edge = edge;
    r.side = side;
    r.kind = kind;
    return r;
}

// Finds the edge joining x and y and asks for a tile on the given side of it. With `directed` set,
// the edge must also be stored as running from x, because the side number depends on that
// direction; the rhomb rules ask for this, the kite and dart rules do not.
TPenroseTiling::TForceRequest TPenroseTiling::AttachOn(TForceFrame& f, int16_t x, int16_t y, int16_t side,
                                                       int16_t kind, bool directed) {
    bool fromX = false;
    const int16_t e = FindEdge(x, y, &fromX);
    TForceRequest r;
    if (e < 0) {
        r.what = TForceRequest::Fail;
        r.code = CodeInconsistent;
        return r;
    }
    if (directed && !fromX) {
        r.what = TForceRequest::Fail;
        r.code = CodeSegmentsDisagree;
        return r;
    }
    return AttachOnEdge(f, e, side, kind);
}

// Returns 0 once the stack is empty, or the code of the first failure. A failure drops the waiting
// frames but does not take back tiles attached before it.
int16_t TPenroseTiling::RunForcing(int16_t tile, int16_t edge) {
    auto push = [this](int16_t t, int16_t e) {
        TForceFrame f;
        f.tile = t;
        f.edge = e;
        const bool rhombs = kind_ == TPenroseKind::Rhombs;
        const bool kind0 = tiles_[static_cast<size_t>(t)].kind == 0;
        f.pc = rhombs ? (kind0 ? ThickRhomb : ThinRhomb) : (kind0 ? KiteApex : DartNotch);
        stack_.push_back(f);
    };
    stack_.clear();
    push(tile, edge);
    while (!stack_.empty()) {
        // The request is returned by value, so it stays usable when a push below moves the frames
        // in memory. The reference passed to Resume must not be kept beyond this call.
        const TForceRequest r = Resume(stack_.back());
        if (r.what == TForceRequest::Fail) {
            stack_.clear();
            return r.code;
        }
        if (r.what == TForceRequest::Done) {
            stack_.pop_back();
            continue;
        }
        // Tile indices run from 0 to capacity_ - 1: with a capacity of 100 and lastTile_ at 99,
        // the next index would be 100 and the run ends with CodeNoRoom.
        if (lastTile_ + 1 > capacity_ - 1) {
            stack_.clear();
            return CodeNoRoom;
        }
        const int16_t result =
            AttachTile(r.edge, r.side, r.kind, r.kind == 0 ? rules_.kiteColour : rules_.dartColour);
        // Positive results are errors and end the whole run. Zero means lastTile_ is the new tile,
        // and a negative result leaves the stack as it is, so the same frame resumes at its next
        // step.
        if (result > 0) {
            stack_.clear();
            return result;
        }
        // A taken side is no failure; a new tile runs its own rules first.
        if (result == 0) push(lastTile_, r.edge);
    }
    return 0;
}

// Runs one frame until it needs a tile, fails or is done. A `break` goes round the loop to the
// step now in f.pc, while a `return` hands control to RunForcing. Each step must therefore set
// f.pc before returning a request, and whatever a later step needs must be in the frame, since
// locals are lost in between.
TPenroseTiling::TForceRequest TPenroseTiling::Resume(TForceFrame& f) {
    auto tile = [this](int16_t t) -> const TPenroseTile& { return tiles_[static_cast<size_t>(t)]; };
    auto fail = [](int16_t code) {
        TForceRequest r;
        r.what = TForceRequest::Fail;
        r.code = code;
        return r;
    };
    const TForceRequest done;
    const int16_t kite = 0, dart = 1;
    for (;;) {
        const TPenroseTile& T = tile(f.tile);
        switch (f.pc) {
        // --- a new kite: the apex, the tail, then the long edge it came on ------------
        case KiteApex:
            Collect(f, 2, T.v[2], kite, 5);
            // Three kites sharing v[2] are enough to force kites on both edges that meet there,
            // for each kite in the list. With fewer, the program goes straight to the tail.
            f.pc = f.count >= 3 ? 1 : KiteTail;
            break;
        case 1:
            if (f.i >= f.count) {
                f.pc = KiteTail;
                break;
            }
            f.pc = 2;
            return AttachOn(f, tile(f.list[f.i]).v[2], tile(f.list[f.i]).v[1], 0, kite, false);
        case 2:
            f.pc = 3;
            return AttachOn(f, tile(f.list[f.i]).v[2], tile(f.list[f.i]).v[3], 1, kite, false);
        case 3:
            ++f.i;
            f.pc = 1;
            break;
        case KiteTail: {
            const int16_t v = T.v[0];
            Collect(f, 0, v, kite, 2);
            if (f.count < 2) {
                f.pc = LongEdge;
                break;
            }
            // Puts the pair in order so that the darts go on the outer edges. If kite 4's v[3] is
            // kite 7's v[1], that edge lies between them; after the swap the darts go on 7's v[3]
            // and 4's v[1].
            if (tile(f.list[0]).v[3] == tile(f.list[1]).v[1]) std::swap(f.list[0], f.list[1]);
            f.pc = 11;
            return AttachOn(f, v, tile(f.list[0]).v[3], 0, dart, false);
        }
        case 11:
            f.pc = LongEdge;
            return AttachOn(f, T.v[0], tile(f.list[1]).v[1], 1, dart, false);

        // --- a long edge between a kite and a dart --------------------------------------
        case LongEdge: {
            const TPenroseEdge& e = edges_[static_cast<size_t>(f.edge)];
            // The rule needs a type 1 edge with a kite on one side and a dart on the other; an
            // open edge or two tiles of one kind end the frame.
            if (e.type != 1 || e.side[0] < 0 || e.side[1] < 0) return done;
            const int16_t k0 = tile(e.side[0]).kind, k1 = tile(e.side[1]).kind;
            if (k0 == k1) return done;
            f.k = k0 == kite ? e.side[0] : e.side[1];
            f.d = k0 == kite ? e.side[1] : e.side[0];
            // Lets one sequence serve both mirror images. With the kite on side 0, f.m is 1, so
            // f.m / 2 gives side 0 and 4 - f.m gives corner 3; with the kite on side 1, f.m is 3,
            // giving side 1 and corner 1.
            f.m = k0 == kite ? 1 : 3;
            f.pc = 21;
            return AttachOn(f, tile(f.d).v[0], tile(f.d).v[1], 1, kite, false);
        }
        case 21:
            f.s = edges_[static_cast<size_t>(f.lastEdge)].side[1];
            if (f.s < 0) return fail(CodeInconsistent);
            f.i = 0;
            f.pc = 22;
            break;
        case 22:
            // Walks round the v[2] of the kite found on the dart's edge: each pass asks for a kite
            // across v[2]-v[1] and moves on to the tile there. Four passes after the first kite
            // make five around the vertex.
            if (f.i >= 4) {
                f.pc = 30;
                break;
            }
            f.pc = 23;
            return AttachOn(f, tile(f.s).v[2], tile(f.s).v[1], 0, kite, false);
        case 23:
            f.s = edges_[static_cast<size_t>(f.lastEdge)].side[0];
            if (f.s < 0) return fail(CodeInconsistent);
            ++f.i;
            f.pc = 22;
            break;
        case 30:
            f.pc = 31;
            return AttachOn(f, tile(f.k).v[2], tile(f.k).v[f.m], static_cast<int16_t>(f.m / 2), kite, false);
        case 31:
            // Steps across the edge just asked for to the tile next to f.k; the two darts that
            // follow are placed against that tile, not against f.k.
            f.t = OtherTile(f.lastEdge, f.k);
            if (f.t < 0) return fail(CodeInconsistent);
            f.pc = 32;
            return AttachOn(f, tile(f.t).v[2], tile(f.t).v[f.m], static_cast<int16_t>(f.m / 2), dart, false);
        case 32:
            f.pc = 33;
            return AttachOn(f, tile(f.t).v[0], tile(f.t).v[4 - f.m], static_cast<int16_t>(f.m / 2), dart,
                            false);
        case 33:
            // Moves on to the tile across the last edge, then asks for darts on both of its edges
            // that meet at v[3], the same pair the tip rule uses.
            f.u = OtherTile(f.lastEdge, f.t);
            if (f.u < 0) return fail(CodeInconsistent);
            f.pc = 34;
            return AttachOn(f, tile(f.u).v[0], tile(f.u).v[3], 0, dart, false);
        case 34:
            f.pc = 35;
            return AttachOn(f, tile(f.u).v[2], tile(f.u).v[3], 1, dart, false);
        case 35:
            return done;

        // --- a new dart: kites in its notch, the tip, then the long edge ----------------
        case DartNotch:
            // These two kites are asked for with every new dart, without looking at its
            // neighbours: one on each edge that meets at v[1].
            f.pc = DartNotch + 1;
            return AttachOn(f, T.v[0], T.v[1], 1, kite, false);
        case DartNotch + 1:
            f.pc = DartTip;
            return AttachOn(f, T.v[2], T.v[1], 0, kite, false);
        case DartTip:
            Collect(f, 3, T.v[3], dart, 5);
            // Four darts sharing v[3] are needed here, where the kite's apex rule needs three.
            f.pc = f.count >= 4 ? DartTip + 1 : LongEdge;
            break;
        case DartTip + 1:
            if (f.i >= f.count) {
                f.pc = LongEdge;
                break;
            }
            f.pc = DartTip + 2;
            return AttachOn(f, tile(f.list[f.i]).v[0], tile(f.list[f.i]).v[3], 0, dart, false);
        case DartTip + 2:
            f.pc = DartTip + 3;
            return AttachOn(f, tile(f.list[f.i]).v[2], tile(f.list[f.i]).v[3], 1, dart, false);
        case DartTip + 3:
            ++f.i;
            f.pc = DartTip + 1;
            break;

        // --- rhombs ---------------------------------------------------------------------
        case ThickRhomb:
        case ThinRhomb: {
            const bool thin = f.pc == ThinRhomb;
            // The four edges in the direction they must be stored. The middle two run the other
            // way in a thin rhomb, which also swaps the outer side: the neighbour across f.e[1] is
            // on side 0 of a thick rhomb but on side 1 of a thin one.
            const int16_t ends[4][2] = {{T.v[0], T.v[1]},
                                        {thin ? T.v[1] : T.v[2], thin ? T.v[2] : T.v[1]},
                                        {thin ? T.v[3] : T.v[2], thin ? T.v[2] : T.v[3]},
                                        {T.v[0], T.v[3]}};
            for (int k = 0; k < 4; ++k) {
                bool fromFirst = false;
                f.e[k] = FindEdge(ends[k][0], ends[k][1], &fromFirst);
                if (f.e[k] < 0) return fail(CodeInconsistent);
                if (!fromFirst) return fail(CodeSegmentsDisagree);
            }
            if (!thin) {
                // A thin rhomb across the first edge forces a thick one across the second, and
                // then a thin one against that. Steps 2 to 4 repeat this in mirror image, starting
                // from the fourth edge.
                if (IsKind(edges_[static_cast<size_t>(f.e[0])].side[1], 1)) {
                    f.pc = ThickRhomb + 1;
                    return AttachOnEdge(f, f.e[1], 0, 0);
                }
                f.pc = ThickRhomb + 2;
                break;
            }
            // A thin rhomb gets thick ones across both edges at v[2] whatever its neighbours are;
            // the later steps depend on what lies across the two edges at v[0].
            f.pc = ThinRhomb + 1;
            return AttachOnEdge(f, f.e[1], 1, 0);
        }
        case ThickRhomb + 1:
            f.s = edges_[static_cast<size_t>(f.e[1])].side[0];
            if (f.s < 0) return fail(CodeInconsistent);
            f.pc = ThickRhomb + 2;
            return AttachOn(f, tile(f.s).v[0], tile(f.s).v[3], 0, 1, true);
        case ThickRhomb + 2:
            if (IsKind(edges_[static_cast<size_t>(f.e[3])].side[0], 1)) {
                f.pc = ThickRhomb + 3;
                return AttachOnEdge(f, f.e[2], 1, 0);
            }
            return done;
        case ThickRhomb + 3:
            f.s = edges_[static_cast<size_t>(f.e[2])].side[1];
            if (f.s < 0) return fail(CodeInconsistent);
            f.pc = ThickRhomb + 4;
            return AttachOn(f, tile(f.s).v[0], tile(f.s).v[1], 1, 1, true);
        case ThickRhomb + 4:
            return done;

        case ThinRhomb + 1:
            f.pc = ThinRhomb + 2;
            return AttachOnEdge(f, f.e[2], 0, 0);
        case ThinRhomb + 2:
            f.a = edges_[static_cast<size_t>(f.e[0])].side[1];
            f.b = edges_[static_cast<size_t>(f.e[3])].side[0];
            // A thin neighbour across one edge at v[0] forces a thick rhomb across the other. The
            // side is then read again, because the value taken before the request may have been
            // that of an empty side.
            if (IsKind(f.a, 1)) {
                f.pc = ThinRhomb + 3;
                return AttachOnEdge(f, f.e[3], 0, 0);
            }
            f.pc = ThinRhomb + 4;
            break;
        case ThinRhomb + 3:
            f.b = edges_[static_cast<size_t>(f.e[3])].side[0];
            f.pc = ThinRhomb + 4;
            break;
        case ThinRhomb + 4:
            if (IsKind(f.b, 1)) {
                f.pc = ThinRhomb + 5;
                return AttachOnEdge(f, f.e[0], 1, 0);
            }
            f.pc = ThinRhomb + 6;
            break;
        case ThinRhomb + 5:
            f.a = edges_[static_cast<size_t>(f.e[0])].side[1];
            f.pc = ThinRhomb + 6;
            break;
        case ThinRhomb + 6:
            // A thick neighbour gets another thick rhomb on its v[2]-v[3] edge, and that one a
            // thin rhomb. Steps 8 and 9 do the same for f.b with corners and sides mirrored.
            if (IsKind(f.a, 0)) {
                f.pc = ThinRhomb + 7;
                return AttachOn(f, tile(f.a).v[2], tile(f.a).v[3], 1, 0, true);
            }
            f.pc = ThinRhomb + 8;
            break;
        case ThinRhomb + 7:
            f.s = edges_[static_cast<size_t>(f.lastEdge)].side[1];
            if (f.s < 0) return fail(CodeInconsistent);
            f.pc = ThinRhomb + 8;
            return AttachOn(f, tile(f.s).v[0], tile(f.s).v[1], 1, 1, true);
        case ThinRhomb + 8:
            if (IsKind(f.b, 0)) {
                f.pc = ThinRhomb + 9;
                return AttachOn(f, tile(f.b).v[2], tile(f.b).v[1], 0, 0, true);
            }
            f.pc = ThinRhomb + 10;
            break;
        case ThinRhomb + 9:
            f.s = edges_[static_cast<size_t>(f.lastEdge)].side[0];
            if (f.s < 0) return fail(CodeInconsistent);
            f.pc = ThinRhomb + 10;
            return AttachOn(f, tile(f.s).v[0], tile(f.s).v[3], 0, 1, true);
        case ThinRhomb + 10:
            // Only when both neighbours at v[0] are thick is one more thick rhomb forced, across
            // the v[0]-v[1] edge of f.a.
            if (IsKind(f.a, 0) && IsKind(f.b, 0)) {
                f.pc = ThinRhomb + 11;
                return AttachOn(f, tile(f.a).v[0], tile(f.a).v[1], 1, 0, true);
            }
            return done;
        case ThinRhomb + 11:
            return done;
        default:
            return done;
        }
    }
}

} // namespace kv
