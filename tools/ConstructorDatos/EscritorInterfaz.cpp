// The interface buttons and action groups files.
#include "ConstructorDatos/EscritorInterfaz.h"

#include "ConstructorDatos/DibujoGrl.h"
#include "ConstructorDatos/EscritorGrl.h"
#include "ConstructorDatos/IconosBotones.h"
#include "ConstructorDatos/Ordenes.h"
#include "ConstructorDatos/RetratosAliados.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

// The panel's static pictures, gauges, glass and face pictures.
constexpr const char* kLibreriaPanel = "PANEL.GRL";
constexpr const char* kLibreriaBotones = "BOTONES.GRL";
// The panels' pages: item buttons, backgrounds and section marks.
constexpr const char* kLibreriaItems = "ITEMSMOCHILA.GRL";
// The owners' button row: 32 pixels square, 36 apart, 76 pixels above the bottom edge.
constexpr int32_t kYFilaDuenos = -76;
constexpr int32_t kPasoFilaDuenos = 36;

// The LAYOUT record of an owner's button slot.
std::string LayoutDueno(size_t dueno, size_t hueco) {
    return "DUENO" + std::to_string(dueno) + "_" + std::to_string(hueco);
}

// The button pictures and their backgrounds have their hot spot at their centre: the buttons draw
// them at their own centre, the keyboard configuration screen at its grid points.
ImagenGrl ConPuntoCentrado(ImagenGrl im) {
    im.puntoX = im.ancho / 2;
    im.puntoY = im.alto / 2;
    return im;
}

// A panel page entry that takes a slot of its owner's row: a button without a LAYOUT of its own.
bool TomaHueco(const ElementoGlobal& e) {
    return e.tipo == "BOTON" &&
           std::none_of(e.claves.begin(), e.claves.end(), [](const auto& c) { return c.first == "LAYOUT"; });
}
// The slots an owner's buttons take: those that share another's take none.
size_t HuecosPropios(const std::vector<DescripcionBoton>& botones) {
    return size_t(std::count_if(botones.begin(), botones.end(), [](const DescripcionBoton& b) { return b.hueco < 0; }));
}
// The demo panels' item buttons and batch buttons, by element name.
constexpr const char* kBotonesItems[] = {"AGACHARSE",   "LEVANTARSE_NORMAL",    "LATA_COMIDA", "AGACHARSEM",
                                         "LEVANTARSEM", "AGACHARSE_LEVANTARSE", "RECBATCH",    "PLAYBATCH"};
// The backpack page's section marks.
constexpr const char* kMarcasMochila[] = {"MOCHILAARMAS", "MOCHILAACTUAR", "MOCHILASOLTAR", "MOCHILAACCION"};
constexpr const char* kEstaticos[] = {"FONDO_CARAS", "FONDO_OJO", "FONDO_BARRA", "FONDO_CAMINO", "FONDO_COLECCIONARIO"};

// The mapped action that clicks a page's item button: the crouch and stand buttons share the
// one toggle key (only the one shown available takes it).
const char* TeclaItem(const std::string& item) {
    if (item == "AGACHARSE" || item == "LEVANTARSE_NORMAL" || item == "AGACHARSEM" || item == "LEVANTARSEM" ||
        item == "AGACHARSE_LEVANTARSE")
        return "AGACHARSE_LEVANTARSE";
    if (item == "LATA_COMIDA") return "BOTON_LATA_COMIDA";
    return nullptr;
}

// A palette of the library's own colours followed by the button pictures' colours.
PaletaGrl PaletaConIconos(const char* nombre, const uint8_t (*colores)[3], size_t n) {
    uint8_t todos[256][3] = {};
    size_t k = 0;
    for (size_t i = 0; i < n && k < 256; ++i, ++k) std::copy(colores[i], colores[i] + 3, todos[k]);
    for (size_t i = 0; i < kNumColoresIcono && k < 256; ++i, ++k)
        std::copy(kColoresIcono[i], kColoresIcono[i] + 3, todos[k]);
    return PaletaGrlDeColores(nombre, todos, k);
}

