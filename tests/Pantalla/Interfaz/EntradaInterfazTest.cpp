// The interface's input: a click on the world reaching the selected character as an order, the
// modes that keep clicks from the panel, and selecting by the cursor key, face and rectangle.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Ordenes/DespachadorOrdenes.h"
#include "Juego/Partida/ConsultasInterfaz.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/Sonidos/GestorRespuestasESA.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/ManejadorModal.h"
#include "Pantalla/Interfaz/PanelMochila.h"
#include "Pantalla/Interfaz/PanelMultiple.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Sonido/EventoInput.h"
#include "Ventanas/GestorVentanas.h"
#include "Ventanas/V_Ventana.h"
#include "utils/Opciones.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <memory>
#include <set>
#include <vector>

namespace {

constexpr const char* kInterfazEntrada =
    "[ .SUBINTERFACES ( ( MOCHILA [ .TOKEN COMANDO ] ) ( MOCHILA [ .TOKEN ESPIA ] )"
    " ( CHUSMA [ ] ) ) ]";

// A player unit that keeps the orders it is given.
class UnidadGuardaOrdenes : public ComporUsuario {
public:
    void Mensaje(int32_t evento, intptr_t parametro) override {
        if (evento == DespachadorOrdenes::kEventoOrden) ordenes.push_back(*reinterpret_cast<const Orden*>(parametro));
    }
    std::vector<Orden> ordenes;
};

std::set<int32_t> g_accionesPulsadas;
std::set<int32_t> g_accionesEvento;
bool AccionPulsada(int32_t a) { return g_accionesPulsadas.count(a) != 0; }
bool AccionEnEvento(int32_t a, const EventoInput&) { return g_accionesEvento.count(a) != 0; }

class EntradaInterfaz : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        mundoAnterior = g_Mundo;
        g_Mundo = &mundo;
        supraAnterior = g_SupraInterfaz;
        g_SupraInterfaz = &supra;
        RegistraBichos(mundo, {&comando, &espia});
        RegistroAliados[1].bicho = &comando;
        RegistroAliados[GetIndiceComandoToken("ESPIA")].bicho = &espia;
        comando.compor = &unidad;
        comando.interfaz = &estado;
        supra.despachador = std::make_unique<DespachadorOrdenes>();
        ASSERT_EQ(supra.despachador->Init(), 0);
        supra.gestorInterfaz = std::make_unique<GestorInterfaz>();
        gi = supra.gestorInterfaz.get();
        ASSERT_EQ(gi->Load(Nodo(kInterfazEntrada)), 0) << gi->GetError();
        ASSERT_EQ(InitAccionesInterfaz(), 0);
        GestorInterfaz::s_AccionActiva = AccionPulsada;
        GestorInterfaz::s_AccionEnEvento = AccionEnEvento;
        g_accionesPulsadas.clear();
        g_accionesEvento.clear();
        suelo.Init(&sector, 0, 0);
        suelo.flags = PoligonoSuelo::kTransitable;
    }
    void TearDown() override {
        GestorInterfaz::s_AccionActiva = nullptr;
        GestorInterfaz::s_AccionEnEvento = nullptr;
        FreeAccionesInterfaz();
        supra.gestorInterfaz.reset();
        comando.compor = nullptr;
        comando.interfaz = nullptr;
        ClearRegistroAliados();
        VaciaBichos(mundo);
        g_SupraInterfaz = supraAnterior;
        g_Mundo = mundoAnterior;
        PruebaNodosMsb::TearDown();
    }
    SubInterfaz* PanelDe(Bicho& b) { return dynamic_cast<SubInterfaz*>(gi->FindElementoDeBicho(&b)); }
    // A button event on the floor at (40, 50, 0).
    void Clic(uint32_t codigo, uint32_t modificadores = 0) {
        PaqueteRaton p;
        p.evento.tipo = codigo;
        p.modificadores = modificadores;
        p.pick.poligono = &suelo;
        p.pick.mundo[0] = 40, p.pick.mundo[1] = 50;
        gi->OnClick(p);
    }
    std::vector<int32_t> Tipos() const {
        std::vector<int32_t> v;
        for (const Orden& o : unidad.ordenes) v.push_back(o.tipo);
        return v;
    }

    Mundo mundo;
    Mundo* mundoAnterior = nullptr;
    SupraInterfaz supra;
    SupraInterfaz* supraAnterior = nullptr;
    GestorInterfaz* gi = nullptr;
    Bicho comando{"COMANDO"}, espia{"ESPIA"};
    UnidadGuardaOrdenes unidad;
    EstadoInterfazUnidad estado;
    Sector sector;
    PoligonoSuelo suelo;
};

} // namespace

