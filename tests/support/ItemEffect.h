#pragma once
// What a user could notice of a window, taken before and after a menu item's command,
// so that a sweep over the menus finds an enabled item that does nothing at all: the
// dialogs, prompts, message boxes and file dialogs asked; the document's flags and
// title; the figure's history and tables; the window's picture; the menu's grey, check
// and text states; the windows on the screen; the clipboard; the settings file the
// window would write; and the document it would save. Each part is kept as a short
// digest, so a snapshot is cheap to take and compare. ChooseNoticed runs one item of a
// sweep under that watch.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QImage>
#include <QTemporaryDir>

#include "engine/win/Figr11Win.h"
#include "engine/win/FigrWin.h"
#include "engine/win/FuncWin.h"
#include "engine/win/GraphWin.h"
#include "engine/win/MacWin.h"
#include "framework/ColWin.h"
#include "framework/KindSettings.h"
#include "framework/NoteWin.h"
#include "framework/OLMWin.h"
#include "framework/TextWin.h"
#include "platform/Bitmap.h"
#include "platform/Clipboard.h"
#include "platform/PaintDc.h"
#include "platform/Printer.h"
#include "support/ScriptedMessages.h"

namespace kvtest {

// FNV-1a, 64 bits: enough to tell two states apart.
class TDigest {
public:
    TDigest& Add(const void* data, size_t n) {
        const auto* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < n; ++i)
            h_ = (h_ ^ p[i]) * 1099511628211ull;
        return *this;
    }
    TDigest& Add(const std::string& s) {
        Add(s.data(), s.size());
        return Add<uint32_t>(static_cast<uint32_t>(s.size()));
    }
    template <class T> TDigest& Add(T value) { return Add(&value, sizeof value); }
    std::string Text() const {
        char t[17];
        std::snprintf(t, sizeof t, "%016llx", static_cast<unsigned long long>(h_));
        return t;
    }

private:
    uint64_t h_ = 14695981039346656037ull;
};

// One snapshot: a digest per part, in a fixed order.
struct TNoticed {
    std::vector<std::pair<std::string, std::string>> parts;
    void Put(std::string name, std::string digest) { parts.emplace_back(std::move(name), std::move(digest)); }
};

inline std::string FileDigest(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "none";
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return TDigest().Add(bytes).Text();
}

// A row at a time through the library's hash: pixel by pixel the tilings windows'
// pictures cost more than the commands swept.
inline void DigestBitmap(TDigest& d, const kv::TBitmap& b) {
    d.Add(b.Width()).Add(b.Height());
    if (b.IsNull()) return;
    const QImage& image = b.Image();
    const size_t rowBytes = static_cast<size_t>(image.bytesPerLine());
    for (int y = 0; y < image.height(); ++y)
        d.Add(std::hash<std::string_view>{}(
            std::string_view(reinterpret_cast<const char*>(image.constScanLine(y)), rowBytes)));
}

inline void DigestMenu(TDigest& d, const std::vector<kv::TMenuItem>& items) {
    for (const kv::TMenuItem& i : items) {
        d.Add(static_cast<int>(i.kind)).Add(i.id).Add(i.text).Add(i.enabled).Add(i.checked);
        DigestMenu(d, i.items);
    }
}

// A window's own windows (dialogs, text windows) that are on the screen.
inline void DigestShownChildren(TDigest& d, const kv::TWindow& w) {
    for (const kv::TWindow* c : w.Children()) {
        if (!c->IsVisible()) continue;
        d.Add(c->Caption());
        DigestShownChildren(d, *c);
    }
}

inline void DigestFileWindow(TDigest& d, const kv::TFileMsgWin* w) {
    if (!w) {
        d.Add(-1);
        return;
    }
    d.Add(w->IsVisible()).Add(w->IsHidden()).Add(w->Caption());
}

// The scripted interaction, counting the printer set-up dialogs it is asked for (which
// the scripted one cancels without a record). Installed in place of the test main's
// on first use, when no answer waits.
class TPrinterDialogCounter : public kv::TScriptedInteraction {
public:
    bool PrinterSetupDialog(kv::TWindow*, kv::TPrinterChoice&) override {
        ++asked;
        return false;
    }
    int asked = 0;
};

inline TPrinterDialogCounter& PrinterDialogs() {
    if (auto* counter = dynamic_cast<TPrinterDialogCounter*>(kv::ScriptedInteraction())) return *counter;
    // The one it replaces stays alive: a test may still hold it.
    static std::unique_ptr<kv::TInteraction> replaced;
    auto counter = std::make_unique<TPrinterDialogCounter>();
    TPrinterDialogCounter& kept = *counter;
    replaced = kv::SetInteraction(std::move(counter));
    return kept;
}

inline QTemporaryDir& ItemEffectDir() {
    static QTemporaryDir dir;
    return dir;
}

