// The throwing actions: which points a carried item reaches from the ground or from a window, the
// floors each item refuses, the molotov through a passage, and the orders each click gives.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/DatosAcceso.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Ordenes/Orden.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "Pantalla/AccionesInterfaz/AccionesLanzar.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/PanelMochila.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Sonido/EventoInput.h"

#include "comun/PanelQueGuarda.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using PanelOrdenesLanzar = PanelQueGuarda<PanelMochila>;

struct AccionesLanzar : ::testing::Test {
    SupraInterfaz supra;
    SupraInterfaz* anterior = nullptr;
    PanelOrdenesLanzar panel;
    // The owner's sector (0) and the yard its window looks onto (1).
    Sector propio, vista;
    PoligonoSuelo suelo, agua, charca, vedado, roca, patio;
    Bicho comando{"COMANDO"}, tabaco{"TABACO"}, comida{"COMIDA"}, molotov{"MOLOTOV"};
    Bicho ventana{"VENTANA1"};
    ComporVentana cv;
    ContenidoBicho mochila;
    EstadoInterfazUnidad estado;
    InfoPuntero info;
    EventoInput evento;
    AILanzarTabaco lanzaTabaco;
    AIComidaPerro lanzaComida;
    AILanzarMolotov lanzaMolotov;

    void SetUp() override {
        anterior = g_SupraInterfaz;
        g_SupraInterfaz = &supra;
        supra.gestorInterfaz = std::make_unique<GestorInterfaz>();
        supra.gestorInterfaz->subInterfazActiva = &panel;
        panel.modoLote = 1;
        propio.indice = 0;
        vista.indice = 1;
        PoligonoSuelo* todos[] = {&suelo, &agua, &charca, &vedado, &roca};
        for (int32_t i = 0; i < 5; i++) {
            todos[i]->Init(&propio, i, 0);
            todos[i]->flags = PoligonoSuelo::kTransitable;
        }
        agua.tipoSuelo = 2;
        charca.tipoSuelo = 4;
        vedado.flags |= PoligonoSuelo::kBloqueado;
        roca.flags = 0;
        patio.Init(&vista, 0, 0);
        patio.flags = PoligonoSuelo::kTransitable;
        comando.interfaz = &estado;
        comando.escenario = 0;
        tabaco.tipo = TPB_TABACO;
        comida.tipo = TPB_COMIDA_PERRO;
        molotov.tipo = TPB_MOLOTOV;
        mochila.Init(&comando);
        comando.contenido = &mochila;
        for (Bicho* b : {&tabaco, &comida, &molotov}) ASSERT_EQ(mochila.AddEntrada(new EntradaContenido{b, 0, 0}), 0);
        ASSERT_EQ(ventana.SetComportamiento(&cv), 0);
        cv.GetDatos().escenario = 1;
        cv.GetDatos().poligono = &suelo;
        info.mundo[0] = 80, info.mundo[1] = 50, info.mundo[2] = 0;
        ASSERT_EQ(lanzaTabaco.Init(), 0);
        ASSERT_EQ(lanzaComida.Init(), 0);
        ASSERT_EQ(lanzaMolotov.Init(), 0);
    }
    void TearDown() override {
        comando.interfaz = nullptr;
        comando.contenido = nullptr;
        comando.ventana = comando.escala = nullptr;
        mochila.Destroy();
        cv.QuitaBicho();
        ventana.compor = nullptr;
        g_SupraInterfaz = anterior;
    }
    Orden Raton(AccionInterfaz& a, uint32_t codigo) {
        panel.recibidas.clear();
        evento.tipo = codigo;
        MensajeRaton m;
        m.evento = &evento;
        m.info = &info;
        a.OnRaton(m, &comando);
        EXPECT_LE(panel.recibidas.size(), 1u);
        return panel.recibidas.empty() ? Orden{} : panel.recibidas.back();
    }
};

} // namespace

