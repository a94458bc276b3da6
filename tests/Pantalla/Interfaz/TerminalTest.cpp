// The items panel: building from INTERFAZ.MSB, pages, the face row, MULTI lists, keys and the
// saved MULTI choices.
#include "Pantalla/Interfaz/Terminal.h"

#include "ConstructorDatos/EscritorInterfaz.h"
#include "ConstructorDatos/Ordenes.h"
#include "Pantalla/Interfaz/ControlGestorCaras.h"
#include "Pantalla/Interfaz/ControlMulti.h"
#include "LibreriaGrafica/GestorLibreriasGraficas.h"
#include "Pantalla/Interfaz/ControlesTerminal.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/PanelesConsola.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Sonido/EventoInput.h"
#include "Sonido/MapeadorInput.h"
#include "comun/FicherosTemporales.h"
#include "comun/StreamBytes.h"
#include "utils/Opciones.h"
#include "utils/ParametrosGlobales.h"
#include "utils/ParserMsb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

using Claves = std::vector<std::pair<std::string, std::string>>;

// Drives the items panel from a demo interface description that each test edits, writes to disk
// with Carga and loads. After loading, CreaElementoCodigo makes controls on a page until FinCarga
// closes creation; ActualizaPagina then feeds them states, and presses end up counted in the
// interface manager. The global parser and the static input hook are shared with other tests, so
// TearDown puts them back. Fixed elements exist right after the load, others only once asked for.
class TerminalTest : public ::testing::Test {
protected:
    // The picture files must be on disk before GetLibreria is called, and the panel library must
    // be loaded before a test loads the terminal, because a control whose picture is not found is
    // not made.
    void SetUp() override {
        ASSERT_EQ(parser_.Init(), 0);
        anterior_ = g_ParserMsb;
        g_ParserMsb = &parser_;
        interfaz_ = InterfazDemo();
        // The demo's pictures, looked up through the terminal's graphic set.
        for (auto [nombre, grl] : {std::pair{"BOTONES.GRL", GrlBotonesDemo()}, std::pair{"PANEL.GRL", GrlPanelDemo()}})
            ASSERT_TRUE(EscribeFicheroDatos(ficheros_.Dir() / ("DATA/INTERFAZ/" + std::string(nombre)), grl.data(),
                                            grl.size()));
        terminal_.graficos = &graficos_;
        // The mini map takes a picture of the panel as its background.
        ASSERT_NE(graficos_.GetLibreria("DATA\\INTERFAZ\\PANEL.GRL"), nullptr);
        std::snprintf(libreta_.bmp, sizeof libreta_.bmp, "FONDO_OJO");
        terminal_.libreta = &libreta_;
    }
    // The terminal is released while the manager, the graphics and the parser it may use still
    // exist. The global parser pointer is put back before the local parser is freed, so it does
    // not point at a freed one in between.
    void TearDown() override {
        terminal_.Libera();
        GestorInterfaz::s_AccionEnEvento = nullptr;
        g_ParserMsb = anterior_;
        parser_.Free();
    }
    // Adds an entry with defaults, so that a test states only what it is about. A default is added
    // only when the caller did not pass that key.
    void Anade(const char* tipo, const char* elem, Claves mas = {}) {
        // ELEM has to stay the first key: the removal below recognises an entry by its first key
        // and value.
        ElementoGlobal e{tipo, {{"ELEM", elem}, {"EMPIEZADISPONIBLE", "1"}}};
        for (auto& c : mas) e.claves.push_back(c);
        // The windowed kinds need a place; the face row's own COORDS is tested as given.
        // Gauges take the demo's pictures unless given their own.
        if (std::string(tipo) == "BARRA" &&
            std::none_of(mas.begin(), mas.end(), [](const auto& c) { return c.first == "NOMBRECHAPA"; }))
            for (auto [k, v] : {std::pair{"LIBRERIA", "PANEL.GRL"}, std::pair{"NOMBRECHAPA", "CHAPAVIDA"},
                                std::pair{"NOMBREBARRA", "BARRAVIDA"}})
                e.claves.push_back({k, v});
        if (std::string(tipo) != "GESTORCARAS" &&
            std::none_of(mas.begin(), mas.end(), [](const auto& c) { return c.first == "COORDS"; }))
            e.claves.push_back({"COORDS", "( 0 0 )"});
        // The test's entry stands for the demo's of the same element.
        auto& g = interfaz_.global;
        // Entries are removed by element whatever their kind, so calling this twice for the same
        // element leaves only the later entry.
        g.erase(std::remove_if(g.begin(), g.end(),
                               [elem](const ElementoGlobal& x) {
                                   return !x.claves.empty() && x.claves[0].first == "ELEM" &&
                                          x.claves[0].second == elem;
                               }),
                g.end());
        g.push_back(e);
    }
    // The description is written at this moment, so changes to interfaz_ made after the call are
    // not seen until the next load. The result is that of Load, 0 on success.
    int Carga() {
        EXPECT_TRUE(EscribeFicheroDatos(ficheros_.Dir() / "DATA/INTERFAZ/INTERFAZ.MSB", TextoInterfaz(interfaz_)));
        return terminal_.Load(&gestor_);
    }
    // Gives the place of a control in its page's list, or -1 if it is not there. The list follows
    // the order of creation, so a smaller place means the control was made earlier.
    int32_t Posicion(int32_t pagina, int32_t id) const {
        const auto& l = terminal_.GetControles(pagina);
        for (size_t i = 0; i < l.size(); ++i)
            if (l[i]->idElemento == id) return int32_t(i);
        return -1;
    }

