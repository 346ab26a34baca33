// The module of the commands that open a do/undo dialog, on a host double: each
// opens its dialog with the suggested texts, the dialog command and the undo type
// of the geometry, and does nothing where the Euclidean or hyperbolic plane has no
// such object, without a suggestion or without room.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/CommandIds.h"
#include "plane/commands/ModelessCommands.h"
#include "plane/support/CommandHostRig.h"

using namespace kv;
using kvtest::TCommandRig;

namespace {

// Checks which do/undo dialog each TModelessCommands command requests, and when it requests none.
// The host double turns each request into one of these records instead of making a window, so a
// test reads the outcome from the opened list. The defaulted comparison covers the resource, both
// numbers and both texts. The double also answers the module's questions about geometry, room and
// axes, and its answer to whether a dialog was made comes from that same list. A figure has to be
// built before the command runs, because the suggested texts come from it.
struct TOpenedDialog {
    std::string resource;
    int16_t command, undoType;
    std::string text1, text2;
    bool operator==(const TOpenedDialog&) const = default;
};

class TModelessHostDouble : public kvtest::TStepHostDouble<TModelessHost> {
public:
    // The same flag goes to the base and to the member behind IsHyperbolic, so the rig's figure
    // and the module's view of the geometry start out in agreement.
    explicit TModelessHostDouble(bool hyperbolicWindow)
        : TStepHostDouble(hyperbolicWindow), hyperbolic(hyperbolicWindow) {}
    bool IsHyperbolic() const override { return hyperbolic; }
    // The query is const, which is why roomAsked is mutable. The answer is the same for every
    // amount; the amounts are recorded for the test of the parallels.
    bool HasRoomFor(int points, int segments) const override {
        roomAsked.push_back({points, segments});
        return room;
    }
    bool AxesShown() const override { return axes; }
    void ShowAxes() override {
        axes = true;
        ++axesShown;
    }
    // Becomes true once a dialog of that name has been requested and stays so, since nothing
    // removes entries from opened.
    bool DialogMade(const char* resource) const override {
        for (const TOpenedDialog& d : opened)
            if (d.resource == resource) return true;
        return false;
    }
    void ShowDoUndoDialog(const TDoUndoRequest& r) override {
        opened.push_back({r.resource, r.command, r.undoType, r.texts[0], r.texts[1]});
    }
    // This dialog comes without a request structure, so its record has zero numbers and empty
    // texts.
    void ShowPoincareDialog() override { opened.push_back({"POINCARE", 0, 0, {}, {}}); }