TEST_F(EntradaInterfaz, UnClicEnElSueloLlegaAlPersonajeEnElMismoCuadro) {
    gi->SeleccionaPanel(PanelDe(comando), false, false);
    Clic(MensajeRaton::kIzquierdoPulsado);
    ASSERT_EQ(unidad.ordenes.size(), 1u);
    const Orden& o = unidad.ordenes[0];
    EXPECT_EQ(o.tipo, V_VETE_A_PUNTO);
    EXPECT_FLOAT_EQ(o.GetFloat(0), 40);
    EXPECT_FLOAT_EQ(o.GetFloat(4), 50);
    EXPECT_EQ(o.GetRef<PoligonoSuelo>(12), &suelo);
    EXPECT_EQ(o.valor, 0);
    EXPECT_EQ(o.jugador, 0);
    Clic(MensajeRaton::kIzquierdoDoble);
    ASSERT_EQ(unidad.ordenes.size(), 2u);
    EXPECT_EQ(unidad.ordenes[1].valor, 1);

    // A right release reaches the panel only while DESACTIVAR_CURSOR_ACTIVO is held.
    unidad.ordenes.clear();
    estado.p.flagsSituacion |= 0x80;
    Clic(MensajeRaton::kDerechoSoltado);
    EXPECT_TRUE(unidad.ordenes.empty());
    g_accionesPulsadas = {25};
    Clic(MensajeRaton::kDerechoSoltado);
    EXPECT_EQ(Tipos(), std::vector<int32_t>{V_DEJA_DE_IR});
    // Falling, vaulting and climbing up: the release is dropped.
    for (uint32_t e : {8u, 9u, 10u}) {
        unidad.ordenes.clear();
        comando.tipoMotor = e;
        Clic(MensajeRaton::kDerechoSoltado);
        EXPECT_TRUE(unidad.ordenes.empty()) << e;
    }
}

TEST_F(EntradaInterfaz, LosModosYLasTeclasDeArrastreApartanElClic) {
    // Nothing selected: nowhere to go.
    Clic(MensajeRaton::kIzquierdoPulsado);
    EXPECT_TRUE(unidad.ordenes.empty());
    gi->SeleccionaPanel(PanelDe(comando), false, false);
    for (int32_t modo : {3, 4}) {
        gi->modo = modo;
        Clic(MensajeRaton::kIzquierdoPulsado);
        EXPECT_TRUE(unidad.ordenes.empty()) << modo;
    }
    // A right release in a viewer ends the help mode.
    Clic(MensajeRaton::kDerechoSoltado);
    EXPECT_EQ(gi->modo, 0);
    EXPECT_EQ(gi->modoAnterior, 4);
    // Mode 1 not latched falls back to 0 at the pointer event, so the click goes through.
    gi->modo = 1;
    Clic(MensajeRaton::kIzquierdoPulsado);
    EXPECT_EQ(gi->modo, 0);
    EXPECT_EQ(Tipos(), std::vector<int32_t>{V_VETE_A_PUNTO});
    gi->modo = 1;
    gi->camaraFijada = 1;
    Clic(MensajeRaton::kIzquierdoPulsado);
    EXPECT_EQ(gi->modo, 1);
    EXPECT_EQ(unidad.ordenes.size(), 1u);
    gi->modo = 0;
    gi->camaraFijada = 0;
    // The camera key makes a left press a drag, unless the sensitive key is held.
    g_accionesPulsadas = {18};
    Clic(MensajeRaton::kIzquierdoPulsado);
    EXPECT_EQ(gi->teclasArrastre, 1);
    EXPECT_EQ(unidad.ordenes.size(), 1u);
    EXPECT_EQ(gi->GetCursor(), gi->cursores[6]);
    g_accionesPulsadas = {18, 14};
    Clic(MensajeRaton::kIzquierdoPulsado);
    EXPECT_EQ(gi->teclasArrastre, 0);
    EXPECT_EQ(unidad.ordenes.size(), 2u);
}

// With nothing selected, a left press on a squad member selects him (and gives no order); on the
// bare floor, or while the drag keys hold the press, it selects nothing.
TEST_F(EntradaInterfaz, UnClicSinSeleccionSeleccionaAlAliadoSenalado) {
    PaqueteRaton p;
    p.evento.tipo = MensajeRaton::kIzquierdoPulsado;
    p.pick.poligono = &suelo;
    p.pick.mundo[0] = 40, p.pick.mundo[1] = 50;
    gi->OnClick(p);
    EXPECT_EQ(gi->GetBichoActivo(), nullptr);
    p.pick.bicho = &espia;
    g_accionesPulsadas = {18};
    gi->OnClick(p);
    EXPECT_EQ(gi->GetBichoActivo(), nullptr) << "the camera key makes it a drag";
    g_accionesPulsadas.clear();
    gi->OnClick(p);
    EXPECT_EQ(gi->GetBichoActivo(), &espia);
    EXPECT_TRUE(unidad.ordenes.empty());
}