// The help text id of a page's item button, or none.
const char* AyudaItem(const std::string& item) {
    static const std::pair<const char*, const char*> kAyudas[] = {
        {"AGACHARSE", "HAGA"},   {"LEVANTARSE_NORMAL", "HLEV"},    {"AGACHARSEM", "HAGM"},
        {"LEVANTARSEM", "HLEM"}, {"AGACHARSE_LEVANTARSE", "HAYL"}, {"LATA_COMIDA", "HLAT"}};
    for (const auto& [nombre, id] : kAyudas)
        if (item == nombre) return id;
    return nullptr;
}

// The owners of the item buttons the key configuration screen lists: the crouch button of the
// characters' page and of the group's page; null for the others.
const char* DuenosItem(const std::string& item) {
    if (item == "AGACHARSE") return "( \"TODOS\" )";
    if (item == "AGACHARSEM") return "( \"GRUPO\" )";
    return nullptr;
}

std::string Cita(const std::string& v) {
    std::string c = "\"";
    c += v;
    c += '"';
    return c;
}

// A blank, the key and its quoted value.
void Clave(std::string& t, const char* clave, const std::string& v) {
    t += ' ';
    t += clave;
    t += ' ';
    t += Cita(v);
}

int PasoInterfaz(const std::string& dir) {
    std::vector<uint8_t> grl = GrlBotonesDemo();
    std::vector<uint8_t> fondo = GrlFondoItemsDemo();
    std::vector<uint8_t> items = GrlItemsMochilaDemo();
    std::vector<uint8_t> panel = GrlPanelDemo();
    std::vector<uint8_t> libreta = GrlLibretaDemo();
    std::vector<uint8_t> prismaticos = GrlInfoPrismaticosDemo();
    bool ok = EscribeFicheroDatos(dir + "/DATA/INTERFAZ/InfoPrismaticos.grl", prismaticos.data(), prismaticos.size()) &&
              EscribeFicheroDatos(dir + "/DATA/INTERFAZ/BOTONES.GRL", grl.data(), grl.size()) &&
              EscribeFicheroDatos(dir + "/DATA/INTERFAZ/FONDOITEMS.GRL", fondo.data(), fondo.size()) &&
              EscribeFicheroDatos(dir + "/DATA/INTERFAZ/" + std::string(kLibreriaItems), items.data(), items.size()) &&
              EscribeFicheroDatos(dir + "/DATA/INTERFAZ/" + std::string(kLibreriaPanel), panel.data(), panel.size()) &&
              EscribeFicheroDatos(dir + "/DATA/MISIONES/PUERTO/LIBRETA.GRL", libreta.data(), libreta.size()) &&
              EscribeFicheroDatos(dir + "/DATA/INTERFAZ/INTERFAZ.MSB", TextoInterfaz(InterfazDemo())) &&
              EscribeFicheroDatos(dir + "/DATA/INTERFAZ/GRUPOSACCIONES.MSB", TextoGruposAcciones(GruposAccionesDemo()));
    return ok ? 0 : 1;
}

int OrdenInterfaz(int argc, char** argv) {
    if (argc != 1) {
        std::fprintf(stderr, "usage: kstv2datos interfaz DIR\n");
        return 2;
    }
    return PasoInterfaz(argv[0]);
}

const bool g_orden = RegistraOrdenDatos(
    {"interfaz",
     "DIR: writes the demo's DATA/INTERFAZ/INTERFAZ.MSB, GRUPOSACCIONES.MSB, BOTONES.GRL, FONDOITEMS.GRL, "
     "ITEMSMOCHILA.GRL, PANEL.GRL and InfoPrismaticos.grl below DIR",
     OrdenInterfaz});
const bool g_paso = RegistraPasoDemo({"interface buttons", 15, PasoInterfaz});

} // namespace

