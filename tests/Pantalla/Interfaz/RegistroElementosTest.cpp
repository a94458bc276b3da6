// The panels' pages in the items panel: the elements each panel registers, its page shown while it
// is active and fed its records, page 0's own records, and the selected face's requests.
#include "ConstructorDatos/Ordenes.h"
#include "ConstructorDatos/EscritorInterfaz.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasPersonajes.h"
#include "Juego/Mundo/Mundo.h"
#include "LibreriaGrafica/GestorLibreriasGraficas.h"
#include "Pantalla/Interfaz/ControlesTerminal.h"
#include "Pantalla/Interfaz/ElementosItems.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/LoteOrdenes.h"
#include "Pantalla/Interfaz/PanelMochila.h"
#include "Pantalla/Interfaz/SubInterfaz.h"
#include "Pantalla/Interfaz/TablasItems.h"
#include "Pantalla/Interfaz/Terminal.h"
#include "comun/FicherosTemporales.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "utils/ParserMsb.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The commando's page with the demo's items, a page for the character not in the mission, a crowd
// page and the group page.
constexpr const char* kInterfazRegistro =
    "[ .SUBINTERFACES ( ( MOCHILA [ .TOKEN COMANDO .ITEMS_BASICOS ( IT_AGACHARSE_S IT_LEVANTARSE_NORMAL_S )\n"
    "    .ITEMS ( IT_PISTOLA_S IT_CUCHILLO_S IT_LATA_COMIDA_S ) ] )\n"
    "  ( MOCHILA [ .TOKEN RATERO .ITEMS ( IT_PISTOLA_S ) ] ) ( CHUSMA [ .TOKEN CHUSMA ] ) )\n"
    "  .MULTIPLE [ .ITEMS_BASICOS ( IT_AGACHARSE_M IT_LEVANTARSE_M IT_AGACHARSE_LEVANTARSE_M ) ] ]";

class RegistroElementos : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        anteriorParser_ = g_ParserMsb;
        g_ParserMsb = &parser;
        mundoAnterior_ = g_Mundo;
        g_Mundo = &mundo_;
        RegistraBichos(mundo_, {&comando_});
        RegistroAliados[1].bicho = &comando_;
        ASSERT_EQ(InitTablaItemsS(), 0);
        ASSERT_EQ(InitTablaItemsM(), 0);
        const std::string interfaz = ficheros_.Dir() / "DATA/INTERFAZ/";
        for (auto [nombre, grl] : {std::pair{"BOTONES.GRL", GrlBotonesDemo()}, std::pair{"PANEL.GRL", GrlPanelDemo()},
                                   std::pair{"ITEMSMOCHILA.GRL", GrlItemsMochilaDemo()}})
            ASSERT_TRUE(EscribeFicheroDatos(interfaz + nombre, grl.data(), grl.size()));
        ASSERT_TRUE(EscribeFicheroDatos(interfaz + "INTERFAZ.MSB", TextoInterfaz(InterfazDemo())));
        gi_.SetVentanasTerminal(nullptr, &graficos_, 640, 480);
        // The mini map takes a picture of the panel as its background.
        ASSERT_NE(graficos_.GetLibreria("DATA\\INTERFAZ\\PANEL.GRL"), nullptr);
        std::snprintf(libreta_.bmp, sizeof libreta_.bmp, "FONDO_OJO");
        gi_.libretaTerminal = &libreta_;
    }
    void TearDown() override {
        gi_.LiberaElementos();
        ClearRegistroAliados();
        VaciaBichos(mundo_);
        g_Mundo = mundoAnterior_;
        g_ParserMsb = anteriorParser_;
        PruebaNodosMsb::TearDown();
    }
    void Carga() {
        const NodoMsb* n = Nodo(kInterfazRegistro);
        ASSERT_NE(n, nullptr);
        ASSERT_EQ(gi_.Load(n), 0) << gi_.GetError();
        ASSERT_EQ(gi_.LoadTerminal(), 0) << gi_.GetError();
    }
    std::vector<int32_t> Registrados(int32_t indice, int32_t dueno) const {
        std::vector<int32_t> r;
        for (const auto& e : gi_.registros)
            if (e.indice == indice && e.dueno == dueno) r.push_back(e.idElemento);
        return r;
    }
    SubInterfaz* Comando() { return dynamic_cast<SubInterfaz*>(gi_.FindElementoPorNombre("COMANDO")); }

    FicherosTemporales ficheros_;
    ParserMsb* anteriorParser_ = nullptr;
    Mundo mundo_;
    Mundo* mundoAnterior_ = nullptr;
    Bicho comando_{"COMANDO"};
    GestorLibreriasGraficas graficos_;
    RegistroLibreta libreta_;
    GestorInterfaz gi_;
};