TEST_F(EntradaInterfaz, DesactivarCursorSobreUnAliadoLoSeleccionaYTragaElSiguiente) {
    supra.gestorVisores = std::make_unique<GestorVisores>();
    PickVisor& pick = supra.gestorVisores->pickRaton;
    pick.poligono = &suelo;
    pick.bicho = &espia;
    g_accionesEvento = {25};
    EventoInput e;
    e.tipo = EVT_ACCIONES;
    gi->SeleccionaPanel(PanelDe(comando), false, false);
    gi->OnAccionesInput(e);
    EXPECT_EQ(gi->GetBichoActivo(), &espia);
    EXPECT_EQ(gi->seleccionTragada, 1);
    // The next one is swallowed and selects nothing.
    pick.bicho = &comando;
    gi->OnAccionesInput(e);
    EXPECT_EQ(gi->GetBichoActivo(), &espia);
    EXPECT_EQ(gi->seleccionTragada, 0);
    gi->OnAccionesInput(e);
    EXPECT_EQ(gi->GetBichoActivo(), &comando);
    // Out of mode 3 it only leaves the mode, unlatching the eye.
    gi->seleccionTragada = 0;
    gi->modo = 3;
    gi->ojoFijado = 1;
    pick.bicho = &espia;
    gi->OnAccionesInput(e);
    EXPECT_EQ(gi->modo, 0);
    EXPECT_EQ(gi->ojoFijado, 0);
    EXPECT_EQ(gi->GetBichoActivo(), &comando);
    // An invalid pick (no polygon, no point) selects nothing.
    pick.poligono = nullptr;
    gi->OnAccionesInput(e);
    EXPECT_EQ(gi->GetBichoActivo(), &comando);
}

TEST_F(EntradaInterfaz, SeleccionPorCaraYPorRectangulo) {
    const int32_t iEspia = GetIndiceComandoToken("ESPIA");
    gi->SeleccionaPorCara(1);
    EXPECT_EQ(gi->GetBichoActivo(), &comando);
    // QUITAPONUNO_MULTISELECCION: another face forms a MULTIPLE selection, the own face deselects.
    g_accionesPulsadas = {24};
    gi->SeleccionaPorCara(iEspia);
    ASSERT_EQ(gi->GetPanelActivo(), gi->panelMultiple);
    EXPECT_EQ(gi->panelMultiple->entradas, (std::vector<Bicho*>{&comando, &espia}));
    // Out of two, removing one leaves the other in its own panel.
    gi->SeleccionaPorCara(1);
    EXPECT_EQ(gi->GetPanelActivo(), PanelDe(espia));
    gi->SeleccionaPorCara(iEspia);
    EXPECT_EQ(gi->GetPanelActivo(), nullptr);
    g_accionesPulsadas.clear();
    // A character out of action only at difficulty 0.
    espia.flagsEstado = 0x1;
    GetEstadoPartida().dificultad = 1;
    gi->SeleccionaPorCara(iEspia);
    EXPECT_EQ(gi->GetPanelActivo(), nullptr);
    GetEstadoPartida().dificultad = 0;
    gi->SeleccionaPorCara(iEspia);
    EXPECT_EQ(gi->GetPanelActivo(), PanelDe(espia));
    espia.flagsEstado = 0;

    // The rectangle: characters the local player does not control leave the list.
    Bicho ajeno{"ARTIFICIERO"};
    ajeno.bando = comando.bando + 1;
    GetEstadoPartida().controlPorPersonaje = true;
    GetEstadoPartida().bandoLocal = comando.bando;
    std::vector<Bicho*> lista = {&ajeno, &comando, nullptr, &espia};
    gi->SeleccionaLista(lista);
    EXPECT_EQ(lista, (std::vector<Bicho*>{&comando, &espia}));
    ASSERT_EQ(gi->GetPanelActivo(), gi->panelMultiple);
    EXPECT_EQ(gi->panelMultiple->entradas, (std::vector<Bicho*>{&comando, &espia}));
    lista = {&ajeno, &comando};
    gi->SeleccionaLista(lista);
    EXPECT_EQ(gi->GetPanelActivo(), PanelDe(comando));
    EXPECT_EQ(gi->bichoSeleccionado, &comando); // the reply: it has a player-unit record
    lista = {&ajeno};
    gi->SeleccionaLista(lista);
    EXPECT_TRUE(lista.empty());
    EXPECT_EQ(gi->GetPanelActivo(), PanelDe(comando)); // nothing left: nothing changes
    GetEstadoPartida() = EstadoPartida{};
}

