// The actions on characters and objects: their targets, cursors and orders, the thrown knife's
// reach, the distance limit of the order to go, the body carrier's doors and the diver's clicks.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporEscala.h"
#include "Juego/Comportamientos/ComporGancho.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporPuertaSector.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "Pantalla/AccionesInterfaz/AccionesSobreBicho.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/PanelMochila.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Sonido/EventoInput.h"
#include "comun/ParametrosPrueba.h"
#include "comun/SectoresPrueba.h"
#include "comun/StreamsGrabacion.h"
#include "comun/PanelQueGuarda.h"
#include "utils/StreamGrabacionEscritura.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The character panel, which holds the batch mode; it keeps the orders it is handed.
using PanelOrdenesSobreBicho = PanelQueGuarda<PanelMochila>;

int32_t C(const char* nombre) { return IndiceCursor(nombre); }

struct AccionesSobreBicho : ::testing::Test {
    SupraInterfaz supra;
    SupraInterfaz* anterior = nullptr;
    PanelOrdenesSobreBicho panel;
    TablaSectores sectores;
    Bicho comando{"COMANDO"}, soldado{"SOLDADO1"}, caja{"CAJA"};
    EstadoInterfazUnidad estado;
    InfoPuntero info;
    EventoInput evento;
    PoligonoSuelo* suelo = nullptr;
    PoligonoSuelo* otroSuelo = nullptr;

