// The actions that place or throw an item at a point: their cursors, the reach and floor tests,
// the orders of each click, the right button and the parachutist's hand-over to the squad element.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/DatosTrampaCable.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Ordenes/Orden.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "Pantalla/AccionesInterfaz/AccionesColocar.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/PanelMochila.h"
#include "Pantalla/Interfaz/SubInterfaz.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Sonido/EventoInput.h"

#include "comun/PanelQueGuarda.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// The character panel, keeping the orders it is given.
using PanelColocar = PanelQueGuarda<PanelMochila>;

// The squad element that takes the parachutist's records.
using ElementoComandoColocar = PanelQueGuarda<SubInterfaz>;

struct AccionesColocar : ::testing::Test {
    SupraInterfaz supra;
    SupraInterfaz* anterior = nullptr;
    PanelColocar panel;
    ElementoComandoColocar* elementoComando = nullptr;
    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* suelo = nullptr;
    Sector otroSector;
    PoligonoSuelo ajeno;
    Bicho comando{"COMANDO"};
    EstadoInterfazUnidad estado;
    ContenidoBicho mochila;
    InfoPuntero info;
    EventoInput evento;

    void SetUp() override {
        anterior = g_SupraInterfaz;
        g_SupraInterfaz = &supra;
        supra.gestorInterfaz = std::make_unique<GestorInterfaz>();
        supra.gestorInterfaz->subInterfazActiva = &panel;
        auto e = std::make_unique<ElementoComandoColocar>();
        std::strcpy(e->nombre, "COMANDO");
        elementoComando = e.get();
        supra.gestorInterfaz->elementos.push_back(std::move(e));
        // One walkable square of 1000 units, the scenario of index 0.
        tabla = CargaFuenteSector("ZONA A\nV 0 0\nV 1000 0\nV 1000 1000\nV 0 1000\n"
                                  "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        suelo = tabla->GetSector(0)->GetPoligono(0);
        ASSERT_EQ(suelo->GetSector()->GetIndice(), 0);
        otroSector.indice = 1;
        ajeno.Init(&otroSector, 0, 0);
        ajeno.flags = PoligonoSuelo::kTransitable;
        mochila.Init(&comando);
        comando.contenido = &mochila;
        comando.interfaz = &estado;
        comando.poligono = suelo;
        comando.pos[0] = 100, comando.pos[1] = 100;
        info.poligono = suelo;
        info.mundo[0] = 120, info.mundo[1] = 100, info.mundo[2] = 0;
    }
    void TearDown() override {
        comando.interfaz = nullptr;
        comando.contenido = nullptr;
        mochila.Destroy();
        g_SupraInterfaz = anterior;
    }
    void Lleva(Bicho& objeto, uint32_t tipo) {
        objeto.tipo = tipo;
        ASSERT_EQ(mochila.AddEntrada(new EntradaContenido{&objeto, 0, 0}), 0);
    }
    // The one order the event gave the panel; type 0 for none.
    Orden Raton(AccionInterfaz& a, uint32_t codigo) {
        panel.recibidas.clear();
        panel.solturas.clear();
        evento.tipo = codigo;
        MensajeRaton m;
        m.evento = &evento;
        m.info = &info;
        a.OnRaton(m, &comando);
        EXPECT_LE(panel.recibidas.size(), 1u);
        for (int32_t s : panel.solturas) EXPECT_EQ(s, 0);
        return panel.recibidas.empty() ? Orden{} : panel.recibidas.back();
    }
    void EsperaPunto(const Orden& o, int32_t desde = 0) {
        EXPECT_FLOAT_EQ(o.GetFloat(desde), info.mundo[0]);
        EXPECT_FLOAT_EQ(o.GetFloat(desde + 4), info.mundo[1]);
        EXPECT_FLOAT_EQ(o.GetFloat(desde + 8), info.mundo[2]);
        EXPECT_EQ(o.GetRef<PoligonoSuelo>(desde + 12), info.poligono);
    }
};

int32_t CursorColocar(const char* nombre) {
    const int32_t i = IndiceCursor(nombre);
    EXPECT_NE(i, 0) << nombre;
    return i;
}

} // namespace