TEST_F(EntradaInterfaz, MovimientosGiranArrastranOPasanAlPanel) {
    auto mueve = [&](int32_t x, int32_t y, Bicho* bajo = nullptr) {
        PaqueteRaton p;
        p.evento.tipo = EVT_RATON_MOVIDO;
        p.evento.a = x, p.evento.b = y;
        p.pick.poligono = &suelo;
        p.pick.bicho = bajo;
        gi->OnMove(p);
    };
    int32_t visor = 0;
    mueve(10, 10);
    // The turn key: one degree of binary angle per pixel to the left.
    gi->teclaGiro = 1;
    gi->visorCamara = &visor;
    mueve(0, 10);
    EXPECT_EQ(gi->giro, int32_t(int64_t(10 * 11930464.711111112)));
    gi->teclaGiro = 0;
    // The camera key drags, unless the sensitive key is held; far jumps cannot overflow.
    g_accionesPulsadas = {18};
    mueve(5, 30);
    EXPECT_EQ(gi->arrastreX, 5);
    EXPECT_EQ(gi->arrastreY, 20);
    mueve(INT32_MAX, INT32_MAX);
    mueve(INT32_MIN, INT32_MIN);
    EXPECT_EQ(gi->arrastreX, INT32_MIN);
    g_accionesPulsadas.clear();
    gi->visorCamara = nullptr;
    gi->arrastreX = gi->arrastreY = 0;
    // Camera and eye modes keep their cursors.
    gi->modo = 1;
    gi->camaraFijada = 1;
    mueve(0, 0, &espia);
    EXPECT_EQ(gi->cursores[5], 20);
    mueve(0, 0);
    EXPECT_EQ(gi->cursores[5], 19);
    gi->modo = 3;
    gi->camaraFijada = 0;
    mueve(0, 0, &espia); // no active vision
    EXPECT_EQ(gi->cursores[7], 21);
    gi->modo = 0;
    // With a panel active the walking action gives its cursor; over another ally the panel is not told.
    gi->SeleccionaPanel(PanelDe(comando), false, false);
    estado.p.flagsSituacion = 1u << 18;
    mueve(0, 0, &espia);
    EXPECT_EQ(PanelDe(comando)->GetCursor(), 1);
    mueve(0, 0);
    EXPECT_EQ(PanelDe(comando)->GetCursor(), IndiceCursor("SalEsc0"));
}

namespace {

// A window with a help text of its own.
class VentanaConAyuda : public V_Ventana {
public:
    char* GetTexto(char* buffer) override {
        std::strcpy(buffer, "PAGINA_RADIO");
        return buffer;
    }
};

// The manual requests the help pointer makes.
class ServiciosManualPrueba : public ServiciosPartida {
public:
    void PideManual(const char* pagina) override { paginas.push_back(pagina ? pagina : "(null)"); }
    void PideImagenEspecial(const char*) override {}
    void NotificaEvento(const char*) override {}
    void GrabaPerfil() override {}
    void Progreso(int32_t, int32_t, int32_t) override {}
    std::vector<std::string> paginas;
};

} // namespace

TEST_F(EntradaInterfaz, ElPunteroDeAyudaTomaElRatonHastaQueSeSuelta) {
    supra.gestorVentanas = std::make_unique<GestorVentanas>();
    GestorVentanas& gv = *supra.gestorVentanas;
    ASSERT_EQ(gv.Init(), 0);
    auto* raiz = new V_Ventana;
    GERectangulo r{0, 0, 640, 480}, rh{100, 100, 50, 50};
    raiz->Init(0, "RAIZ", &r);
    auto* hija = new VentanaConAyuda;
    hija->Init(1, "HIJA", &rh);
    raiz->AddHija(hija);
    gv.SetRaiz(raiz);
    ServiciosManualPrueba servicios;
    ServiciosPartida* serviciosAnteriores = GetServiciosPartida();
    SetServiciosPartida(&servicios);
    auto raton = [&](int32_t tipo, int32_t x, int32_t y) {
        EventoInput e;
        e.tipo = tipo;
        e.a = x, e.b = y;
        gv.OnMouse(0, e);
    };

    gi->OnElemento(0, 106);
    EXPECT_EQ(gi->modo, 4);
    ASSERT_NE(gi->punteroAyuda, nullptr);
    EXPECT_EQ(gv.manejadorModal, gi->punteroAyuda.get());
    EXPECT_EQ(supra.GetCursor(), PunteroAyuda::kCursorAyuda);
    EXPECT_TRUE(gv.manejadorModal->TooltipInmediato());
    // A left press opens the manual at the page of the window under the pointer; over a window
    // without help text the page name stays empty.
    raton(EVT_IZQ_ABAJO, 120, 120);
    raton(EVT_IZQ_ABAJO, 10, 10);
    EXPECT_EQ(servicios.paginas, (std::vector<std::string>{"PAGINA_RADIO", ""}));
    // A right press lets the mouse go, but help mode stays until a right release in a viewer.
    raton(EVT_DCHO_ABAJO, 10, 10);
    EXPECT_EQ(gv.manejadorModal, nullptr);
    EXPECT_EQ(gi->modo, 4);
    EXPECT_EQ(gi->GetCursor(), PunteroAyuda::kCursorAyuda);
    Clic(MensajeRaton::kDerechoSoltado);
    EXPECT_EQ(gi->modo, 0);

    // Any element press, or DESACTIVAR_CURSOR_ACTIVO, leaves help mode and frees the mouse.
    gi->OnElemento(0, 106);
    gi->OnElemento(0, 88);
    EXPECT_EQ(gv.manejadorModal, nullptr);
    EXPECT_EQ(gi->modo, 2);
    gi->OnElemento(0, 106);
    g_accionesEvento = {25};
    EventoInput e;
    e.tipo = EVT_ACCIONES;
    gi->OnAccionesInput(e);
    EXPECT_EQ(gv.manejadorModal, nullptr);
    EXPECT_EQ(gi->modo, 0);
    // Releasing the interface takes the pointer from the window manager.
    gi->OnElemento(0, 106);
    gi->LiberaElementos();
    EXPECT_EQ(gv.manejadorModal, nullptr);
    SetServiciosPartida(serviciosAnteriores);
    supra.gestorVentanas.reset();
}

