// The menus of the plane windows as resources: FIG2MENU (Euclidean) and FIGHMENU
// (hyperbolic). The window greys some items by their position and replaces one by
// its position, so those positions are pinned here; the paths and ids come from the
// program's menu description, written down independently of the resource file.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/Resources.h"

namespace kv {
namespace {

struct TFlatItem {
    std::string path; // popup texts and the item's text joined by " > "
    int id = 0;
};

void Flatten(const std::vector<TMenuItem>& items, const std::string& prefix, std::vector<TFlatItem>& out) {
    for (const TMenuItem& item : items) {
        const std::string path = prefix.empty() ? item.text : prefix + " > " + item.text;
        if (item.kind == TMenuItem::Kind::Popup)
            Flatten(item.items, path, out);
        else if (item.kind == TMenuItem::Kind::Command)
            out.push_back({path, item.id});
    }
}

std::vector<TFlatItem> Commands(const char* menuName) {
    std::vector<TFlatItem> out;
    if (const TMenuTemplate* menu = FindMenuTemplate(menuName)) Flatten(menu->items, "", out);
    return out;
}

// Id -> path; the menus hold every id once (checked below), so the map loses nothing.
std::map<int, std::string> PathsById(const char* menuName) {
    std::map<int, std::string> paths;
    for (const TFlatItem& item : Commands(menuName))
        paths.emplace(item.id, item.path);
    return paths;
}

const char* const PlaneMenus[] = {"FIG2MENU", "FIGHMENU"};

TEST(PlaneMenus, BothMenusAndTheirAcceleratorsExist) {
    for (const char* name : PlaneMenus) {
        EXPECT_NE(FindMenuTemplate(name), nullptr) << name;
        EXPECT_NE(FindAccelTemplate(name), nullptr) << name;
        EXPECT_GT(Commands(name).size(), 150u) << name;
    }
}

TEST(PlaneMenus, EveryCommandIdStandsOnceInItsMenu) {
    for (const char* name : PlaneMenus) {
        std::map<int, std::string> seen;
        for (const TFlatItem& item : Commands(name)) {
            EXPECT_GT(item.id, 0) << name << ": " << item.path;
            auto [where, fresh] = seen.emplace(item.id, item.path);
            EXPECT_TRUE(fresh) << name << ": " << item.id << " at \"" << where->second << "\" and \""
                               << item.path << "\"";
        }
    }
}

TEST(PlaneMenus, EveryAcceleratorNamesAnItemOfItsMenuAndEveryKeyIsBoundOnce) {
    for (const char* name : PlaneMenus) {
        const TAccelTemplate* accel = FindAccelTemplate(name);
        ASSERT_NE(accel, nullptr) << name;
        const auto paths = PathsById(name);
        std::set<std::pair<int, unsigned>> keys;
        for (const TAccelEntry& entry : accel->entries) {
            EXPECT_TRUE(paths.count(entry.id))
                << name << ": " << KeyChordText(entry.key) << " -> " << entry.id;
            EXPECT_TRUE(keys.insert({entry.key.key, entry.key.modifiers}).second)
                << name << ": " << KeyChordText(entry.key) << " bound twice";
        }
    }
}

// The keys of the description, both windows (Ctrl+G opens the grid dialog, which the
// hyperbolic window has not).
TEST(PlaneMenus, DescribedKeysReachTheirCommands) {
    const std::map<std::string, int> keys = {
        {"Ctrl+N", 78},        {"Ctrl+O", 59},     {"Ctrl+S", 57},      {"Ctrl+Shift+S", 58}, {"Ctrl+P", 303},
        {"Ctrl+Shift+P", 304}, {"Ctrl+Z", 98},     {"Ctrl+Y", 94},      {"Ctrl+L", 823},      {"Ctrl+D", 826},
        {"Home", 927},         {"Ctrl+Home", 928}, {"F7", 352},         {"F12", 7778},        {"F5", 1115},
        {"F4", 1119},          {"F6", 1117},       {"Ctrl+W", 764},     {"Ctrl+V", 104},      {"Ctrl+A", 109},
        {"PgDown", 106},       {"PgUp", 107},      {"Right", 323},      {"Left", 322},        {"Up", 325},
        {"Down", 324},         {"Ctrl+X", 1164},   {"Shift+Home", 799}, {"Ctrl+Shift+N", 75},
    };
    for (const char* name : PlaneMenus) {
        const TAccelTemplate* accel = FindAccelTemplate(name);
        ASSERT_NE(accel, nullptr);
        std::map<std::string, int> bound;
        for (const TAccelEntry& entry : accel->entries)
            bound[KeyChordText(entry.key)] = entry.id;
        std::map<std::string, int> expected = keys;
        if (std::string(name) == "FIG2MENU") expected["Ctrl+G"] = 320;
        EXPECT_EQ(bound, expected) << name;
    }
}

// The window greys the line menu's angle and perpendicular submenus (Euclidean) or the
// parallels item and the angle submenu (hyperbolic) and the transformation, edit and
// animation menus by position, and replaces the model switch by position.
TEST(PlaneMenus, ItemsAddressedByPositionStandThere) {
    struct {
        const char* menu;
        std::vector<int> position; // bar index, then index inside each popup
        const char* text;
        int id; // 0: a popup
    } cases[] = {
        {"FIG2MENU", {2}, "&Reta", 0},
        {"FIG2MENU", {2, 4}, "Â&ngulos", 0},
        {"FIG2MENU", {2, 5}, "Perpen&diculares", 0},
        {"FIG2MENU", {5}, "&Transf", 0},
        {"FIG2MENU", {6}, "&Editar", 0},
        {"FIG2MENU", {9}, "&Ver", 0},
        {"FIG2MENU", {10}, "A&nim", 0},
        {"FIGHMENU", {2}, "&Reta", 0},
        {"FIGHMENU", {2, 3}, "&Paralelas ...", 775},
        {"FIGHMENU", {2, 4}, "Â&ngulos", 0},
        {"FIGHMENU", {5}, "&Transf", 0},
        {"FIGHMENU", {6}, "&Editar", 0},
        {"FIGHMENU", {9}, "&Ver", 0},
        {"FIGHMENU", {9, 5}, "&Semi-plano superior", 909},
        {"FIGHMENU", {10}, "A&nim", 0},
    };
    for (const auto& c : cases) {
        const TMenuTemplate* menu = FindMenuTemplate(c.menu);
        ASSERT_NE(menu, nullptr);
        const std::vector<TMenuItem>* level = &menu->items;
        const TMenuItem* item = nullptr;
        for (int index : c.position) {
            ASSERT_LT(size_t(index), level->size()) << c.menu << " " << c.text;
            item = &(*level)[size_t(index)];
            level = &item->items;
        }
        EXPECT_EQ(item->text, c.text) << c.menu;
        if (c.id == 0)
            EXPECT_EQ(item->kind, TMenuItem::Kind::Popup) << c.menu << " " << c.text;
        else
            EXPECT_EQ(item->id, c.id) << c.menu << " " << c.text;
    }
}

// Paths and ids as the description gives them ("both": the same item in both menus).
TEST(PlaneMenus, DescribedPathsHoldTheirCommands) {
    enum Where { Both, Euclidean, Hyperbolic };
    struct {
        Where where;
        int id;
        const char* path;
    } cases[] = {
        {Both, 78, "&Arquivo > &Novo"},
        {Both, 58, "&Arquivo > Salvar &como ..."},
        {Both, 304, "&Arquivo > &Formato ..."},
        {Both, 90, "&Arquivo > &Tamanho da imagem ..."},
        {Both, 371, "&Arquivo > Reso&lução alta"},
        {Both, 330, "&Arquivo > Aju&da"},
        {Both, 891, "&Ponto > sobre o  &Polígono ..."},
        {Both, 730, "&Ponto > Ponto &aleatório > sobre o &Segmento ..."},
        {Both, 731, "&Ponto > Ponto &aleatório > sobre a &Circunferência ..."},
        {Both, 789, "&Ponto > Coo&rdenadas ..."},
        {Both, 781, "&Ponto > &Interseção > &Misto ..."},
        {Both, 767, "&Ponto > &Especial > &Circuncentro ..."},
        {Euclidean, 734, "&Ponto > C&olar"},
        {Both, 779, "&Reta > &Retas ..."},
        {Both, 775, "&Reta > &Paralelas ..."},
        {Both, 736, "&Reta > Perpen&diculares > &Mediatriz ..."},
        {Both, 774, "&Reta > Â&ngulos > &Novos ângulos ..."},
        {Both, 797, "&Reta > &Tangentes > &Circ-circ ..."},
        {Both, 772, "&Reta > E&xtensões ..."},
        {Both, 673, "&Reta > S&oma de vetores ..."},
        {Euclidean, 831, "&Reta > &Equação ..."},
        {Hyperbolic, 665, "&Reta > Perpen&diculares > &Comum ..."},
        {Hyperbolic, 835, "&Reta > Cur&va equidistante ..."},
        {Hyperbolic, 836, "&Reta > Horo&ciclo ..."},
        {Both, 889, "&Circunferência > &Poincaré ..."},
        {Both, 1135, "&Circunferência > Circ de &Soddy ..."},
        {Euclidean, 768, "&Circunferência > &Apolônio ..."},
        {Euclidean, 832, "&Circunferência > Equaçã&o ..."},
        {Euclidean, 702, "&Unidades > &Triângulo > &1 ALA ..."},
        {Hyperbolic, 700, "&Unidades > &Triângulo > &1 AAA ..."},
        {Both, 798, "&Unidades > &Triângulo > &4 HC ..."},
        {Euclidean, 707, "&Unidades > &Polígono > &Regular ..."},
        {Hyperbolic, 876, "&Unidades > &Polígono > &Regular ..."},
        {Euclidean, 808, "&Unidades > &Polígono > A&nexar > &Regular ..."},
        {Hyperbolic, 808, "&Unidades > &Polígono > A&nexar regular ..."},
        {Euclidean, 809, "&Unidades > &Polígono > A&nexar > &Figura ..."},
        {Both, 875, "&Unidades > &Aleatório > L&osango"},
        {Euclidean, 709, "&Unidades > &Aleatório > Trapé&zio"},
        {Euclidean, 7778, "&Unidades > &Aleatório > Porta-copos"},
        {Hyperbolic, 7778, "&Outros > &Dados > &Terwell"},
        {Euclidean, 716, "&Unidades > &Grade ..."},
        {Euclidean, 1168, "&Unidades > Cônicas com &3 pontos  ..."},
        {Euclidean, 719, "&Unidades > Cônicas com &5 pontos ..."},
        {Hyperbolic, 667, "&Unidades > &Cadeia de circunferências ..."},
        {Euclidean, 95, "&Unidades > &Duplicar ..."},
        {Both, 756, "&Transf > Tra&nslação-reflexão ..."},
        {Both, 352, "&Transf > Repetir últi&mo"},
        {Both, 1158, "&Transf > &Salvar legendas"},
        {Both, 220, "&Editar > &Legendas > Op&aco"},
        {Both, 202, "&Editar > &Legendas > Cor de &movimento ..."},
        {Both, 786, "&Editar > R&ealces > Atributos do &círculo ..."},
        {Both, 113, "&Editar > &Apagar > Te&xto"},
        {Both, 1160, "&Editar > &Apagar > &Todas as retas"},
        {Euclidean, 759, "&Editar > &Coordenadas ..."},
        {Hyperbolic, 759, "&Editar > &Vértice do centro ..."},
        {Both, 1114, "&Editar > &Macro > A&brir macro"},
        {Both, 1117, "&Editar > &Macro > De&sfazer"},
        {Both, 105, "&Editar > Decimai&s ..."},
        {Both, 760, "&Medidas"},
        {Both, 120, "&Botões > &Segmentos (BE)\tPt editar/apagar (BD)"},
        {Both, 125, "&Botões > &XY coords (BE)\trecentralizar (BD)"},
        {Both, 750, "&Botões > &Permitir que se apague ao redesenhar"},
        {Both, 843, "&Botões > Ra&ndomizar pontos móveis"},
        {Both, 764, "&Ver > &Janela"},
        {Both, 321, "&Ver > &Deslocar > &Porcentagem ..."},
        {Both, 111, "&Ver > Últi&ma janela"},
        {Euclidean, 65, "&Ver > &Eixos > &Fonte da legenda ..."},
        {Euclidean, 151, "&Ver > &Linhas de grade > Espessura i&mpressa ..."},
        {Hyperbolic, 909, "&Ver > &Semi-plano superior"},
        {Hyperbolic, 877, "&Ver > Esconder &retas"},
        {Hyperbolic, 878, "&Ver > Esconder &cor"},
        {Both, 1169, "A&nim > &Ajustar barras de rolagem ..."},
        {Both, 1133, "A&nim > Traço t&emporário ..."},
        {Both, 1116, "A&nim > &Janela gráfica"},
        {Both, 75, "&Outros > &Listas > Bloco de &notas ..."},
        {Both, 807, "&Outros > &Fontes > &Valores ASCII ..."},
        {Both, 903, "&Outros > &Cores > Mo&do misto de preenchimento > &XOR"},
        {Both, 735, "&Outros > &Medidas > &Mostrar unidades"},
        {Both, 728, "&Outros > &Dados > &Largura ..."},
        {Both, 619, "&Outros > Ân&gulos CCL"},
        {Both, 1156, "&Outros > Aut&oestender"},
        {Both, 612, "&Outros > &Sólido 3d > Pris&ma ..."},
        {Both, 829, "&Outros > &Espessura de impressão ..."},
        {Both, 70, "&Outros > Arqui&vo PiCTeX ..."},
        {Euclidean, 110, "&Outros > &Setas sólidas"},
        {Euclidean, 73, "&Outros > &Fontes > &Símbolo do Pi ..."},
        {Hyperbolic, 210, "&Outros > &Cores > &Interior ..."},
        {Both, 354, "Aju&da"},
    };
    const auto euclidean = PathsById("FIG2MENU");
    const auto hyperbolic = PathsById("FIGHMENU");
    for (const auto& c : cases) {
        if (c.where != Hyperbolic) {
            auto it = euclidean.find(c.id);
            ASSERT_NE(it, euclidean.end()) << "FIG2MENU lacks " << c.id;
            EXPECT_EQ(it->second, c.path) << "FIG2MENU " << c.id;
        }
        if (c.where != Euclidean) {
            auto it = hyperbolic.find(c.id);
            ASSERT_NE(it, hyperbolic.end()) << "FIGHMENU lacks " << c.id;
            EXPECT_EQ(it->second, c.path) << "FIGHMENU " << c.id;
        }
    }
}

// The two menus differ only by the items of one geometry; every other item has the same
// path in both.
TEST(PlaneMenus, HyperbolicMenuDiffersOnlyWhereTheGeometryDoes) {
    // Items of Euclidean figures: the triangle ALA, the escribed circle, the Fermat and
    // Brocard points (only Euclidean formulas), pasting points,
    // Apollonius, the segment of given length, the regular polygon dialog, duplicating,
    // the point grid and the random quadrilaterals, circle arrays, attaching a figure,
    // inversion, equations, conics and marks.
    const std::set<int> euclideanOnly = {702, 769, 725, 732, 734, 768, 705, 707, 95, 716, 709, 721, 871, 872,
                                         663, 664, 809, 802, 831, 832, 1168, 719, 971, 846, 847, 848, 849,
                                         // axes and grid, which the hyperbolic window does not draw
                                         320, 203, 100, 101, 65, 150, 151, 61, 73, 110};
    // The triangle from three angles, its regular polygon dialog, the ring of circles,
    // common perpendiculars, hypercycles, horocycles, the model switch, hiding lines and
    // colours.
    const std::set<int> hyperbolicOnly = {700, 876, 667, 665, 835, 836, 909, 877, 878};
    // Same command, another place or text: the coordinate editor becomes the centre
    // vertex, attaching a regular polygon has no submenu, the coasters sit under data,
    // the colour of the grid lines is the disk's interior, the axes are one item.
    const std::set<int> moved = {759, 808, 7778, 210, 109};

    const auto euclidean = PathsById("FIG2MENU");
    const auto hyperbolic = PathsById("FIGHMENU");
    std::set<int> onlyE, onlyH;
    for (const auto& [id, path] : euclidean) {
        auto other = hyperbolic.find(id);
        if (other == hyperbolic.end()) {
            onlyE.insert(id);
            continue;
        }
        if (moved.count(id))
            EXPECT_NE(path, other->second) << id;
        else
            EXPECT_EQ(path, other->second) << id;
    }
    for (const auto& [id, path] : hyperbolic)
        if (!euclidean.count(id)) onlyH.insert(id);
    EXPECT_EQ(onlyE, euclideanOnly);
    EXPECT_EQ(onlyH, hyperbolicOnly);
}

} // namespace
} // namespace kv