    // Members are destroyed in reverse order: the terminal goes first, before the manager,
    // notebook and graphics it points to, and the temporary files go last.
    FicherosTemporales ficheros_;
    ParserMsb parser_;
    ParserMsb* anterior_ = nullptr;
    InterfazEscrita interfaz_;
    GestorLibreriasGraficas graficos_;
    RegistroLibreta libreta_;
    GestorInterfaz gestor_;
    Terminal terminal_;
};

} // namespace

TEST_F(TerminalTest, LaCargaCreaLosFijosConSusContenedoresPrimero) {
    ASSERT_EQ(Carga(), 0);
    const int32_t gestorCaras = GetIdElemento("GESTORCARAS");
    for (const char* n : {"LIBRETA", "OJO", "MAPA", "SCROLLCARASIZDA", "CARASELECCIONADA", "FONDO_COLECCIONARIO"})
        EXPECT_NE(terminal_.FindControl(0, GetIdElemento(n)), nullptr) << n;
    // The face row is not a fixed element: the arrows made it first, as their container.
    ASSERT_GE(Posicion(0, gestorCaras), 0);
    // The arrow is control 120. Its container has the smaller place in the list because it must
    // exist before the arrow can point to it.
    EXPECT_LT(Posicion(0, gestorCaras), Posicion(0, 120));
    EXPECT_EQ(terminal_.FindControl(0, 120)->contenedor, terminal_.FindControl(0, gestorCaras));
    EXPECT_TRUE(terminal_.IsPaginaActiva(0));
    // The faces are created on demand; the same id twice gives the first control.
    EXPECT_EQ(terminal_.FindControl(0, 94), nullptr);
    // A fresh creation and a repeated one both return 0, so the result does not tell whether a
    // control was added; the unchanged size of the list does.
    EXPECT_EQ(terminal_.CreaElementoCodigo(0, 0, 94), 0);
    ControlTerminal* cara = terminal_.FindControl(0, 94);
    ASSERT_NE(cara, nullptr);
    const size_t n = terminal_.GetControles(0).size();
    EXPECT_EQ(terminal_.CreaElementoCodigo(0, 0, 94), 0);
    EXPECT_EQ(terminal_.GetControles(0).size(), n);
    EXPECT_EQ(terminal_.FindControl(0, 94), cara);
    // On another page it is another control.
    EXPECT_EQ(terminal_.CreaElementoCodigo(4, 0, 94), 0);
    ASSERT_NE(terminal_.FindControl(4, 94), nullptr);
    EXPECT_NE(terminal_.FindControl(4, 94), cara);
    terminal_.FinCarga();
    // After FinCarga a new element is refused with 1 and no control appears, so a page's elements
    // must be requested before that call.
    EXPECT_EQ(terminal_.CreaElementoCodigo(0, 0, 95), 1);
    EXPECT_EQ(terminal_.FindControl(0, 95), nullptr);
}

TEST_F(TerminalTest, SinFicheroLaCargaFalla) {
    // Carga is not called here, so INTERFAZ.MSB was never written and Load finds no file.
    EXPECT_EQ(terminal_.Load(&gestor_), 1);
    EXPECT_FALSE(terminal_.IsCargado());
    // A terminal that is not loaded refuses to create elements with 1, while a loaded one answers
    // 0 even for an entry it cannot build.
    EXPECT_EQ(terminal_.CreaElementoCodigo(0, 0, 88), 1);
    // The interface manager's load fails with it, naming the file.
    EXPECT_EQ(gestor_.LoadTerminal(), 1);
    // The manager does not keep a terminal that failed to load; the error text is what remains.
    EXPECT_EQ(gestor_.GetTerminal(), nullptr);
    EXPECT_NE(std::string(gestor_.GetError()).find("INTERFAZ.MSB"), std::string::npos);
}