TEST_F(EntradaInterfaz, QuitarUnPersonajeYSeleccionarPorIndice) {
    Bicho otro{"RATERO"};
    // Two in the MULTIPLE selection: the other one is left alone in its own panel.
    gi->panelMultiple->PonBichos({&comando, &espia});
    gi->ActivaPanel(gi->panelMultiple);
    gi->QuitaBicho(&espia);
    EXPECT_EQ(gi->GetPanelActivo(), PanelDe(comando));
    // More than two: it is only removed; one not selected changes nothing.
    gi->panelMultiple->PonBichos({&comando, &espia, &otro});
    gi->ActivaPanel(gi->panelMultiple);
    gi->QuitaBicho(&otro);
    EXPECT_EQ(gi->GetPanelActivo(), gi->panelMultiple);
    EXPECT_EQ(gi->panelMultiple->entradas, (std::vector<Bicho*>{&comando, &espia}));
    gi->QuitaBicho(&otro);
    EXPECT_EQ(gi->panelMultiple->entradas.size(), 2u);
    // A single panel: only its own character deactivates it.
    gi->SeleccionaPanel(PanelDe(comando), false, false);
    gi->QuitaBicho(&espia);
    EXPECT_EQ(gi->GetPanelActivo(), PanelDe(comando));
    gi->QuitaBicho(&comando);
    EXPECT_EQ(gi->GetPanelActivo(), nullptr);
    // The simulation's request to let an entity go takes the same way.
    gi->SeleccionaPanel(PanelDe(espia), false, false);
    static_cast<ConsultasInterfaz&>(*gi).DeseleccionaBicho(&comando);
    EXPECT_EQ(gi->GetPanelActivo(), PanelDe(espia));
    static_cast<ConsultasInterfaz&>(*gi).DeseleccionaBicho(&espia);
    EXPECT_EQ(gi->GetPanelActivo(), nullptr);

    gi->SeleccionaComando(GetIndiceComandoToken("ESPIA"));
    EXPECT_EQ(gi->GetPanelActivo(), PanelDe(espia));
    // Out of action: only the camera would go to it; another player's character: nothing.
    comando.flagsEstado = 0x1;
    gi->SeleccionaComando(1);
    EXPECT_EQ(gi->GetPanelActivo(), PanelDe(espia));
    comando.flagsEstado = 0;
    GetEstadoPartida().controlPorPersonaje = true;
    GetEstadoPartida().bandoLocal = comando.bando + 1;
    gi->SeleccionaComando(1);
    EXPECT_EQ(gi->GetPanelActivo(), PanelDe(espia));
    GetEstadoPartida() = EstadoPartida{};
}

TEST_F(EntradaInterfaz, QuePuedeSenalarElPuntero) {
    Bicho soldado{"SOLDADO"};
    struct Caso {
        const char* nombre;
        int32_t modo;
        bool conPanel;
        Bicho* bicho;
        bool esperado;
    };
    const Caso casos[] = {
        {"help mode: nothing", 4, false, &espia, false},
        {"no panel: an ally may be examined", 0, false, &espia, true},
        {"no panel: a soldier may not", 0, false, &soldado, false},
        {"camera mode: anything", 1, true, &soldado, true},
        {"a panel: another ally", 0, true, &espia, true},
        {"a panel: nothing", 0, true, nullptr, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.conPanel)
            gi->SeleccionaPanel(PanelDe(comando), false, false);
        else
            gi->DesactivaPanel();
        gi->modo = c.modo;
        gi->camaraFijada = c.modo == 1;
        EXPECT_EQ(gi->IsApuntable(c.bicho), c.esperado);
    }
    // With a panel, the panel's own character and any other entity are what its action applies to.
    gi->modo = 0;
    gi->SeleccionaPanel(PanelDe(comando), false, false);
    EXPECT_EQ(gi->IsApuntable(&comando), PanelDe(comando)->IsAplicable(&comando));
    EXPECT_EQ(gi->IsApuntable(&soldado), PanelDe(comando)->IsAplicable(&soldado));
    // The sensitive key leaves allies to the action too.
    g_accionesPulsadas = {14};
    gi->ResetModificadores();
    EXPECT_EQ(gi->IsApuntable(&espia), PanelDe(comando)->IsAplicable(&espia));
}

