// The keyboard configuration screen over the demo's key data: the groups it lists, the key
// capture with its questions, the reset to the defaults and the mapping written on leaving.
#include "Menus/EntornoMenus.h"

#include "ConstructorDatos/EscritorFuentes.h"
#include "ConstructorDatos/EscritorInterfaz.h"
#include "ConstructorDatos/EscritorMapeado.h"
#include "ConstructorDatos/GrlOpciones.h"
#include "ConstructorDatos/Ordenes.h"
#include "Main/EstadoMenuPrincipal.h"
#include "Main/FuentesAplicacion.h"
#include "Menus/MenuConfTeclado.h"
#include "Ventanas/GestorVentanas.h"
#include "Ventanas/V_Deslizador.h"
#include "Pantalla/Interfaz/ElementosItems.h"
#include "Ventanas/V_BotonGrafico.h"
#include "comun/LienzoPrueba.h"
#include "utils/ParserMsb.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

class MenuConfTecladoTest : public EntornoMenus {
protected:
    void SetUp() override {
        EntornoMenus::SetUp();
        parser_.Init();
        g_ParserMsb = &parser_;
        CargaCadenasPrueba(*g_TablaCadenas, {"PKEY", "UKEY", "IKEY", "HCUC", "HPIS", "HOJO", "HMAP", "HBUZ"});
        ASSERT_EQ(EscribeFuentesDemo(dir_.Ruta()), 0);
        CargaFuentesAplicacion(false);
        ASSERT_EQ(EscribeMapeadoDemo(dir_.Ruta()), 0);
        ASSERT_TRUE(EscribeFicheroDatos(dir_ / "DATA/INTERFAZ/INTERFAZ.MSB", TextoInterfaz(InterfazDemo())));
        ASSERT_TRUE(
            EscribeFicheroDatos(dir_ / "DATA/INTERFAZ/GRUPOSACCIONES.MSB", TextoGruposAcciones(GruposAccionesDemo())));
        const std::vector<uint8_t> botones = GrlBotonesDemo();
        ASSERT_TRUE(EscribeFicheroDatos(dir_ / "DATA/INTERFAZ/BOTONES.GRL", botones.data(), botones.size()));
        const std::vector<uint8_t> grl = GrlConfTecladoDemo();
        ASSERT_TRUE(EscribeFicheroDatos(dir_ / "DATA/MENUS/ConfTeclado.GRL", grl.data(), grl.size()));
        ASSERT_TRUE(EscribeFicheroDatos(dir_ / "OUTPUT/.keep", ""));
        ASSERT_EQ(g_Perfiles->Load(), 0);
        principal_ = std::make_unique<EstadoMenuPrincipal>();
        ASSERT_EQ(principal_->Init(), 0);
    }
    void TearDown() override {
        principal_.reset();
        LiberaFuentesAplicacion();
        g_ParserMsb = nullptr;
        parser_.Free();
        EntornoMenus::TearDown();
    }