TEST_F(TerminalTest, EntradasMalasNoCreanNada) {
    const struct {
        const char* caso;
        const char* tipo;
        const char* elem;
        Claves claves;
    } casos[] = {
        {"unknown kind", "BOTONAZO", "PISTOLA", {{"BMPS", "BOJO"}}},
        {"unknown element", "BOTON", "PISTOLON", {{"BMPS", "BOJO"}}},
        {"button without its pictures", "BOTON", "PISTOLA", {{"BMPS", "NINGUNO"}}},
        {"face row without COORDS", "GESTORCARAS", "MOCHILA", {}},
    };
    // Each one is the other's container.
    Anade("BOTON", "RIFLECORTO", {{"BMPS", "BOJO"}, {"CONTENIDOEN", "METRALLETA"}});
    Anade("BOTON", "METRALLETA", {{"BMPS", "BOJO"}, {"CONTENIDOEN", "RIFLECORTO"}});
    for (const auto& c : casos) Anade(c.tipo, c.elem, c.claves);
    ASSERT_EQ(Carga(), 0);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const int32_t id = GetIdElemento(c.elem);
        // A name outside the vocabulary gives id 0, so there is no element to ask for and the
        // entry only has to survive the load.
        if (id) {
            // The call returns 0 although no control is made. Callers learn of a bad entry only by
            // looking for the control.
            EXPECT_EQ(terminal_.CreaElementoCodigo(1, 0, id), 0);
            EXPECT_EQ(terminal_.FindControl(1, id), nullptr);
        }
    }
    // The cycle is refused where it closes: the container stands alone, the other goes in it.
    ASSERT_EQ(terminal_.CreaElementoCodigo(1, 0, GetIdElemento("METRALLETA")), 0);
    ControlTerminal* rifle = terminal_.FindControl(1, GetIdElemento("RIFLECORTO"));
    ControlTerminal* metralleta = terminal_.FindControl(1, GetIdElemento("METRALLETA"));
    ASSERT_NE(rifle, nullptr);
    ASSERT_NE(metralleta, nullptr);
    // Asking for METRALLETA makes its container RIFLECORTO first, which in turn asks for
    // METRALLETA, still being made. That inner link is dropped, so RIFLECORTO ends without a
    // container and METRALLETA goes inside it.
    EXPECT_EQ(rifle->contenedor, nullptr);
    EXPECT_EQ(metralleta->contenedor, rifle);
}

TEST_F(TerminalTest, PaginasDesde13SeIgnoran) {
    Anade("CONTADOR", "CONTADOR");
    ASSERT_EQ(Carga(), 0);
    for (int32_t pagina : {13, 14, -1}) {
        SCOPED_TRACE(pagina);
        // Creation on a page out of range, -1 included, returns 0 and does nothing; it is not
        // reported as an error.
        EXPECT_EQ(terminal_.CreaElementoCodigo(pagina, 0, 164), 0);
        EXPECT_EQ(terminal_.FindControl(pagina, 164), nullptr);
        ElementoPanel e;
        e.idElemento = 164;
        // The other calls that take a page get the same bad number, with a valid element and
        // event, so each has to check the range itself before using it as an index.
        terminal_.ActualizaPagina(pagina, &e, 1);
        terminal_.SetPaginaActiva(pagina, true);
        EXPECT_FALSE(terminal_.IsPaginaActiva(pagina));
        terminal_.Notifica(pagina, 124, 230, nullptr);
    }
}

TEST_F(TerminalTest, VentanasAncladasSiguenAlTamanoDePantalla) {
    // The quoted -SIZEX and -SIZEY stand for the screen edge less the control's own size. At 640
    // by 480 a 10 by 6 window lands at 630, 474.
    Anade("BARRA", "BARRA_VIDA", {{"COORDS", "( \"-SIZEX\" \"-SIZEY\" )"}, {"SIZE", "( 10 6 )"}});
    Anade("CONTADOR", "CONTADOR", {{"COORDS", "( 4 \"-SIZEY\" )"}, {"SIZE", "( 20 8 )"}});
    // Without a place the control is not made.
    Anade("STATIC", "MOCHILA", {{"COORDS", "( 4 )"}});
    ASSERT_EQ(Carga(), 0);
    terminal_.SetOrigen(640, 480);
    for (int32_t id : {123, 164}) ASSERT_EQ(terminal_.CreaElementoCodigo(0, 0, id), 0);
    EXPECT_EQ(terminal_.CreaElementoCodigo(0, 0, GetIdElemento("MOCHILA")), 0);
    EXPECT_EQ(terminal_.FindControl(0, GetIdElemento("MOCHILA")), nullptr);
    terminal_.FinCarga();
    const ControlTerminal* barra = terminal_.FindControl(0, 123);
    const ControlTerminal* contador = terminal_.FindControl(0, 164);
    ASSERT_TRUE(barra && contador);
    for (auto [ancho, alto] : {std::pair{640, 480}, std::pair{1024, 768}, std::pair{800, 600}}) {
        // The controls already exist when the size changes, so SetOrigen must place them again and
        // not only set the origin for later ones.
        terminal_.SetOrigen(ancho, alto);
        int32_t x = 0, y = 0;
        barra->GetPos(x, y);
        EXPECT_EQ(x, ancho - 10);
        EXPECT_EQ(y, alto - 6);
        contador->GetPos(x, y);
        // Each axis is anchored on its own: x is a plain number and stays at 4, while y follows
        // the height, 472 at 480 and 760 at 768.
        EXPECT_EQ(x, 4);
        EXPECT_EQ(y, alto - 8);
    }
}