std::string TextoInterfaz(const InterfazEscrita& interfaz) {
    std::string t = "# Interface buttons: pictures, the global interface and each owner's configurable buttons and "
                    "page.\n[\n  .BOTONES\n  (\n";
    for (const BotonInterfaz& b : interfaz.botones)
        t += "    [ .INFOBOTON ( " + Cita(b.nombre) + " ( ( " + Cita(b.imagen) + " ) ) ) .LIBRERIA " +
             Cita(b.libreria) + " .USARLIBRERIA 0 ]\n";
    t += "  )\n  .LAYOUT [";
    // Each owner's buttons in a row above the global one, a slot each.
    for (size_t d = 0; d < 3; ++d) {
        const size_t huecos = HuecosPropios(interfaz.duenos[d]) +
                              size_t(std::count_if(interfaz.paneles[d].begin(), interfaz.paneles[d].end(), TomaHueco));
        for (size_t k = 0; k < huecos; ++k)
            t += " ." + LayoutDueno(d + 1, k) + " [ .COORDS ( " + std::to_string(8 + kPasoFilaDuenos * int32_t(k)) +
                 " " + std::to_string(kYFilaDuenos) +
                 " ) .SIZE ( 32 32 ) .PESO 2 .TLE \"ESQUINA\" .PINTARCENTRADO 1 ]\n";
    }
    // The faces: placed by their row, picked on the rectangle, a double click selects too.
    t += "    .CARA [ .COORDS ( 0 0 ) .SIZE ( 40 40 ) .MINICARA 1 .AREARECTANGULAR 1 .DOBLECLICKCOMOCLICK 1 .PESO 1 "
         ".PINTARCENTRADO 0 .MUERTO \"CARAMUERTA\" .DESPLAZAMIENTO ( 0 0 ) ] ]\n";
    t += "  .POSLETRA [ .ESQUINA ( 2 1 ) ]\n";
    if (!interfaz.posiciones.empty()) {
        t += "  .POSELEM [";
        for (const auto& [nombre, coords] : interfaz.posiciones) t += " ." + nombre + " [ .COORDS " + coords + " ]";
        t += " ]\n";
    }
    auto entrada = [&t](const ElementoGlobal& e, const std::string& layout) {
        t += "      ( " + Cita(e.tipo) + " [";
        for (const auto& c : e.claves) {
            if (!c.second.empty() && (c.second[0] == '(' || std::isdigit(uint8_t(c.second[0]))))
                t += " ." + c.first + " " + c.second;
            else
                Clave(t, ("." + c.first).c_str(), c.second);
        }
        if (!layout.empty()) Clave(t, ".LAYOUT", layout);
        t += " ] )\n";
    };
    t += "  .DUENOS\n  (\n    (\n";
    for (const ElementoGlobal& e : interfaz.global) entrada(e, "");
    t += "    )\n";
    for (size_t o = 0; o < 3; ++o) {
        t += "    (\n";
        size_t hueco = 0;
        for (const DescripcionBoton& d : interfaz.duenos[o]) {
            t += "      ( " + Cita(d.nombre) + " [";
            if (!d.jvkey.empty()) Clave(t, ".JVKEY", d.jvkey);
            if (!d.bmps.empty()) Clave(t, ".BMPS", d.bmps);
            if (!d.elem.empty()) Clave(t, ".ELEM", d.elem);
            if (!d.htip.empty()) Clave(t, ".HTIP", d.htip);
            Clave(t, ".LAYOUT", d.hueco >= 0 ? LayoutDueno(o + 1, size_t(d.hueco)) : LayoutDueno(o + 1, hueco++));
            t += " .KESTROVAN (";
            for (const std::string& k : d.kestrovan) {
                t += ' ';
                t += Cita(k);
            }
            t += " ) ] )\n";
        }
        for (const ElementoGlobal& e : interfaz.paneles[o]) entrada(e, TomaHueco(e) ? LayoutDueno(o + 1, hueco++) : "");
        t += "    )\n";
    }
    return t + "  )\n]\n";
}

std::string TextoGruposAcciones(const std::vector<std::pair<std::string, int32_t>>& grupos) {
    std::string t = "# Action groups of the key configuration screen.\n[\n  .GRUPOS_TECLAS_ACCIONES\n  (\n";
    for (const auto& g : grupos) t += "    ( " + Cita(g.first) + " " + std::to_string(g.second) + " )\n";
    return t + "  )\n]\n";
}