    void SetUp() override {
        anterior = g_SupraInterfaz;
        g_SupraInterfaz = &supra;
        supra.gestorInterfaz = std::make_unique<GestorInterfaz>();
        supra.gestorInterfaz->subInterfazActiva = &panel;
        ASSERT_EQ(InstalaSectoresPrueba(sectores, {{1, 0, 8}, {1, 0, 8}}), 0);
        suelo = sectores.GetSector(0)->GetPoligono(0);
        otroSuelo = sectores.GetSector(1)->GetPoligono(0);
        suelo->flags |= PoligonoSuelo::kTransitable;
        comando.interfaz = &estado;
        comando.poligono = suelo;
        soldado.poligono = suelo;
        soldado.tipo = TPB_SOLDADO;
        info.poligono = suelo;
        info.mundo[0] = 4, info.mundo[1] = 0, info.mundo[2] = 0;
    }
    void TearDown() override {
        comando.interfaz = nullptr;
        GetEstadoPartida().invulnerable = false;
        g_SupraInterfaz = anterior;
    }
    // The one order the message gave; type 0 for none.
    Orden Da(AccionInterfaz& a, uint32_t codigo) {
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

// Each target-or-walk action: its cursor over a valid target and over one that is not, the order
// with the target first, the walk elsewhere on the floor and nothing off it; a right release stops
// only a moving character, and the right button then keeps the action armed.
TEST_F(AccionesSobreBicho, CadaAccionSobreSuObjetivoOAnda) {
    AIDeslumbrar espejo;
    AIGolpearConBotella botella;
    AICogerZodiak zodiak;
    AINarcotizar narcotico;
    AIAmordazar mordaza;
    DatosEspecificos barca;
    barca.SetFlag(1), barca.SetTipo(7);
    struct Caso {
        AccionInterfaz* accion;
        int (*init)(AccionInterfaz*);
        void (*valido)(Bicho&, DatosEspecificos*);
        void (*invalido)(Bicho&, DatosEspecificos*);
        const char* si;
        const char* no;
        int32_t orden;
    } casos[] = {
        {&espejo, [](AccionInterfaz* a) { return static_cast<AIDeslumbrar*>(a)->Init(); },
         [](Bicho& b, DatosEspecificos*) { b.flagsA = 0x2000; },
         [](Bicho& b, DatosEspecificos*) { b.flagsA = 0x2000, b.escenario = 1; }, "Espejo", "NEspejo", 317},
        {&botella, [](AccionInterfaz* a) { return static_cast<AIGolpearConBotella*>(a)->Init(); },
         [](Bicho& b, DatosEspecificos*) { b.tipo = TPB_CHUSMA, b.bando = BANDO_ALEMAN; },
         [](Bicho& b, DatosEspecificos*) { b.tipo = TPB_PATRULLERO, b.flagsEstado = 0x20; }, "GolpearConBotella",
         "NGolpearConBotella", 213},
        {&zodiak, [](AccionInterfaz* a) { return static_cast<AICogerZodiak*>(a)->Init(); },
         [](Bicho& b, DatosEspecificos* d) { b.datosTipo = d; }, [](Bicho& b, DatosEspecificos*) { b.tipo = 7; },
         "Zodiak0", "NZodiak0", 44},
        {&narcotico, [](AccionInterfaz* a) { return static_cast<AINarcotizar*>(a)->Init(); },
         [](Bicho& b, DatosEspecificos*) { b.tipo = TPB_COMIDA_PERRO, b.flagsA = 0x1000; },
         [](Bicho& b, DatosEspecificos*) { b.tipo = TPB_SOLDADO, b.flagsA = 0x1000; }, "Narcotizar", "NNarcotizar",
         298},
        {&mordaza, [](AccionInterfaz* a) { return static_cast<AIAmordazar*>(a)->Init(); },
         [](Bicho& b, DatosEspecificos*) { b.tipo = TPB_SOLDADO, b.flagsEstado2 = 0x80000; },
         [](Bicho& b, DatosEspecificos*) { b.tipo = TPB_SOLDADO, b.flagsEstado2 = 0x80000, b.flagsEstado = 0x1; },
         "Amordazar", "NAmordazar", 246},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.si);
        ASSERT_EQ(c.init(c.accion), 0);
        Bicho si{"SI"}, no{"NO"};
        c.valido(si, &barca);
        c.invalido(no, &barca);
        info.poligono = suelo;
        info.bicho = &si;
        EXPECT_EQ(c.accion->GetCursor(info, &comando), C(c.si));
        Orden o = Da(*c.accion, 520);
        EXPECT_EQ(o.tipo, c.orden);
        EXPECT_EQ(o.GetRef<Bicho>(0), &si);
        EXPECT_EQ(o.valor, 1);
        info.bicho = &no;
        EXPECT_EQ(c.accion->GetCursor(info, &comando), C(c.no));
        o = Da(*c.accion, 514);
        EXPECT_EQ(o.tipo, 20);
        EXPECT_EQ(o.GetRef<PoligonoSuelo>(12), suelo);
        info.poligono = nullptr;
        EXPECT_EQ(Da(*c.accion, 514).tipo, 0);
        EXPECT_FALSE(c.accion->IsAplicable(nullptr, &comando));

        EXPECT_EQ(Da(*c.accion, 518).tipo, 0);
        EXPECT_TRUE(c.accion->TerminaConBotonDerecho(&comando));
        estado.p.flagsSituacion |= 0x80;
        EXPECT_EQ(Da(*c.accion, 518).tipo, 21);
        EXPECT_FALSE(c.accion->TerminaConBotonDerecho(&comando));
        estado.p.flagsSituacion &= ~0x80u;
        si.datosTipo = no.datosTipo = nullptr;
    }
}

// The narcotic is refused while the first narcotic held is spent (word 0 is 1, flag byte clear).
TEST_F(AccionesSobreBicho, ElNarcoticoGastadoNoNarcotiza) {
    AINarcotizar narcotico;
    ASSERT_EQ(narcotico.Init(), 0);
    Bicho comida{"COMIDA"};
    comida.tipo = TPB_BOTELLA, comida.flagsA = 0x1000;
    EXPECT_TRUE(narcotico.IsAplicable(&comida, &comando));
    EXPECT_TRUE(narcotico.IsAplicable(&comida, nullptr));
    comida.flagsA = 0;
    EXPECT_FALSE(narcotico.IsAplicable(&comida, &comando));
}

// Interrogating walks even off the floor; a pointer move faces the pointer only while the
// character aims (0x20000), on floor of its own sector, at no window; with 0x8000 the right button
// keeps the action.
TEST_F(AccionesSobreBicho, InterrogarAndaSinSueloYSigueAlPuntero) {
    AIInterrogar interrogar;
    ASSERT_EQ(interrogar.Init(), 0);
    soldado.flagsA = 0x400;
    info.bicho = &soldado;
    EXPECT_EQ(interrogar.GetCursor(info, &comando), C("Interrogar"));
    EXPECT_EQ(Da(interrogar, 514).tipo, 274);
    info.bicho = nullptr;
    info.poligono = nullptr;
    EXPECT_EQ(interrogar.GetCursor(info, &comando), C("NInterrogar"));
    Orden o = Da(interrogar, 514);
    EXPECT_EQ(o.tipo, 20);
    EXPECT_EQ(o.GetRef<PoligonoSuelo>(12), nullptr);
    EXPECT_FLOAT_EQ(o.GetFloat(0), 4.0f);

    auto mueve = [&] {
        panel.recibidas.clear();
        MensajeRaton m;
        m.info = &info;
        interrogar.OnMueve(m, &comando);
        return panel.recibidas.empty() ? 0 : panel.recibidas.back().tipo;
    };
    struct Caso {
        PoligonoSuelo* poligono;
        uint32_t situacion;
        bool ventana;
        int32_t orden;
    } casos[] = {
        {suelo, 0x20000, false, 16},  {suelo, 0, false, 0},      {otroSuelo, 0x20000, false, 0},
        {nullptr, 0x20000, false, 0}, {suelo, 0x20000, true, 0},
    };
    Bicho ventana{"VENTANA"};
    for (const Caso& c : casos) {
        info.poligono = c.poligono;
        estado.p.flagsSituacion = c.situacion;
        comando.ventana = c.ventana ? &ventana : nullptr;
        EXPECT_EQ(mueve(), c.orden) << (c.poligono == suelo) << " " << c.situacion << " " << c.ventana;
    }
    comando.ventana = nullptr;
    estado.p.flagsSituacion = 0x8000;
    EXPECT_FALSE(interrogar.TerminaConBotonDerecho(&comando));
    estado.p.flagsSituacion = 0;
    EXPECT_TRUE(interrogar.TerminaConBotonDerecho(&comando));
}

// While a batch records every reach test passes: a bare point shows the point cursor but a click
// there gives no order; an entity or a dummy is thrown at, even where the pointer shows the refused
// cursor (off the floor or over water). Outside a batch nothing is in reach without the
// interaction rows.
TEST_F(AccionesSobreBicho, ElCuchilloNoSeLanzaAUnPuntoDesnudo) {
    AILanzarCuchillo cuchillo;
    ASSERT_EQ(cuchillo.Init(), 0);
    soldado.flagsA = 0x4;
    Bicho otro{"OTRO"};
    Dummy doble;
    doble.bicho = &soldado;
    PoligonoSuelo agua;
    agua.Init(sectores.GetSector(0), 9, 0);
    agua.tipoSuelo = 2;
    struct Caso {
        bool lote;
        Bicho* bajo;
        Dummy* dummy;
        PoligonoSuelo* poligono;
        const char* cursor;
        int32_t orden;
    } casos[] = {
        {true, nullptr, nullptr, suelo, "LCuchi", 0},   {true, &soldado, nullptr, suelo, "LCuchiA0", 314},
        {true, &otro, &doble, suelo, "LCuchiA0", 315},  {true, &soldado, nullptr, nullptr, "NLCuchi", 314},
        {true, nullptr, &doble, &agua, "NLCuchi", 315}, {true, &otro, nullptr, suelo, "LCuchi", 0},
        {false, &soldado, &doble, suelo, "NLCuchi", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.lote << " " << c.cursor << " " << c.orden);
        panel.modoLote = c.lote ? 1 : 0;
        info.bicho = c.bajo, info.dummy = c.dummy, info.poligono = c.poligono;
        EXPECT_EQ(cuchillo.GetCursor(info, &comando), C(c.cursor));
        const Orden o = Da(cuchillo, 514);
        EXPECT_EQ(o.tipo, c.orden);
        if (o.tipo == 314) {
            EXPECT_EQ(o.GetRef<Bicho>(0), &soldado);
        }
        if (o.tipo == 315) {
            EXPECT_EQ(o.GetRef<Dummy>(0), &doble);
        }
    }
    EXPECT_EQ(Da(cuchillo, 518).tipo, 0);
    EXPECT_TRUE(cuchillo.TerminaConBotonDerecho(&comando));
    doble.bicho = nullptr;
}

// The order to go: possible within the squared limit of the global parameters and where the
// soldier walks straight; exactly at the limit it is refused and a click gives nothing. Without
// the parameter it is never possible. The limit is saved after the initialised byte.
TEST_F(AccionesSobreBicho, OrdenarIrAPuntoHastaElLimite) {
    ParametrosPrueba parametros;
    ASSERT_TRUE(parametros.Escribe("( MAXDISTANCIAORDENAR_2 INT 25 )"));
    AIOrdenarIrAPunto::OlvidaIndiceParametro();
    AIOrdenarIrAPunto ir;
    ASSERT_EQ(ir.Init(), 0);
    EXPECT_EQ(ir.limite2, 25u);
    soldado.pos[0] = -3;
    struct Caso {
        float x;
        bool asociado;
        PoligonoSuelo* poligono;
        const char* cursor;
        int32_t orden;
    } casos[] = {
        {4, true, suelo, "EspiaVeAPunto", 81},
        {5, true, suelo, "NEspiaVeAPunto", 0},
        {4, false, suelo, "NEspiaVeAPunto", 0},
        {4, true, nullptr, "NEspiaVeAPunto", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.asociado);
        info.mundo[0] = c.x;
        info.poligono = c.poligono;
        estado.soldadoDistraido = c.asociado ? &soldado : nullptr;
        EXPECT_EQ(ir.GetCursor(info, &comando), C(c.cursor));
        const Orden o = Da(ir, 520);
        EXPECT_EQ(o.tipo, c.orden);
        if (o.tipo) {
            EXPECT_EQ(o.valor, 0);
            EXPECT_FLOAT_EQ(o.GetFloat(0), c.x);
            EXPECT_EQ(o.GetRef<PoligonoSuelo>(12), suelo);
        }
    }
    EXPECT_TRUE(ir.TerminaConBotonDerecho(&comando));

    StreamGrabacionEscritura w(16, 16);
    ASSERT_EQ(ir.Serializa(1, &w), 0);
    ASSERT_EQ(w.GetTamano(), 5);
    const std::vector<uint8_t> bytes(w.GetDatos(), w.GetDatos() + w.GetTamano());
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 25);
    AIOrdenarIrAPunto leida;
    auto r = Lector(bytes);
    ASSERT_EQ(leida.Serializa(0, r.get()), 0);
    EXPECT_EQ(leida.limite2, 25u);
    auto corto = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 3));
    EXPECT_EQ(leida.Serializa(0, corto.get()), 1);

    ParametrosPrueba sinLimite;
    ASSERT_TRUE(sinLimite.Escribe("( OTRO INT 5 )"));
    AIOrdenarIrAPunto::OlvidaIndiceParametro();
    AIOrdenarIrAPunto nunca;
    ASSERT_EQ(nunca.Init(), 0);
    EXPECT_EQ(nunca.limite2, 0u);
    info.mundo[0] = -3, info.poligono = suelo;
    estado.soldadoDistraido = &soldado;
    EXPECT_EQ(nunca.GetCursor(info, &comando), C("NEspiaVeAPunto"));
    EXPECT_EQ(Da(nunca, 514).tipo, 0);
    estado.soldadoDistraido = nullptr;
    AIOrdenarIrAPunto::OlvidaIndiceParametro();
}