// The demo's windows placed by a named position of POSELEM: the collection button in the bottom
// right corner and a backpack page's background behind the owners' row, at every screen size.
TEST_F(TerminalTest, LasPosicionesConNombreColocanSusVentanas) {
    // Makes sure that the description really uses a named position; with plain coordinates the
    // checks below would say nothing about names.
    ASSERT_NE(TextoInterfaz(interfaz_).find(".POSELEM [ .ESQUINA_INFERIOR_DERECHA"), std::string::npos);
    const std::vector<uint8_t> items = GrlItemsMochilaDemo();
    ASSERT_TRUE(EscribeFicheroDatos(ficheros_.Dir() / "DATA/INTERFAZ/ITEMSMOCHILA.GRL", items.data(), items.size()));
    // The background's library must be loaded before the page is built, since the background
    // control needs its picture.
    ASSERT_NE(graficos_.GetLibreria("DATA\\INTERFAZ\\ITEMSMOCHILA.GRL"), nullptr);
    ASSERT_EQ(Carga(), 0);
    terminal_.SetOrigen(640, 480);
    ASSERT_EQ(terminal_.CreaElementoCodigo(1, 1, GetIdElemento("MOCHILA")), 0);
    terminal_.FinCarga();
    const ControlTerminal* coleccionario = terminal_.FindControl(0, GetIdElemento("COLECCIONARIO"));
    const ControlTerminal* fondo = terminal_.FindControl(1, GetIdElemento("MOCHILA"));
    ASSERT_TRUE(coleccionario && fondo);
    for (auto [ancho, alto] : {std::pair{640, 480}, std::pair{1024, 768}}) {
        terminal_.SetOrigen(ancho, alto);
        int32_t x = 0, y = 0;
        coleccionario->GetPos(x, y);
        // At 640 by 480 the button sits at 608, 448, which is 32 short of the right and bottom
        // edges.
        EXPECT_EQ(x, ancho - 32);
        EXPECT_EQ(y, alto - 32);
        fondo->GetPos(x, y);
        EXPECT_EQ(x, 2);
        // The background keeps x at 2 and stands 80 above the bottom: 400 at a height of 480, 688
        // at 768.
        EXPECT_EQ(y, alto - 80);
    }
}

TEST_F(TerminalTest, EstadosPorTipo) {
    Anade("CONTADOR", "CONTADOR");
    Anade("BARRA", "BARRA_VIDA");
    Anade("BOTON", "PISTOLA", {{"BMPS", "BOJO"}, {"GRUPO", "GRUPO_MOCHILA"}, {"JVKEY", "MAPA"}});
    Anade("TECLA", "SALIR", {{"JVKEY", "OJO"}});
    interfaz_.botones[4].imagen = "BOJO";
    ASSERT_EQ(Carga(), 0);
    for (int32_t id : {164, 123, 1, 12}) ASSERT_EQ(terminal_.CreaElementoCodigo(0, 0, id), 0);
    terminal_.FinCarga();
    ElementoPanel e[3];
    e[0].idElemento = 164;
    e[0].disponible = 1;
    e[0].minutos = 3;
    e[0].segundos = 7;
    e[0].decimas = 5;
    e[1].idElemento = 123;
    e[1].disponible = 1;
    e[1].relleno = 250;
    // A fill above the range is sent on purpose: the control must hold it to 100 instead of
    // storing 250.
    e[2].idElemento = 1;
    e[2].disponible = 1;
    e[2].juegoFrames = 0;
    e[2].gris = 1;
    terminal_.ActualizaPagina(0, e, 3);
    const ControlTerminal* contador = terminal_.FindControl(0, 164);
    EXPECT_EQ(contador->estado.minutos, 3);
    EXPECT_EQ(contador->estado.decimas, 5);
    EXPECT_FALSE(contador->IsPulsable());
    EXPECT_EQ(terminal_.FindControl(0, 123)->estado.relleno, 100);
    auto* boton = static_cast<ControlBoton*>(terminal_.FindControl(0, 1));
    EXPECT_TRUE(boton->mostrado);
    EXPECT_EQ(boton->gris, 1);
    EXPECT_EQ(boton->letraTecla, FindAccionInput("MAPA"));
    // A frame set outside the graphic's keeps the current one.
    e[2].juegoFrames = 1;
    // Only the frame set changes in this second update. The graphic has set 0 but not set 1, so
    // the button stays on 0.
    terminal_.ActualizaPagina(0, e, 3);
    EXPECT_EQ(boton->juegoFrames, 0);
    // A shortcut is never drawn.
    const ControlTerminal* tecla = terminal_.FindControl(0, 12);
    ASSERT_NE(tecla, nullptr);
    // Available but not shown is the normal state of a shortcut: it answers its key without having
    // a picture.
    EXPECT_TRUE(tecla->disponible);
    EXPECT_FALSE(tecla->mostrado);
    // The selected face takes the face requests of event 230 and becomes available.
    auto* seleccionada = static_cast<ControlCaraSeleccionada*>(terminal_.FindControl(0, 124));
    ASSERT_NE(seleccionada, nullptr);
    // Made unavailable first, so that its being available at the end can only come from the
    // request.
    seleccionada->SetDisponible(false);
    const int32_t peticion[8] = {7, 3, 1, 40, 0, -1, 0, 0};
    // Event 231 carries the same data and must leave the count at 0, so the control goes by the
    // event number and not by what arrives with it.
    terminal_.Notifica(0, 124, 231, peticion);
    EXPECT_EQ(seleccionada->peticiones, 0);
    terminal_.Notifica(0, 124, 230, peticion);
    EXPECT_EQ(seleccionada->peticiones, 1);
    EXPECT_EQ(seleccionada->peticion[3], 40);
    EXPECT_TRUE(seleccionada->disponible);
    // A page switched off hides its controls.
    terminal_.SetPaginaActiva(0, false);
    EXPECT_FALSE(boton->mostrado);
}

