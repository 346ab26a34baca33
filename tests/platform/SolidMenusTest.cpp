// The solid window's menu as a resource: FIG3MENU and its keys. Paths and ids come
// from the program's menu description, written down independently of the resource
// file; every id stands once, every key names an item and is bound once.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/Resources.h"

namespace kv {
namespace {

// One command of the menu tree after flattening. The path keeps each text as the resource spells
// it, with the & marks and whatever follows a tab, so comparisons with it are exact.
struct TSolidFlatItem {
    std::string path; // popup texts and the item's text joined by " > "
    int id = 0;
};

// Walks the tree depth first and appends to out, so the result follows menu order and out is never
// cleared here. A popup adds its text to the path of everything below it: "&Ver" holding
// "&Observador" holding "M&ais" yields the single entry "&Ver > &Observador > M&ais".
void SolidFlatten(const std::vector<TMenuItem>& items, const std::string& prefix,
                  std::vector<TSolidFlatItem>& out) {
    for (const TMenuItem& item : items) {
        // An empty prefix means the top level; without this case every path would begin with " >
        // ".
        const std::string path = prefix.empty() ? item.text : prefix + " > " + item.text;
        // A popup yields no entry of its own, so its id goes unchecked. An item that is neither
        // popup nor command matches no branch and drops out.
        if (item.kind == TMenuItem::Kind::Popup)
            SolidFlatten(item.items, path, out);
        else if (item.kind == TMenuItem::Kind::Command)
            out.push_back({path, item.id});
    }
}

// Returns an empty list when the template is not found. A caller that only loops over the result
// would then pass without checking anything, so each test also needs a check that fails on an
// empty list.
std::vector<TSolidFlatItem> SolidCommands() {
    std::vector<TSolidFlatItem> out;
    if (const TMenuTemplate* menu = FindMenuTemplate("FIG3MENU")) SolidFlatten(menu->items, "", out);
    return out;
}

TEST(SolidMenus, EveryCommandIdStandsOnce) {
    const auto items = SolidCommands();
    // The accelerator table is looked up under the same name as the menu. Only its presence
    // matters here; the next two tests read its entries.
    ASSERT_NE(FindAccelTemplate("FIG3MENU"), nullptr);
    // A floor rather than an exact count: it catches a missing or badly truncated menu, for which
    // the loop below would find nothing to complain about, yet lets commands be added.
    EXPECT_GT(items.size(), 180u);
    std::map<int, std::string> seen;
    for (const TSolidFlatItem& item : items) {
        // Zero is the default id of TSolidFlatItem, so a command that never received an id fails
        // here.
        EXPECT_GT(item.id, 0) << item.path;
        // On a repeated id emplace inserts nothing and returns the entry already there. So where
        // still holds the first path, and the message can name both places that share the id.
        auto [where, fresh] = seen.emplace(item.id, item.path);
        EXPECT_TRUE(fresh) << item.id << " at \"" << where->second << "\" and \"" << item.path << "\"";
    }
}

// Collects the command ids of the menu first, then holds each accelerator against them. The checks
// are EXPECTs, so one run reports every bad entry.
TEST(SolidMenus, EveryAcceleratorNamesAnItemAndEveryKeyIsBoundOnce) {
    const TAccelTemplate* accel = FindAccelTemplate("FIG3MENU");
    ASSERT_NE(accel, nullptr);
    std::set<int> ids;
    for (const TSolidFlatItem& item : SolidCommands())
        ids.insert(item.id);
    // A key counts together with its modifiers: Home, Ctrl+Home and Shift+Home are three different
    // bindings, and only a repeat of the same pair is a clash.
    std::set<std::pair<int, unsigned>> keys;
    for (const TAccelEntry& entry : accel->entries) {
        EXPECT_TRUE(ids.count(entry.id)) << KeyChordText(entry.key) << " -> " << entry.id;
        // The second member of insert's result is false when the pair was already in the set, that
        // is, when an earlier entry bound the same chord.
        EXPECT_TRUE(keys.insert({entry.key.key, entry.key.modifiers}).second)
            << KeyChordText(entry.key) << " bound twice";
    }
}

// The arrows turn and tilt the observer, Ins and Del move it, F12 opens its dialog;
// the rest are the keys every construction window shares.
TEST(SolidMenus, DescribedKeysReachTheirCommands) {
    // The complete table, since it is compared as a whole: a new accelerator in the resource needs
    // a line here too. The chords must be spelled just as KeyChordText writes them, for example
    // Ctrl before Shift.
    const std::map<std::string, int> expected = {
        {"Ctrl+N", 78},        {"Ctrl+O", 59},       {"Ctrl+S", 57},  {"Ctrl+Shift+S", 58}, {"Ctrl+P", 303},
        {"Ctrl+Shift+P", 304}, {"Ctrl+Z", 98},       {"Ctrl+Y", 94},  {"Ctrl+L", 823},      {"Ctrl+D", 826},
        {"Home", 927},         {"Ctrl+Home", 928},   {"F7", 352},     {"F12", 864},         {"F5", 1115},
        {"F4", 1119},          {"F6", 1117},         {"Ctrl+W", 764}, {"Ctrl+V", 104},      {"Ctrl+A", 109},
        {"PgDown", 106},       {"PgUp", 107},        {"Right", 984},  {"Left", 985},        {"Up", 989},
        {"Down", 990},         {"Ins", 982},         {"Del", 983},    {"Ctrl+Del", 986},    {"Ctrl+X", 1164},
        {"Shift+Home", 799},   {"Ctrl+Shift+N", 75},
    };
    const TAccelTemplate* accel = FindAccelTemplate("FIG3MENU");
    ASSERT_NE(accel, nullptr);
    std::map<std::string, int> bound;
    // Assignment by index lets a later entry replace an earlier one with the same chord, so a
    // double binding can go unnoticed here; the test before this one catches it.
    for (const TAccelEntry& entry : accel->entries)
        bound[KeyChordText(entry.key)] = entry.id;
    // Map equality fails on a missing chord, an extra chord or a different id alike.
    EXPECT_EQ(bound, expected);
}

// Looks up each listed id and compares its full path, so moving an item to another popup fails
// just as rewording it does. Commands not listed are not checked here.
TEST(SolidMenus, DescribedPathsHoldTheirCommands) {
    const struct {
        int id;
        // Spelled character for character, including the & marks, accents and spacing: 672 ends in
        // "plano..." with no space before the dots, while most others have one. In 122 and 125 the
        // tab and the text after it belong to the item's text.
        const char* path;
    } cases[] = {
        // the view commands
        {864, "&Ver > &Observador > &Coordenadas ..."},
        {982, "&Ver > &Observador > M&ais"},
        {983, "&Ver > &Observador > M&enos"},
        {986, "&Ver > &Observador > M&uito menos"},
        {994, "&Ver > &Observador > Iso&métrico"},
        {984, "&Ver > Rotacio&nar > &Esquerda"},
        {985, "&Ver > Rotacio&nar > &Direita"},
        {989, "&Ver > Rotacio&nar > Para &cima"},
        {990, "&Ver > Rotacio&nar > Para &baixo"},
        {993, "&Ver > Rotacio&nar > Â&ngulo ..."},
        {789, "&Ponto > &Coordenadas (absoluta) ..."},
        {830, "&Ver > &Eixos > &Medidas fixas ..."},
        {118, "&Ver > &Eixos > &Setas"},
        {116, "&Ver > &Eixos > &Legendas ..."},
        {816, "&Ver > &Aparência > &Pintada"},
        {815, "&Ver > &Aparência > P&ontilhar retas escondidas"},
        {817, "&Ver > &Aparência > &Mostrar retas escondidas"},
        {854, "&Ver > &Aparência > &Raio-traçado"},
        {855, "&Ver > &Aparência > R&ealces"},
        {770, "&Ver > &Legendas > &Visível no modo tracejado"},
        {927, "&Ver > &Legendas > &Em cima"},
        {928, "&Ver > &Legendas > &Do lado"},
        {822, "&Ver > &Convexidade assumida"},
        {860, "&Ver > Atributos do &segmento ..."},
        {108, "&Ver > &Zoom > &Fator ..."},
        // the window's dialogs and settings
        {612, "&Unidades > &Poliedro > &Prisma ..."},
        {611, "&Unidades > &Poliedro > Pirâ&mide ..."},
        {1205, "&Unidades > &Poliedro > &Aleatório > &Prisma ..."},
        {1206, "&Unidades > &Poliedro > &Aleatório > Pirâ&mide ..."},
        {609, "&Unidades > &Poliedro > A&ntiprisma ..."},
        {629, "&Ponto > &Latitude-longitude ..."},
        {630, "&Curvo > &Esfera > Círculo má&ximo ..."},
        {628, "&Curvo > &Esfera > &Meridiano ..."},
        {627, "&Curvo > &Esfera > &Círculo latitudinal ..."},
        {670, "&Linear > &Altitudes > às &Retas ..."},
        {671, "&Linear > &Altitudes > aos &Planos ..."},
        {809, "&Unidades > &Anexar cópia ..."},
        {838, "&Linear > Ângulo &diedral ..."},
        {639, "&Unidades > &Poliedro > &Esférico ..."},
        {886, "&Editar > C&oordenadas ..."},
        {885, "&Editar > Elementos &lineares ..."},
        {888, "&Editar > Elementos &curvos ..."},
        {763, "&Curvo > &Esfera > &Raio-centro ..."},
        {785, "&Outros > &Volume ..."},
        {777, "&Curvo > &Interseções ..."},
        {800, "&Ponto > &Interseção de reta e > &Superfície curva ..."},
        {851, "&Linear > &Cortar plano ..."},
        {859, "&Unidades > &Poliedro > &Clássicos ..."},
        {71, "&Outros > &Cores > &Colorir"},
        {72, "&Outros > &Cores > &Retas tracejadas ..."},
        {735, "&Outros > &Medidas > &Mostrar unidades"},
        {371, "&Arquivo > Reso&lução alta"},
        {58, "&Arquivo > Salvar &como ..."},
        {829, "&Outros > &Espessura de impressão ..."},
        // the construction commands
        {610, "&Unidades > &Poliedro > Pa&ralelepípedo ..."},
        {613, "&Unidades > &Poliedro > &Tetraedro ..."},
        {615, "&Linear > &Envoltório convexo ..."},
        {1207, "&Unidades > &Poliedro > &Aleatório > &Tetraedro"},
        {614, "&Unidades > &Poliedro > Tipo de &vértice ..."},
        {659, "&Unidades > &Poliedro > Pirâmi&de de cubos"},
        {621, "&Curvo > &Esfera > &Esfera circunscrita ..."},
        {624, "&Curvo > &Esfera > Inscrita no &tetraedro ..."},
        {674, "&Curvo > &Esfera > Esfera de &Dandelin ..."},
        {638, "&Curvo > &Esfera > Inscrita no c&one ..."},
        {632, "&Unidades > &Superfície > &Cilindro ..."},
        {623, "&Curvo > Cili&ndro ..."},
        {635, "&Unidades > &Superfície > &Tronco ..."},
        {636, "&Curvo > &Tronco ..."},
        {631, "&Unidades > &Superfície > C&one ..."},
        {622, "&Curvo > &Cone ..."},
        {620, "&Curvo > &Disco ..."},
        {626, "&Unidades > &Superfície > &Disco ..."},
        {625, "&Curvo > &Esfera > &Segmento ..."},
        {633, "&Unidades > &Superfície > &Esfera ..."},
        {634, "&Unidades > &Superfície > &Hemisfério ..."},
        {660, "&Unidades > &Superfície > &Arranjo de esferas > Pirâmide qua&drada ..."},
        {661, "&Unidades > &Superfície > &Arranjo de esferas > Pirâmide &triangular ..."},
        {662, "&Unidades > &Superfície > &Arranjo de esferas > &Cubo ..."},
        {707, "&Unidades > P&olígono regular ..."},
        // editing, cutting and transformations
        {771, "&Linear > &Segmento ou face ..."},
        {780, "&Ponto > &Interseção de reta e > &Plano ..."},
        {672, "&Linear > &Altitudes > &Normal ao plano..."},
        {751, "&Transf > &Transladar ..."},
        {757, "&Transf > &Translação perpendicular ..."},
        {754, "&Transf > &Dilatar ..."},
        {752, "&Transf > &Rotacionar ..."},
        {753, "&Transf > &Espelho ..."},
        {352, "&Transf > Repetir últi&mo"},
        // lists, condensing, animation and the mouse
        {813, "&Outros > &Listas > &Faces ..."},
        {814, "&Outros > &Listas > &Superfícies ..."},
        {853, "&Outros > &Listas > &Condensar ..."},
        {825, "&Outros > &Relação de Euler ..."},
        {616, "&Outros > &Cores > Faces &transparentes"},
        {617, "&Outros > &Cores > Faces &brancas"},
        {833, "A&nim > &Unidade de rotação"},
        {122, "&Botões > &Mover pontos (BE)\tEditar coords (BD)"},
        {123, "&Botões > &Texto"},
        {124, "&Botões > &Colar"},
        {125, "&Botões > &XYZ coords (BE)\trecentralizar (BD)"},
        // shared with the other construction windows
        {794, "&Ponto > &1 coordenadas relativas ..."},
        {795, "&Ponto > &2 coordenadas relativas ..."},
        {796, "&Ponto > &3 coordenadas relativas ..."},
        {734, "&Ponto > C&olar"},
        {1114, "&Editar > &Macro > A&brir macro"},
        {354, "Aju&da"},
    };
    // Keyed by id for the lookups below. If an id stood twice, emplace would keep the first path;
    // the first test is the one that reports such repeats.
    std::map<int, std::string> paths;
    for (const TSolidFlatItem& item : SolidCommands())
        paths.emplace(item.id, item.path);
    for (const auto& c : cases) {
        auto it = paths.find(c.id);
        // An ASSERT, because the next line dereferences the iterator and must not do so at end().
        // The first missing id therefore ends the test, while wrong paths are reported one after
        // another.
        ASSERT_NE(it, paths.end()) << "FIG3MENU lacks " << c.id;
        EXPECT_EQ(it->second, c.path) << c.id;
    }
}

} // namespace
} // namespace kv