    MenuConfTeclado& Abre() {
        principal_->SetVentana(principal_->configuracionTeclas);
        return *static_cast<MenuConfTeclado*>(principal_->configuracionTeclas);
    }
    // The letters of the listed groups, '*' for none.
    static std::string Letras(const MenuConfTeclado& p) {
        std::string s;
        for (int32_t g : p.filas) s += p.GetTeclaGrupo(g) ? char(p.GetTeclaGrupo(g)) : '*';
        return s;
    }
    // The pop-up's answer to the pending question, sent back as the pop-up does.
    static void Responde(MenuConfTeclado& p, int32_t respuesta) {
        PeticionConfirmacion* q = p.GetPeticion();
        ASSERT_NE(q, nullptr);
        q->respuesta = respuesta;
        q->dueno->OnNotificaHija(q->hija, q->codigo, q->valor);
    }
    // The action names of a panel category's icons, in order.
    static std::vector<std::string> AccionesCategoria(const MenuConfTeclado& p, const char* nombre) {
        std::vector<std::string> r;
        for (const MenuConfTeclado::CategoriaPanel& c : p.categorias)
            if (std::string(c.nombre) == nombre)
                for (const MenuConfTeclado::IconoPanel& i : c.iconos)
                    r.push_back(p.datos.entradas[size_t(i.entrada)].accion);
        return r;
    }
    // The first panel icon of an action in a category; null when there is none.
    static const MenuConfTeclado::IconoPanel* IconoCategoria(const MenuConfTeclado& p, const char* nombre,
                                                             const char* accion) {
        for (const MenuConfTeclado::CategoriaPanel& c : p.categorias)
            if (std::string(c.nombre) == nombre)
                for (const MenuConfTeclado::IconoPanel& i : c.iconos)
                    if (p.datos.entradas[size_t(i.entrada)].accion == accion) return &i;
        return nullptr;
    }
    static EventoInput Raton(int32_t tipo, int32_t x, int32_t y, int32_t c = 0) {
        EventoInput e;
        e.tipo = tipo;
        e.a = x;
        e.b = y;
        e.c = c;
        return e;
    }
    static int32_t TipoPendiente(MenuConfTeclado& p) {
        PeticionConfirmacion* q = p.GetPeticion();
        return q ? q->tipo : -1;
    }

    ParserMsb parser_;
    std::unique_ptr<EstadoMenuPrincipal> principal_;
};

TEST_F(MenuConfTecladoTest, ListaLosGruposConSusLetrasYOcultaLasAccionesReservadas) {
    MenuConfTeclado& p = Abre();
    // Knife and pistol share a group, the eye and the map another; each diving suit has its own,
    // but taking the suit off is element 54, one of the hidden actions.
    EXPECT_EQ(Letras(p), "KOB");
    ASSERT_EQ(p.filas.size(), 3u);
    for (const EntradaConfTecla& e : p.datos.entradas) {
        if (e.accion != "BOTON_QUITAR_TRAJE_BUZO") continue;
        EXPECT_EQ(e.elemento, 54);
        EXPECT_EQ(std::count(p.filas.begin(), p.filas.end(), e.grupo), 0);
    }
    EXPECT_NE(p.botonReset->grafico, nullptr);
    for (int32_t elemento : {5, 20, 54, 57}) EXPECT_TRUE(MenuConfTeclado::IsOculta(elemento));
    for (int32_t elemento : {0, 4, 6, 21, 55, 58}) EXPECT_FALSE(MenuConfTeclado::IsOculta(elemento));
    // The hidden actions are the second buttons of the pairs, by their element names.
    for (const char* n : {"CUCHILLO_LANZABLE", "RIFLE_ASOMADO", "QUITAR_TRAJE_BUZO", "QUITAR_VESTIDORAVEVUR"}) {
        EXPECT_TRUE(MenuConfTeclado::IsOculta(GetIdElemento(n))) << n;
        EXPECT_TRUE(ConfiguracionTeclas::IsSegundoDePar(GetIdElemento(n))) << n;
    }
    EXPECT_FALSE(ConfiguracionTeclas::IsSegundoDePar(GetIdElemento("PONER_TRAJE_BUZO")));
    EntradaConfTecla oculta = std::move(p.datos.entradas[0]);
    EXPECT_TRUE(MenuConfTeclado::IsMostrada(oculta));
    oculta.elemento = 54;
    EXPECT_FALSE(MenuConfTeclado::IsMostrada(oculta));
}