// From the ground a throw reaches the owner's own sector; leaning out of a window, only the sector
// the window looks onto. Tobacco keeps out of deep water, dog food out of both water kinds and off
// ground a dog cannot reach; tobacco and dog food want walkable ground, the molotov does not.
TEST_F(AccionesLanzar, CadaObjetoLlegaSoloAlSectorQuePuedeAlcanzar) {
    struct Caso {
        PoligonoSuelo* pol;
        bool enVentana;
        bool tabaco, comida, molotov;
    } casos[] = {
        {&suelo, false, true, true, true},     {&patio, false, false, false, false},
        {&patio, true, true, true, true},      {&suelo, true, false, false, false},
        {&agua, false, false, false, true},    {&charca, false, true, false, true},
        {&vedado, false, true, false, true},   {&roca, false, false, false, true},
        {nullptr, false, false, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << (c.pol ? c.pol->GetIndice() : -1) << " " << (c.pol == &patio) << " "
                                        << c.enVentana);
        info.poligono = c.pol;
        comando.ventana = c.enVentana ? &ventana : nullptr;
        EXPECT_EQ(lanzaTabaco.GetCursor(info, &comando), IndiceCursor(c.tabaco ? "LanzarTabaco" : "NLanzarTabaco"));
        EXPECT_EQ(lanzaComida.GetCursor(info, &comando), IndiceCursor(c.comida ? "ComidaPerro" : "NComidaPerro"));
        EXPECT_EQ(lanzaMolotov.GetCursor(info, &comando), IndiceCursor(c.molotov ? "Molotov" : "NMolotov"));
        const struct {
            AccionInterfaz* a;
            bool si;
            int32_t orden;
        } clics[] = {{&lanzaTabaco, c.tabaco, 234}, {&lanzaComida, c.comida, 226}, {&lanzaMolotov, c.molotov, 219}};
        for (const auto& k : clics) {
            const Orden o = Raton(*k.a, 514);
            EXPECT_EQ(o.tipo, k.si ? k.orden : 0);
            if (!o.tipo) continue;
            EXPECT_EQ(o.valor, 0);
            EXPECT_EQ(panel.solturas.back(), 0);
            EXPECT_FLOAT_EQ(o.GetFloat(0), 80.0f);
            EXPECT_FLOAT_EQ(o.GetFloat(4), 50.0f);
            EXPECT_EQ(o.GetRef<PoligonoSuelo>(12), c.pol);
        }
    }
}

// Nothing is thrown without the item, without a player-unit record or without an owner; outside
// the batch mode the world's interaction test decides, and a point far out of reach is refused.
// A character on a passage that is not a window (a ladder) throws dog food and molotovs nowhere,
// while tobacco, which only looks at a window, is thrown from the ground.
TEST_F(AccionesLanzar, SinObjetoFueraDeAlcanceOEnUnPasoNoSeLanza) {
    info.poligono = &suelo;
    ASSERT_EQ(lanzaTabaco.GetCursor(info, &comando), IndiceCursor("LanzarTabaco"));
    mochila.Remove(&tabaco);
    EXPECT_EQ(lanzaTabaco.GetCursor(info, &comando), IndiceCursor("NLanzarTabaco"));
    EXPECT_EQ(Raton(lanzaTabaco, 514).tipo, 0);
    comando.interfaz = nullptr;
    EXPECT_EQ(lanzaComida.GetCursor(info, &comando), IndiceCursor("NComidaPerro"));
    comando.interfaz = &estado;
    EXPECT_EQ(lanzaComida.GetCursor(info, nullptr), IndiceCursor("NComidaPerro"));
    EXPECT_EQ(lanzaMolotov.GetCursor(info, nullptr), IndiceCursor("NMolotov"));

    panel.modoLote = 0;
    comando.pos[0] = -100000;
    EXPECT_EQ(lanzaComida.GetCursor(info, &comando), IndiceCursor("NComidaPerro"));
    EXPECT_EQ(lanzaMolotov.GetCursor(info, &comando), IndiceCursor("NMolotov"));
    EXPECT_EQ(Raton(lanzaMolotov, 514).tipo, 0);
    panel.modoLote = 2;
    EXPECT_EQ(lanzaComida.GetCursor(info, &comando), IndiceCursor("ComidaPerro"));

    Bicho escala("ESCALA1");
    comando.escala = &escala;
    ASSERT_EQ(comando.GetAccesoEnUso(), &escala);
    ASSERT_EQ(mochila.AddEntrada(new EntradaContenido{&tabaco, 0, 0}), 0);
    EXPECT_EQ(lanzaTabaco.GetCursor(info, &comando), IndiceCursor("LanzarTabaco"));
    EXPECT_EQ(lanzaComida.GetCursor(info, &comando), IndiceCursor("NComidaPerro"));
    EXPECT_EQ(lanzaMolotov.GetCursor(info, &comando), IndiceCursor("NMolotov"));
}