// The snapshot. The window's picture is painted at its client size.
inline TNoticed Notice(kv::TOLMWin& w) {
    TNoticed n;
    PrinterDialogs();
    {
        TDigest d;
        for (const kv::TInteractionRecord& r : Script().Records())
            d.Add(static_cast<int>(r.kind)).Add(r.caption).Add(r.text).Add(r.name);
        n.Put("asked", d.Add(Script().Records().size()).Add(PrinterDialogs().asked).Text());
    }
    n.Put("document state", TDigest()
                                .Add(w.IsModified())
                                .Add(w.IsHidden())
                                .Add(w.IsVisible())
                                .Add(w.IsNamed())
                                .Add(w.Caption())
                                .Add(w.DocumentName())
                                .Add(w.FileName())
                                .Text());
    if (auto* f = dynamic_cast<kv::TFuncWin*>(&w)) {
        TDigest d;
        d.Add(f->History().Count()).Add(f->History().HasPending()).Add(f->History().RedoSteps().size());
        for (int end : f->Figure().TableEnds().last)
            d.Add(end);
        n.Put("figure", d.Text());
    }
    {
        const kv::TWindowRect r = w.ClientRect();
        kv::TBitmap picture(r.width > 0 ? r.width : 1, r.height > 0 ? r.height : 1);
        if (auto dc = kv::MakeBitmapDc(picture)) w.Paint(*dc);
        TDigest d;
        DigestBitmap(d, picture);
        n.Put("picture", d.Text());
    }
    {
        w.UpdateMenuEnables();
        TDigest d;
        DigestMenu(d, w.MenuBar());
        n.Put("menu", d.Text());
    }
    {
        TDigest d;
        // The picker open on another slot shows that slot's title.
        d.Add(w.IsColorWindowOpen());
        if (w.IsColorWindowOpen()) d.Add(w.ColorWindow()->Caption());
        DigestFileWindow(d, w.Notepad());
        DigestFileWindow(d, w.HelpWindow());
        if (auto* f = dynamic_cast<kv::TFigrWin*>(&w))
            for (const kv::TDlg* dlg : f->Dialogs().All())
                d.Add(dlg->IsVisible() && !dlg->IsHidden()).Add(dlg->Caption());
        if (auto* f = dynamic_cast<kv::TFigr10Win*>(&w))
            for (int i = 0; i < 5; ++i)
                DigestFileWindow(d, f->ListWindow(static_cast<kv::TListWindow>(i)));
        if (auto* f = dynamic_cast<kv::TFigr11Win*>(&w)) DigestFileWindow(d, f->GraphWindow());
        if (auto* f = dynamic_cast<kv::TMacWin*>(&w))
            for (const kv::TMacWin* macro : f->MacroWindows())
                DigestFileWindow(d, macro);
        DigestShownChildren(d, w);
        n.Put("windows", d.Text());
    }
    {
        TDigest d;
        if (auto text = kv::Clipboard::Text()) d.Add(*text);
        if (auto bitmap = kv::Clipboard::Bitmap()) DigestBitmap(d, *bitmap);
        if (auto picture = kv::Clipboard::Metafile())
            d.Add(std::string(picture->Bytes().begin(), picture->Bytes().end()));
        n.Put("clipboard", d.Text());
    }
    {
        // The settings file the window would write now, written under a name of its own.
        const bool write = w.WriteSettingsOn();
        const std::string name = w.SettingsName();
        w.SetWriteSettings(true);
        w.SetSettingsName("sweep-probe");
        const bool written = w.WriteSettings();
        n.Put("settings", written ? FileDigest(kv::KindSettingsPath("sweep-probe")) : "unwritten");
        w.SetSettingsName(name);
        w.SetWriteSettings(write);
    }
    if (w.FileData()) {
        // The document the window would save now.
        const std::string name = w.FileName();
        const std::string path = ItemEffectDir().filePath("sweep-probe").toStdString();
        std::remove(path.c_str());
        w.SetFileName(path);
        const bool written = w.WriteBody();
        n.Put("document", written ? FileDigest(path) : "unwritten");
        w.SetFileName(name);
    }
    return n;
}

// The parts that differ, by name; empty when the user could notice nothing.
inline std::string NoticedChange(const TNoticed& before, const TNoticed& after) {
    std::string changed;
    for (size_t i = 0; i < before.parts.size() || i < after.parts.size(); ++i) {
        const bool same =
            i < before.parts.size() && i < after.parts.size() && before.parts[i] == after.parts[i];
        if (same) continue;
        const auto& p = i < after.parts.size() ? after.parts[i] : before.parts[i];
        changed += (changed.empty() ? "" : ", ") + p.first;
    }
    return changed;
}

// How the item showed in the menu, for a failure's message.
inline std::string ItemShown(kv::TFrameWindow& w, int id) {
    const kv::TCommandEnabler ce = w.QueryCommand(id);
    const kv::TMenuItem* item = w.FindMenuItem(id);
    return (ce.Checked() && *ce.Checked()) || (item && item->checked) ? " (it was checked)" : "";
}

// Whether the item is enabled now, as the menu shows it when its popup opens.
inline bool EnabledNow(kv::TFrameWindow& w, int id) {
    w.UpdateMenuEnables();
    return w.QueryCommand(id).Enabled();
}

// Chooses item `id` through `choose` (the window's command) with every dialog it asks
// cancelled, or with each answered ok as it opens (`accept`). With `watch`, an item
// enabled when it is chosen, and not one of the `idle` items that rightly change
// nothing, must change something a user notices; before the first such item, a
// second look with nothing done must see no change. `checked` counts the items
// watched.
template <class Win, class Choose>
void ChooseNoticed(Win& w, int id, bool accept, bool watch, const std::map<int, const char*>& idle,
                   int& checked, Choose&& choose) {
    Script().Clear();
    watch = watch && EnabledNow(w, id) && !idle.count(id);
    const TNoticed before = watch ? Notice(w) : TNoticed{};
    const std::string shown = watch ? ItemShown(w, id) : "";
    if (watch && checked == 0) {
        // Nothing done, nothing seen.
        EXPECT_EQ(NoticedChange(before, Notice(w)), "");
    }
    if (accept)
        for (int i = 0; i < 4; ++i)
            Script().AnswerDialog().Press(kv::IdOk);
    choose();
    if (watch) {
        EXPECT_NE(NoticedChange(before, Notice(w)), "") << "an enabled item did nothing" << shown;
        ++checked;
    }
    Script().Clear();
}

} // namespace kvtest
