// The interface's additional elements (reading, mission events, presses, the countdown, their saved
// block), its element presses, the selection groups and the free point the guide arrow stands on.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Ordenes/TablaTiposOrden.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Pantalla/AccionesInterfaz/AccionInterfaz.h"
#include "Pantalla/Interfaz/ElementoSupra.h"
#include "Pantalla/Interfaz/ElementosItems.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/LoteOrdenes.h"
#include "Pantalla/Interfaz/PanelChusma.h"
#include "Pantalla/Interfaz/PanelMultiple.h"
#include "Pantalla/Interfaz/SubInterfaz.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// COMANDO's and ESPIA's panels, and four additional elements: a countdown started by CUEN and
// ended by FINC, a button that launches LANZ, the parachute radio and a locked button.
constexpr const char* kInterfazAdicionales =
    "[ .SUPRAINTERFAZ [ .ELEMENTOS (\n"
    "    [ .ELEM CONTADOR .EVENTO_INICIALIZA CUEN .EVENTO_FINALIZA FINC .EVENTO_LANZA BOOM .TIEMPO 90 ]\n"
    "    [ .ELEM CAMINO .EVENTO_INICIALIZA CUEN .EVENTO_LANZA LANZ ]\n"
    "    [ .ELEM RADIO_PARACAIDAS .EVENTO_INICIALIZA RADI .EVENTO_LANZA SALT .XYZ ( 10 20 0 ) ]\n"
    "    [ .ELEM MAPA .CONDICION_DESBLOQUEO LLAVE ] ) ]\n"
    "  .SUBINTERFACES ( ( MOCHILA [ .TOKEN ESPIA ] ) ( MOCHILA [ .TOKEN COMANDO ] ) ( CHUSMA [ ] ) ) ]";

// A panel that keeps the orders and element presses it is given.
class PanelAdicionalesPrueba : public SubInterfaz {
public:
    void OnOrden(const Orden& o, int32_t soltar) override {
        ordenes.push_back(o);
        soltares.push_back(soltar);
    }
    void OnElemento(int32_t id) override { pulsados.push_back(id); }
    std::vector<Orden> ordenes;
    std::vector<int32_t> soltares, pulsados;
};

class AdicionalesInterfaz : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        ASSERT_EQ(InitAccionesInterfaz(), 0);
        mundoAnterior = g_Mundo;
        g_Mundo = &mundo;
        supraAnterior = g_SupraInterfaz;
        g_SupraInterfaz = &supra;
        RegistraBichos(mundo, {&comando, &espia});
        RegistroAliados[1].bicho = &comando;
        RegistroAliados[GetIndiceComandoToken("ESPIA")].bicho = &espia;
    }
    void TearDown() override {
        ClearRegistroAliados();
        VaciaBichos(mundo);
        g_SupraInterfaz = supraAnterior;
        g_Mundo = mundoAnterior;
        FreeAccionesInterfaz();
        PruebaNodosMsb::TearDown();
    }
    void Carga(GestorInterfaz& gi, const char* texto = kInterfazAdicionales) {
        const NodoMsb* n = Nodo(texto);
        ASSERT_NE(n, nullptr);
        ASSERT_EQ(gi.Load(n), 0) << gi.GetError();
    }
    static std::vector<uint8_t> Graba(GestorInterfaz& gi) {
        StreamGrabacionEscritura w(256, 256);
        EXPECT_EQ(gi.Serializa(1, &w), 0);
        return BytesEscritos(w);
    }
    static int32_t Codigo(const char* t) { return int32_t(CodigoEventoElemento(t)); }

    Mundo mundo;
    Mundo* mundoAnterior = nullptr;
    SupraInterfaz supra;
    SupraInterfaz* supraAnterior = nullptr;
    Bicho comando{"COMANDO"}, espia{"ESPIA"};
};

