/*
 * Finds and runs the handler of a command id, using one table for all objects of a class. Table()
 * builds it on first use and each object then keeps the pointer. CommandIfEnabled asks the watch,
 * then the enabler, then calls Command, which asks neither.
 */
#include "platform/CommandTable.h"

#include <map>
#include <memory>
#include <typeindex>
#include <utility>

#include "platform/CommandWatch.h"

namespace kv {

const TCommandTable& TCommandTarget::Table() {
    if (!table_) {
        // One table per class: the first object of a class builds it.
        static std::map<std::type_index, std::unique_ptr<TCommandTable>> tables;
        // This is the dynamic class, so a first call from a base constructor would tie the object
        // to the base's table.
        auto& slot = tables[std::type_index(typeid(*this))];
        if (!slot) {
            auto table = std::make_unique<TCommandTable>();
            SetupCommands(*table);
            // Filled only after SetupCommands returns, so an exception there leaves no half-built
            // table.
            slot = std::move(table);
        }
        table_ = slot.get();
    }
    return *table_;
}

void TCommandTarget::SetupCommands(TCommandTable&) {}

bool TCommandTarget::HasHandler(int id) {
    return Table().FindHandler(id) != nullptr;
}

bool TCommandTarget::Command(int id) {
    const TCommandTable::THandler* handler = Table().FindHandler(id);
    if (!handler) return false;
    (*handler)(*this, id);
    return true;
}

TCommandEnabler TCommandTarget::QueryCommand(int id) {
    const TCommandTable& table = Table();
    TCommandEnabler enabler(id, table.FindHandler(id) != nullptr);
    if (const TCommandTable::TEnabler* e = table.FindEnabler(id)) (*e)(*this, enabler);
    return enabler;
}

namespace {
TCommandWatch& Watch() {
    static TCommandWatch watch;
    return watch;
}
} // namespace

TCommandWatch SetCommandWatch(TCommandWatch watch) {
    return std::exchange(Watch(), std::move(watch));
}

bool TCommandTarget::CommandIfEnabled(int id) {
    if (Watch() && !Watch()(*this, id)) return false;
    if (!QueryCommand(id).Enabled()) return false;
    return Command(id);
}

} // namespace kv