TEST_F(MenuConfTecladoTest, LaCapturaSoloAceptaLetrasYPreguntaAntesDeRobarUna) {
    const struct {
        const char* caso;
        int32_t fila;
        int32_t tecla;
        int32_t respuestaUsada; // 0: no second question expected
        const char* letras;
    } casos[] = {
        {"digit", 0, '1', 0, "KOB"},
        {"enter", 0, 3, 0, "KOB"},
        {"escape", 1, 1, 0, "KOB"},
        {"F1", 1, 112, 0, "KOB"},
        {"own letter", 0, 'K', 0, "KOB"},
        {"free letter", 0, 'Z', 0, "ZOB"},
        {"used, no", 0, 'O', PeticionConfirmacion::RESPUESTA_NO, "KOB"},
        {"used, yes swaps", 0, 'O', PeticionConfirmacion::RESPUESTA_SI, "OKB"},
        {"used, yes swaps with the suit row", 2, 'K', PeticionConfirmacion::RESPUESTA_SI, "BOK"},
        {"own letter of the suit row", 2, 'B', 0, "KOB"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        MenuConfTeclado& p = Abre();
        p.EditaFila(c.fila);
        ASSERT_EQ(TipoPendiente(p), PeticionConfirmacion::TIPO_TECLA);
        Responde(p, c.tecla);
        const bool letra = c.tecla >= 'A' && c.tecla <= 'Z';
        if (!letra) {
            EXPECT_EQ(TipoPendiente(p), PeticionConfirmacion::TIPO_ACEPTAR);
            Responde(p, PeticionConfirmacion::RESPUESTA_ACEPTAR);
        } else if (c.respuestaUsada) {
            EXPECT_EQ(TipoPendiente(p), PeticionConfirmacion::TIPO_SI_NO);
            EXPECT_NE(p.grupoEditado, -1);
            Responde(p, c.respuestaUsada);
        }
        EXPECT_EQ(TipoPendiente(p), -1);
        EXPECT_EQ(p.grupoEditado, -1);
        EXPECT_EQ(p.teclaCapturada, MenuConfTeclado::kSinTecla);
        EXPECT_EQ(Letras(p), c.letras);
        // Leaving writes the letters; the next case starts from the defaults again.
        principal_->SetVentana(principal_->pantallaOpciones);
        std::filesystem::remove(dir_ / "OUTPUT/MAPEADOINPUT.MSB");
    }
}

TEST_F(MenuConfTecladoTest, SalirGrabaLasLetrasYElResetDevuelveLasDeDefecto) {
    MenuConfTeclado& p = Abre();
    p.EditaFila(0);
    Responde(p, 'Z');
    p.OnKey(0, [] {
        EventoInput e;
        e.tipo = EVT_TECLA_ABAJO;
        e.a = 27;
        return e;
    }());
    EXPECT_EQ(principal_->GetPantallaActual(), principal_->pantallaOpciones);
    EXPECT_EQ(Letras(Abre()), "ZOB");
    p.OnNotificaHija(p.botonReset, NOTIF_BOTON_ACTIVADO, 0);
    EXPECT_EQ(Letras(p), "KOB");
    EventoInput dcho;
    dcho.tipo = EVT_DCHO_ABAJO;
    p.OnMouse(0, dcho);
    EXPECT_EQ(principal_->GetPantallaActual(), principal_->pantallaOpciones);
    EXPECT_EQ(Letras(Abre()), "KOB");
}

TEST_F(MenuConfTecladoTest, UnClicEnUnaFilaDibujadaPreguntaLaTeclaYFueraNo) {
    MenuConfTeclado& p = Abre();
    vista_prueba::LienzoMemoria lienzo;
    p.Draw(lienzo.area);
    const int32_t x = p.margenIzquierdo + MenuConfTeclado::kXLista;
    const int32_t y1 = p.altoFila + p.margenSuperior + MenuConfTeclado::kYLista;
    EXPECT_EQ(p.GetFilaEn(x, y1), 1);
    EXPECT_EQ(p.GetFilaEn(400, y1), -1);
    // Below the last row of the list.
    EXPECT_EQ(p.GetFilaEn(x, MenuConfTeclado::kFinYLista - p.margenSuperior), -1);
    EventoInput e;
    e.tipo = EVT_IZQ_ABAJO;
    e.a = x;
    e.b = y1;
    p.OnMouse(0, e);
    EXPECT_EQ(p.filaResaltada, 1);
    EXPECT_EQ(p.grupoEditado, p.filas[1]);
    EXPECT_EQ(TipoPendiente(p), PeticionConfirmacion::TIPO_TECLA);
    p.Draw(lienzo.area);
}

TEST_F(MenuConfTecladoTest, LaRuedaSobreLaListaYElMandoMuevenUnaFila) {
    MenuConfTeclado& p = Abre();
    ASSERT_GE(p.filas.size(), 3u);
    // A short page, so that the list scrolls.
    p.filasPorPagina = 1;
    const int32_t maximo = int32_t(p.filas.size()) - 1;
    EventoInput rueda;
    rueda.tipo = EVT_RUEDA;
    rueda.a = MenuConfTeclado::kXLista + 10;
    rueda.b = MenuConfTeclado::kYLista + 10;
    EventoInput mando;
    mando.tipo = EVT_USUARIO_PULSA;
    const struct {
        bool esRueda;
        int32_t valor, x, desde, fila;
    } casos[] = {
        {true, -120, 0, 0, 1}, // down one row, whatever the size of the turn
        {true, -480, 0, 1, 2},
        {true, 240, 0, 2, 1},            // up one row
        {true, 120, 0, 0, 0},            // not above the first row
        {true, -120, 0, maximo, maximo}, // not below the last page
        {true, 0, 0, 1, 1},              // no turn
        {true, -120, 400, 1, 1},         // outside the list (the character panel)
        {false, 5, 0, 0, 1},             // the controller's down
        {false, 4, 0, 1, 0},             // and up
        {false, 4, 0, 0, 0},
        {false, 9, 0, 1, 1}, // other codes do nothing
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(::testing::Message() << c.esRueda << " " << c.valor << " " << c.x << " " << c.desde);
        p.primeraFila = c.desde;
        if (c.esRueda) {
            rueda.c = c.valor;
            rueda.a = c.x ? c.x : MenuConfTeclado::kXLista + 10;
            p.OnMouse(0, rueda);
        } else {
            mando.a = c.valor;
            p.Notifica(0, mando);
        }
        EXPECT_EQ(p.primeraFila, c.fila);
    }
}

TEST_F(MenuConfTecladoTest, LaBarraYSusFlechasMuevenLaListaYLaSiguen) {
    MenuConfTeclado& p = Abre();
    ASSERT_NE(p.barraLista, nullptr);
    EXPECT_NE(p.barraLista->imagenPulgar, nullptr);
    EXPECT_EQ(p.barraLista->maximo, std::max(0, int32_t(p.filas.size()) - p.filasPorPagina));
    EXPECT_EQ(p.barraLista->valor, 0);
    ASSERT_GE(p.filas.size(), 3u);
    p.filasPorPagina = 1;
    p.barraLista->SetRango(0, int32_t(p.filas.size()) - 1, 0);
    // The bar sets the first visible row.
    p.barraLista->valor = 2;
    p.OnNotificaHija(p.barraLista, NOTIF_SLIDER_V_MUEVE, 0);
    EXPECT_EQ(p.primeraFila, 2);
    // The arrows and the keys move a row and the bar follows.
    EventoInput clic;
    clic.tipo = EVT_IZQ_ABAJO;
    const struct {
        int32_t x, y, fila;
    } flechas[] = {{280, 95, 1}, {280, 95, 0}, {280, 95, 0}, {280, 390, 1}, {300, 390, 1}, {330, 200, 1}};
    for (const auto& f : flechas) {
        SCOPED_TRACE(::testing::Message() << f.x << "," << f.y);
        clic.a = f.x;
        clic.b = f.y;
        p.OnMouse(0, clic);
        EXPECT_EQ(p.primeraFila, f.fila);
        EXPECT_EQ(p.barraLista->valor, f.fila);
    }
    EXPECT_EQ(TipoPendiente(p), -1);
    EventoInput tecla;
    tecla.tipo = EVT_TECLA_ABAJO;
    tecla.a = 40;
    p.OnKey(0, tecla);
    EXPECT_EQ(p.barraLista->valor, 2);
    // The reset lays the list out again from the top.
    p.OnNotificaHija(p.botonReset, NOTIF_BOTON_ACTIVADO, 0);
    EXPECT_EQ(p.primeraFila, 0);
    EXPECT_EQ(p.barraLista->valor, 0);
    // Leaving lets go of the thumb's image.
    EventoInput dcho;
    dcho.tipo = EVT_DCHO_ABAJO;
    p.OnMouse(0, dcho);
    ASSERT_EQ(principal_->GetPantallaActual(), principal_->pantallaOpciones);
    EXPECT_EQ(p.barraLista->imagenPulgar, nullptr);
}

// The demo's icons are 32 x 32 and the headers 110 x 32: at 0.8 the icon step is 25, the line
// 35, the header column 88 wide and the first icon column at 88 + 12 + 364. An action shows under
// every character whose bit it has; a category starts a header step below the one before.
TEST_F(MenuConfTecladoTest, ElPanelPoneLasAccionesBajoCadaPersonajeEnLineas) {
    MenuConfTeclado& p = Abre();
    EXPECT_EQ(p.pasoIcono, 25);
    EXPECT_EQ(p.altoLinea, 35);
    EXPECT_EQ(p.anchoCabecera, 88);
    EXPECT_EQ(p.pasoCabecera, 35);
    EXPECT_EQ(p.xIconos, 464);
    EXPECT_EQ(p.iconosPorLinea, 6);
    using V = std::vector<std::string>;
    const V pistola = {"BOTON_PISTOLA"};
    const struct {
        const char* categoria;
        V acciones;
    } casos[] = {
        {"GRUPOS", {"OJO", "MAPA"}}, {"COMANDO", {"BOTON_CUCHILLO", "BOTON_PISTOLA"}},
        {"FRANCOTIRADOR", pistola},  {"LANCHERO", {"BOTON_PISTOLA", "BOTON_PONER_TRAJE_BUZO"}},
        {"ARTIFICIERO", pistola},    {"CONDUCTOR", pistola},
        {"ESPIA", pistola},          {"RAVEVUR", pistola},
        {"RATERO", pistola},         {"ALIADOS", {"OJO"}},
    };
    int32_t y = p.altoLinea / 2;
    for (size_t k = 0; k < std::size(casos); k++) {
        SCOPED_TRACE(casos[k].categoria);
        const MenuConfTeclado::CategoriaPanel& c = p.categorias[k];
        EXPECT_STREQ(c.nombre, casos[k].categoria);
        EXPECT_NE(c.cabecera, nullptr);
        // The hidden action (taking the suit off) shows nowhere.
        EXPECT_EQ(AccionesCategoria(p, c.nombre), casos[k].acciones);
        for (size_t i = 0; i < c.iconos.size(); i++) {
            EXPECT_EQ(c.iconos[i].x, int32_t(i) * p.pasoIcono);
            EXPECT_EQ(c.iconos[i].y, y);
        }
        y += p.pasoCabecera;
    }
    EXPECT_EQ(p.maxYPanel, y - p.pasoCabecera);
    ASSERT_NE(p.barraPanel, nullptr);
    EXPECT_EQ(p.barraPanel->maximo, p.maxYPanel - MenuConfTeclado::kAltoPanel);
    EXPECT_EQ(p.barraPanel->valor, 0);
    EXPECT_NE(p.barraPanel->imagenPulgar, nullptr);

    // An icon as wide as a header leaves room for one per line: the lines wrap.
    for (EntradaConfTecla& e : p.datos.entradas)
        if (e.accion == "OJO") e.imagen = p.categorias[0].cabecera;
    p.CalculaPanel();
    EXPECT_EQ(p.pasoIcono, 88);
    EXPECT_EQ(p.iconosPorLinea, 1);
    const MenuConfTeclado::CategoriaPanel& grupos = p.categorias[0];
    ASSERT_EQ(grupos.iconos.size(), 2u);
    EXPECT_EQ(grupos.iconos[1].x, 0);
    EXPECT_EQ(grupos.iconos[1].y, grupos.iconos[0].y + p.altoLinea);
    EXPECT_EQ(p.categorias[1].iconos[0].y, grupos.iconos[1].y + p.pasoCabecera);
}

// Under each icon a box: dark grey without a letter, the letter in its lower right corner with
// one. A line scrolled above the panel's top is not drawn.
TEST_F(MenuConfTecladoTest, ElPanelDibujaCajasYLetrasYSeDesplaza) {
    MenuConfTeclado& p = Abre();
    for (EntradaConfTecla& e : p.datos.entradas)
        if (e.accion == "MAPA") e.tecla = 0;
    vista_prueba::LienzoMemoria lienzo;
    const uint16_t gris = lienzo.area.GetColor(92, 92, 92), letra = lienzo.area.GetColor(192, 192, 192);
    // The boxes' lower left corner (clear of the icon, drawn from its centre) and the count of
    // letter-grey pixels in the lower right quarter.
    auto Caja = [&](const MenuConfTeclado::IconoPanel& i, uint16_t& esquina, int32_t& conLetra) {
        const int32_t cx = p.xIconos + i.x, cy = MenuConfTeclado::kYPanel + i.y - p.scrollPanel;
        const int32_t x0 = cx - p.pasoIcono / 2, y1 = cy - p.altoLinea / 2 + p.altoLinea - 1;
        esquina = lienzo.Pixel(x0, y1);
        conLetra = 0;
        for (int32_t y = cy + 1; y <= y1; y++)
            for (int32_t x = cx + 1; x < x0 + p.pasoIcono; x++) conLetra += lienzo.Pixel(x, y) == letra;
    };
    const MenuConfTeclado::IconoPanel* ojo = IconoCategoria(p, "GRUPOS", "OJO");
    const MenuConfTeclado::IconoPanel* mapa = IconoCategoria(p, "GRUPOS", "MAPA");
    ASSERT_TRUE(ojo && mapa);
    p.Draw(lienzo.area);
    uint16_t esquina = 0;
    int32_t conLetra = 0;
    Caja(*mapa, esquina, conLetra);
    EXPECT_EQ(esquina, gris);
    EXPECT_EQ(conLetra, 0);
    Caja(*ojo, esquina, conLetra);
    EXPECT_NE(esquina, gris);
    EXPECT_GT(conLetra, 0);
    // One line down: the knife and the pistol (both with letters) take the eye's and map's places.
    lienzo.Llena(0x1234);
    p.scrollPanel = p.altoLinea;
    p.Draw(lienzo.area);
    // The map's box, now above the panel's top, is not drawn there.
    Caja(*mapa, esquina, conLetra);
    EXPECT_NE(esquina, gris);
    MenuConfTeclado::IconoPanel enSuSitio = *mapa;
    enSuSitio.y += p.altoLinea;
    Caja(enSuSitio, esquina, conLetra);
    EXPECT_NE(esquina, gris);
    EXPECT_GT(conLetra, 0);
}

// The demo's icons have their hot spot at their centre, so each stands centred on its grid point
// (on its box) in the panel and on its row's point in the list: 25.6 pixels wide at 0.8, 23.2 at
// 0.725; nothing of it above or below.
TEST_F(MenuConfTecladoTest, LosIconosQuedanCentradosEnSuSitio) {
    MenuConfTeclado& p = Abre();
    vista_prueba::LienzoMemoria lienzo;
    lienzo.Llena(0x1234);
    p.Draw(lienzo.area);
    const MenuConfTeclado::IconoPanel* ojo = IconoCategoria(p, "GRUPOS", "OJO");
    ASSERT_NE(ojo, nullptr);
    const int32_t cx = p.xIconos + ojo->x, cy = MenuConfTeclado::kYPanel + ojo->y;
    for (const auto& [dx, dy] : {std::pair{-11, -11}, {11, -11}, {-11, 11}, {11, 11}})
        EXPECT_NE(lienzo.Pixel(cx + dx, cy + dy), 0x1234) << dx << "," << dy;
    EXPECT_EQ(lienzo.Pixel(cx, cy - 15), 0x1234);
    // The list's first row: its first icon about the row's point, the row above it left clear.
    ASSERT_FALSE(p.filas.empty());
    const int32_t lx = p.margenIzquierdo + MenuConfTeclado::kXLista, ly = p.margenSuperior + MenuConfTeclado::kYLista;
    for (const auto& [dx, dy] : {std::pair{-10, -10}, {10, 10}})
        EXPECT_NE(lienzo.Pixel(lx + dx, ly + dy), 0x1234) << dx << "," << dy;
    EXPECT_EQ(lienzo.Pixel(lx, ly - 13), 0x1234);
}

// The panel's arrows, the wheel outside the list and its bar move it by lines of icons within its
// range, the bar following; a click on an icon brings its group's row half a page down the list.
TEST_F(MenuConfTecladoTest, LasFlechasLaRuedaYLaBarraMuevenElPanelYUnClicMuestraElGrupo) {
    MenuConfTeclado& p = Abre();
    const int32_t v = p.altoLinea, maximo = p.maxYPanel - MenuConfTeclado::kAltoPanel;
    ASSERT_GT(maximo, 2 * v);
    const struct {
        int32_t tipo, x, y, c, desde, hasta;
    } casos[] = {
        {EVT_IZQ_ABAJO, 600, 390, 0, 0, v}, // down arrow
        {EVT_IZQ_ABAJO, 600, 390, 0, maximo - 1, maximo},
        {EVT_IZQ_ABAJO, 600, 95, 0, v, 0}, // up arrow
        {EVT_IZQ_ABAJO, 600, 95, 0, 0, 0},
        {EVT_IZQ_ABAJO, 620, 390, 0, v, v}, // beside the arrows
        {EVT_RUEDA, 500, 200, -120, 0, v},  // the wheel over the panel
        {EVT_RUEDA, 500, 200, 240, 2 * v, v},
        {EVT_RUEDA, 500, 200, 0, v, v},
        {EVT_RUEDA, 100, 200, -120, v, v}, // over the list it moves the list
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(::testing::Message() << c.tipo << " " << c.x << "," << c.y << " " << c.desde);
        p.scrollPanel = c.desde;
        p.barraPanel->SetValor(c.desde);
        p.OnMouse(0, Raton(c.tipo, c.x, c.y, c.c));
        EXPECT_EQ(p.scrollPanel, c.hasta);
        EXPECT_EQ(p.barraPanel->valor, c.hasta);
    }
    p.barraPanel->valor = 70;
    p.OnNotificaHija(p.barraPanel, NOTIF_SLIDER_V_MUEVE, 0);
    EXPECT_EQ(p.scrollPanel, 70);
    EXPECT_EQ(TipoPendiente(p), -1);

    // A one-row page: the clicked icon's row becomes the first (the last full page at most).
    p.scrollPanel = 0;
    p.filasPorPagina = 1;
    p.barraLista->SetRango(0, int32_t(p.filas.size()) - 1, 0);
    const struct {
        const char* categoria;
        const char* accion;
        int32_t fila;
    } clics[] = {{"GRUPOS", "MAPA", 1}, {"LANCHERO", "BOTON_PONER_TRAJE_BUZO", 2}, {"COMANDO", "BOTON_CUCHILLO", 0}};
    for (const auto& c : clics) {
        SCOPED_TRACE(c.accion);
        const MenuConfTeclado::IconoPanel* i = IconoCategoria(p, c.categoria, c.accion);
        ASSERT_NE(i, nullptr);
        p.OnMouse(0, Raton(EVT_IZQ_ABAJO, p.xIconos + i->x, MenuConfTeclado::kYPanel + i->y));
        EXPECT_EQ(p.filaResaltada, c.fila);
        EXPECT_EQ(p.primeraFila, c.fila);
        EXPECT_EQ(p.barraLista->valor, c.fila);
        EXPECT_EQ(TipoPendiente(p), -1);
    }
    // A taller page puts the row half a page down when it can.
    p.filasPorPagina = 3;
    p.MuestraGrupo(p.filas[2]);
    EXPECT_EQ(p.primeraFila, 0);
    EXPECT_EQ(p.filaResaltada, 2);
    // An icon scrolled out of the panel is not hit; neither is the gap between the headers and icons.
    p.filaResaltada = -1;
    const MenuConfTeclado::IconoPanel* aliados = IconoCategoria(p, "ALIADOS", "OJO");
    ASSERT_NE(aliados, nullptr);
    EXPECT_EQ(p.GetIconoPanelEn(p.xIconos, MenuConfTeclado::kYPanel + aliados->y), -1);
    p.OnMouse(0, Raton(EVT_IZQ_ABAJO, 360, 300));
    EXPECT_EQ(p.filaResaltada, -1);
    p.scrollPanel = maximo;
    EXPECT_GE(p.GetIconoPanelEn(p.xIconos, MenuConfTeclado::kYPanel + aliados->y - maximo), 0);
}

// Resting on an action's icon, in the list or in the panel, shows its help text; elsewhere none,
// and leaving the screen takes it away.
TEST_F(MenuConfTecladoTest, ElRatonSobreUnIconoMuestraSuAyuda) {
    MenuConfTeclado& p = Abre();
    ASSERT_NE(p.gestor, nullptr);
    // The list's rows: the knife and pistol, then the eye and map; icons a column step apart.
    const int32_t x0 = p.margenIzquierdo + MenuConfTeclado::kXLista, y0 = p.margenSuperior + MenuConfTeclado::kYLista;
    const MenuConfTeclado::IconoPanel* ojo = IconoCategoria(p, "GRUPOS", "OJO");
    const MenuConfTeclado::IconoPanel* buzo = IconoCategoria(p, "LANCHERO", "BOTON_PONER_TRAJE_BUZO");
    ASSERT_TRUE(ojo && buzo);
    const struct {
        int32_t x, y;
        const char* ayuda;
    } casos[] = {
        {x0, y0, "HCUC"},
        {x0 + p.pasoColumna, y0, "HPIS"},
        {x0 + p.pasoColumna, y0 + p.altoFila, "HMAP"},
        {x0 + 3 * p.pasoColumna, y0 + p.altoFila, nullptr}, // past the row's icons
        {p.xIconos + ojo->x, MenuConfTeclado::kYPanel + ojo->y, "HOJO"},
        {p.xIconos + buzo->x + 5, MenuConfTeclado::kYPanel + buzo->y - 5, "HBUZ"},
        {600, 300, nullptr},
        {330, 456, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        p.OnMouse(0, Raton(EVT_RATON_MOVIDO, c.x, c.y));
        if (c.ayuda)
            EXPECT_STREQ(p.gestor->textoTooltip, c.ayuda);
        else
            EXPECT_EQ(p.gestor->textoTooltip, nullptr);
    }
    p.OnMouse(0, Raton(EVT_RATON_MOVIDO, x0, y0));
    ASSERT_NE(p.gestor->textoTooltip, nullptr);
    GestorVentanas* gestor = p.gestor;
    p.OnMouse(0, Raton(EVT_DCHO_ABAJO, x0, y0));
    ASSERT_EQ(principal_->GetPantallaActual(), principal_->pantallaOpciones);
    EXPECT_EQ(gestor->textoTooltip, nullptr);
}

} // namespace