TEST_F(AdicionalesInterfaz, LeeCadaEntradaConSuTiempoSegunLaDificultad) {
    const struct {
        const char* entrada;
        int32_t dificultad;
        int32_t id, minutos, segundos;
        uint8_t hayMinutos, bloqueado;
    } casos[] = {
        {"[ .ELEM CONTADOR .TIEMPO 90 ]", 0, 164, 1, 30, 1, 0},
        {"[ .ELEM CONTADOR .TIEMPO_NIVEL_DIFICIL 0 .TIEMPO 45 ]", 2, 164, 0, 45, 0, 0},
        {"[ .ELEM CONTADOR .TIEMPO_NIVEL_DIFICIL 130 .TIEMPO 45 ]", 2, 164, 2, 10, 1, 0},
        {"[ .ELEM CONTADOR .TIEMPO_NIVEL_FACIL 130 .TIEMPO 45 ]", 1, 164, 0, 45, 0, 0},
        {"[ .ELEM CONTADOR .TIEMPO -30 ]", 0, 164, 0, 0, 0, 0},
        {"[ .ELEM NO_EXISTE ]", 0, 0, 0, 0, 0, 0},
        {"[ .ELEM OJO .CONDICION_DESBLOQUEO LLAVE ]", 0, 82, 0, 0, 0, 1},
        {"[ ]", 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        const ElementoSupra e = ElementoSupra::Lee(Nodo(c.entrada), c.dificultad);
        EXPECT_EQ(e.idElemento, c.id);
        EXPECT_EQ(e.minutos, c.minutos);
        EXPECT_EQ(e.segundos, c.segundos);
        EXPECT_EQ(e.decimas, 0);
        EXPECT_EQ(e.hayMinutos, c.hayMinutos);
        EXPECT_EQ(e.bloqueado, c.bloqueado);
        EXPECT_EQ(e.mostrado, 0);
        EXPECT_EQ(e.posicion.poligono, nullptr);
    }
    const ElementoSupra e = ElementoSupra::Lee(Nodo("[ .EVENTO_INICIALIZA ABCD .EVENTO_LANZA AB .XYZ ( 1 2 3 ) ]"), 0);
    EXPECT_EQ(e.eventoInicio, 0x41424344u);
    EXPECT_EQ(e.eventoLanza, 0x41420000u);
    EXPECT_EQ(e.eventoFin, 0u);
    EXPECT_EQ(e.posicion.x, 1.0f);
    EXPECT_EQ(e.posicion.z, 3.0f);

    // The elements are read in file order with the panels; without SUPRAINTERFAZ there are none.
    GestorInterfaz gi;
    Carga(gi);
    ASSERT_EQ(gi.adicionales.size(), 4u);
    EXPECT_EQ(gi.adicionales[0].idElemento, ElementoSupra::kIdContador);
    EXPECT_EQ(gi.adicionales[2].idElemento, ElementoSupra::kIdRadioParacaidas);
    Carga(gi, "[ .SUBINTERFACES ( ( MOCHILA [ .TOKEN COMANDO ] ) ) ]");
    EXPECT_TRUE(gi.adicionales.empty());
}

// The ids the interface's own elements are known by are those of the element vocabulary.
TEST_F(AdicionalesInterfaz, LosIdsDeLosElementosPropiosSonLosDelVocabulario) {
    const struct {
        int32_t id;
        const char* nombre;
    } casos[] = {{82, "OJO"},
                 {83, "CAMINO"},
                 {84, "COLECCIONARIO"},
                 {87, "CAMARA"},
                 {88, "MAPA"},
                 {92, "CUADERNO"},
                 {94, "CARACOMANDO"},
                 {99, "CARAESPIA"},
                 {102, "CARASMITH"},
                 {106, "INTERROGACION"},
                 {124, "CARASELECCIONADA"},
                 {134, "PLAYBATCHGLOBAL"},
                 {153, "RADIO_PARACAIDAS"},
                 {164, "CONTADOR"}};
    for (const auto& c : casos) EXPECT_EQ(GetIdElemento(c.nombre), c.id) << c.nombre;
    EXPECT_EQ(GetAccionDeElemento(153), 84);
    EXPECT_EQ(GetAccionDeElemento(164), 0);
}

TEST_F(AdicionalesInterfaz, LosEventosDeMisionEmpiezanLanzanYTerminan) {
    GestorInterfaz gi;
    Carga(gi);
    auto& a = gi.adicionales;
    gi.OnEventoMision(Codigo("CUEN"));
    EXPECT_EQ(a[0].mostrado, 1);
    EXPECT_EQ(a[0].iniciado, 1);
    EXPECT_EQ(a[1].mostrado, 1);
    EXPECT_EQ(a[2].mostrado, 0);
    EXPECT_EQ(gi.adicionalMostrado, 1);
    EXPECT_EQ(gi.grupos[7], gi.mostrado);
    // The countdown starts with the element's time and its launch event.
    int32_t m = 0, s = 0, d = 0;
    ASSERT_TRUE(supra.GetCuentaAtras(m, s, d));
    EXPECT_EQ(m, 1);
    EXPECT_EQ(s, 30);
    EXPECT_EQ(supra.cuentaEvento, Codigo("BOOM"));
    // The launch event hides a plain button; a second start changes nothing.
    gi.OnEventoMision(Codigo("LANZ"));
    EXPECT_EQ(a[1].mostrado, 0);
    gi.OnEventoMision(Codigo("CUEN"));
    EXPECT_EQ(a[1].mostrado, 0);
    // The radio stays shown on its launch event: it arms an action.
    gi.OnEventoMision(Codigo("RADI"));
    gi.OnEventoMision(Codigo("SALT"));
    EXPECT_EQ(a[2].mostrado, 1);
    gi.OcultaRadioParacaidas();
    EXPECT_EQ(a[2].mostrado, 0);
    // The end event hides the countdown, and the next tick stops it.
    gi.OnEventoMision(Codigo("FINC"));
    EXPECT_EQ(a[0].mostrado, 0);
    gi.Update();
    EXPECT_FALSE(supra.GetCuentaAtras(m, s, d));
    gi.OnEventoMision(0);
    EXPECT_EQ(a[3].mostrado, 0);
}

TEST_F(AdicionalesInterfaz, UnClienteDeRedBloqueaLoQueEmpiezaYNoDesbloquea) {
    GestorInterfaz gi;
    Carga(gi);
    auto anterior = GestorInterfaz::s_EsClienteRed;
    const EstadoPartida estado = GetEstadoPartida();
    GetEstadoPartida().red = true;
    GestorInterfaz::s_EsClienteRed = [] { return true; };
    gi.OnEventoMision(Codigo("CUEN"));
    EXPECT_EQ(gi.adicionales[1].bloqueado, 1);
    gi.Update();
    EXPECT_EQ(gi.adicionales[1].bloqueado, 1);
    GestorInterfaz::s_EsClienteRed = [] { return false; };
    gi.OnEventoMision(Codigo("RADI"));
    EXPECT_EQ(gi.adicionales[2].bloqueado, 0);
    GestorInterfaz::s_EsClienteRed = anterior;
    GetEstadoPartida() = estado;
}

TEST_F(AdicionalesInterfaz, PulsarLanzaSuEventoOArmaSuAccion) {
    GestorInterfaz gi;
    Carga(gi);
    auto propio = std::make_unique<PanelAdicionalesPrueba>();
    PanelAdicionalesPrueba* primero = propio.get();
    gi.elementos.insert(gi.elementos.begin(), std::move(propio));
    gi.OnEventoMision(Codigo("CUEN"));
    // The launch event goes as an order of the first panel, then the element hides.
    gi.PulsaElementoAdicional(83);
    ASSERT_EQ(primero->ordenes.size(), 1u);
    EXPECT_EQ(primero->ordenes[0].tipo, GetTipoOrdenDeNombre("V_LANZA_EVENTO"));
    EXPECT_EQ(primero->ordenes[0].tipo, 346);
    EXPECT_EQ(primero->ordenes[0].GetPalabra(0), Codigo("LANZ"));
    EXPECT_EQ(primero->soltares[0], 0);
    EXPECT_EQ(gi.adicionales[1].mostrado, 0);
    // The countdown and an element the mission does not add take no press.
    gi.PulsaElementoAdicional(164);
    gi.PulsaElementoAdicional(87);
    EXPECT_EQ(primero->ordenes.size(), 1u);
    EXPECT_EQ(gi.accionElementoArmada, 0);

    // The radio arms the parachute landing and stays shown while armed.
    gi.PulsaElementoAdicional(153);
    EXPECT_EQ(primero->ordenes.size(), 2u);
    EXPECT_EQ(primero->ordenes[1].GetPalabra(0), Codigo("SALT"));
    EXPECT_EQ(gi.accionElementoArmada, 1);
    EXPECT_EQ(gi.elementoArmado, 153);
    EXPECT_EQ(gi.accionElemento, GetAccionInterfaz(84));
    EXPECT_EQ(gi.adicionales[2].mostrado, 1);
    // Cancelled it stays shown; carried out it hides.
    gi.DesarmaElemento(false);
    EXPECT_EQ(gi.accionElementoArmada, 0);
    EXPECT_EQ(gi.accionElemento, nullptr);
    EXPECT_EQ(gi.adicionales[2].mostrado, 1);
    gi.PulsaElementoAdicional(153);
    gi.DesarmaElemento(true);
    EXPECT_EQ(gi.adicionales[2].mostrado, 0);
}

// Bytes before the additional elements' count: loaded, tag, four words, seven bytes, 37 bytes of
// cursors, three bytes and the random presence word and block.
size_t OffsetAdicionalesInterfaz() {
    Aleatorio a;
    a.SetSemillaNombre("X");
    StreamGrabacionEscritura w(64, 64);
    a.Serializa(1, &w);
    return 1 + 4 + 16 + 7 + 37 + 3 + 4 + size_t(w.GetTamano());
}

TEST_F(AdicionalesInterfaz, LaParteGuardadaLlevaLosElementosYLaAccionArmada) {
    GestorInterfaz gi;
    Carga(gi);
    gi.OnEventoMision(Codigo("CUEN"));
    gi.OnEventoMision(Codigo("RADI"));
    gi.PulsaElementoAdicional(153);
    const std::vector<uint8_t> bytes = Graba(gi);
    const size_t n = OffsetAdicionalesInterfaz();
    int32_t num = 0;
    std::memcpy(&num, &bytes[n], 4);
    ASSERT_EQ(num, 4);
    // The first record as it lies: id, the three events, the condition, four bytes, the time.
    int32_t palabra = 0;
    std::memcpy(&palabra, &bytes[n + 4], 4);
    EXPECT_EQ(palabra, 164);
    std::memcpy(&palabra, &bytes[n + 8], 4);
    EXPECT_EQ(palabra, Codigo("CUEN"));
    EXPECT_EQ(bytes[n + 4 + 20], 1);
    EXPECT_EQ(bytes[n + 4 + 21], 1);
    std::memcpy(&palabra, &bytes[n + 4 + 28], 4);
    EXPECT_EQ(palabra, 30);

    GestorInterfaz otra;
    auto r = Lector(bytes);
    ASSERT_EQ(otra.Serializa(0, r.get()), 0) << r->GetError();
    ASSERT_EQ(otra.adicionales.size(), 4u);
    EXPECT_EQ(otra.adicionales[0].minutos, 1);
    EXPECT_EQ(otra.adicionales[0].eventoFin, uint32_t(Codigo("FINC")));
    EXPECT_EQ(otra.adicionales[2].mostrado, 1);
    EXPECT_EQ(otra.adicionales[2].posicion.x, 10.0f);
    EXPECT_EQ(otra.adicionales[3].bloqueado, 1);
    EXPECT_EQ(otra.accionElementoArmada, 1);
    EXPECT_EQ(otra.elementoArmado, 153);
    EXPECT_EQ(otra.accionElemento, GetAccionInterfaz(84));
    EXPECT_EQ(Graba(otra), bytes);

    auto pon32 = [](std::vector<uint8_t>& b, size_t i, int32_t v) { std::memcpy(&b[i], &v, 4); };
    const struct {
        const char* nombre;
        size_t donde;
        int32_t valor;
    } casos[] = {
        {"negative count", n, -1},
        {"more elements than bytes", n, 1000},
        {"element outside the vocabulary", n + 4, kNumElementosItems},
        {"negative element", n + 4, -2},
        {"sixty seconds", n + 4 + 28, 60},
        {"negative minutes", n + 4 + 24, -1},
        {"tenths past nine", n + 4 + 32, 10},
    };
    for (const auto& c : casos) {
        std::vector<uint8_t> b = bytes;
        pon32(b, c.donde, c.valor);
        GestorInterfaz mala;
        auto rm = Lector(b);
        EXPECT_EQ(mala.Serializa(0, rm.get()), 1) << c.nombre;
        EXPECT_TRUE(rm->HayError()) << c.nombre;
        EXPECT_EQ(mala.cargado, 0) << c.nombre;
    }
    // An armed element that arms nothing is refused.
    GestorInterfaz armada;
    Carga(armada);
    armada.accionElementoArmada = 1;
    armada.elementoArmado = 164;
    const std::vector<uint8_t> malos = Graba(armada);
    GestorInterfaz mala;
    auto rm = Lector(malos);
    EXPECT_EQ(mala.Serializa(0, rm.get()), 1);
    EXPECT_NE(std::string(rm->GetError()).find("arms no action"), std::string::npos) << rm->GetError();
}

TEST_F(AdicionalesInterfaz, PulsarLosBotonesDeModoAlternaElModo) {
    GestorInterfaz gi;
    Carga(gi);
    const struct {
        int32_t id;
        int32_t modo;
    } casos[] = {{87, 1}, {88, 2}, {82, 3}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.id);
        gi.OnElemento(0, c.id);
        EXPECT_EQ(gi.modo, c.modo);
        EXPECT_EQ(gi.modoAnterior, 0);
        gi.cursores[0] = 9;
        gi.OnElemento(0, c.id);
        EXPECT_EQ(gi.modo, 0);
        EXPECT_EQ(gi.modoAnterior, c.modo);
        EXPECT_EQ(gi.cursores[0], 1);
    }
    gi.OnElemento(0, 87);
    EXPECT_EQ(gi.camaraFijada, 1);
    gi.OnElemento(0, 87);
    EXPECT_EQ(gi.camaraFijada, 0);
    // Following, the camera button does nothing.
    gi.siguiendo = 1;
    gi.OnElemento(0, 87);
    EXPECT_EQ(gi.modo, 0);
    gi.siguiendo = 0;
    gi.OnElemento(0, 106);
    EXPECT_EQ(gi.modo, 4);
    // The selected face's button toggles the face group.
    const uint8_t caras = gi.carasMostradas;
    gi.OnElemento(0, 124);
    EXPECT_NE(gi.carasMostradas, caras);
    gi.OnElemento(0, 126);
    EXPECT_EQ(gi.carasMostradas, caras);
}