TEST_F(EntradaInterfaz, UnPersonajeMuertoDejaLosGrupos) {
    ASSERT_NE(gi->gruposSeleccion, nullptr);
    gi->panelMultiple->PonBichos({&comando, &espia});
    gi->ActivaPanel(gi->panelMultiple);
    gi->CreaGrupo(0);
    gi->SeleccionaPanel(PanelDe(espia), false, false);
    gi->CreaGrupo(1);
    gi->SeleccionaPanel(PanelDe(comando), false, false);
    gi->CreaGrupo(2);
    SetConsultasInterfaz(gi);
    Muerte muerte;
    muerte.bicho = &espia;
    muerte.SetEstadoVital(Muerte::MUERTO);
    SetConsultasInterfaz(nullptr);
    EXPECT_EQ(gi->gruposSeleccion->GetGrupo(0), std::vector<Bicho*>{&comando});
    EXPECT_TRUE(gi->gruposSeleccion->GetGrupo(1).empty());
    EXPECT_EQ(gi->gruposSeleccion->GetGrupo(2), std::vector<Bicho*>{&comando});
}

// The eye: with ACTIVAR_CHIVATO the enemies' views show by themselves; else eye mode, where the
// active cursor observes what may be examined (a vehicle through its driver) or marks the witnesses
// of the place; a right click resets the display and clears the marks, or with DESACTIVAR_CHIVATO
// switches the views off on the next tick.
TEST_F(EntradaInterfaz, ElOjoObservaMarcaTestigosYSeApaga) {
    GestoresMapa gestores;
    gestores.testigos = std::make_unique<GestorTestigos>();
    gestores.testigos->Init();
    gestores.pase = std::make_unique<PaseBichos>();
    gestores.pase->Reset();
    mundo.gestoresMapa = &gestores;
    Opciones opciones;
    opciones.permiteVistasAlemanes = false;
    Opciones* opcionesAnteriores = g_Opciones;
    g_Opciones = &opciones;
    struct Restaura {
        Mundo& m;
        Opciones* o;
        ~Restaura() {
            m.gestoresMapa = nullptr;
            g_Opciones = o;
        }
    } restaura{mundo, opcionesAnteriores};
    PaseBichos& pase = *gestores.pase;
    GestorTestigos& testigos = *gestores.testigos;

    Bicho vigia{"VIGIA"};
    pase.SetPermitirLista(0);
    pase.AddCandidato(&vigia);
    g_accionesPulsadas = {23};
    gi->OnElemento(0, 82);
    EXPECT_EQ(gi->modo, 0);
    EXPECT_TRUE(opciones.permiteVistasAlemanes);
    EXPECT_EQ(pase.Get(), &vigia) << "the display falls back on its candidates";
    pase.Remove(&vigia);
    g_accionesPulsadas.clear();
    gi->OnElemento(0, 82);
    EXPECT_EQ(gi->modo, 3);
    EXPECT_EQ(gi->ojoFijado, 1);

    supra.gestorVisores = std::make_unique<GestorVisores>();
    PickVisor& pick = supra.gestorVisores->pickRaton;
    pick.poligono = &suelo;
    pick.mundo[0] = 70, pick.mundo[1] = 80;
    Vista vista;
    vista.flags = Vista::FL_ACTIVA, vista.tipo = 1;
    vigia.vista = &vista;
    Bicho ciego{"CIEGO"};
    Habitaculo sinConductor;
    Bicho camion{"CAMION"};
    camion.vista = &vista;
    camion.habitaculo = &sinConductor;
    g_accionesEvento = {27};
    EventoInput e;
    e.tipo = EVT_ACCIONES;
    struct Caso {
        Bicho* apuntado;
        Bicho* observado; // null: the place's witnesses are marked
    };
    const Caso casos[] = {{&vigia, &vigia}, {&ciego, nullptr}, {&camion, nullptr}, {nullptr, nullptr}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.apuntado ? c.apuntado->GetNombreToken() : "nada");
        testigos.Reset();
        pase.Init(nullptr, 0);
        pick.bicho = c.apuntado;
        gi->OnAccionesInput(e);
        if (c.observado) {
            EXPECT_EQ(pase.Get(), c.observado);
            EXPECT_FALSE(testigos.IsMostrado());
        } else {
            EXPECT_EQ(pase.Get(), nullptr);
            EXPECT_TRUE(testigos.IsMostrado());
            EXPECT_FLOAT_EQ(testigos.GetPos()[0], 70.0f);
            EXPECT_EQ(testigos.GetPoligono(), &suelo);
        }
    }
    // Without a place nothing is marked.
    testigos.Reset();
    pick.bicho = nullptr;
    pick.poligono = nullptr;
    pick.mundo[0] = pick.mundo[1] = 0;
    gi->OnAccionesInput(e);
    EXPECT_FALSE(testigos.IsMostrado());
    vigia.vista = camion.vista = nullptr;
    camion.habitaculo = nullptr;

    // The right click with DESACTIVAR_CHIVATO keeps the marks and the views go off on the next tick.
    const float punto[3] = {1, 2, 3};
    mundo.MuestraTestigos(punto, &suelo);
    g_accionesPulsadas = {22};
    gi->OnElementoDerecho(0, 82);
    EXPECT_EQ(gi->reinicioTestigo, 1);
    EXPECT_TRUE(opciones.permiteVistasAlemanes);
    EXPECT_TRUE(testigos.IsMostrado());
    gi->Update();
    EXPECT_FALSE(opciones.permiteVistasAlemanes);
    EXPECT_EQ(gi->reinicioTestigo, 0);
    // Without it the marks go at once; the observed creature is forgotten either way.
    g_accionesPulsadas.clear();
    mundo.SetBichoObservado(&vigia);
    mundo.MuestraTestigos(punto, &suelo);
    gi->OnElementoDerecho(0, 82);
    EXPECT_FALSE(testigos.IsMostrado());
    EXPECT_EQ(gi->reinicioTestigo, 0);
    EXPECT_EQ(pase.Get(), nullptr);
}