// A double click throws only the molotov, marked; tobacco and dog food act on the press alone and
// the right button gives them nothing; it stops a moving molotov thrower.
TEST_F(AccionesLanzar, ElDobleClicYElBotonDerecho) {
    info.poligono = &suelo;
    EXPECT_EQ(Raton(lanzaTabaco, 520).tipo, 0);
    EXPECT_EQ(Raton(lanzaComida, 520).tipo, 0);
    const Orden o = Raton(lanzaMolotov, 520);
    EXPECT_EQ(o.tipo, 219);
    EXPECT_EQ(o.valor, 1);
    for (uint32_t situacion : {0u, 0x80u}) {
        estado.p.flagsSituacion = situacion;
        EXPECT_EQ(Raton(lanzaTabaco, 518).tipo, 0);
        EXPECT_EQ(Raton(lanzaComida, 518).tipo, 0);
        EXPECT_EQ(Raton(lanzaMolotov, 518).tipo, situacion ? 21 : 0);
    }
    EXPECT_EQ(Raton(lanzaMolotov, 517).tipo, 0);
    // Dog food's initialisation starts from a released action.
    lanzaComida.Libera();
    EXPECT_FALSE(lanzaComida.IsInicializada());
    EXPECT_EQ(lanzaComida.Init(), 0);
    EXPECT_TRUE(lanzaComida.IsInicializada());
}

// Through a passage: a window, an unlocked door, a ladder or a ladder access that has its use
// point takes the molotov (its cursor and the passage in the order); a locked door, a passage
// without its point or any other entity refuses it, even over floor a throw would reach.
TEST_F(AccionesLanzar, ElMolotovPasaPorVentanasPuertasYEscalas) {
    info.poligono = &suelo;
    Bicho puerta("PUERTA1"), cerrada("PUERTA2"), escala("ESCALA1"), sinPunto("ESCALA2"), caja("CAJA");
    ComporPuerta cp, cc;
    ASSERT_EQ(puerta.SetComportamiento(&cp), 0);
    ASSERT_EQ(cerrada.SetComportamiento(&cc), 0);
    cp.GetDatos().poligono = &suelo;
    cc.GetDatos().poligono = &suelo;
    cc.GetDatos().cerradaMapa = 1;
    DatosAcceso da, dsin;
    da.poligonoAcceso = &suelo;
    escala.tipo = sinPunto.tipo = TPB_ESCALA;
    escala.datosTipo = &da;
    sinPunto.datosTipo = &dsin;
    struct Caso {
        Bicho* bajo;
        const char* cursor;
        int32_t orden;
    } casos[] = {
        {&ventana, "TMolotov", 220}, {&puerta, "TMolotov", 220}, {&escala, "TMolotov", 220},
        {&cerrada, "NMolotov", 0},   {&sinPunto, "NMolotov", 0}, {&caja, "NMolotov", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.bajo->GetNombreToken());
        info.bicho = c.bajo;
        EXPECT_EQ(lanzaMolotov.GetCursor(info, &comando), IndiceCursor(c.cursor));
        for (uint32_t codigo : {514u, 520u}) {
            const Orden o = Raton(lanzaMolotov, codigo);
            EXPECT_EQ(o.tipo, c.orden);
            if (!o.tipo) continue;
            EXPECT_EQ(o.valor, codigo == 520 ? 1 : 0);
            EXPECT_EQ(o.GetRef<Bicho>(0), c.bajo);
        }
    }
    // Without a molotov, or outside the batch mode with the passage far out of reach, no throw.
    info.bicho = &puerta;
    panel.modoLote = 0;
    comando.pos[0] = -100000;
    EXPECT_EQ(lanzaMolotov.GetCursor(info, &comando), IndiceCursor("NMolotov"));
    panel.modoLote = 1;
    mochila.Remove(&molotov);
    EXPECT_EQ(lanzaMolotov.GetCursor(info, &comando), IndiceCursor("NMolotov"));
    EXPECT_FALSE(lanzaMolotov.IsAplicable(&caja, &comando));
    cp.QuitaBicho();
    cc.QuitaBicho();
    puerta.compor = cerrada.compor = nullptr;
}