TEST_F(AdicionalesInterfaz, LasCarasSeleccionanYUnaPaginaDePanelVaAlPanelActivo) {
    GestorInterfaz gi;
    Carga(gi);
    gi.OnElemento(0, 99);
    ASSERT_NE(gi.GetPanelActivo(), nullptr);
    EXPECT_EQ(gi.GetBichoActivo(), &espia);
    gi.OnElemento(0, 94);
    EXPECT_EQ(gi.GetBichoActivo(), &comando);
    // The face of a character that is not in the squad selects nothing.
    gi.OnElemento(0, 102);
    EXPECT_EQ(gi.GetBichoActivo(), &comando);

    auto propio = std::make_unique<PanelAdicionalesPrueba>();
    PanelAdicionalesPrueba* panel = propio.get();
    panel->indice = 5;
    gi.elementos.push_back(std::move(propio));
    gi.SeleccionaPanel(panel, false, true);
    gi.modo = 2;
    gi.OnElemento(4, 7);
    EXPECT_TRUE(panel->pulsados.empty());
    EXPECT_EQ(gi.modo, 0);
    gi.OnElemento(5, 7);
    EXPECT_EQ(panel->pulsados, std::vector<int32_t>{7});
    gi.DesactivaPanel();
    gi.modo = 2;
    gi.OnElemento(5, 8);
    EXPECT_EQ(gi.modo, 2);
    EXPECT_EQ(panel->pulsados.size(), 1u);
}