namespace {

struct RespuestaOida {
    Bicho* hablante;
    int32_t tipo;
    bool multiple, libre;
};
std::vector<RespuestaOida> g_respuestas;
void OyeRespuesta(Bicho* hablante, int32_t tipo, bool, bool multiple, bool libre) {
    g_respuestas.push_back({hablante, tipo, multiple, libre});
}

class RespuestasInterfaz : public EntradaInterfaz {
protected:
    void SetUp() override {
        EntradaInterfaz::SetUp();
        RegistroAliados[9].bicho = &perro;
        GestorInterfaz::s_PlayRespuesta = OyeRespuesta;
        g_respuestas.clear();
        ASSERT_NE(gi->GetRespuestas(), nullptr);
    }
    void TearDown() override {
        GestorInterfaz::s_PlayRespuesta = nullptr;
        GetEstadoPartida() = EstadoPartida{};
        EntradaInterfaz::TearDown();
    }
    void SeleccionMultiple(const std::vector<Bicho*>& miembros) {
        gi->DesactivaPanel();
        gi->panelMultiple->PonBichos(miembros);
        gi->ActivaPanel(gi->panelMultiple);
    }
    std::vector<Bicho*> Hablantes() const {
        std::vector<Bicho*> v;
        for (const RespuestaOida& r : g_respuestas) v.push_back(r.hablante);
        return v;
    }
    Bicho perro{"VAZIRI"};
};

} // namespace

// With several selected, the replies rotate over the members, past the dog, which never speaks;
// the countdown keeps the other members' turns.
TEST_F(RespuestasInterfaz, LasRespuestasRotanSaltandoseAlPerro) {
    SeleccionMultiple({&perro, &comando, &espia});
    for (int i = 0; i < 4; i++) gi->SelectBicho(&comando, GestorRespuestasESA::MOVIMIENTO);
    EXPECT_EQ(Hablantes(), (std::vector<Bicho*>{&comando, &espia, &comando, &espia}));
    for (const RespuestaOida& r : g_respuestas) {
        EXPECT_TRUE(r.multiple);
        EXPECT_TRUE(r.libre);
    }
    EXPECT_EQ(gi->cuentaRespuesta, 2) << "three members, none skipped on the last turn";
    gi->SelectBicho(&comando, GestorRespuestasESA::SELECCION);
    EXPECT_EQ(gi->cuentaRespuesta, -1) << "a selection reply: 0, one less for the dog skipped";
    // The dog asked about never makes a reply.
    g_respuestas.clear();
    gi->SelectBicho(&perro, GestorRespuestasESA::SELECCION);
    EXPECT_TRUE(g_respuestas.empty());

    // With every member the dog or out of action, ten tries: the last member taken speaks.
    espia.flagsEstado = 0x20;
    SeleccionMultiple({&perro, &espia});
    gi->rotacionRespuesta = 0;
    gi->SelectBicho(&comando, GestorRespuestasESA::MOVIMIENTO);
    EXPECT_EQ(Hablantes(), (std::vector<Bicho*>{&espia}));
    EXPECT_EQ(gi->rotacionRespuesta, 10);
    espia.flagsEstado = 0;
}

