#pragma once
// Command dispatch. Every class that answers commands overrides SetupCommands:
// it first calls its base class's SetupCommands, then adds its own entries, so a
// derived class extends its base's table and an entry for an id the base already
// has replaces it. The table is built once per class and shared by its objects.
//
//   void TMyWin::SetupCommands(TCommandTable& t) {
//       TBaseWin::SetupCommands(t);
//       t.On(57, &TMyWin::CmSave);
//       t.Enabler(57, &TMyWin::CeSave);
//       t.OnRange(60, 69, &TMyWin::CmFontSlot); // void CmFontSlot(int id)
//   }

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace kv {

// Results of modal interactions and the ids of the usual dialog buttons.
inline constexpr int IdOk = 1;
inline constexpr int IdCancel = 2;
inline constexpr int IdYes = 6;
inline constexpr int IdNo = 7;
// The toolkit's own exit command ("&Sair"): closes the application's main window.
inline constexpr int IdExit = 32001;

// What an enabler decides about one command: greyed or not, check mark, item text.
class TCommandEnabler {
public:
    TCommandEnabler(int id, bool enabledByDefault) : id_(id), enabled_(enabledByDefault) {}
    int Id() const { return id_; }
    void Enable(bool on = true) { enabled_ = on; }
    void SetCheck(bool on) { checked_ = on; }
    void SetText(std::string text) { text_ = std::move(text); }

    bool Enabled() const { return enabled_; }
    const std::optional<bool>& Checked() const { return checked_; }
    const std::optional<std::string>& Text() const { return text_; }

private:
    int id_;
    bool enabled_;
    std::optional<bool> checked_;
    std::optional<std::string> text_;
};

class TCommandTarget;

class TCommandTable {
public:
    using THandler = std::function<void(TCommandTarget&, int id)>;
    using TEnabler = std::function<void(TCommandTarget&, TCommandEnabler&)>;

    template <class T> void On(int id, void (T::*handler)()) {
        static_assert(std::is_base_of_v<TCommandTarget, T>);
        handlers_[id] = [handler](TCommandTarget& t, int) { (static_cast<T&>(t).*handler)(); };
    }
    // One handler for the ids first..last; it receives the id.
    template <class T> void OnRange(int first, int last, void (T::*handler)(int)) {
        static_assert(std::is_base_of_v<TCommandTarget, T>);
        for (int id = first; id <= last; ++id)
            handlers_[id] = [handler](TCommandTarget& t, int i) { (static_cast<T&>(t).*handler)(i); };
    }
    template <class T> void Enabler(int id, void (T::*enabler)(TCommandEnabler&)) {
        static_assert(std::is_base_of_v<TCommandTarget, T>);
        enablers_[id] = [enabler](TCommandTarget& t, TCommandEnabler& e) {
            (static_cast<T&>(t).*enabler)(e);
        };
    }
    template <class T> void EnablerRange(int first, int last, void (T::*enabler)(TCommandEnabler&)) {
        for (int id = first; id <= last; ++id)
            Enabler(id, enabler);
    }
    // Entries that are not members of the target's class: a topic file registers
    // commands of a window class it does not declare. The target is the window the
    // table serves.
    void On(int id, THandler handler) { handlers_[id] = std::move(handler); }
    void Enabler(int id, TEnabler enabler) { enablers_[id] = std::move(enabler); }
    // Drops a base class's entries for the id (the command is then unhandled and greyed).
    void Remove(int id) {
        handlers_.erase(id);
        enablers_.erase(id);
    }

    const THandler* FindHandler(int id) const {
        auto it = handlers_.find(id);
        return it == handlers_.end() ? nullptr : &it->second;
    }
    const TEnabler* FindEnabler(int id) const {
        auto it = enablers_.find(id);
        return it == enablers_.end() ? nullptr : &it->second;
    }
    // Every id with a handler / an enabler, ascending (menus are checked against them).
    std::vector<int> HandlerIds() const { return SortedKeys(handlers_); }
    std::vector<int> EnablerIds() const { return SortedKeys(enablers_); }

private:
    template <class M> static std::vector<int> SortedKeys(const M& map) {
        std::vector<int> ids;
        for (const auto& entry : map)
            ids.push_back(entry.first);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    std::unordered_map<int, THandler> handlers_;
    std::unordered_map<int, TEnabler> enablers_;
};

class TCommandTarget {
public:
    virtual ~TCommandTarget() = default;

    // Runs the handler of the command (as a menu item, button or accelerator would),
    // without asking its enabler. False when nothing handles it.
    virtual bool Command(int id);
    // Runs the enabler: a command with a handler is enabled unless its enabler
    // says otherwise; a command without handler is greyed.
    virtual TCommandEnabler QueryCommand(int id);
    // Runs the command only when its enabler leaves it enabled (menus and
    // accelerators go through here). True when it ran.
    bool CommandIfEnabled(int id);
    bool HasHandler(int id);
    // This class's table.
    const TCommandTable& Commands() { return Table(); }

protected:
    virtual void SetupCommands(TCommandTable& table);

private:
    const TCommandTable& Table();
    const TCommandTable* table_ = nullptr;
};

} // namespace kv