// The cable trap: the first end anywhere on walkable dry floor of the owner's sector; the second
// only 20 to 300 units from the first. A right release always cancels, walking or not, and the
// action is put away.
TEST_F(AccionesColocar, LaTrampaDeCableEntreDosPuntos) {
    AITenderTrampaCable cable;
    EXPECT_EQ(cable.GetCursor(info, &comando), CursorColocar("CableT1"));
    Orden o = Raton(cable, 514);
    EXPECT_EQ(o.tipo, 254);
    EsperaPunto(o);
    EXPECT_EQ(Raton(cable, 520).valor, 1);

    estado.p.flagsSituacion |= 0x10;
    estado.posTrampa = PosMundo{100, 100, 0, suelo};
    struct Caso {
        float x, y;
        bool vale;
    } casos[] = {{119.9f, 100, false}, {120, 100, true},  {100, 400, true}, {280, 340, true},
                 {100, 400.1f, false}, {100, 100, false}, {401, 100, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y);
        info.mundo[0] = c.x, info.mundo[1] = c.y;
        EXPECT_EQ(cable.GetCursor(info, &comando), CursorColocar(c.vale ? "CableT21" : "NCableT"));
        o = Raton(cable, 514);
        EXPECT_EQ(o.tipo, c.vale ? 255 : 0);
        if (c.vale) {
            EsperaPunto(o);
        }
    }

    // Water, a blocked or unwalkable floor, another sector or no floor: never.
    estado.p.flagsSituacion &= ~0x10u;
    info.mundo[0] = 150;
    const uint32_t flagsSuelo = suelo->flags;
    struct Suelo {
        uint8_t tipo;
        uint32_t flags;
    } suelos[] = {
        {4, PoligonoSuelo::kTransitable}, {0, PoligonoSuelo::kTransitable | PoligonoSuelo::kBloqueado}, {0, 0}};
    for (const Suelo& s : suelos) {
        suelo->tipoSuelo = s.tipo;
        suelo->flags = (flagsSuelo & ~(PoligonoSuelo::kTransitable | PoligonoSuelo::kBloqueado)) | s.flags;
        EXPECT_EQ(cable.GetCursor(info, &comando), CursorColocar("NCableT")) << int(s.tipo) << " " << s.flags;
        EXPECT_EQ(Raton(cable, 514).tipo, 0);
    }
    suelo->tipoSuelo = 0;
    suelo->flags = flagsSuelo;
    info.poligono = &ajeno;
    EXPECT_EQ(cable.GetCursor(info, &comando), CursorColocar("NCableT"));
    info.poligono = nullptr;
    EXPECT_EQ(cable.GetCursor(info, &comando), CursorColocar("NCableT"));

    for (uint32_t situacion : {0u, 0x80u}) {
        estado.p.flagsSituacion = situacion;
        EXPECT_EQ(Raton(cable, 518).tipo, 256);
        EXPECT_TRUE(cable.TerminaConBotonDerecho(&comando));
    }
}

// Neither an entity nor floor under the pointer: every action shows its refusal and gives nothing;
// the parachutist's action still hands an empty record to the squad element.
TEST_F(AccionesColocar, SinSueloNadaSeColoca) {
    AIComidaPerroNarcotizada comida;
    AIPonerBotellaNarcotizada botellaN;
    AIPonerBotella botella;
    AIPonerSenuelo senuelo;
    AIUsarMuneco muneco;
    AIPonerCepo cepo;
    AIExcavarTrampaFoso foso;
    AITenderTrampaCable cable;
    AILanzarBombaGas gas;
    AIUsarBombaHumo humo;
    AISaltarParacaidas paracaidas;
    struct Caso {
        AccionInterfaz* a;
        const char* no;
    } casos[] = {{&comida, "NCPerroNar"}, {&botellaN, "NDBoteN"}, {&botella, "NDBote"},    {&senuelo, "NSenuelo"},
                 {&muneco, "NMuneco"},    {&cepo, "NCepo"},       {&foso, "NFoso0"},       {&cable, "NCableT"},
                 {&gas, "NBombaGas"},     {&humo, "NBombaHumo"},  {&paracaidas, "FlechaB"}};
    info.poligono = nullptr;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.no);
        EXPECT_EQ(c.a->GetCursor(info, &comando), CursorColocar(c.no));
        EXPECT_EQ(Raton(*c.a, 514).tipo, 0);
        EXPECT_EQ(Raton(*c.a, 520).tipo, 0);
    }
    ASSERT_EQ(elementoComando->recibidas.size(), 2u);
    EXPECT_EQ(elementoComando->recibidas[0].tipo, 0);
    EXPECT_EQ(elementoComando->solturas[0], 0);
}