TEST_F(RegistroElementos, CadaPanelRegistraSusBarrasLotesEItemsEnSuPagina) {
    Carga();
    // The commando's page: its bars as its character has them, the batch buttons, the items in
    // list order, then the interface's backpack elements.
    std::vector<int32_t> esperados;
    if (GetValorDificultad2("COMANDO") != -1.0f) esperados.push_back(ElementoPanel::kTriBarras);
    if (GetVidaComandoToken("COMANDO") != -1) esperados.push_back(ElementoPanel::kBarraVida);
    for (const char* n : {"RECBATCH", "PLAYBATCH", "AGACHARSE", "LEVANTARSE_NORMAL", "PISTOLA", "CUCHILLO",
                          "LATA_COMIDA", "MOCHILA", "MOCHILAARMAS", "MOCHILAACTUAR", "MOCHILASOLTAR", "MOCHILAACCION"})
        esperados.push_back(GetIdElemento(n));
    EXPECT_EQ(Registrados(1, GestorInterfaz::kDuenoMochila), esperados);
    // The panel left out for want of a character registers nothing.
    EXPECT_TRUE(Registrados(2, GestorInterfaz::kDuenoMochila).empty());
    // The crowd page: its gauges and its background; the group page: its items, gauge, background.
    std::vector<int32_t> chusma;
    if (GetVidaComandoToken("CHUSMA") != -1) chusma.push_back(ElementoPanel::kBarraVida);
    chusma.push_back(ElementoPanel::kTriBarras);
    chusma.push_back(GetIdElemento("MOCHILA_CHUSMA"));
    EXPECT_EQ(Registrados(3, GestorInterfaz::kDuenoChusma), chusma);
    EXPECT_EQ(Registrados(4, GestorInterfaz::kDuenoMultiple),
              (std::vector<int32_t>{GetIdElemento("AGACHARSEM"), GetIdElemento("LEVANTARSEM"),
                                    GetIdElemento("AGACHARSE_LEVANTARSE"), ElementoPanel::kTriBarras,
                                    GetIdElemento("MOCHILA")}));
    // The builder's file has an entry for every one of them: each is made on its page, in the order
    // registered; nothing of a page is made on another.
    const Terminal* t = gi_.GetTerminal();
    ASSERT_NE(t, nullptr);
    for (int32_t pagina : {1, 3, 4}) {
        SCOPED_TRACE(pagina);
        std::vector<int32_t> hechos;
        for (const auto& c : t->GetControles(pagina)) hechos.push_back(c->idElemento);
        std::vector<int32_t> registrados;
        for (const auto& e : gi_.registros)
            if (e.indice == pagina) registrados.push_back(e.idElemento);
        EXPECT_EQ(hechos, registrados);
    }
    EXPECT_TRUE(t->GetControles(2).empty());
    EXPECT_EQ(t->FindControl(0, GetIdElemento("PISTOLA")), nullptr);
}

