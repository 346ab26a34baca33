#pragma once
// The conics of the Euclidean plane window: "Cônicas com &3 pontos  ..." (1168, the
// modeless CONIC3PT) and "Cônicas com &5 pontos ..." (719, CONIC5PT), whose lists are
// the document's, and the point placed on a three-point conic by a step.

#include <cstdint>
#include <string>

#include "engine/commands/CommandModule.h"
#include "framework/CommandIds.h"
#include "plane/dialogs/ConicDlg.h"

namespace kv {

class TCommandTable;

class TConicCommands {
public:
    explicit TConicCommands(TConicHost& host) : host_(host) {}
    static void Register(TCommandTable& table, TModuleOf<TConicCommands> of);
    TConicHost& Host() const { return host_; }

    // The dialogs, made at first use (Euclidean windows only).
    void CmConic3();
    void CmConic5();
    TConicDlg* ConicDialog() const;
    TConicRecDlg* Conic5Dialog() const;
    // The open dialogs list the document's conics again.
    void Refresh();

    // "marcar ponto na coordenada": a point on the three-point conic number `conic`
    // (0 the newest) at the typed coordinate, as a committed step 203; the view is
    // refitted after it. 0, 6 when there is no such conic, or the step's code (then
    // nothing is left behind). Shows nothing itself.
    int16_t CreatePointOnConic(int conic, const std::string& coordinate);

private:
    TConicHost& host_;
};

} // namespace kv