const InterfazEscrita& InterfazDemo() {
    static const InterfazEscrita i = [] {
        InterfazEscrita r;
        const char* const nombres[] = {"BCUCHILLO",      "BPISTOLA",    "BPONERBUZO",  "BQUITARBUZO", "BOJO",
                                       "BMAPA",          "BCAMARA",     "BCUADERNO",   "BINTERROGA",  "BCAMINO",
                                       "BCOLECCIONARIO", "BSCROLLIZDA", "BSCROLLDCHA", "BINSIGNIA",   "BSENUELOOFF"};
        for (const char* n : nombres) r.botones.push_back({n, n, kLibreriaBotones});
        // The squad's face buttons: "B" and the face element, its member's face picture.
        for (const AspectoAliado& a : kAspectosAliados)
            r.botones.push_back({std::string("B") + a.cara, a.retrato, kLibreriaBotones});
        // The panels' item buttons: "I" and the element name.
        for (const char* n : kBotonesItems)
            r.botones.push_back({std::string("I") + n, std::string("I") + n, kLibreriaItems});
        // The global interface: page 0's fixed elements, the face row and two faces.
        auto elemento = [&r](const char* tipo, const char* elem, const char* bmps,
                             std::vector<std::pair<std::string, std::string>> mas = {}) {
            ElementoGlobal e{tipo, {{"ELEM", elem}, {"GRUPO", "GRUPO_PRINCIPAL"}, {"EMPIEZADISPONIBLE", "1"}}};
            if (bmps[0]) e.claves.push_back({"BMPS", bmps});
            // Buttons draw their key letter at the top left corner and their picture, whose hot
            // spot is its centre, at their centre.
            if (std::string(tipo) == "BOTON") {
                e.claves.push_back({"TLE", "ESQUINA"});
                e.claves.push_back({"PINTARCENTRADO", "1"});
            }
            for (auto& c : mas) e.claves.push_back(c);
            // Without a place of their own the windows sit in a row along the bottom edge, 32 pixels
            // square like the button pictures.
            const bool colocado = std::any_of(e.claves.begin(), e.claves.end(),
                                              [](const auto& c) { return c.first == "COORDS" || c.first == "POS"; });
            if (!colocado) e.claves.push_back({"SIZE", "( 32 32 )"});
            if (!colocado)
                e.claves.push_back(
                    {"COORDS", "( " + std::to_string(8 + 36 * (r.global.size() % 16)) + " \"-SIZEY\" )"});
            r.global.push_back(e);
        };
        elemento("LIBRETA", "LIBRETA", "");
        elemento("BOTON", "OJO", "BOJO", {{"JVKEY", "OJO"}, {"HTIP", "HOJO"}});
        elemento("BOTON", "CAMARA", "BCAMARA", {{"HTIP", "HCMR"}});
        elemento("BOTON", "MAPA", "BMAPA", {{"JVKEY", "MAPA"}, {"HTIP", "HMAP"}});
        elemento("GESTORCARAS", "GESTORCARAS", "", {{"COORDS", "( 8 8 )"}});
        elemento("BOTON", "SCROLLCARASIZDA", "BSCROLLIZDA", {{"CONTENIDOEN", "GESTORCARAS"}});
        elemento("BOTON", "SCROLLCARASDCHA", "BSCROLLDCHA", {{"CONTENIDOEN", "GESTORCARAS"}});
        elemento("CARASELECCIONADA", "CARASELECCIONADA", "");
        auto estatico = [&elemento](const char* elem, std::vector<std::pair<std::string, std::string>> mas = {}) {
            mas.insert(mas.begin(), {{"LIBRERIA", kLibreriaPanel}, {"BMP", elem}});
            elemento("STATIC", elem, "", mas);
        };
        estatico("FONDO_CARAS");
        estatico("FONDO_OJO");
        estatico("FONDO_BARRA");
        elemento("BOTON", "CUADERNO", "BCUADERNO", {{"HTIP", "HCDN"}});
        elemento("BOTON", "INTERROGACION", "BINTERROGA", {{"HTIP", "HINT"}});
        elemento("BOTON", "CAMINO", "BCAMINO");
        // The collection button sits flush with the bottom right corner in every mode.
        r.posiciones.push_back({"ESQUINA_INFERIOR_DERECHA", "( \"-SIZEX\" \"-SIZEY\" )"});
        elemento("BOTON", "COLECCIONARIO", "BCOLECCIONARIO",
                 {{"POS", "ESQUINA_INFERIOR_DERECHA"}, {"SIZE", "( 32 32 )"}});
        estatico("FONDO_CAMINO");
        estatico("FONDO_COLECCIONARIO");
        for (const AspectoAliado& a : kAspectosAliados)
            elemento("CARA", a.cara, (std::string("B") + a.cara).c_str(),
                     {{"CONTENIDOEN", "GESTORCARAS"}, {"LAYOUT", "CARA"}});
        // A mission's countdown, shown while it runs.
        r.global.push_back({"CONTADOR",
                            {{"ELEM", "CONTADOR"},
                             {"GRUPO", "GRUPO_ELEMS_ADICIONALES"},
                             {"EMPIEZADISPONIBLE", "0"},
                             {"SIZE", "( 64 16 )"},
                             {"COORDS", "( \"-SIZEX\" 8 )"}}});
        r.duenos[0] = {
            {"BOTON", "BOTON_CUCHILLO", "BCUCHILLO", "CUCHILLO", "HCUC", {"COMANDO"}},
            {"BOTON", "BOTON_PISTOLA", "BPISTOLA", "PISTOLA", "HPIS", {"TODOS"}},
            // The spy's badge in the knife's slot: no panel has both.
            {"BOTON", "", "BINSIGNIA", "INSIGNIA", "", {}, 0},
            // The decoy's remote in the pistol's slot: only SENUELOS's panel has it, without a pistol.
            {"BOTON", "", "BSENUELOOFF", "SENUELOOFF", "", {}, 1},
        };
        r.duenos[1] = {
            {"BOTON", "BOTON_PONER_TRAJE_BUZO", "BPONERBUZO", "PONER_TRAJE_BUZO", "HBUZ", {"LANCHERO"}},
            {"BOTON", "BOTON_QUITAR_TRAJE_BUZO", "BQUITARBUZO", "QUITAR_TRAJE_BUZO", "HBUZ", {"LANCHERO"}},
        };
        r.duenos[2] = {
            {"BOTON", "OJO", "BOJO", "OJO", "HOJO", {"GRUPO", "ALIADOS"}},
            {"BOTON", "MAPA", "BMAPA", "MAPA", "HMAP", {"GRUPO"}},
        };
        // The pages of the panels: a background behind the owner's row, the gauges at its right
        // end, the batch buttons and the demo's items.
        const std::string fila = std::to_string(kYFilaDuenos - 4);
        // The pages' backgrounds share one place behind the owners' row.
        r.posiciones.push_back({"FONDO_PAGINA", "( 2 " + fila + " )"});
        auto pagina = [&r, &fila](size_t o, const char* fondo, std::vector<const char*> items, bool lotes,
                                  bool conVida) {
            std::vector<ElementoGlobal>& p = r.paneles[o];
            auto grupo = [](ElementoGlobal e) {
                e.claves.push_back({"GRUPO", "GRUPO_MOCHILA"});
                if (e.tipo == "BOTON") e.claves.push_back({"PINTARCENTRADO", "1"});
                return e;
            };
            for (const char* item : items) {
                ElementoGlobal e{"BOTON",
                                 {{"ELEM", item}, {"BMPS", std::string("I") + item}, {"EMPIEZADISPONIBLE", "1"}}};
                if (const char* tecla = TeclaItem(item)) e.claves.push_back({"JVKEY", tecla});
                if (const char* ayuda = AyudaItem(item)) e.claves.push_back({"HTIP", ayuda});
                if (const char* duenos = DuenosItem(item)) e.claves.push_back({"KESTROVAN", duenos});
                p.push_back(grupo(e));
            }
            if (lotes)
                for (const char* b : {"RECBATCH", "PLAYBATCH"})
                    p.push_back(grupo({"BOTON", {{"ELEM", b}, {"BMPS", std::string("I") + b}}}));
            const size_t huecos = HuecosPropios(r.duenos[o]) + items.size() + (lotes ? 2 : 0);
            const int32_t x = 8 + kPasoFilaDuenos * int32_t(huecos);
            p.push_back(grupo({"TRIBARRA",
                               {{"ELEM", "TRIBARRAS"},
                                {"LIBRERIA", kLibreriaPanel},
                                {"NOMBRECHAPA", "CHAPABARRAS"},
                                {"NOMBREBARRAOXIGENO", "BARRAOXIGENO"},
                                {"NOMBREBARRAESFUERZO", "BARRAESFUERZO"},
                                {"NOMBREBARRARESISTENCIA", "BARRARESISTENCIA"},
                                {"OFFSET", "( 0 0 )"},
                                {"SIZE", "( 12 40 )"},
                                {"COORDS", "( " + std::to_string(x) + " " + fila + " )"}}}));
            if (conVida)
                p.push_back(grupo({"BARRA",
                                   {{"ELEM", "BARRA_VIDA"},
                                    {"LIBRERIA", kLibreriaPanel},
                                    {"NOMBRECHAPA", "CHAPAVIDA"},
                                    {"NOMBREBARRA", "BARRAVIDA"},
                                    {"OFFSET", "( 0 0 )"},
                                    {"SIZE", "( 8 40 )"},
                                    {"COORDS", "( " + std::to_string(x + 16) + " " + fila + " )"}}}));
            p.push_back(grupo({"STATIC",
                               {{"ELEM", o == 2 ? "MOCHILA_CHUSMA" : "MOCHILA"},
                                {"LIBRERIA", kLibreriaItems},
                                {"BMP", fondo},
                                {"EMPIEZADISPONIBLE", "1"},
                                {"PESO", "0"},
                                {"SIZE", "( 300 40 )"},
                                {"POS", "FONDO_PAGINA"}}}));
        };
        pagina(0, "FONDOMOCHILA", {"AGACHARSE", "LEVANTARSE_NORMAL", "LATA_COMIDA"}, true, true);
        // The backpack's section marks: weapons, acting, dropping and actions.
        for (size_t k = 0; k < 4; ++k)
            r.paneles[0].push_back({"STATIC",
                                    {{"ELEM", kMarcasMochila[k]},
                                     {"GRUPO", "GRUPO_MOCHILA"},
                                     {"LIBRERIA", kLibreriaItems},
                                     {"BMP", kMarcasMochila[k]},
                                     {"EMPIEZADISPONIBLE", "1"},
                                     {"PESO", "1"},
                                     {"SIZE", "( 2 32 )"},
                                     {"COORDS", "( " + std::to_string(5 + kPasoFilaDuenos * int32_t(2 * k)) + " " +
                                                    std::to_string(kYFilaDuenos) + " )"}}});
        pagina(1, "FONDOMULTIPLE", {"AGACHARSEM", "LEVANTARSEM", "AGACHARSE_LEVANTARSE"}, false, false);
        pagina(2, "FONDOCHUSMA", {}, false, true);
        return r;
    }();
    return i;
}