TEST_F(RegistroElementos, UnaPartidaCargadaRegistraLasMismasPaginas) {
    Carga();
    gi_.SeleccionaPanel(Comando(), false, true);
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(gi_.Serializa(1, &w), 0);
    GestorInterfaz otra;
    otra.SetVentanasTerminal(nullptr, &graficos_, 640, 480);
    auto r = Lector(BytesEscritos(w));
    ASSERT_EQ(otra.Serializa(0, r.get()), 0) << r->GetError();
    ASSERT_EQ(otra.registros.size(), gi_.registros.size());
    for (size_t i = 0; i < gi_.registros.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(otra.registros[i].indice, gi_.registros[i].indice);
        EXPECT_EQ(otra.registros[i].dueno, gi_.registros[i].dueno);
        EXPECT_EQ(otra.registros[i].idElemento, gi_.registros[i].idElemento);
    }
    // The items panel built for the loaded game shows the active panel's page.
    ASSERT_EQ(otra.LoadTerminal(), 0);
    EXPECT_TRUE(otra.GetTerminal()->IsPaginaActiva(1));
    EXPECT_EQ(otra.GetTerminal()->GetControles(1).size(), gi_.GetTerminal()->GetControles(1).size());
    otra.LiberaElementos();
}

TEST_F(RegistroElementos, LaPaginaDelPanelActivoSeMuestraYTomaSusRegistros) {
    Carga();
    Terminal* t = gi_.GetTerminal();
    ASSERT_NE(t, nullptr);
    SubInterfaz* panel = Comando();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(t->IsPaginaActiva(1));
    gi_.SeleccionaPanel(panel, false, true);
    EXPECT_TRUE(t->IsPaginaActiva(1));
    // The batch buttons take the panel's records: with orders kept, playing is available.
    LoteOrdenes* lote = gi_.GetLote(0);
    ASSERT_NE(lote, nullptr);
    Orden o;
    o.tipo = 20;
    lote->Add(&o);
    gi_.Update();
    const ControlTerminal* play = t->FindControl(1, ElementoPanel::kPlayBatch);
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(play->disponible);
    EXPECT_TRUE(play->mostrado);
    // Page 0: the selected face is available for a MOCHILA panel.
    const ControlTerminal* cara = t->FindControl(0, 124);
    ASSERT_NE(cara, nullptr);
    EXPECT_TRUE(cara->disponible);
    gi_.DesactivaPanel();
    EXPECT_FALSE(t->IsPaginaActiva(1));
    EXPECT_FALSE(play->mostrado);
    gi_.Update();
    EXPECT_FALSE(cara->disponible);
}

TEST_F(RegistroElementos, LosBotonesDeModoMarcanElNuevoYSueltanElAnterior) {
    Carga();
    Terminal* t = gi_.GetTerminal();
    ASSERT_NE(t, nullptr);
    auto* ojo = dynamic_cast<ControlBoton*>(t->FindControl(0, 82));
    auto* mapa = dynamic_cast<ControlBoton*>(t->FindControl(0, 88));
    const ControlTerminal* libreta = t->FindControl(0, 105);
    ASSERT_NE(ojo, nullptr);
    ASSERT_NE(mapa, nullptr);
    ASSERT_NE(libreta, nullptr);
    gi_.modo = 2;
    gi_.Update();
    EXPECT_TRUE(mapa->marcado);
    EXPECT_TRUE(libreta->disponible);
    gi_.modo = 3;
    gi_.Update();
    EXPECT_FALSE(mapa->marcado);
    EXPECT_TRUE(mapa->disponible);
    EXPECT_TRUE(ojo->marcado);
    // The mini map goes with map mode.
    EXPECT_FALSE(libreta->disponible);
    // The same mode again writes no mode record: a mark set from elsewhere stays.
    mapa->marcado = 1;
    gi_.Update();
    EXPECT_TRUE(mapa->marcado);
}

// A panel whose face state the test sets.
class PanelCaraPrueba : public SubInterfaz {
public:
    void GetEstadoCara(EstadoCara& c) const override { c = estado; }
    EstadoCara estado;
};

