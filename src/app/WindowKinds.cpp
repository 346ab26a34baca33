#include "app/WindowKinds.h"

#include <cctype>

#include "plane/PlaneKinds.h"
#include "solidview/SolidKinds.h"
#include "sphere/SphereKinds.h"
#include "special/SpecialKinds.h"

namespace kv {

namespace {

using K = TWindowKind;
using T = TTitleRule;

constexpr TWindowKindRow Rows[] = {
    // kind, command, extension, title, counted, opens documents, notepad, open-last, read
    {K::Plane, CmIdPlane, ".kv2", T::Numbered, true, true, true, true, true},
    {K::Hyperbolic, CmIdHyperbolic, ".kvh", T::Numbered, true, true, true, true, true},
    {K::Solid, CmIdSolid, ".kv3", T::Numbered, true, true, true, true, true},
    {K::Sphere, CmIdSphere, ".kvs", T::Numbered, true, true, true, true, false},
    {K::Voronoi, CmIdVoronoi, ".vor", T::Numbered, true, true, false, true, true},
    {K::Kites, CmIdKites, ".kit", T::Numbered, true, true, true, true, true},
    {K::Rhombs, CmIdRhombs, ".rho", T::Numbered, true, true, true, true, true},
    {K::Guess, CmIdGuess, "", T::Guess, false, false, false, false, true},
    // The tiling windows show a document extension in their title but open no documents.
    {K::Tiling, CmIdTiling, ".kv2", T::Unnumbered, false, false, false, false, false},
    {K::HypTiling, CmIdHypTiling, ".kvh", T::Unnumbered, false, false, false, false, false},
    {K::SphTiling, CmIdSphTiling, ".kvs", T::Unnumbered, false, false, false, false, false},
    {K::RgbDemo, CmIdRgbDemo, "", T::RgbDemo, false, false, false, false, true},
};
static_assert(std::size(Rows) == WindowKindCount);

// Each kind has exactly one row and each row its own command.
constexpr bool RowsAreSound() {
    for (int k = 0; k < WindowKindCount; ++k) {
        int n = 0;
        for (const TWindowKindRow& r : Rows)
            n += r.kind == static_cast<TWindowKind>(k);
        if (n != 1) return false;
    }
    for (const TWindowKindRow& a : Rows)
        for (const TWindowKindRow& b : Rows)
            if (&a != &b && a.command == b.command) return false;
    return true;
}
static_assert(RowsAreSound());

bool SameExtension(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

std::span<const TWindowKindRow> WindowKindRows() {
    return Rows;
}

const TWindowKindRow& RowOfKind(TWindowKind kind) {
    for (const TWindowKindRow& row : Rows)
        if (row.kind == kind) return row;
    return Rows[0]; // every kind has a row (checked above)
}

const TWindowKindRow* RowOfCommand(int command) {
    for (const TWindowKindRow& row : Rows)
        if (row.command == command) return &row;
    return nullptr;
}

std::optional<TWindowKind> DocumentKindOfName(std::string_view name) {
    // Folder names often hold dots (~/.local, v1.2/): only the file name counts.
    size_t slash = name.find_last_of('/');
    std::string_view file = slash == std::string_view::npos ? name : name.substr(slash + 1);
    size_t dot = file.find_last_of('.');
    if (dot == std::string_view::npos || file.size() - dot - 1 != 3) return std::nullopt;
    for (const TWindowKindRow& row : Rows)
        if (row.opensDocuments && SameExtension(file.substr(dot), row.extension)) return row.kind;
    return std::nullopt;
}

void RegisterBuiltInWindowKinds(TWindowFactory& factory) {
    // Each kind folder's registration function is called here as it arrives.
    RegisterPlaneWindowKinds(factory);
    RegisterSolidWindowKinds(factory);
    RegisterSphereWindowKinds(factory);
    RegisterSpecialWindowKinds(factory);
}

} // namespace kv