const std::vector<std::pair<std::string, int32_t>>& GruposAccionesDemo() {
    static const std::vector<std::pair<std::string, int32_t>> g = {
        {"BOTON_CUCHILLO", 1}, {"BOTON_PISTOLA", 1}, {"OJO", 2}, {"MAPA", 2}, {"AGACHARSE_LEVANTARSE", 3}};
    return g;
}

std::vector<uint8_t> GrlBotonesDemo() {
    const uint8_t colores[][3] = {{0, 0, 0}, {220, 220, 200}, {60, 70, 90}};
    PaletaGrl paleta = PaletaConIconos("Botones", colores, sizeof colores / sizeof colores[0]);
    std::vector<ImagenGrl> imagenes;
    // Each button shows what it does; one without a picture, its name's first letter. A face
    // button is its member's face, in the portraits' palette.
    for (const BotonInterfaz& b : InterfazDemo().botones) {
        if (b.libreria != kLibreriaBotones) continue;
        const AspectoAliado* a = nullptr;
        for (const AspectoAliado& c : kAspectosAliados)
            if (b.imagen == c.retrato) a = &c;
        if (a) {
            imagenes.push_back(RetratoAliado(a->retrato, *a, 28, 40));
            imagenes.back().paleta = 1;
            continue;
        }
        ImagenGrl im = MarcoGrl(b.imagen.c_str(), 32, 32, 2, 1, 1);
        if (!DibujaIconoBoton(im, b.imagen, uint8_t(sizeof colores / sizeof colores[0])))
            EscribeTextoGrl(im, b.imagen.substr(1, 1).c_str(), 1, 1, 0, 0);
        imagenes.push_back(ConPuntoCentrado(im));
    }
    return EscribeGrl({paleta, PaletaRetratos("Retratos")}, imagenes);
}