// The floor rules: the bottles take deep water of kind 4 but not kind 2; dog food, the decoy and
// the spring trap take neither; the dummy also wants walkable floor and ignores what stands there.
// A press gives each its point order; only the decoy, the traps and the pit take the double click,
// and only they stop a walking owner.
TEST_F(AccionesColocar, QueSueloTomaCadaObjeto) {
    AIComidaPerroNarcotizada comida;
    AIPonerBotellaNarcotizada botellaN;
    AIPonerBotella botella;
    AIPonerSenuelo senuelo;
    AIUsarMuneco muneco;
    AIPonerCepo cepo;
    Bicho o1{"COMIDA"}, o2{"BOTELLAN"}, o3{"BOTELLA"}, soldado{"SOLDADO"};
    Lleva(o1, TPB_COMIDA_PERRO_NARCOTIZADA);
    Lleva(o2, TPB_BOTELLA_NARCOTIZADA);
    Lleva(o3, TPB_BOTELLA);
    panel.modoLote = 1;
    struct Caso {
        AccionInterfaz* a;
        const char *si, *no;
        int32_t orden;
        bool agua4, doble;
    } casos[] = {
        {&comida, "CPerroNar", "NCPerroNar", 227, false, false}, {&botellaN, "DBoteN", "NDBoteN", 301, true, false},
        {&botella, "DBote", "NDBote", 300, true, false},         {&senuelo, "Senuelo", "NSenuelo", 49, false, true},
        {&muneco, "Muneco", "NMuneco", 282, false, false},       {&cepo, "Cepo", "NCepo", 252, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.si);
        info.bicho = &soldado;
        for (uint8_t tipoSuelo : {0, 4, 2}) {
            suelo->tipoSuelo = tipoSuelo;
            const bool vale = tipoSuelo == 0 || (tipoSuelo == 4 && c.agua4);
            EXPECT_EQ(c.a->GetCursor(info, &comando), CursorColocar(vale ? c.si : c.no)) << int(tipoSuelo);
            const Orden o = Raton(*c.a, 514);
            EXPECT_EQ(o.tipo, vale ? c.orden : 0) << int(tipoSuelo);
            if (vale) EsperaPunto(o);
        }
        suelo->tipoSuelo = 0;
        const Orden d = Raton(*c.a, 520);
        EXPECT_EQ(d.tipo, c.doble ? c.orden : 0);
        if (c.doble) {
            EXPECT_EQ(d.valor, 1);
        }
        estado.p.flagsSituacion |= 0x80;
        EXPECT_EQ(Raton(*c.a, 518).tipo, c.doble ? V_DEJA_DE_IR : 0);
        estado.p.flagsSituacion &= ~0x80u;
    }
    suelo->flags &= ~PoligonoSuelo::kTransitable;
    EXPECT_EQ(muneco.GetCursor(info, &comando), CursorColocar("NMuneco"));
    EXPECT_EQ(senuelo.GetCursor(info, &comando), CursorColocar("Senuelo"));
    EXPECT_EQ(botella.GetCursor(info, &comando), CursorColocar("NDBote"));
    EXPECT_TRUE(muneco.IsAplicable(&soldado, &comando));
    EXPECT_TRUE(muneco.TestObjetivo(nullptr, &comando));
    EXPECT_TRUE(muneco.TerminaConBotonDerecho(&comando));
}