TEST_F(AdicionalesInterfaz, ElBotonGlobalDeLotesArrancaOParaLosQueTienenOrdenes) {
    GestorInterfaz gi;
    Carga(gi);
    ASSERT_EQ(gi.GetNumLotes(), 2);
    // No batch in use: nothing.
    gi.OnElemento(0, 134);
    EXPECT_FALSE(gi.GetLote(0)->IsReproduciendo());
    Orden o;
    o.tipo = 1;
    gi.GetLote(0)->Add(&o);
    gi.OnElemento(0, 134);
    EXPECT_TRUE(gi.GetLote(0)->IsReproduciendo());
    EXPECT_FALSE(gi.GetLote(1)->IsReproduciendo());
    gi.OnElemento(0, 134);
    EXPECT_FALSE(gi.GetLote(0)->IsReproduciendo());
}

// A selection key places the camera on its character when pressed again, not the first time; a
// switch without the focus flag never does.
TEST_F(AdicionalesInterfaz, ElSegundoToqueDeTeclaAnotaAlPersonajeParaLaCamara) {
    GestorInterfaz gi;
    Carga(gi);
    gi.SeleccionaPorTecla('6', false);
    EXPECT_EQ(gi.GetBichoActivo(), &espia);
    EXPECT_EQ(gi.anotado, nullptr);
    gi.SeleccionaPorTecla('6', false);
    EXPECT_EQ(gi.anotado, &espia);
    gi.SeleccionaPanel(dynamic_cast<SubInterfaz*>(gi.FindElementoDeBicho(&comando)), false, false);
    EXPECT_EQ(gi.GetBichoActivo(), &comando);
    EXPECT_EQ(gi.anotado, &espia);
    // Another panel taking over with focus is not placed either: only a repeated one.
    gi.SeleccionaPorTecla('6', false);
    EXPECT_EQ(gi.anotado, &espia);
    gi.SeleccionaPorTecla('1', false);
    EXPECT_EQ(gi.anotado, &espia);
    gi.SeleccionaPorTecla('1', false);
    EXPECT_EQ(gi.anotado, &comando);
}