TEST_F(TerminalTest, LasTeclasPulsanElementosDisponiblesNoGrises) {
    Anade("TECLA", "SALIR", {{"JVKEY", "OJO"}});
    Anade("BOTON", "PISTOLA", {{"BMPS", "BOJO"}, {"JVKEY", "OJO"}});
    ASSERT_EQ(Carga(), 0);
    ASSERT_EQ(terminal_.CreaElementoCodigo(0, 0, 12), 0);
    ASSERT_EQ(terminal_.CreaElementoCodigo(2, 0, 1), 0);
    terminal_.FinCarga();
    // The hook stands in for the key mapper: an event counts as an action when its field a holds
    // that action's number. It is static and outlives the test, which is why TearDown sets it to
    // null.
    GestorInterfaz::s_AccionEnEvento = [](int32_t accion, const EventoInput& e) { return accion == e.a; };
    EventoInput ev;
    ev.a = FindAccionInput("OJO");
    // Element 82 OJO also has that key; page 2 is not active yet.
    gestor_.pulsaciones = 0;
    terminal_.OnInput(ev);
    // Two presses from one key: the fixed OJO and the shortcut SALIR, both on page 0. PISTOLA has
    // the same key, but page 2 is still off.
    EXPECT_EQ(gestor_.pulsaciones, 2);
    EXPECT_EQ(gestor_.pulsadoPagina, 0);
    terminal_.SetPaginaActiva(2, true);
    gestor_.pulsaciones = 0;
    terminal_.OnInput(ev);
    // With page 2 on there are three presses. The manager remembers only the latest, and PISTOLA
    // on page 2 is sent last.
    EXPECT_EQ(gestor_.pulsaciones, 3);
    EXPECT_EQ(gestor_.pulsadoPagina, 2);
    EXPECT_EQ(gestor_.pulsadoElemento, 1);
    ElementoPanel gris;
    gris.idElemento = 1;
    gris.disponible = 1;
    gris.gris = 1;
    terminal_.ActualizaPagina(2, &gris, 1);
    gestor_.pulsaciones = 0;
    terminal_.OnInput(ev);
    // Back to two: the grey button is still available and its page is on, so being grey alone
    // stops the key.
    EXPECT_EQ(gestor_.pulsaciones, 2);
}

TEST_F(TerminalTest, FilaDeCarasDesplazable) {
    const char* const caras[] = {"CARACOMANDO",  "CARAARTIFICIERO", "CARAFRANCOTIRADOR", "CARACONDUCTOR",
                                 "CARALANCHERO", "CARAESPIA",       "CARARAVEVUR"};
    // The demo's own faces are removed so that the row holds exactly the seven added next, one
    // more than it shows at a time.
    interfaz_.global.erase(std::remove_if(interfaz_.global.begin(), interfaz_.global.end(),
                                          [](const ElementoGlobal& e) { return e.tipo == "CARA"; }),
                           interfaz_.global.end());
    for (const char* c : caras) Anade("CARA", c, {{"BMPS", "BOJO"}, {"CONTENIDOEN", "GESTORCARAS"}});
    ASSERT_EQ(Carga(), 0);
    for (const char* c : caras) ASSERT_EQ(terminal_.CreaElementoCodigo(0, 0, GetIdElemento(c)), 0);
    terminal_.FinCarga();
    auto* fila = static_cast<ControlGestorCaras*>(terminal_.FindControl(0, GetIdElemento("GESTORCARAS")));
    ControlTerminal* izda = terminal_.FindControl(0, 120);
    ControlTerminal* dcha = terminal_.FindControl(0, 121);
    ASSERT_EQ(fila->caras.size(), 7u);
    terminal_.ActualizaPagina(0, nullptr, 0);
    // At scroll 0 there is nothing to the left, so the left arrow is hidden. Faces 0 to 5 fill the
    // row and the seventh waits behind the right arrow.
    EXPECT_FALSE(fila->IsHijoVisible(izda));
    EXPECT_TRUE(fila->IsHijoVisible(dcha));
    EXPECT_FALSE(fila->IsHijoVisible(fila->caras[6]));
    dcha->Pulsa();
    terminal_.ActualizaPagina(0, nullptr, 0);
    // Seven faces in six places allow a scroll of 1 at most. At that end the arrows swap: left is
    // shown, right is hidden, and face 0 gives its place to face 6.
    EXPECT_EQ(fila->scroll, 1);
    EXPECT_TRUE(fila->IsHijoVisible(izda));
    EXPECT_FALSE(fila->IsHijoVisible(dcha));
    EXPECT_TRUE(fila->IsHijoVisible(fila->caras[6]));
    EXPECT_FALSE(fila->IsHijoVisible(fila->caras[0]));
    // mostrado is what the controls really draw, and it has to agree with what the row says about
    // its children.
    EXPECT_TRUE(fila->caras[6]->mostrado);
    EXPECT_FALSE(fila->caras[0]->mostrado);
    // Beyond the end it stays; a face that leaves and comes back goes last and resets the scroll.
    dcha->Pulsa();
    EXPECT_EQ(fila->scroll, 1);
    ControlTerminal* comando = terminal_.FindControl(0, 94);
    comando->SetDisponible(false);
    comando->SetDisponible(true);
    EXPECT_EQ(fila->scroll, 0);
    EXPECT_EQ(fila->caras.back(), comando);
    // The returning face must leave its old place in the list; a second entry would show it twice
    // and lengthen the scroll.
    EXPECT_EQ(std::count(fila->caras.begin(), fila->caras.end(), comando), 1);
}