// The order to look always shows its cursor and gives the point, with or without floor.
TEST_F(AccionesSobreBicho, OrdenarMirarDaElPunto) {
    AIOrdenarMirar mirar;
    ASSERT_EQ(mirar.Init(), 0);
    info.poligono = nullptr;
    EXPECT_EQ(mirar.GetCursor(info, &comando), C("EspiaMirar"));
    const Orden o = Da(mirar, 520);
    EXPECT_EQ(o.tipo, 82);
    EXPECT_EQ(o.valor, 0);
    EXPECT_EQ(o.GetRef<PoligonoSuelo>(12), nullptr);
    EXPECT_EQ(Da(mirar, 518).tipo, 0);
}

// The door cursor by the door's data, usability (here only through the invulnerability switch)
// and the owner's lock-picking; kind 7 is the ladder for the diver only.
TEST_F(AccionesSobreBicho, ElCursorDeLaPuertaSegunSusDatos) {
    Bicho puerta{"PUERTA"};
    puerta.tipo = TPB_PUERTA;
    EXPECT_EQ(CursorPuertaSobreBicho(&puerta, &comando, false), C("PuertaC"));
    DatosPuerta d;
    puerta.datosTipo = &d;
    struct Caso {
        void (*prepara)(DatosPuerta&);
        bool invulnerable, ganzua, buzo;
        const char* cursor;
    } casos[] = {
        {[](DatosPuerta& p) { p.cerradaMapa = 1; }, false, false, false, "ConLlav1"},
        {[](DatosPuerta& p) { p.cerradaMapa = 1; }, true, false, false, "Llave1"},
        {[](DatosPuerta& p) { p.forzable = 1; }, false, true, false, "Ganzua"},
        {[](DatosPuerta& p) { p.forzable = 1; }, true, false, false, "PuertaC"},
        {[](DatosPuerta&) {}, false, false, false, "PuertaC"},
        {[](DatosPuerta&) {}, true, false, false, "Puerta1"},
        {[](DatosPuerta& p) { p.forzableAhora = 1; }, true, false, false, "PuertaC"},
        {[](DatosPuerta& p) { p.tipoPuerta = 2; }, false, false, false, "Puerta1"},
        {[](DatosPuerta& p) { p.tipoPuerta = 2; }, true, false, false, "Paso0"},
        {[](DatosPuerta& p) { p.tipoPuerta = 6; }, false, false, false, "NAgujero0"},
        {[](DatosPuerta& p) { p.tipoPuerta = 4, p.cerradaSoplete = 1; }, false, false, false, "ConSop0"},
        {[](DatosPuerta& p) { p.tipoPuerta = 4; }, true, false, false, "Vehicai0"},
        {[](DatosPuerta& p) { p.tipoPuerta = 7; }, false, false, true, "UEscala0"},
        {[](DatosPuerta& p) { p.tipoPuerta = 7; }, false, false, false, "Puerta1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cursor);
        d = DatosPuerta{};
        c.prepara(d);
        GetEstadoPartida().invulnerable = c.invulnerable;
        estado.Reset();
        if (c.ganzua) estado.SetBit(30);
        EXPECT_EQ(CursorPuertaSobreBicho(&puerta, &comando, c.buzo), C(c.cursor));
    }
    Bicho interior{"INTERIOR"};
    interior.tipo = TPB_PUERTASECTOR;
    DatosPuertaSector s;
    interior.datosTipo = &s;
    s.Candada = 1;
    GetEstadoPartida().invulnerable = true;
    EXPECT_EQ(CursorPuertaSobreBicho(&interior, &comando, false), C("Llave1"));
    GetEstadoPartida().invulnerable = false;
    EXPECT_EQ(CursorPuertaSobreBicho(&interior, &comando, false), C("PuertaC"));
    // A pickable sector door the owner may not use: the kind rule, with the lockpick as fall-back
    // for a picker.
    s.Candada = 0, s.Forzable = 1, s.TipoPuerta = 5;
    EXPECT_EQ(CursorPuertaSobreBicho(&interior, &comando, false), C("Puerta1"));
    estado.SetBit(30);
    EXPECT_EQ(CursorPuertaSobreBicho(&interior, &comando, false), C("Ganzua"));
    s.TipoPuerta = 0;
    EXPECT_EQ(CursorPuertaSobreBicho(&interior, &comando, false), C("PuertaC"));
    puerta.datosTipo = interior.datosTipo = nullptr;
}

// The carrier: never its own target; an open door gives nothing, the switch passes every door;
// with a body, water takes it and a pit receives it; without one a click walks. A right release
// stops it standing or not and the action stays armed.
TEST_F(AccionesSobreBicho, LlevarMuertoPorPuertasYAlAgua) {
    AILlevarMuerto llevar;
    ASSERT_EQ(llevar.Init(), 0);
    estado.SetBit(66);
    EXPECT_FALSE(llevar.IsAplicable(&comando, &comando));
    Bicho sinEstado{"SIN"};
    Bicho puerta{"PUERTA"};
    puerta.tipo = TPB_PUERTA;
    DatosPuerta d;
    d.abierta = 1;
    puerta.datosTipo = &d;
    EXPECT_FALSE(llevar.IsAplicable(&puerta, &sinEstado));
    info.bicho = &puerta;
    EXPECT_TRUE(llevar.IsAplicable(&puerta, &comando));
    EXPECT_EQ(Da(llevar, 514).tipo, 0);
    d.abierta = 0;
    Orden o = Da(llevar, 514);
    EXPECT_EQ(o.tipo, 43);
    EXPECT_EQ(o.GetRef<Bicho>(0), &puerta);
    d.abierta = 1;
    GetEstadoPartida().invulnerable = true;
    EXPECT_EQ(Da(llevar, 514).tipo, 43);
    GetEstadoPartida().invulnerable = false;
    d.soloCanijos = 1;
    EXPECT_FALSE(llevar.IsAplicable(&puerta, &comando));
    comando.flagsEstado = 0x400;
    EXPECT_TRUE(llevar.IsAplicable(&puerta, &comando));

    Bicho cuerpo{"CUERPO"}, fosa{"FOSA"}, sitio{"SITIO"};
    fosa.tipo = 65;
    fosa.flagsB = sitio.flagsB = 0x2000000;
    PoligonoSuelo agua;
    agua.Init(sectores.GetSector(0), 9, 0);
    agua.tipoSuelo = 4;
    info.bicho = nullptr, info.poligono = &agua;
    EXPECT_EQ(llevar.GetCursor(info, &comando), C("FlechaB"));
    EXPECT_EQ(Da(llevar, 514).tipo, 20);
    estado.muertoLlevado = &cuerpo;
    EXPECT_EQ(Da(llevar, 514).tipo, 20) << "a body that does not count";
    cuerpo.flagsEstado2 = 1u << 27;
    o = Da(llevar, 520);
    EXPECT_EQ(o.tipo, 72);
    EXPECT_EQ(o.valor, 1);
    EXPECT_EQ(o.GetRef<PoligonoSuelo>(12), &agua);
    info.bicho = &fosa;
    EXPECT_EQ(llevar.GetCursor(info, &comando), C("CogerDes"));
    EXPECT_EQ(Da(llevar, 514).tipo, 71);
    info.bicho = &sitio;
    EXPECT_EQ(Da(llevar, 514).tipo, 0);

    EXPECT_EQ(Da(llevar, 518).tipo, 21);
    EXPECT_FALSE(llevar.TerminaConBotonDerecho(&comando));
    estado.muertoLlevado = nullptr;
    puerta.datosTipo = nullptr;
}

// The diver: an act-on entity is used, an item is taken (a body by its own order), one that does
// not fit is not; a window is passed under water; floor of another sector gives nothing.
TEST_F(AccionesSobreBicho, ElBuzoActuaCogeYPasa) {
    AIActuarBuceando buzo;
    ASSERT_EQ(buzo.Init(), 0);
    estado.p.flagsAcciones = 0x8;
    Bicho palanca{"PALANCA"}, cadaver{"CADAVER"}, ventana{"VENTANA"}, ajeno{"AJENO"};
    ASSERT_TRUE(estado.actuables.Add(&palanca));
    cadaver.flagsB = 0x8 | 0x1;
    ajeno.flagsB = 0x8 | 0x10000;
    ventana.tipo = TPB_VENTANA;
    struct Caso {
        Bicho* bajo;
        PoligonoSuelo* poligono;
        const char* cursor;
        int32_t orden;
    } casos[] = {
        {&palanca, suelo, "Usar1", 341},  {&cadaver, suelo, "Coger1", 70}, {&ajeno, suelo, "FlechaB", 0},
        {&ventana, suelo, "FlechaB", 90}, {nullptr, suelo, "FlechaB", 20}, {nullptr, otroSuelo, "FlechaB", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cursor);
        info.bicho = c.bajo, info.poligono = c.poligono;
        EXPECT_EQ(buzo.GetCursor(info, &comando), C(c.cursor));
        const Orden o = Da(buzo, 514);
        EXPECT_EQ(o.tipo, c.orden);
        if (c.bajo && o.tipo) {
            EXPECT_EQ(o.GetRef<Bicho>(0), c.bajo);
        }
    }
    suelo->flags |= 1u << 23;
    info.bicho = nullptr, info.poligono = suelo;
    EXPECT_EQ(buzo.GetCursor(info, &comando), C("Paso0"));
    EXPECT_EQ(Da(buzo, 518).tipo, 21);
    EXPECT_TRUE(buzo.TerminaConBotonDerecho(&comando));
    estado.actuables.Vacia();
}

// Ladders and hooks: the ladder hung from the window in use, a free one at no window and the hook of
// the window the character is at are taken; one somebody is on shows the hand but a click gives
// nothing. A right release stops the character and the action stays armed.
TEST_F(AccionesSobreBicho, CogerEscalaSoloLibreYDeSuVentana) {
    AICogerEscala coger;
    ASSERT_EQ(coger.Init(), 0);
    Bicho ventana{"VENTANA"}, otraVentana{"OTRA"}, escala{"ESCALA"}, gancho{"GANCHO"};
    RegistroEscala re;
    RegistroGancho rg;
    escala.tipo = TPB_ESCALA_ENROLLABLE, escala.datosTipo = re.GetDatos();
    gancho.tipo = TPB_GANCHO, gancho.datosTipo = &rg;
    rg.enVentana = 1, rg.ventana = &ventana;
    struct Caso {
        Bicho* bajo;
        uint8_t colgada;
        Bicho* enUso;
        int32_t ocupado;
        const char* cursor;
        int32_t orden;
    } casos[] = {
        {&escala, 1, &ventana, 0, "Coger1", 44},     {&escala, 1, &ventana, 1, "Coger1", 0},
        {&escala, 1, &otraVentana, 0, "FlechaB", 0}, {&escala, 1, nullptr, 0, "FlechaB", 0},
        {&escala, 0, nullptr, 0, "Coger1", 44},      {&escala, 0, &ventana, 0, "FlechaB", 0},
        {&gancho, 0, &ventana, 0, "Coger1", 44},     {&gancho, 0, &ventana, 1, "Coger1", 0},
        {&gancho, 0, &otraVentana, 0, "FlechaB", 0}, {&gancho, 0, nullptr, 0, "FlechaB", 0},
    };
    re.bichoVentana = &ventana;
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.bajo->GetNombreToken() << " " << int(c.colgada) << " " << c.ocupado);
        re.colgadaDeVentana = c.colgada;
        re.ocupado[2] = rg.ocupado[2] = c.ocupado;
        comando.ventana = c.enUso;
        info.bicho = c.bajo;
        EXPECT_EQ(coger.GetCursor(info, &comando), C(c.cursor));
        const Orden o = Da(coger, 520);
        EXPECT_EQ(o.tipo, c.orden);
        if (o.tipo) {
            EXPECT_EQ(o.GetRef<Bicho>(0), c.bajo);
            EXPECT_EQ(o.valor, 1);
        }
    }
    comando.ventana = nullptr;
    EXPECT_EQ(Da(coger, 518).tipo, 21);
    EXPECT_FALSE(coger.TerminaConBotonDerecho(&comando));
    escala.datosTipo = gancho.datosTipo = nullptr;
}