// The group key the mapped event carries in these tests.
int32_t g_accionGrupoPrueba = 0;
bool AccionGrupoPrueba(int32_t accion, const EventoInput&) { return accion == g_accionGrupoPrueba; }

class GruposInterfaz : public AdicionalesInterfaz {
protected:
    void SetUp() override {
        AdicionalesInterfaz::SetUp();
        GestorInterfaz::s_AccionEnEvento = AccionGrupoPrueba;
    }
    void TearDown() override {
        GestorInterfaz::s_AccionEnEvento = nullptr;
        AdicionalesInterfaz::TearDown();
    }
    // CREAR_GRUPO_n is 171 + n, SELECCIONAR_GRUPO_n 180 + n.
    static void Tecla(GestorInterfaz& gi, int32_t accion) {
        g_accionGrupoPrueba = accion;
        gi.OnAccionesInput(EventoInput{});
        g_accionGrupoPrueba = 0;
    }
};

TEST_F(GruposInterfaz, RecordarUnGrupoLoSeleccionaYLuegoPaseaLaCamaraPorSusMiembros) {
    GestorInterfaz gi;
    Carga(gi);
    ASSERT_NE(gi.gruposSeleccion, nullptr);
    // Storing with nothing selected changes nothing.
    Tecla(gi, 173);
    EXPECT_TRUE(gi.gruposSeleccion->GetGrupo(1).empty());
    gi.SeleccionaPorTecla('1', false);
    gi.SeleccionaPorTecla('6', true);
    ASSERT_TRUE(gi.IsSeleccionMultiple());
    Tecla(gi, 173);
    EXPECT_EQ(gi.gruposSeleccion->GetGrupo(1), (std::vector<Bicho*>{&comando, &espia}));
    gi.SeleccionaPorTecla('1', false);
    // The first recall selects the group; each further one moves to the next member.
    Tecla(gi, 182);
    EXPECT_TRUE(gi.IsSeleccionMultiple());
    EXPECT_EQ(gi.panelMultiple->entradas, (std::vector<Bicho*>{&comando, &espia}));
    EXPECT_EQ(gi.gruposSeleccion->grupoActual, -1);
    const struct {
        int32_t grupoActual;
        Bicho* miembro;
    } pulsaciones[] = {{1, &comando}, {1, &espia}, {1, &comando}};
    for (const auto& p : pulsaciones) {
        Tecla(gi, 182);
        EXPECT_EQ(gi.gruposSeleccion->grupoActual, p.grupoActual);
        EXPECT_EQ(gi.gruposSeleccion->GetMiembroActual(1), p.miembro);
    }
    // A stored key wins over a recall key; storing again replaces the group.
    gi.SeleccionaPorTecla('6', false);
    Tecla(gi, 173);
    EXPECT_EQ(gi.gruposSeleccion->GetGrupo(1), std::vector<Bicho*>{&espia});
    // One member: its own panel.
    gi.SeleccionaPorTecla('1', false);
    Tecla(gi, 182);
    EXPECT_EQ(gi.GetBichoActivo(), &espia);
    EXPECT_FALSE(gi.IsSeleccionMultiple());
    // A member that dies leaves every group; an empty group ignores its key.
    gi.gruposSeleccion->Add(&espia, 4);
    gi.gruposSeleccion->Add(&espia, 4);
    gi.gruposSeleccion->RemoveBicho(&espia);
    EXPECT_TRUE(gi.gruposSeleccion->GetGrupo(1).empty());
    EXPECT_TRUE(gi.gruposSeleccion->GetGrupo(4).empty());
    gi.SeleccionaPorTecla('1', false);
    Tecla(gi, 182);
    EXPECT_EQ(gi.GetBichoActivo(), &comando);
}