TEST_F(RegistroElementos, ElPasoDeCaraPideLaBaseLuegoElEventoYVuelveALaBase) {
    Carga();
    auto* control = dynamic_cast<ControlCaraSeleccionada*>(gi_.GetTerminal()->FindControl(0, 124));
    ASSERT_NE(control, nullptr);
    PanelCaraPrueba panel;
    panel.Init(9, "CARA");
    // A minimum idle wait of 400 makes every random wait 400 ticks.
    panel.estado = {5, 10, 20, 0, 1, 0, 400, 30};
    gi_.subInterfazActiva = &panel;
    gi_.tipoActivo = GestorInterfaz::kMochila;
    auto peticion = [&] { return std::vector<int32_t>(control->peticion, control->peticion + 8); };
    gi_.Update();
    ASSERT_EQ(control->peticiones, 1);
    EXPECT_EQ(peticion(), (std::vector<int32_t>{5, 10, 1, 0, 1, -1, 0, 0}));
    // Nothing while the idle wait runs; then the event, with the base to follow.
    for (int i = 0; i < 400; ++i) gi_.Update();
    EXPECT_EQ(control->peticiones, 1);
    gi_.Update();
    ASSERT_EQ(control->peticiones, 2);
    EXPECT_EQ(peticion(), (std::vector<int32_t>{5, 20, 0, 0, 0, 10, 1, 0}));
    // A one-shot event interrupts at once.
    panel.estado.secuenciaEvento = 21;
    panel.estado.byteUnaVez = 1;
    panel.estado.largoEvento = 12;
    gi_.Update();
    ASSERT_EQ(control->peticiones, 3);
    EXPECT_EQ(peticion(), (std::vector<int32_t>{5, 21, 0, 0, 1, 10, 1, 0}));
    // The one-shot over and another event: back to the base once the one-shot's wait is out.
    panel.estado.secuenciaEvento = 20;
    panel.estado.byteUnaVez = 0;
    int ticks = 0;
    while (control->peticiones == 3 && ticks < 20) {
        gi_.Update();
        ++ticks;
    }
    EXPECT_EQ(ticks, 11);
    ASSERT_EQ(control->peticiones, 4);
    EXPECT_EQ(peticion(), (std::vector<int32_t>{5, 10, 1, 0, 1, -1, 0, 0}));
    // Another face without a base sequence asks for nothing.
    panel.estado.clave = 6;
    panel.estado.secuenciaBase = -1;
    gi_.Update();
    EXPECT_EQ(control->peticiones, 4);
    // Another panel kind gets no face step.
    panel.estado.secuenciaBase = 11;
    gi_.tipoActivo = GestorInterfaz::kChusma;
    gi_.Update();
    EXPECT_EQ(control->peticiones, 4);
    gi_.tipoActivo = GestorInterfaz::kMochila;
    gi_.Update();
    EXPECT_EQ(control->peticiones, 5);
    EXPECT_EQ(peticion(), (std::vector<int32_t>{6, 11, 1, 0, 1, -1, 0, 0}));
    gi_.subInterfazActiva = nullptr;
}

TEST_F(RegistroElementos, UnRetardoMinimoFueraDeRangoNoDivideNiSeQuedaNegativo) {
    Carga();
    auto* control = dynamic_cast<ControlCaraSeleccionada*>(gi_.GetTerminal()->FindControl(0, 124));
    ASSERT_NE(control, nullptr);
    PanelCaraPrueba panel;
    panel.Init(9, "CARA");
    // A minimum beyond 400 waits that minimum; an event length below 2 does not wait.
    panel.estado = {5, 10, 20, 0, 0, 0, 1000, 1};
    gi_.subInterfazActiva = &panel;
    gi_.tipoActivo = GestorInterfaz::kMochila;
    gi_.Update();
    EXPECT_EQ(gi_.cuentaOcio, 1000);
    panel.estado.secuenciaEvento = 21;
    panel.estado.byteUnaVez = 1;
    gi_.Update();
    EXPECT_EQ(control->peticiones, 2);
    EXPECT_EQ(gi_.cuentaOcio, 0);
    // The wait never runs below 0: the finished one-shot is asked for again on every tick.
    for (int i = 0; i < 3; ++i) gi_.Update();
    EXPECT_EQ(gi_.cuentaOcio, 0);
    EXPECT_EQ(control->peticiones, 5);
    gi_.subInterfazActiva = nullptr;
}

} // namespace