std::vector<uint8_t> GrlFondoItemsDemo() {
    const uint8_t colores[][3] = {{0, 0, 0}, {90, 80, 60}, {40, 36, 28}, {150, 140, 110}};
    PaletaGrl paleta = PaletaGrlDeColores("FondoItems", colores, sizeof colores / sizeof colores[0]);
    // The backgrounds of the backpack, main-list and activator buttons.
    return EscribeGrl({paleta}, {MarcoGrl("FONDOITEMS", 64, 64, 2, 1, 1),
                                 ConPuntoCentrado(MarcoGrl("BotonPrincipalNormal", 32, 32, 2, 1, 1)),
                                 ConPuntoCentrado(MarcoGrl("BotonPrincipalPresionado", 32, 32, 1, 2, 1)),
                                 ConPuntoCentrado(MarcoGrl("BotonMultiDisponible", 32, 32, 2, 1, 1)),
                                 ConPuntoCentrado(MarcoGrl("BotonMultiIluminado", 32, 32, 3, 1, 1)),
                                 ConPuntoCentrado(MarcoGrl("BotonActivadorNormal", 32, 32, 2, 3, 1))});
}

std::vector<uint8_t> GrlItemsMochilaDemo() {
    const uint8_t colores[][3] = {{0, 0, 0}, {200, 190, 160}, {70, 64, 50}, {110, 100, 80}, {180, 60, 40}};
    PaletaGrl paleta = PaletaConIconos("ItemsMochila", colores, sizeof colores / sizeof colores[0]);
    std::vector<ImagenGrl> imagenes;
    // The item buttons show what they do; one without a picture, its name's first letters.
    for (const BotonInterfaz& b : InterfazDemo().botones) {
        if (b.libreria != kLibreriaItems) continue;
        ImagenGrl im = MarcoGrl(b.imagen.c_str(), 32, 32, 2, 1, 1);
        if (!DibujaIconoBoton(im, b.imagen, uint8_t(sizeof colores / sizeof colores[0])))
            EscribeTextoGrl(im, b.imagen.substr(1, 2).c_str(), 1, 1, 0, 0);
        imagenes.push_back(ConPuntoCentrado(im));
    }
    for (const char* fondo : {"FONDOMOCHILA", "FONDOMULTIPLE", "FONDOCHUSMA"})
        imagenes.push_back(MarcoGrl(fondo, 300, 40, 3, 2, 1));
    for (const char* marca : kMarcasMochila) imagenes.push_back(MarcoGrl(marca, 2, 32, 4, 4, 1));
    return EscribeGrl({paleta}, imagenes);
}

