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
#include "framework/NoteWin.h"
#include "framework/OLMWin.h"
#include "framework/PreWin.h"
#include "framework/StyleSlots.h"
#include "framework/TextWin.h"
#include "solidview/FigrQWin.h"
#include "special/FigrVWin.h"
#include "special/PenrWin.h"
#include "view/ViewTestWin.h"

using namespace kv;

namespace {

void CollectMenuIds(const std::vector<TMenuItem>& items, std::set<int>* ids) {
    for (const TMenuItem& item : items) {
        if (item.kind == TMenuItem::Kind::Command) ids->insert(item.id);
        CollectMenuIds(item.items, ids);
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
};

// The handlers a window keeps that neither its menu nor its keys reach.
std::set<int> UnreachableHandlers(TFrameWindow& w) {
    std::set<int> reachable;
    CollectMenuIds(w.MenuBar(), &reachable);
    for (const TAccelEntry& a : w.Accelerators())
        reachable.insert(a.id);
    std::set<int> left;
    for (int id : w.Commands().HandlerIds())
        if (!reachable.count(id)) left.insert(id);
    return left;
}

// The Voronoi menu carries a few of the plane window's commands: the rest of the
// plane's handlers stay, unreachable, under it. Its own items are still checked for
// handlers below.
std::set<int> VoronoiNotOffered() {
    TFigrVWin w(nullptr, "sem nome1.vor");
    return UnreachableHandlers(w);
}

// The solid window carries the construction engine's shared items and its own; the
// engine's handlers of plane figures stay, unreachable, under it, as under Voronoi.
std::set<int> SolidNotOffered() {
    TFigrQWin w(nullptr, "sem nome1.kv3", false);
    return UnreachableHandlers(w);
}

std::vector<TKindCase> Cases() {
    const std::set<int> kindCommands = Join({
        FileCommands,
        FontSlotCommands,
        BackgroundCommands,
        {CmNewId, CmNumberFormatId, CmAnimationDelayId, CmPictureSizeId, CmCopyBitmapId, CmDrawInBlackId,
         CmColorChangesCountId, CmMacroDefaultsId, CmNotepadId, CmMainHelpId, CmPrintId,
         CmSimultaneousPrintId, CmPrinterSetupId},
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
    return {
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
        {"solid window",
         [] { return std::make_unique<TFigrQWin>(nullptr, "sem nome1.kv3", false); },
         SolidNotOffered(),
         {}},
    };
}

TEST(CommandIds, MenusKeysAndHandlersMatchForEveryWindowKind) {
    for (const TKindCase& c : Cases()) {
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

        for (int id : reachable)
            EXPECT_TRUE(table.FindHandler(id) || table.FindEnabler(id))
                << "menu or key " << id << " has no handler";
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