TEST_F(TerminalTest, MultiAbreEligeYSeGuarda) {
    Anade("MULTI", "ARMAS", {{"GRUPO", "GRUPO_MOCHILA"}});
    Anade("BOTON", "PISTOLA", {{"BMPS", "BOJO"}, {"CONTENIDOEN", "ARMAS"}, {"HTIP", "HPIS"}});
    Anade("BOTON", "CUCHILLO", {{"BMPS", "BOJO"}, {"CONTENIDOEN", "ARMAS"}});
    ASSERT_EQ(Carga(), 0);
    // Only the pistol is requested. Its container, the list with id 75, is made along with it on
    // the same page.
    ASSERT_EQ(terminal_.CreaElementoCodigo(3, 0, 1), 0);
    auto* multi = static_cast<ControlMulti*>(terminal_.FindControl(3, 75));
    ASSERT_NE(multi, nullptr);
    ControlTerminal* pistola = terminal_.FindControl(3, 1);
    // With one child only, a right click does not open it.
    terminal_.ActualizaPagina(3, nullptr, 0);
    // With no choice made yet, the list takes its first child, so a click on it has something to
    // send.
    EXPECT_EQ(multi->eleccion, 1);
    multi->PulsaDerecho();
    // GetMultiAbierto gives the id of the page's open list, or 0 when none is open. With a single
    // child there is no other to choose, so it stays 0.
    EXPECT_EQ(terminal_.GetMultiAbierto(3), 0);
    ASSERT_EQ(terminal_.CreaElementoCodigo(3, 0, 4), 0);
    ControlTerminal* cuchillo = terminal_.FindControl(3, 4);
    terminal_.FinCarga();
    terminal_.SetPaginaActiva(3, true);
    multi->PulsaDerecho();
    EXPECT_EQ(terminal_.GetMultiAbierto(3), 75);
    // The open list offers only the children that are not chosen. The pistol is the current
    // choice, so the knife appears alone.
    EXPECT_TRUE(multi->IsHijoVisible(cuchillo));
    EXPECT_FALSE(multi->IsHijoVisible(pistola));
    // It stays open while the pointer is over it, and closes 8 updates after it leaves.
    multi->ratonEncima = 1;
    // Twenty updates are well beyond the closing delay of 8, so the list can only still be open
    // because the pointer holds it.
    for (int i = 0; i < 20; ++i) terminal_.ActualizaPagina(3, nullptr, 0);
    EXPECT_EQ(terminal_.GetMultiAbierto(3), 75);
    multi->ratonEncima = 0;
    // Seven updates leave it open and the one after the check is the eighth, which pins the delay
    // to exactly 8.
    for (int i = 0; i < 7; ++i) terminal_.ActualizaPagina(3, nullptr, 0);
    EXPECT_EQ(terminal_.GetMultiAbierto(3), 75);
    terminal_.ActualizaPagina(3, nullptr, 0);
    EXPECT_EQ(terminal_.GetMultiAbierto(3), 0);
    // Choosing a child closes the list and is saved; a click then sends the choice.
    multi->PulsaDerecho();
    cuchillo->Pulsa();
    EXPECT_EQ(terminal_.GetMultiAbierto(3), 0);
    EXPECT_EQ(multi->eleccion, 4);
    EXPECT_EQ(terminal_.GetEleccionMulti(3, 75), 4);
    // Opened again just before saving, so that the save holds an open list as well as a choice.
    multi->PulsaDerecho();
    StreamBytes s;
    ASSERT_EQ(terminal_.Serializa(1, &s, &gestor_), 0);
    // The size is fixed at 8684 bytes. A change in it breaks the loading of games saved before.
    EXPECT_EQ(s.datos.size(), 52u + 8632u);
    gestor_.pulsaciones = 0;
    multi->Pulsa();
    // The list forwards the click as its choice, 4, and not as its own id, 75.
    EXPECT_EQ(gestor_.pulsadoElemento, 4);
    // A saved game brings back the open list and the choice.
    Terminal otro;
    // The new terminal was never loaded, yet creating elements works afterwards, so reading a save
    // also loads the interface. The saved choice must then wait for the list control, which is
    // made only by the calls below.
    ASSERT_EQ(otro.Serializa(0, &s, &gestor_), 0);
    ASSERT_EQ(otro.CreaElementoCodigo(3, 0, 1), 0);
    ASSERT_EQ(otro.CreaElementoCodigo(3, 0, 4), 0);
    otro.FinCarga();
    EXPECT_EQ(otro.GetMultiAbierto(3), 75);
    EXPECT_EQ(static_cast<ControlMulti*>(otro.FindControl(3, 75))->eleccion, 4);
    // A short save is refused.
    StreamBytes corto;
    corto.datos.assign(100, 0);
    EXPECT_EQ(otro.Serializa(0, &corto, &gestor_), 1);
}