std::vector<uint8_t> GrlLibretaDemo() {
    const uint8_t colores[][3] = {{0, 0, 0}, {70, 60, 40}, {150, 130, 90}, {40, 90, 160}, {190, 170, 120}};
    PaletaGrl paleta = PaletaGrlDeColores("Libreta", colores, sizeof colores / sizeof colores[0]);
    // The map: the sea to the south (bottom), the quay band and the land to the north.
    ImagenGrl mapa = MarcoGrl("LIBRETAMapa", 96, 96, 4, 2, 1);
    for (int32_t y = 60; y < 95; ++y)
        for (int32_t x = 1; x < 95; ++x) mapa.indices[size_t(y) * 96 + size_t(x)] = y < 66 ? 2 : 3;
    EscribeTextoGrl(mapa, "N", 1, 1, 0, -30);
    return EscribeGrl({paleta}, {MarcoGrl("LIBRETA", 112, 112, 1, 2, 2), mapa});
}

std::vector<uint8_t> GrlPanelDemo() {
    const uint8_t colores[][3] = {{0, 0, 0},      {50, 56, 64},  {120, 130, 140}, {40, 120, 220},
                                  {220, 180, 40}, {200, 60, 50}, {170, 210, 230}, {60, 190, 70}};
    PaletaGrl paleta = PaletaGrlDeColores("Panel", colores, sizeof colores / sizeof colores[0]);
    std::vector<ImagenGrl> imagenes;
    for (const char* n : kEstaticos) imagenes.push_back(MarcoGrl(n, 32, 32, 1, 2, 1));
    // The condition gauges: a plate, three bars and the glass over them; the life gauge; the
    // faces' mini life bar and the dead face.
    imagenes.push_back(MarcoGrl("CHAPABARRAS", 12, 40, 1, 2, 1));
    imagenes.push_back(MarcoGrl("BARRAOXIGENO", 12, 40, 3, 3, 1));
    imagenes.push_back(MarcoGrl("BARRAESFUERZO", 12, 40, 4, 4, 1));
    imagenes.push_back(MarcoGrl("BARRARESISTENCIA", 12, 40, 5, 5, 1));
    imagenes.push_back(MarcoGrl("CRISTAL", 12, 40, 0, 6, 1));
    imagenes.push_back(MarcoGrl("CHAPAVIDA", 8, 40, 1, 2, 1));
    imagenes.push_back(MarcoGrl("BARRAVIDA", 8, 40, 7, 7, 1));
    imagenes.push_back(MarcoGrl("MINIFONDOBARRAVIDA", 6, 30, 1, 2, 1));
    imagenes.push_back(MarcoGrl("MINIBARRAVIDA", 4, 28, 7, 7, 1));
    // The portrait face's background, life bar and frame.
    imagenes.push_back(MarcoGrl("CARACHAP", 40, 45, 1, 2, 1));
    imagenes.push_back(MarcoGrl("VIDA", 6, 40, 7, 7, 1));
    imagenes.push_back(MarcoGrl("MARCOCARA", 40, 6, 2, 2, 1));
    ImagenGrl muerta = MarcoGrl("CARAMUERTA", 40, 40, 1, 5, 2);
    EscribeTextoGrl(muerta, "X", 5, 1, 0, 0);
    imagenes.push_back(muerta);
    return EscribeGrl({paleta}, imagenes);
}

std::vector<uint8_t> GrlInfoPrismaticosDemo() {
    const uint8_t colores[][3] = {{0, 0, 0}, {200, 190, 150}, {90, 80, 60}, {200, 40, 30}};
    PaletaGrl paleta = PaletaGrlDeColores("InfoPrismaticos", colores, sizeof colores / sizeof colores[0]);
    // A paper label with a title band, and the life bar laid over its foot.
    ImagenGrl fondo = MarcoGrl("FondoInfoPrismaticos", 150, 84, 1, 2, 1);
    for (int32_t y = 1; y < 20; ++y)
        for (int32_t x = 1; x < 149; ++x) fondo.indices[size_t(y) * 150 + size_t(x)] = 2;
    EscribeTextoGrl(fondo, "DATOS", 1, 1, 0, -32);
    return EscribeGrl({paleta}, {fondo, MarcoGrl("BarraVidaInfoPrismaticos", 140, 6, 3, 3, 1)});
}
