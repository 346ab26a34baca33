#pragma once
// The tiling windows without a screen: no settings file read or written, a 1000 x 700
// drawing area, a seeded generator and scripted answers for every message.

#include <cstdint>
#include <string>

#include "special/FigrTWin.h"
#include "special/FigrUWin.h"
#include "special/FigrWWin.h"
#include "support/ScriptedMessages.h"

namespace kvtest {

// Menu commands of the tiling windows.
inline constexpr int UndoCommand = 98, RedoCommand = 94, ZoomInCommand = 107, ZoomOutCommand = 106,
                     PanRightCommand = 323;

template <class W> class TTilingTestWinOf : public W {
public:
    TTilingTestWinOf() : W(nullptr, "sem nome.kv2") {
        Script().Clear();
        this->SetReadSettings(false);
        this->SetWriteSettings(false);
        this->MoveWindow({0, 0, 1000, 700});
        this->SetAreaToClient();
        this->SyncView();
        this->SetRandomSeed(11);
    }
    ~TTilingTestWinOf() override { Script().Clear(); }
    kv::TPoint PixelOf(kv::TVec2 p) const {
        kv::TPoint q;
        this->WorldToPixel(p, &q);
        return q;
    }
    // The step table's executor over a copy of the history, on emptied tables: each
    // code, and whether the tables end where they ended before.
    bool ReplaysCleanly() {
        const auto ends = this->Figure().TableEnds();
        this->ResetObjectTables();
        bool ok = true;
        for (kv::TStep& step : this->History().Steps())
            ok = this->ExecuteStepOf(step, nullptr) <= 0 && ok;
        return ok && this->Figure().TableEnds() == ends;
    }
};

using TTilingTestWin = TTilingTestWinOf<kv::TFigrTWin>;
using THypTilingTestWin = TTilingTestWinOf<kv::TFigrUWin>;
using TSphTilingTestWin = TTilingTestWinOf<kv::TFigrWWin>;

} // namespace kvtest