TEST_F(GruposInterfaz, UnGrupoDeUnMiembroDeLaChusmaVaAlPanelDeChusma) {
    GestorInterfaz gi;
    Carga(gi);
    Bicho civil{"CIVIL"};
    civil.tipo = TPB_CHUSMA;
    gi.gruposSeleccion->Add(&civil, 0);
    Tecla(gi, 181);
    EXPECT_EQ(gi.GetPanelActivo(), gi.GetPanelChusma());
    EXPECT_EQ(gi.GetBichoActivo(), &civil);
    gi.DesactivaPanel();
}

TEST_F(GruposInterfaz, LaParteGuardadaLlevaLosGruposSinLosMiembrosActuales) {
    GestorInterfaz gi;
    Carga(gi);
    gi.gruposSeleccion->Add(&comando, 0);
    gi.gruposSeleccion->Add(&espia, 0);
    gi.gruposSeleccion->Add(&espia, 8);
    gi.gruposSeleccion->Select(0);
    gi.gruposSeleccion->Select(0);
    ASSERT_EQ(gi.gruposSeleccion->GetMiembroActual(0), &espia);
    const std::vector<uint8_t> bytes = Graba(gi);
    GestorInterfaz otra;
    auto r = Lector(bytes);
    ASSERT_EQ(otra.Serializa(0, r.get()), 0) << r->GetError();
    ASSERT_NE(otra.gruposSeleccion, nullptr);
    EXPECT_EQ(otra.gruposSeleccion->valido, 1);
    EXPECT_EQ(otra.gruposSeleccion->grupoActual, 0);
    EXPECT_EQ(otra.gruposSeleccion->GetGrupo(0), (std::vector<Bicho*>{&comando, &espia}));
    EXPECT_EQ(otra.gruposSeleccion->GetGrupo(8), std::vector<Bicho*>{&espia});
    EXPECT_EQ(otra.gruposSeleccion->GetMiembroActual(0), nullptr);
    EXPECT_EQ(Graba(otra), bytes);

    // The block sits before the last three (empty, five-byte) references and the closing tag; the
    // groups' counts follow the presence word, the valid byte and the current group.
    GestorInterfaz vacia;
    Carga(vacia);
    const std::vector<uint8_t> sinMiembros = Graba(vacia);
    const size_t bloque = sinMiembros.size() - 4 - 3 * 5 - 9 * 4;
    int32_t n = 0;
    std::memcpy(&n, &sinMiembros[bloque], 4);
    ASSERT_EQ(n, 0);
    std::memcpy(&n, &sinMiembros[bloque - 4], 4);
    ASSERT_EQ(n, -1);
    const struct {
        const char* nombre;
        size_t donde;
        int32_t valor;
    } casos[] = {{"negative count", bloque + 8, -1},
                 {"more members than bytes", bloque + 8, 1000},
                 {"current group past nine", bloque - 4, 9},
                 {"current group below none", bloque - 4, -2}};
    for (const auto& c : casos) {
        std::vector<uint8_t> b = sinMiembros;
        std::memcpy(&b[c.donde], &c.valor, 4);
        GestorInterfaz mala;
        auto rm = Lector(b);
        EXPECT_EQ(mala.Serializa(0, rm.get()), 1) << c.nombre;
        EXPECT_EQ(mala.cargado, 0) << c.nombre;
        EXPECT_EQ(mala.gruposSeleccion, nullptr) << c.nombre;
    }
}