// The reach of dog food and bottles: the item held, the owner's scenario (or that of the window
// it leans out of), and the throw's own test, which a batch in play skips.
TEST_F(AccionesColocar, ElAlcanceDeLaComidaYLasBotellas) {
    AIComidaPerroNarcotizada comida;
    Bicho objeto{"COMIDA"};
    panel.modoLote = 2;
    EXPECT_EQ(comida.GetCursor(info, &comando), CursorColocar("NCPerroNar")) << "not held";
    Lleva(objeto, TPB_COMIDA_PERRO_NARCOTIZADA);
    EXPECT_EQ(comida.GetCursor(info, &comando), CursorColocar("CPerroNar"));
    info.poligono = &ajeno;
    EXPECT_EQ(comida.GetCursor(info, &comando), CursorColocar("NCPerroNar")) << "another scenario";
    info.poligono = suelo;

    // Far beyond any throw: refused unless a batch is in play.
    comando.pos[0] = 1e6f;
    EXPECT_EQ(comida.GetCursor(info, &comando), CursorColocar("CPerroNar"));
    panel.modoLote = 0;
    EXPECT_EQ(comida.GetCursor(info, &comando), CursorColocar("NCPerroNar"));
    EXPECT_EQ(Raton(comida, 514).tipo, 0);

    // Without a player-unit record nothing is in reach.
    panel.modoLote = 1;
    comando.interfaz = nullptr;
    EXPECT_FALSE(colocar::TestAlcance(&comando, info, TPB_COMIDA_PERRO_NARCOTIZADA));
    comando.interfaz = &estado;
    EXPECT_TRUE(colocar::TestAlcance(&comando, info, TPB_COMIDA_PERRO_NARCOTIZADA));
}

// The pit is dug where the ground allows it; elsewhere the click walks there.
TEST_F(AccionesColocar, ElFosoOElPaseo) {
    AIExcavarTrampaFoso foso;
    EXPECT_EQ(foso.GetCursor(info, &comando), CursorColocar("NFoso0"));
    Orden o = Raton(foso, 520);
    EXPECT_EQ(o.tipo, V_VETE_A_PUNTO);
    EXPECT_EQ(o.valor, 1);
    EsperaPunto(o);
    suelo->flags |= 0x100;
    EXPECT_EQ(foso.GetCursor(info, &comando), CursorColocar("Foso0"));
    EXPECT_EQ(Raton(foso, 514).tipo, 253);
}

// The gas bomb through an open door it reaches, loaded into a free cable trap, or thrown at the
// point; a locked door is no passage, and the bomb then goes to the pointer's point.
TEST_F(AccionesColocar, LaBombaDeGas) {
    AILanzarBombaGas gas;
    Bicho bomba{"BOMBA"}, puerta{"PUERTA"}, trampa{"TRAMPA"}, otro{"OTRO"};
    DatosPuerta dp;
    DatosTrampaCable dt;
    puerta.tipo = TPB_PUERTA;
    puerta.datosTipo = &dp;
    dp.tienePos = 1;
    trampa.tipo = 77;
    trampa.datosTipo = &dt;
    panel.modoLote = 1;
    info.bicho = &puerta;
    EXPECT_EQ(gas.GetCursor(info, &comando), CursorColocar("NBombaGas")) << "no bomb held";
    Lleva(bomba, TPB_BOMBA_GAS);
    EXPECT_EQ(gas.GetCursor(info, &comando), CursorColocar("GasTransfer"));
    Orden o = Raton(gas, 514);
    EXPECT_EQ(o.tipo, 337);
    EXPECT_EQ(o.GetRef<Bicho>(0), &puerta);

    dp.cerradaMapa = 1;
    EXPECT_FALSE(gas.IsAplicable(&puerta, &comando));
    EXPECT_EQ(gas.GetCursor(info, &comando), CursorColocar("BombaGas"));
    o = Raton(gas, 520);
    EXPECT_EQ(o.tipo, 336);
    EXPECT_EQ(o.valor, 1);
    EsperaPunto(o);
    dp.tienePos = 0;
    EXPECT_EQ(gas.GetCursor(info, &comando), CursorColocar("NBombaGas"));
    EXPECT_EQ(Raton(gas, 514).tipo, 0);

    info.bicho = &trampa;
    EXPECT_EQ(gas.GetCursor(info, &comando), CursorColocar("BombaTrampa"));
    o = Raton(gas, 514);
    EXPECT_EQ(o.tipo, 257);
    EXPECT_EQ(o.GetRef<Bicho>(0), &bomba);
    EXPECT_EQ(o.GetRef<Bicho>(4), &trampa);
    EsperaPunto(o, 8);
    dt.tendidoPor = &comando;
    EXPECT_TRUE(gas.IsAplicable(&trampa, &comando));
    dt.tendidoPor = &otro;
    EXPECT_FALSE(gas.IsAplicable(&trampa, &comando));
    dt.tendidoPor = nullptr;
    dt.explosivo = &bomba;
    EXPECT_FALSE(gas.IsAplicable(&trampa, &comando));
    EXPECT_EQ(gas.GetCursor(info, &comando), CursorColocar("NBombaGas"));

    // No entity: the point in the owner's scenario.
    info.bicho = nullptr;
    EXPECT_EQ(gas.GetCursor(info, &comando), CursorColocar("BombaGas"));
    info.poligono = &ajeno;
    EXPECT_EQ(gas.GetCursor(info, &comando), CursorColocar("NBombaGas"));
    estado.p.flagsSituacion |= 0x80;
    EXPECT_EQ(Raton(gas, 518).tipo, V_DEJA_DE_IR);
    for (Bicho* b : {&puerta, &trampa}) b->datosTipo = nullptr;
}