    bool hyperbolic;
    bool room = true;
    bool axes = false;
    int axesShown = 0;
    mutable std::vector<std::pair<int, int>> roomAsked;
    std::vector<TOpenedDialog> opened;
};

// Two lines AB and CD with E off both.
void TwoLinesAndAPoint(TCommandRig& r, bool hyperbolic) {
    // In the hyperbolic case all coordinates shrink to a tenth, which keeps the shape but brings
    // the points within 1 of the origin: B goes from (4, 0) to (0.4, 0) and D from (3, 3) to (0.3,
    // 0.3).
    const Real s = hyperbolic ? 0.1L : 1;
    const int16_t a = r.Point(0, 0), b = r.Point(4 * s, 0), c = r.Point(0, 2 * s), d = r.Point(3 * s, 3 * s);
    // The fifth point made, hence E. At (1, -2) it lies below AB, which runs along y = 0, and off
    // CD, which rises from (0, 2) to (3, 3).
    r.Point(1 * s, -2 * s);
    r.Line(a, b);
    r.Line(c, d);
}

TEST(ModelessModule, EachCommandOpensItsDialogWithTheSuggestedTexts) {
    using M = TModelessCommands;
    // The numbers are compared in every row, the texts only for XYINPUT and POLYPT. Elsewhere the
    // texts are examples, and editing them changes no result. The parallels appear twice because
    // the same menu command must send 2 and 115 in the Euclidean plane but 19 and 119 in the
    // hyperbolic one.
    const struct {
        bool hyperbolic;
        int id;
        TOpenedDialog dialog;
    } cases[] = {
        {false, CmCoordinatesId, {"XYINPUT", 13, 122, "0.0", "0.0"}},
        {false, M::CmParallelsId, {"PARA", 2, 115, "AB", "E"}},
        {true, M::CmParallelsId, {"PARA", 19, 119, "AB", "E"}},
        {true, M::CmCommonPerpendicularId, {"COMMPERP", 22, 139, "AB", "CD"}},
        {false, M::CmAttachFigureId, {"GLUE2", 15, 155, "AB", "CD"}},
        {false, M::CmPointOnPolygonId, {"POLYPT", 18, 204, "CDE", "1.75"}},
        {true, M::CmHypercycleId, {"EQUIDIST", 20, 130, "AB", "E"}},
        {true, M::CmHorocycleId, {"HOROCYC", 21, 138, "AB", "B"}},
        {false, M::CmPoincareId, {"POINCARE", 0, 0, "-", "-"}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.dialog.resource + (t.hyperbolic ? " hyperbolic" : " Euclidean"));
        TModelessHostDouble host(t.hyperbolic);
        TwoLinesAndAPoint(host.rig, t.hyperbolic);
        TModelessCommands module(host);
        kvtest::TModuleTarget<TModelessCommands> window(module);
        ASSERT_TRUE(window.Run(t.id));
        ASSERT_EQ(host.opened.size(), 1u);
        const TOpenedDialog& got = host.opened[0];
        EXPECT_EQ(got.resource, t.dialog.resource);
        EXPECT_EQ(got.command, t.dialog.command);
        EXPECT_EQ(got.undoType, t.dialog.undoType);
        // The record of this dialog has empty texts, so the checks below would fail for it.
        if (t.dialog.resource == "POINCARE") continue;
        // The suggestions are the lookups' own; they must name something.
        EXPECT_FALSE(got.text1.empty());
        EXPECT_FALSE(got.text2.empty());
        if (t.dialog.resource == "XYINPUT" || t.dialog.resource == "POLYPT") {
            EXPECT_EQ(got, t.dialog);
        }
    }
}

TEST(ModelessModule, NothingOpensWhereTheGeometryOrTheFigureHasNoRoomForIt) {
    using M = TModelessCommands;
    const struct {
        bool hyperbolic;
        int id;
        const char* why;
        // A plain function pointer, so the lambdas in the table cannot capture. The first four
        // rows prepare nothing, as the geometry alone must stop the command.
        void (*prepare)(TModelessHostDouble&);
    } cases[] = {
        {false, M::CmCommonPerpendicularId, "Euclidean", [](TModelessHostDouble&) {}},
        {false, M::CmHypercycleId, "Euclidean", [](TModelessHostDouble&) {}},
        {false, M::CmHorocycleId, "Euclidean", [](TModelessHostDouble&) {}},
        {true, M::CmAttachFigureId, "hyperbolic", [](TModelessHostDouble&) {}},
        {false, M::CmParallelsId, "no room", [](TModelessHostDouble& h) { h.room = false; }},
        {true, M::CmHypercycleId, "a full table",
         [](TModelessHostDouble& h) {
             // Reserves one hypercycle at a time until the last index reaches the cap, leaving the
             // rest of the figure able to serve the command. The full table is then the one
             // obstacle.
             while (h.rig.Figure().LastHypercycle() < h.rig.Figure().HypercycleCap())
                 h.rig.Figure().ReserveObjects(0, 0, 0, 1, 0);
         }},
        {true, M::CmHorocycleId, "a full table",
         [](TModelessHostDouble& h) {
             // The same for horocycles, which are the fifth count of ReserveObjects.
             while (h.rig.Figure().LastHorocycle() < h.rig.Figure().HorocycleCap())
                 h.rig.Figure().ReserveObjects(0, 0, 0, 0, 1);
         }},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(std::to_string(t.id) + " " + t.why);
        TModelessHostDouble host(t.hyperbolic);
        TwoLinesAndAPoint(host.rig, t.hyperbolic);
        // Must follow the building of the figure and come before the command, so that the obstacle
        // is met by a figure that would otherwise do.
        t.prepare(host);
        TModelessCommands module(host);
        kvtest::TModuleTarget<TModelessCommands>(module).Run(t.id);
        EXPECT_TRUE(host.opened.empty());
        // The command gives up silently: no message code may be shown either.
        EXPECT_TRUE(host.rig.shown.empty());
    }
    // An empty figure suggests nothing; a figure of two points names no polygon.
    for (int id : {M::CmParallelsId, M::CmAttachFigureId, M::CmPointOnPolygonId}) {
        // Room stays granted and the plane is Euclidean, so the lack of a suggestion is what stops
        // these commands. Two points without a line leave nothing to name for parallels or for
        // attaching, and a polygon needs three points.
        TModelessHostDouble host(false);
        host.rig.Point(0, 0);
        host.rig.Point(1, 0);
        TModelessCommands module(host);
        kvtest::TModuleTarget<TModelessCommands>(module).Run(id);
        EXPECT_TRUE(host.opened.empty()) << id;
    }
}

TEST(ModelessModule, ParallelsAskForRoomByGeometryAndTheFirstPointDialogShowsTheAxes) {
    for (bool hyperbolic : {false, true}) {
        TModelessHostDouble host(hyperbolic);
        TwoLinesAndAPoint(host.rig, hyperbolic);
        TModelessCommands module(host);
        module.CmParallels();
        // The hyperbolic plane has two limiting parallels through a point, the Euclidean one a
        // single parallel, so room is asked for two points and two segments or for one of each.
        // The comparison below also proves that room is asked just once.
        const int more = hyperbolic ? 2 : 1;
        EXPECT_EQ(host.roomAsked, (std::vector<std::pair<int, int>>{{more, more}}));
    }
    // This host has an empty figure, and the coordinates dialog must open all the same.
    TModelessHostDouble host(false);
    TModelessCommands module(host);
    module.CmPointByCoordinates();
    module.CmPointByCoordinates();
    // The second call leaves the axes alone, as they are already shown and the dialog is already
    // made.
    EXPECT_EQ(host.axesShown, 1);
    // Hidden again after the dialog was made, the axes stay hidden.
    host.axes = false;
    // Here the axes are off but opened already holds XYINPUT, so DialogMade answers true and the
    // axes are not forced back on.
    module.CmPointByCoordinates();
    EXPECT_EQ(host.axesShown, 1);
    // Every call still requests the dialog, also when it was made before.
    EXPECT_EQ(host.opened.size(), 3u);
}

} // namespace