TEST(BuscaPuntoLibreInterfaz, CadaIntentoGiraMasYOchoFallosDejanElPuntoDadoVuelto) {
    // The try that finds a floor, and the turn of the angle it ends with, in degrees.
    const struct {
        int32_t intento;
        double grados;
    } casos[] = {{1, 0}, {2, 45}, {3, 135}, {4, 270}, {5, 90}, {6, 315}, {7, 225}, {8, 180}, {9, 180}};
    static const int poligono = 0, dado = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.intento);
        struct Contexto {
            int32_t intento, llamadas;
        } ctx{c.intento, 0};
        auto busca = [](const void* p, float, float, float) -> const void* {
            auto* k = static_cast<Contexto*>(const_cast<void*>(p));
            return ++k->llamadas == k->intento ? &poligono : nullptr;
        };
        const uint32_t inicio = 0x10000000u;
        const PuntoLibre r = BuscaPuntoLibre(100, 200, 5, &dado, inicio, busca, &ctx);
        const uint32_t giro = uint32_t(c.grados / 360.0 * 4294967296.0);
        EXPECT_EQ(r.angulo, inicio + giro);
        EXPECT_EQ(r.z, 5.0f);
        if (c.intento > 8) {
            EXPECT_EQ(ctx.llamadas, 8);
            EXPECT_EQ(r.poligono, &dado);
            EXPECT_EQ(r.x, 100.0f);
            EXPECT_EQ(r.y, 200.0f);
            continue;
        }
        EXPECT_EQ(r.poligono, &poligono);
        // 30 units back along the successful angle.
        const double rad = double(int32_t(r.angulo)) / 683565256.5544953;
        EXPECT_NEAR(r.x, 100 - 30 * std::cos(rad), 1e-3);
        EXPECT_NEAR(r.y, 200 - 30 * std::sin(rad), 1e-3);
    }
}

} // namespace