// Without an owner every action shows its refused cursor and gives no order, over a valid-looking
// target or the floor; a sector door without its record is no target for the carrier.
TEST_F(AccionesSobreBicho, SinDuenoNiDatosNoHayObjetivo) {
    AIDeslumbrar espejo;
    AIGolpearConBotella botella;
    AICogerZodiak zodiak;
    AINarcotizar narcotico;
    AIInterrogar interrogar;
    AIAmordazar mordaza;
    AILanzarCuchillo cuchillo;
    AIOrdenarIrAPunto ir;
    AILlevarMuerto llevar;
    AICogerEscala escala;
    AIActuarBuceando buzo;
    ASSERT_EQ(espejo.Init() | botella.Init() | zodiak.Init() | narcotico.Init() | interrogar.Init() | mordaza.Init() |
                  cuchillo.Init() | llevar.Init() | escala.Init() | buzo.Init(),
              0);
    ir.limite2 = 1000;
    soldado.flagsA = 0x2000 | 0x400 | 0x4;
    soldado.flagsEstado2 = 0x80000;
    panel.modoLote = 1;
    const struct {
        AccionInterfaz* accion;
        const char* no;
    } casos[] = {
        {&espejo, "NEspejo"},         {&botella, "NGolpearConBotella"},
        {&zodiak, "NZodiak0"},        {&narcotico, "NNarcotizar"},
        {&interrogar, "NInterrogar"}, {&mordaza, "NAmordazar"},
        {&cuchillo, "NLCuchi"},       {&ir, "NEspiaVeAPunto"},
        {&llevar, "FlechaB"},         {&escala, "FlechaB"},
        {&buzo, "FlechaB"},
    };
    for (Bicho* bajo : {&soldado, static_cast<Bicho*>(nullptr)}) {
        info.bicho = bajo;
        for (const auto& c : casos) {
            SCOPED_TRACE(testing::Message() << c.no << " " << (bajo != nullptr));
            EXPECT_EQ(c.accion->GetCursor(info, nullptr), C(c.no));
            panel.recibidas.clear();
            for (uint32_t codigo : {514u, 518u, 520u}) {
                evento.tipo = codigo;
                MensajeRaton m;
                m.evento = &evento;
                m.info = &info;
                c.accion->OnRaton(m, nullptr);
            }
            EXPECT_TRUE(panel.recibidas.empty());
        }
    }
    Bicho interior{"INTERIOR"};
    interior.tipo = TPB_PUERTASECTOR;
    estado.SetBit(86);
    EXPECT_FALSE(llevar.IsAplicable(&interior, &comando));
    DatosPuertaSector d;
    interior.datosTipo = &d;
    EXPECT_TRUE(llevar.IsAplicable(&interior, &comando));
    interior.datosTipo = nullptr;
}