TEST_F(TerminalTest, BotonesMoradosYRegistrosMalos) {
    ASSERT_TRUE(EscribeFicheroDatos(ficheros_.Dir() / "DATA/INTERFAZ/INTERFAZ.MSB",
                                    R"([ .BOTONES (
  [ .INFOBOTON ( "PRIMERO" ( ( "N1" "H1" "P1" "D1" ) ) ) .LIBRERIA "A.GRL" ]
  [ .INFOBOTON ( "MORADO" ( ( "N2" ) ( "N3" "" ) ) ) .LIBRERIA "B.GRL" .MORADO 1 ]
  [ .INFOBOTON ( "SINFRAMES" ) ]
  [ .INFOBOTON ( "SINPRIMERO" ( ( "" "H" ) ) ) ]
  [ .LIBRERIA "C.GRL" ]
) .DUENOS ( ( ) ) ])"));
    Opciones opciones;
    Opciones* antes = g_Opciones;
    g_Opciones = &opciones;
    // The same terminal is loaded twice with the option changed. The count stays at two, so a load
    // replaces the button records instead of adding to them.
    for (bool noVioletas : {false, true}) {
        SCOPED_TRACE(noVioletas);
        opciones.noVioletas = noVioletas;
        ASSERT_EQ(terminal_.Load(&gestor_), 0);
        // Of the five records two remain. Those without frames, without a first picture name or
        // without INFOBOTON are skipped and do not fail the load.
        EXPECT_EQ(terminal_.botones.size(), 2u);
        EXPECT_EQ(terminal_.FindInfoBoton("sinframes"), nullptr);
        EXPECT_EQ(terminal_.FindInfoBoton("SINPRIMERO"), nullptr);
        const InfoBoton* m = terminal_.FindInfoBoton("morado");
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->nombre, "MORADO");
        // With the option on, the purple button keeps its own name but takes the library and
        // frames of the first button, so its single frame has H1 as second text. With it off it
        // keeps its two frames, and the missing second text reads as empty.
        EXPECT_EQ(m->libreria, noVioletas ? "A.GRL" : "B.GRL");
        ASSERT_EQ(m->frames.size(), noVioletas ? 1u : 2u);
        EXPECT_EQ(m->frames[0][1], noVioletas ? "H1" : "");
    }
    g_Opciones = antes;
}