// The smoke bomb at a window that takes it, else on the floor of the owner's scenario.
TEST_F(AccionesColocar, LaBombaDeHumo) {
    AIUsarBombaHumo humo;
    Bicho ventana{"VENTANA"};
    DatosVentana dv;
    ventana.tipo = TPB_VENTANA;
    ventana.datosTipo = &dv;
    info.bicho = &ventana;
    EXPECT_EQ(humo.GetCursor(info, &comando), CursorColocar("BombaHumo"));
    EXPECT_EQ(Raton(humo, 514).tipo, 331);
    dv.flags = DatosVentana::TIENE_SUELO;
    EXPECT_EQ(humo.GetCursor(info, &comando), CursorColocar("HumoVen"));
    Orden o = Raton(humo, 520);
    EXPECT_EQ(o.tipo, 332);
    EXPECT_EQ(o.valor, 1);
    EXPECT_EQ(o.GetRef<Bicho>(0), &ventana);
    info.bicho = nullptr;
    info.poligono = &ajeno;
    EXPECT_EQ(humo.GetCursor(info, &comando), CursorColocar("NBombaHumo"));
    EXPECT_EQ(Raton(humo, 514).tipo, 0);
    ventana.datosTipo = nullptr;
}

// The landing point: walkable floor of the first scenario, not water of kind 2. The record goes to
// the squad element, never to the active panel.
TEST_F(AccionesColocar, ElPuntoDeAterrizaje) {
    AISaltarParacaidas paracaidas;
    EXPECT_EQ(paracaidas.GetCursor(info, nullptr), CursorColocar("Paraca"));
    Orden o = Raton(paracaidas, 514);
    EXPECT_EQ(o.tipo, 0);
    ASSERT_EQ(elementoComando->recibidas.size(), 1u);
    EXPECT_EQ(elementoComando->recibidas[0].tipo, 313);
    EXPECT_FLOAT_EQ(elementoComando->recibidas[0].GetFloat(0), 120.0f);
    EXPECT_EQ(elementoComando->recibidas[0].GetRef<PoligonoSuelo>(12), suelo);
    EXPECT_EQ(elementoComando->solturas[0], 0);

    for (auto* p : {&ajeno}) {
        info.poligono = p;
        EXPECT_EQ(paracaidas.GetCursor(info, nullptr), CursorColocar("FlechaB"));
    }
    info.poligono = suelo;
    suelo->tipoSuelo = 2;
    EXPECT_EQ(paracaidas.GetCursor(info, nullptr), CursorColocar("FlechaB"));
    suelo->tipoSuelo = 4;
    EXPECT_EQ(paracaidas.GetCursor(info, nullptr), CursorColocar("Paraca"));
    Raton(paracaidas, 518);
    ASSERT_EQ(elementoComando->recibidas.size(), 2u);
    EXPECT_EQ(elementoComando->recibidas[1].tipo, 0);
}
