#pragma once
// Registering a module's commands and enablers in its window's command table.
//
// A class's table is built once and shared by all its windows, so an entry cannot
// hold a module: it holds how to find the module of the window the command reaches.
//
//   void TLineCommands::Register(TCommandTable& table, TModuleOf<TLineCommands> of) {
//       TModuleCommands<TLineCommands> m(table, of);
//       m.On(772, &TLineCommands::CmExtensions);
//   }

#include "platform/CommandTable.h"

namespace kv {

// The module of the window a command reaches.
template <class M> using TModuleOf = M& (*)(TCommandTarget&);

template <class M> class TModuleCommands {
public:
    TModuleCommands(TCommandTable& table, TModuleOf<M> of) : table_(table), of_(of) {}

    // A handler's result (a code it has shown already) is not the table's concern.
    template <class R> void On(int id, R (M::*handler)()) {
        table_.On(id, TCommandTable::THandler([of = of_, handler](TCommandTarget& t, int) {
                      static_cast<void>((of(t).*handler)());
                  }));
    }
    // An entry that runs `run(module, id)`: for a command that hands the module an argument.
    template <class F> void OnCall(int id, F run) {
        table_.On(id, TCommandTable::THandler([of = of_, run](TCommandTarget& t, int i) { run(of(t), i); }));
    }
    // One handler for the ids first..last; it receives the id.
    void OnRange(int first, int last, void (M::*handler)(int)) {
        for (int id = first; id <= last; ++id)
            table_.On(id, TCommandTable::THandler(
                              [of = of_, handler](TCommandTarget& t, int i) { (of(t).*handler)(i); }));
    }
    void Enabler(int id, void (M::*enabler)(TCommandEnabler&)) {
        table_.Enabler(id,
                       TCommandTable::TEnabler([of = of_, enabler](TCommandTarget& t, TCommandEnabler& e) {
                           (of(t).*enabler)(e);
                       }));
    }
    // An enabler that asks `rule(module)` whether the command is offered.
    template <class F> void EnabledWhen(int id, F rule) {
        table_.Enabler(id, TCommandTable::TEnabler([of = of_, rule](TCommandTarget& t, TCommandEnabler& ce) {
                           ce.Enable(rule(of(t)));
                       }));
    }
    void EnablerRange(int first, int last, void (M::*enabler)(TCommandEnabler&)) {
        for (int id = first; id <= last; ++id)
            Enabler(id, enabler);
    }

private:
    TCommandTable& table_;
    TModuleOf<M> of_;
};

} // namespace kv