// Console mode builds no controls: the faces and buttons register their pictures in the five icon
// panels, whose rows the console entry points show; outside console mode those do nothing.
TEST_F(TerminalTest, ModoConsolaRegistraCarasEIconosEnLosPaneles) {
    ASSERT_TRUE(EscribeFicheroDatos(ficheros_.Dir() / "DATA/PARGLOBAL.DAT",
                                    std::string("[ .GESTOR_APLICACION [ .INTERFAZ_CONSOLAS 1 ] ]")));
    ParametrosGlobales consola;
    ASSERT_EQ(consola.Reload("PARGLOBAL.DAT"), 0);
    ParametrosGlobales* anteriores = g_ParametrosGlobales;
    g_ParametrosGlobales = &consola;
    // The library is loaded beforehand because FindGrafico searches only what is already in the
    // graphic set.
    ASSERT_NE(graficos_.GetLibreria("DATA\\INTERFAZ\\BOTONES.GRL"), nullptr);
    V_Ventana raiz;
    const GERectangulo r{0, 0, 640, 480};
    raiz.Init(0, "RAIZ JUEGO", &r);
    // The panels hang their windows from this root, so it has to be set before the load that
    // creates them.
    terminal_.raizVentanas = &raiz;

    ASSERT_EQ(Carga(), 0);
    EXPECT_TRUE(terminal_.GetControles(0).empty());
    ASSERT_NE(terminal_.GetPanelCaras(), nullptr);
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(terminal_.GetPanelElementos(i), nullptr);
        ASSERT_NE(terminal_.GetPanelCursores(i), nullptr);
    }
    const int32_t ojo = GetIdElemento("OJO"), cara = GetIdElemento("CARACOMANDO");
    GEBitmap* iconoOjo = graficos_.FindGrafico("BOJO");
    ASSERT_NE(iconoOjo, nullptr);
    EXPECT_EQ(terminal_.GetPanelElementos(0)->GetIcono(ojo), iconoOjo);
    EXPECT_EQ(terminal_.GetPanelElementos(1)->GetIcono(ojo), iconoOjo);
    // The call succeeds but makes no control, as the empty list below shows; it only registers the
    // face's picture in the panel.
    EXPECT_EQ(terminal_.CreaElementoCodigo(0, 0, cara), 0);
    EXPECT_EQ(terminal_.GetPanelCaras()->FindCara(cara), graficos_.FindGrafico("BCARACOMANDO"));
    EXPECT_TRUE(terminal_.GetControles(0).empty());

    terminal_.MuestraCaras(&cara, 1, 0);
    const VentanaIconosConsola* caras = terminal_.GetPanelCaras()->GetIconos();
    EXPECT_EQ(caras->rect.y, 0);
    // The row is centred on 640, with odd widths rounded up before halving: a width of 65 would
    // give 320 - 33 = 287.
    EXPECT_EQ(caras->rect.x, 320 - (caras->rect.ancho + 1) / 2);
    EXPECT_EQ(caras->GetSeleccion(), 0);
    terminal_.MuestraElemento(ojo);
    const VentanaIconosConsola* uno = terminal_.GetPanelElementos(1)->GetIconos();
    EXPECT_EQ(uno->GetImagen(0), iconoOjo);
    // The element goes in the top right corner, one cell and one pixel in from the edge.
    EXPECT_EQ(uno->rect.x, 640 - terminal_.GetPanelElementos(1)->GetAnchoCelda() - 1);
    EXPECT_EQ(uno->rect.y, 0);
    terminal_.MuestraCursor(3, {100, 100});
    EXPECT_EQ(terminal_.GetPanelCursores(1)->GetIconos()->GetColumnas(), 1);
    EXPECT_EQ(terminal_.GetPanelCursores(1)->GetFondos()->GetImagen(0), nullptr); // no tiles
    terminal_.QuitaCursor();
    terminal_.QuitaElemento();
    // Taking the cursor or the element away empties its window but leaves the panel in place for
    // the next show.
    EXPECT_EQ(terminal_.GetPanelCursores(1)->GetIconos()->rect.ancho, 0);
    EXPECT_EQ(uno->GetColumnas(), 0);

    // Released with the terminal; the windows leave the root.
    terminal_.Libera();
    EXPECT_EQ(terminal_.GetPanelCaras(), nullptr);
    EXPECT_EQ(raiz.hijas.GetNumElementos(), 0);
    g_ParametrosGlobales = anteriores;
    // The root is local to this test while the terminal belongs to the fixture and outlives it, so
    // the pointer must be cleared.
    terminal_.raizVentanas = nullptr;

    // The same terminal loads again with the earlier parameters. No panels exist now, so the three
    // calls at the end must find that out before using one.
    ASSERT_EQ(Carga(), 0);
    EXPECT_EQ(terminal_.GetPanelCaras(), nullptr);
    terminal_.MuestraCaras(&cara, 1, 0);
    terminal_.MuestraElemento(ojo);
    terminal_.QuitaCursor();
}

TEST_F(TerminalTest, LaInsigniaOcupaElHuecoDelCuchilloNoElDeLaPistola) {
    ASSERT_EQ(Carga(), 0);
    const int32_t cuchillo = GetIdElemento("CUCHILLO"), insignia = GetIdElemento("INSIGNIA"),
                  pistola = GetIdElemento("PISTOLA");
    ASSERT_EQ(terminal_.CreaElementoCodigo(4, 1, cuchillo), 0);
    ASSERT_EQ(terminal_.CreaElementoCodigo(4, 1, pistola), 0);
    // The badge is on another page than the knife, so both can have the same place without ever
    // sharing a page.
    ASSERT_EQ(terminal_.CreaElementoCodigo(5, 1, insignia), 0);
    const ControlTerminal* c = terminal_.FindControl(4, cuchillo);
    const ControlTerminal* p = terminal_.FindControl(4, pistola);
    const ControlTerminal* i = terminal_.FindControl(5, insignia);
    ASSERT_TRUE(c && p && i);
    int32_t cx = 0, cy = 0, px = 0, py = 0, ix = 0, iy = 0;
    c->GetPos(cx, cy);
    p->GetPos(px, py);
    i->GetPos(ix, iy);
    EXPECT_EQ(ix, cx);
    EXPECT_EQ(iy, cy);
    // This also guards the two checks above: if no position had been set, all three would be 0,
    // the equalities would hold and only this line would fail.
    EXPECT_NE(ix, px);
}
