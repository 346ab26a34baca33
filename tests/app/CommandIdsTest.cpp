// Every window kind's menu and accelerator ids against its command table: each id
// the user can reach has a handler (or an enabler that greys it on purpose), and
// each handler can be reached from the kind's menu or keys, unless the kind says
// why not. A misspelt id in a resource or in the code shows up here.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/FigrFrame.h"
#include "framework/ColWin.h"
#include "framework/CommandIds.h"
#include "framework/NoteWin.h"
#include "framework/OLMWin.h"
#include "framework/PreWin.h"
#include "framework/StyleSlots.h"
#include "framework/TextWin.h"
#include "solidview/FigrRMWin.h"
#include "special/FigrGWin.h"
#include "special/FigrTWin.h"
#include "special/FigrUWin.h"
#include "special/FigrVWin.h"
#include "special/FigrWWin.h"
#include "special/PenrWin.h"
#include "special/RGBWin.h"
#include "sphere/FigrSMWin.h"
#include "view/ViewTestWin.h"

using namespace kv;

namespace {

void CollectMenuIds(const std::vector<TMenuItem>& items, std::set<int>* ids) {
    for (const TMenuItem& item : items) {
        if (item.kind == TMenuItem::Kind::Command) ids->insert(item.id);
        CollectMenuIds(item.items, ids);
    }
}

// The items a menu resource marks greyed.
void CollectGreyedIds(const std::vector<TMenuItem>& items, std::set<int>* ids) {
    for (const TMenuItem& item : items) {
        if (item.kind == TMenuItem::Kind::Command && !item.enabled) ids->insert(item.id);
        CollectGreyedIds(item.items, ids);
    }
}

std::set<int> Range(int first, int last) {
    std::set<int> ids;
    for (int id = first; id <= last; ++id)
        ids.insert(id);
    return ids;
}

std::set<int> Join(std::initializer_list<std::set<int>> sets) {
    std::set<int> all;
    for (const std::set<int>& s : sets)
        all.insert(s.begin(), s.end());
    return all;
}

// What every document window inherits from the levels below the window kinds.
const std::set<int> FileCommands = {CmOpenId,        CmSaveId,          CmSaveAsId,
                                    CmSetPasswordId, CmShowAuthorId,    CmPrintFormatId,
                                    CmCloseId,       CmCloseDocumentId, IdExit};
const std::set<int> FontSlotCommands = Range(FontCommandBase, FontCommandBase + FontSlotCount - 1);
const std::set<int> BackgroundCommands = {CmOpenBackgroundId, CmPasteBackgroundId, CmRemoveBackgroundId};

struct TKindCase {
    const char* kind;
    std::function<std::unique_ptr<TFrameWindow>()> make;
    // Handlers the kind inherits but leaves out of its menu and keys on purpose.
    std::set<int> notOffered;
    // For a window without a menu of its own: the commands its handlers must be
    // (the ones the window kinds above it put into their menus).
    std::set<int> offeredToKinds;
    // A kind whose menu shows the commands it does not run yet greyed names that
    // menu: its greyed items, and their keys, may lack a handler.
    const char* greyedUnbuiltMenu = nullptr;
};

// The Voronoi menu carries a few of the plane window's commands: the rest of the
// plane's handlers stay, unreachable, under it. Its own items are still checked for
// handlers below.
// The same holds for the guessing game's and the colour demo's menus.
std::set<int> PlaneHandlersNotOffered(TFrameWindow&& w) {
    std::set<int> reachable;
    CollectMenuIds(w.MenuBar(), &reachable);
    for (const TAccelEntry& a : w.Accelerators())
        reachable.insert(a.id);
    std::set<int> left;
    for (int id : w.Commands().HandlerIds())
        if (!reachable.count(id)) left.insert(id);
    return left;
}

// What the spherical windows inherit from the levels below without offering it, as the
// plane's menus leave it out too: the document window's own close, exit, label toggle,
// background picture, macro-defaults, delay and colour-count commands, the unused font
// and colour slots and the help of the measurements and the macro window (the macro
// window shows it as its main help).
std::set<int> SphereNotOffered() {
    return Join({
        {49, 56, 112, 356, 357, 360, 361, 372, 373, IdExit, 341, 342},
        {63, 64, 67, 68, 69},
        Range(204, 210),
        {212},
        // The plane's view: view dialog, equal scales, previous view, pans, grid and
        // grid lines, the axes' scale font, the pi sign and solid arrows (the sphere's
        // view centre stays on the sphere and its axes carry no scale).
        {61, 73, 103, 104, 110, 111, 117, 150, 151},
        Range(320, 325),
        // Figures of the plane or of space only: rays and their mouse mode, the vector
        // sum, the triangle ALA, the polygons of FIG2MENU, Apollonius, the subfigure
        // copy, three relative coordinates, the hyperbolic hiding options and the
        // coasters.
        {127, 792, 673, 702, 707, 708, 710, 711, 883, 768, 95, 796, 877, 878, 7778},
        // The solid window's commands on the 3-D view level: arrows, the stepped pyramid
        // of cubes, altitudes to planes, ray tracing and its highlights, the library.
        {118, 659, 671, 854, 855, 859},
    });
}

std::set<int> VoronoiNotOffered() {
    return PlaneHandlersNotOffered(TFigrVWin(nullptr, "sem nome1.vor"));
}

// The solid window carries the construction engine's shared items and its own; the
// engine's handlers of plane figures stay, unreachable, under it, as under Voronoi.
std::set<int> SolidNotOffered() {
    return PlaneHandlersNotOffered(TFigrRMWin(nullptr, "sem nome1.kv3"));
}

std::vector<TKindCase> KindCases() {
    const std::set<int> kindCommands = Join({
        FileCommands,
        FontSlotCommands,
        BackgroundCommands,
        {CmNewId, CmNumberFormatId, CmAnimationDelayId, CmPictureSizeId, CmCopyBitmapId, CmDrawInBlackId,
         CmColorChangesCountId, CmUseDefaultsId, CmNotepadId, CmHelpId, CmPrintId, CmSimultaneousPrintId,
         CmPrinterSetupId},
        Range(CmHelpSectionFirstId, CmHelpSectionLastId),
        Range(CmColorSlotFirstId, CmColorSlotLastId),
    });
    // The text window's own font command replaces font slot 1; the other slots,
    // protection and closing the document belong to the figure windows.
    std::set<int> textNotOffered =
        Join({FontSlotCommands, {CmSetPasswordId, CmShowAuthorId, CmCloseDocumentId, IdExit}});
    textNotOffered.erase(CmTextFontId);
    // The colour picker only hides itself ("&Fechar").
    std::set<int> pickerNotOffered = Join({FileCommands, FontSlotCommands, BackgroundCommands});
    pickerNotOffered.erase(CmCloseId);
    // The Penrose menus carry only the framework items their window uses: fonts,
    // axes and grid, number format, protection, the slots beyond the bars' colour and
    // the later help sections stay out.
    const std::set<int> penroseNotOffered = Join({
        {49,  56,  72,  73,  76,  77,  78,  100, 101, 103, 105, 109, 110, 112,   113,
         117, 150, 151, 220, 320, 356, 357, 360, 361, 372, 373, 877, 878, IdExit},
        FontSlotCommands,
        Range(206, 214),
        Range(335, 342),
    });
    std::set<int> kitesNotOffered = penroseNotOffered, rhombsNotOffered = penroseNotOffered;
    kitesNotOffered.insert(71);   // the kites' "&Sólido" is the window's own 946
    rhombsNotOffered.insert(946); // the rhombs' "&Sólido" is the framework's 71
    rhombsNotOffered.insert(104); // the view dialog is in the kites' menu only
    // The rhombs' library holds the star and the single rhombs only.
    for (int id : {930, 932, 933, 934, 935, 936, 937, 938, 939})
        rhombsNotOffered.insert(id);
    // The spherical window leaves out the plane's view dialogs and pans (its view
    // centre stays on the sphere's), the grid, solid arrows, auto-extension, the
    // background picture, the protection fonts and the coaster game.
    const std::set<int> sphereNotOffered = SphereNotOffered();
    return {
        {"spherical window",
         [] { return std::make_unique<TFigrSMWin>(nullptr, "sem nome1.kvs"); },
         sphereNotOffered,
         {},
         "FIGSMENU"},
        {"spherical macro window",
         [] { return std::make_unique<TFigrSWin>(nullptr, "macro"); },
         sphereNotOffered,
         {},
         "FIGSMENU"},
        {"launcher", [] { return std::make_unique<TFigrFrame>(nullptr, "Korvane"); }, {}, {}},
        {"framework window", [] { return std::make_unique<TOLMWin>(nullptr, "name.ext"); }, {}, kindCommands},
        {"text window",
         [] { return std::make_unique<TTextWin>(nullptr, "texto", "a.txt", "", 0); },
         textNotOffered,
         {}},
        {"notepad",
         [] { return std::make_unique<TNoteWin>(nullptr, "notas", "n.txt", "", 0); },
         textNotOffered,
         {}},
        {"colour picker", [] { return std::make_unique<TColWin>(nullptr, "color"); }, pickerNotOffered, {}},
        // The view's test window offers only the view's items.
        {"view test window",
         [] { return std::make_unique<kvtest::TViewTestWin>(); },
         Join({kindCommands, {kv::CmEqualScalesId, kv::CmResetViewId}}),
         {}},
        {"kites window",
         [] { return std::make_unique<TPenrWin>(nullptr, "sem nome1.kit", TPenroseKind::Kites); },
         kitesNotOffered,
         {}},
        {"rhombs window",
         [] { return std::make_unique<TPenrWin>(nullptr, "sem nome1.rho", TPenroseKind::Rhombs); },
         rhombsNotOffered,
         {}},
        {"voronoi window",
         [] { return std::make_unique<TFigrVWin>(nullptr, "sem nome1.vor"); },
         VoronoiNotOffered(),
         {}},
        {"guessing window",
         [] { return std::make_unique<TFigrGWin>(nullptr, "guess"); },
         PlaneHandlersNotOffered(TFigrGWin(nullptr, "guess")),
         {}},
        {"colour demo window",
         [] { return std::make_unique<TRGBWin>(nullptr, "RVA demo"); },
         PlaneHandlersNotOffered(TRGBWin(nullptr, "RVA demo")),
         {}},
        // The tilings windows carry a few of the plane window's commands, as Voronoi.
        {"euclidean tilings window",
         [] { return std::make_unique<TFigrTWin>(nullptr, "sem nome.kv2"); },
         PlaneHandlersNotOffered(TFigrTWin(nullptr, "sem nome.kv2")),
         {}},
        {"hyperbolic tilings window",
         [] { return std::make_unique<TFigrUWin>(nullptr, "sem nome.kvh"); },
         PlaneHandlersNotOffered(TFigrUWin(nullptr, "sem nome.kvh")),
         {}},
        {"spherical tilings window",
         [] { return std::make_unique<TFigrWWin>(nullptr, "sem nome.kvs"); },
         PlaneHandlersNotOffered(TFigrWWin(nullptr, "sem nome.kvs")),
         {}},
        {"solid window",
         [] { return std::make_unique<TFigrRMWin>(nullptr, "sem nome1.kv3"); },
         SolidNotOffered(),
         {}},
    };
}

TEST(CommandIds, MenusKeysAndHandlersMatchForEveryWindowKind) {
    for (const TKindCase& c : KindCases()) {
        SCOPED_TRACE(c.kind);
        std::unique_ptr<TFrameWindow> w = c.make();
        const TCommandTable& table = w->Commands();
        std::set<int> reachable;
        CollectMenuIds(w->MenuBar(), &reachable);
        for (const TAccelEntry& a : w->Accelerators())
            reachable.insert(a.id);
        if (c.offeredToKinds.empty()) {
            EXPECT_FALSE(reachable.empty()) << "no menu";
        }

        std::set<int> greyedUnbuilt;
        if (c.greyedUnbuiltMenu) {
            const TMenuTemplate* menu = FindMenuTemplate(c.greyedUnbuiltMenu);
            ASSERT_NE(menu, nullptr);
            CollectGreyedIds(menu->items, &greyedUnbuilt);
        }
        for (int id : reachable)
            EXPECT_TRUE(table.FindHandler(id) || table.FindEnabler(id) || greyedUnbuilt.count(id))
                << "menu or key " << id << " has no handler";
        // A greyed item is greyed for want of its handler: once that lands, the mark goes.
        for (int id : greyedUnbuilt)
            EXPECT_FALSE(table.FindHandler(id)) << id << " is handled but still greyed";
        for (int id : table.HandlerIds()) {
            bool expected = c.offeredToKinds.empty() ? reachable.count(id) || c.notOffered.count(id)
                                                     : c.offeredToKinds.count(id) != 0;
            EXPECT_TRUE(expected) << "handler " << id << " cannot be reached";
        }
        // The lists themselves stay true: a command left out is really not offered,
        // and every command offered to the kinds above is handled.
        for (int id : c.notOffered) {
            EXPECT_FALSE(reachable.count(id)) << id << " is offered after all";
            EXPECT_TRUE(table.FindHandler(id)) << id << " is not even handled";
        }
        for (int id : c.offeredToKinds)
            EXPECT_TRUE(table.FindHandler(id)) << "command " << id << " for the window kinds has no handler";
    }
}

} // namespace