// A diving speaker only answers kind 7; a character with state bit 2 or 5 makes no reply but counts
// the countdown down; one the local player does not control, out of the main view, never speaks.
TEST_F(RespuestasInterfaz, QuienCallaYCuando) {
    gi->SeleccionaPanel(PanelDe(comando), false, false);
    comando.tipoMotor = 6;
    for (int32_t t = 0; t < GestorRespuestasESA::kNumTipos; t++) gi->SelectBicho(&comando, t);
    ASSERT_EQ(g_respuestas.size(), 1u);
    EXPECT_EQ(g_respuestas[0].tipo, GestorRespuestasESA::MUERTO_BUCEANDO);
    EXPECT_FALSE(g_respuestas[0].libre) << "a death reply does not wait for the reply manager";
    comando.tipoMotor = 1;

    g_respuestas.clear();
    gi->cuentaRespuesta = 3;
    for (uint32_t bits : {0x4u, 0x20u}) {
        comando.flagsEstado = bits;
        gi->SelectBicho(&comando, GestorRespuestasESA::SELECCION);
    }
    comando.flagsEstado = 0;
    EXPECT_TRUE(g_respuestas.empty());
    EXPECT_EQ(gi->cuentaRespuesta, 1);

    // Busy: the speaker of the reply playing waits its turn, another speaks at once.
    GestorRespuestasESA& r = *gi->GetRespuestas();
    r.espera = 150;
    r.bichoActual = &comando;
    gi->SelectBicho(&comando, GestorRespuestasESA::MOVIMIENTO);
    EXPECT_TRUE(g_respuestas.empty());
    gi->SelectBicho(&espia, GestorRespuestasESA::MOVIMIENTO);
    ASSERT_EQ(Hablantes(), (std::vector<Bicho*>{&espia}));
    EXPECT_FALSE(g_respuestas[0].libre);
    r.espera = 0;
    r.bichoActual = nullptr;

    // Not the local player's and not in sight: neither wounded nor any other kind.
    g_respuestas.clear();
    gi->cuentaRespuesta = 0;
    GetEstadoPartida().personajesControlables = 0;
    for (int32_t t : {GestorRespuestasESA::HERIDO, GestorRespuestasESA::SELECCION}) gi->SelectBicho(&comando, t);
    EXPECT_TRUE(g_respuestas.empty());
}

// In a network game a loaded selection keeps only what the local player controls, and the dog the
// player loses leaves the selection; outside one nothing changes.
TEST_F(RespuestasInterfaz, ElControlDeRedRevisaLaSeleccion) {
    const uint32_t sinEspia = ~(1u << GetIndicePersonajeRed("ESPIA")) & ((1u << kNumPersonajesRed) - 1);
    SeleccionMultiple({&comando, &espia, &perro});
    GetEstadoPartida().personajesControlables = sinEspia;
    gi->RevisaControlRed();
    EXPECT_EQ(gi->panelMultiple->entradas.size(), 3u) << "not a network game";
    GetEstadoPartida().red = true;
    gi->RevisaControlRed();
    EXPECT_EQ(gi->panelMultiple->entradas, (std::vector<Bicho*>{&comando, &perro}));
    GetEstadoPartida().personajesControlables &= ~(1u << GetIndicePersonajeRed("VAZIRI"));
    gi->RevisaPerroRed(&perro);
    EXPECT_EQ(gi->GetPanelActivo(), PanelDe(comando)) << "one left: its own panel";

    // A single panel whose character the player lost closes.
    GetEstadoPartida().personajesControlables = sinEspia;
    gi->SeleccionaPanel(PanelDe(espia), false, false);
    gi->RevisaControlRed();
    EXPECT_EQ(gi->GetPanelActivo(), nullptr);
    SeleccionMultiple({&comando, &espia});
    gi->RevisaControlRed();
    EXPECT_EQ(gi->GetPanelActivo(), PanelDe(comando));
}

// The held highlight keys keep their bits of the game screen's state word, each tick, and leave
// the scenario mark alone.
TEST_F(EntradaInterfaz, LasTeclasDeResaltadoMarcanLaPantalla) {
    constexpr int32_t kObjetos = 33, kEnemigos = 34;
    gi->MarcaEscenario(1);
    struct Caso {
        std::set<int32_t> pulsadas;
        uint32_t estado;
    };
    const Caso casos[] = {
        {{kObjetos}, 0x3 | GestorInterfaz::kEstadoMarca},
        {{kObjetos, kEnemigos}, 0x7 | GestorInterfaz::kEstadoMarca},
        {{kEnemigos}, 0x4 | GestorInterfaz::kEstadoMarca},
        {{}, GestorInterfaz::kEstadoMarca},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.estado);
        g_accionesPulsadas = c.pulsadas;
        gi->Update();
        EXPECT_EQ(supra.estado & 0xF, c.estado);
    }
    EXPECT_EQ(supra.escenarioMarcado, 1);
}
