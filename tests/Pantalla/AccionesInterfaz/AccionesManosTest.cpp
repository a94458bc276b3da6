// The item and hand actions on one target: their targets, cursors, orders, right button and saved
// forms.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporAlambrada.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporPuertaSector.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/DatosCaja.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "Pantalla/AccionesInterfaz/AccionesManos.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/SubInterfaz.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Sonido/EventoInput.h"
#include "comun/StreamsGrabacion.h"
#include "comun/PanelQueGuarda.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using PanelOrdenesManos = PanelQueGuarda<SubInterfaz>;

struct AccionesManos : ::testing::Test {
    SupraInterfaz supra;
    SupraInterfaz* anterior = nullptr;
    PanelOrdenesManos panel;
    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* suelo = nullptr;
    Bicho comando{"COMANDO"}, soldado{"SOLDADO1"}, patrulla{"PATRULLA1"}, caja{"CAJA"};
    EstadoInterfazUnidad estado;
    InfoPuntero info;
    EventoInput evento;
    int32_t dificultadAnterior = 0;

    void SetUp() override {
        anterior = g_SupraInterfaz;
        g_SupraInterfaz = &supra;
        supra.gestorInterfaz = std::make_unique<GestorInterfaz>();
        supra.gestorInterfaz->subInterfazActiva = &panel;
        dificultadAnterior = GetEstadoPartida().dificultad;
        // One walkable square, 0 to 100 on each side.
        tabla = CargaFuenteSector("ZONA A\nV 0 0\nV 100 0\nV 100 100\nV 0 100\n"
                                  "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        suelo = tabla->GetSector(0)->GetPoligono(0);
        comando.interfaz = &estado;
        comando.bando = BANDO_ALIADO;
        soldado.tipo = TPB_SOLDADO;
        soldado.bando = BANDO_ALEMAN;
        patrulla.tipo = TPB_PATRULLERO;
        patrulla.bando = BANDO_ALEMAN;
        caja.tipo = TPB_CAJA;
        info.poligono = suelo;
        info.mundo[0] = 40, info.mundo[1] = 60, info.mundo[2] = 0;
    }
    void TearDown() override {
        comando.interfaz = nullptr;
        for (Bicho* b : {&comando, &soldado, &patrulla, &caja}) b->datosTipo = nullptr;
        GetEstadoPartida().dificultad = dificultadAnterior;
        g_SupraInterfaz = anterior;
    }
    // The one order the mouse event gave; type 0 for none.
    Orden Raton(AccionInterfaz& a, uint32_t codigo, Bicho* dueno) {
        panel.recibidas.clear();
        panel.solturas.clear();
        evento.tipo = codigo;
        MensajeRaton m;
        m.evento = &evento;
        m.info = &info;
        a.OnRaton(m, dueno);
        EXPECT_LE(panel.recibidas.size(), 1u);
        if (!panel.solturas.empty()) {
            EXPECT_EQ(panel.solturas.back(), 0);
        }
        return panel.recibidas.empty() ? Orden{} : panel.recibidas.back();
    }
    Orden Raton(AccionInterfaz& a, uint32_t codigo) { return Raton(a, codigo, &comando); }
    void Apunta(Bicho* b, bool conSuelo = true) {
        info.bicho = b;
        info.poligono = conSuelo ? suelo : nullptr;
    }
    // The walk to the pointer's point.
    void EsperaPaseo(const Orden& o, int32_t modificador) {
        EXPECT_EQ(o.tipo, V_VETE_A_PUNTO);
        EXPECT_EQ(o.valor, modificador);
        EXPECT_FLOAT_EQ(o.GetFloat(0), 40.0f);
        EXPECT_FLOAT_EQ(o.GetFloat(4), 60.0f);
        EXPECT_EQ(o.GetRef<PoligonoSuelo>(12), suelo);
    }
};

int32_t CursorNombradoManos(const char* nombre) {
    const int32_t i = IndiceCursor(nombre);
    EXPECT_NE(i, 0) << nombre;
    return i;
}

} // namespace

// The target-or-walk actions: the possible cursor and the action's order (target first) over a
// valid target, a single click plain and a double click with modifier 1; the other cursor over an
// entity it refuses, where a click walks to the floor point; off the floor, nothing; the right
// button stops only a moving owner. Fish food takes the release instead of the press.
TEST_F(AccionesManos, ElPatronObjetivoOAndar) {
    AIUsarJeringuilla jeringuilla;
    AIRomperCuello cuello;
    AIMandarQueEspere espera;
    AIMandarQueTeSiga sigue;
    AIUsarTenazas tenazas;
    AIUsarBotiquin botiquin;
    AIUsarComidaPeces peces;
    Bicho companero{"COMPANERO"}, valla{"VALLA"}, trampaPeces{"TRAMPA"};
    companero.flagsB = 0x8000;
    companero.pos[0] = 300;
    companero.vida = 5, companero.vidaMaxima = 10;
    companero.bando = BANDO_ALIADO;
    valla.tipo = 129;
    valla.flagsA = 0x4000;
    trampaPeces.tipo = 62;
    struct Caso {
        const char* nombre;
        AccionInterfaz* accion;
        Bicho* valido;
        Bicho* rechazado;
        const char *si, *no;
        int32_t orden;
        uint32_t pulsa;
    } casos[] = {
        {"jeringuilla", &jeringuilla, &soldado, &caja, "JerinEsp0", "NJerinEsp", 192, 514},
        {"cuello", &cuello, &patrulla, &caja, "RomperCuello", "NRomperCuello", 191, 514},
        {"espera", &espera, &companero, &soldado, "Quedate1", "Quedate2", 161, 514},
        {"sigue", &sigue, &companero, &soldado, "Sigueme1", "Sigueme2", 160, 514},
        {"tenazas", &tenazas, &valla, &soldado, "Cizalla0", "NCizalla", 158, 514},
        {"botiquin", &botiquin, &companero, &caja, "Curar0", "NCurar", 156, 514},
        {"comida de peces", &peces, &trampaPeces, &soldado, "ComidaPeces", "NComidaPeces", 228, 517},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Apunta(c.valido);
        EXPECT_EQ(c.accion->GetCursor(info, &comando), CursorNombradoManos(c.si));
        Orden o = Raton(*c.accion, c.pulsa);
        EXPECT_EQ(o.tipo, c.orden);
        EXPECT_EQ(o.GetRef<Bicho>(0), c.valido);
        EXPECT_EQ(o.valor, 0);
        o = Raton(*c.accion, 520);
        EXPECT_EQ(o.tipo, c.orden);
        EXPECT_EQ(o.valor, 1);
        // The other button event of the left pair does nothing.
        EXPECT_EQ(Raton(*c.accion, c.pulsa == 514 ? 517u : 514u).tipo, 0);

        Apunta(c.rechazado);
        EXPECT_EQ(c.accion->GetCursor(info, &comando), CursorNombradoManos(c.no));
        EsperaPaseo(Raton(*c.accion, c.pulsa), 0);
        Apunta(nullptr, false);
        EXPECT_EQ(Raton(*c.accion, c.pulsa).tipo, 0);
        // Without a pointer record or an owner there is no order at all.
        Apunta(c.valido);
        EXPECT_EQ(Raton(*c.accion, c.pulsa, nullptr).tipo, 0);
        EXPECT_EQ(c.accion->GetCursor(info, nullptr), CursorNombradoManos(c.no));

        estado.p.flagsSituacion |= 0x80;
        EXPECT_EQ(Raton(*c.accion, 518).tipo, V_DEJA_DE_IR);
        EXPECT_FALSE(c.accion->TerminaConBotonDerecho(&comando));
        estado.p.flagsSituacion &= ~0x80u;
        EXPECT_EQ(Raton(*c.accion, 518).tipo, 0);
        EXPECT_TRUE(c.accion->TerminaConBotonDerecho(&comando));
    }
    EXPECT_TRUE(jeringuilla.AceptaClicEnAliado());
    EXPECT_TRUE(botiquin.AceptaClicEnAliado());
    EXPECT_TRUE(botiquin.PreguntaB());
    EXPECT_FALSE(cuello.AceptaClicEnAliado());
}

// Without a player-unit record the standard actions stay armed on the right button and the
// strict ones (orders to fellows, blowtorch, cutters) drop.
TEST_F(AccionesManos, LasRespuestasDelBotonDerecho) {
    AIUsarJeringuilla estandar;
    AIMandarQueEspere estricta;
    AIUsarSoplete soplete;
    AIUsarTenazas tenazas;
    Bicho solo{"SOLO"};
    EXPECT_TRUE(estandar.TerminaConBotonDerecho(&solo));
    for (AccionInterfaz* a : std::initializer_list<AccionInterfaz*>{&estricta, &soplete, &tenazas}) {
        EXPECT_FALSE(a->TerminaConBotonDerecho(&solo));
        EXPECT_TRUE(a->TerminaConBotonDerecho(&comando));
    }
    EXPECT_EQ(Raton(estandar, 518, &solo).tipo, 0);
}

// Soldiers and patrol members still in action take the syringe and the neck break; one down, a
// crowd character or nothing does not. A fellow takes orders only with his order bit, in the
// owner's scenario and under 316 units away.
TEST_F(AccionesManos, LosObjetivosDeManoYDeOrden) {
    AIUsarJeringuilla jeringuilla;
    EXPECT_TRUE(jeringuilla.IsAplicable(&soldado, &comando));
    EXPECT_TRUE(jeringuilla.IsAplicable(&patrulla, &comando));
    soldado.flagsEstado = 0x20;
    EXPECT_FALSE(jeringuilla.IsAplicable(&soldado, &comando));
    EXPECT_FALSE(jeringuilla.IsAplicable(nullptr, &comando));

    AIMandarQueTeSiga sigue;
    Bicho companero{"COMPANERO"};
    struct Caso {
        uint32_t flags;
        int32_t escenario;
        float x, y, z;
        bool vale;
    } casos[] = {
        {0x8000, 0, 316, 0, 0, true},      {0x8000, 0, 100, 100, 282, true}, {0x8000, 0, 317, 0, 0, false},
        {0x8000, 0, 100, 100, 300, false}, {0x8000, 1, 10, 0, 0, false},     {0x0, 0, 10, 0, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.flags << " " << c.escenario << " " << c.x << " " << c.z);
        companero.flagsB = c.flags;
        companero.escenario = c.escenario;
        companero.pos[0] = c.x, companero.pos[1] = c.y, companero.pos[2] = c.z;
        EXPECT_EQ(sigue.IsAplicable(&companero, &comando), c.vale);
    }
}

// The key over a door locked by the map whose lock cannot be picked: the key cursor and the key
// order; the lockpick over it refuses and walks to the point. Each target kind by mode.
TEST_F(AccionesManos, LaLlaveYLaGanzua) {
    AIAbrirCerradura ganzua(0), llave(1);
    ASSERT_EQ(ganzua.Init(), 0);
    ASSERT_EQ(llave.Init(), 0);
    Bicho puerta{"PUERTA"};
    puerta.tipo = TPB_PUERTA;
    DatosPuerta dp;
    puerta.datosTipo = &dp;
    dp.cerradaMapa = 1;
    dp.forzable = 1;
    Apunta(&puerta);
    EXPECT_EQ(llave.GetCursor(info, &comando), CursorNombradoManos("Llave1"));
    Orden o = Raton(llave, 514);
    EXPECT_EQ(o.tipo, 190);
    EXPECT_EQ(o.GetRef<Bicho>(0), &puerta);
    EXPECT_EQ(ganzua.GetCursor(info, &comando), CursorNombradoManos("NGanzua"));
    EsperaPaseo(Raton(ganzua, 514), 0);
    EsperaPaseo(Raton(ganzua, 520), 1);

    // A door that can be picked now: the lockpick forces it, the key does not take it.
    dp.forzableAhora = 1;
    EXPECT_EQ(ganzua.GetCursor(info, &comando), CursorNombradoManos("Ganzua"));
    EXPECT_EQ(Raton(ganzua, 514).tipo, 188);
    EXPECT_TRUE(llave.IsAplicable(&puerta, &comando));
    dp.cerradaMapa = 0;
    EXPECT_FALSE(llave.IsAplicable(&puerta, &comando));
    EXPECT_EQ(llave.GetCursor(info, &comando), CursorNombradoManos("NLlave"));

    // Safe, box and sector door take only the lockpick, each with its own order.
    Bicho fuerte{"FUERTE"}, cofre{"COFRE"}, sector{"SECTOR"}, sinDatos{"SINDATOS"};
    fuerte.tipo = TPB_CAJAFUERTE;
    cofre.tipo = TPB_CAJA;
    sector.tipo = TPB_PUERTASECTOR;
    sinDatos.tipo = TPB_PUERTA;
    DatosCajaFuerte df;
    DatosCaja dc;
    DatosPuertaSector ds;
    fuerte.datosTipo = &df;
    cofre.datosTipo = &dc;
    sector.datosTipo = &ds;
    dc.cerrada = 1;
    ds.Atrancada = 1;
    struct Caso {
        Bicho* b;
        int32_t orden;
    } casos[] = {{&fuerte, 134}, {&cofre, 189}, {&sector, 188}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.b->GetNombreToken());
        Apunta(c.b);
        EXPECT_EQ(Raton(ganzua, 514).tipo, c.orden);
        EXPECT_FALSE(llave.IsAplicable(c.b, &comando));
        EXPECT_EQ(Raton(llave, 514).tipo, V_VETE_A_PUNTO);
    }
    df.abierta = 1;
    dc.cerrada = 0;
    ds.Atrancada = 0;
    for (Bicho* b : {&fuerte, &cofre, &sector, &sinDatos, &soldado})
        EXPECT_FALSE(ganzua.IsAplicable(b, &comando)) << b->GetNombreToken();
    ds.Bloqueada = 1;
    EXPECT_TRUE(ganzua.IsAplicable(&sector, &comando));
    for (Bicho* b : {&puerta, &fuerte, &cofre, &sector}) b->datosTipo = nullptr;
}

// The mode word follows the initialised byte; the table holds the lockpick at 52 and the key at
// 53, with this class's answers.
TEST_F(AccionesManos, LaCerraduraGuardaSuModo) {
    AIAbrirCerradura llave(1);
    ASSERT_EQ(llave.Init(), 0);
    StreamGrabacionEscritura w(16, 16);
    ASSERT_EQ(llave.Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    ASSERT_EQ(bytes, (std::vector<uint8_t>{1, 1, 0, 0, 0}));
    AIAbrirCerradura leida(0);
    auto r = Lector(bytes);
    ASSERT_EQ(leida.Serializa(0, r.get()), 0);
    EXPECT_EQ(leida.modo, 1);
    EXPECT_TRUE(leida.IsInicializada());
    auto corto = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 3));
    EXPECT_EQ(leida.Serializa(0, corto.get()), 1);

    ASSERT_EQ(InitAccionesInterfaz(), 0);
    auto* g = dynamic_cast<AIAbrirCerradura*>(GetAccionInterfaz(52));
    auto* l = dynamic_cast<AIAbrirCerradura*>(GetAccionInterfaz(53));
    ASSERT_TRUE(g && l);
    EXPECT_EQ(g->modo, 0);
    EXPECT_EQ(l->modo, 1);
    EXPECT_NE(dynamic_cast<AIDetectarExplosivos*>(GetAccionInterfaz(26)), nullptr);
    EXPECT_NE(dynamic_cast<AIPegarseABicho*>(GetAccionInterfaz(62)), nullptr);
    FreeAccionesInterfaz();
}

// The detector shows the disarm cursor only over a detected, armed mine that has not gone off,
// but a click on any entity disarms it; a click elsewhere walks there searching, even off the
// floor; the double click does nothing.
TEST_F(AccionesManos, ElDetectorDesactivaOBusca) {
    AIDetectarExplosivos detector;
    Bicho mina{"MINA"};
    DatosEspecificos dm;
    mina.datosTipo = &dm;
    struct Caso {
        uint32_t tipo;
        int32_t estado;
        bool mina;
    } casos[] = {
        {TPB_MINA, 0x14, true}, {TPB_MINACONTRACARRO, 0x14, true}, {TPB_MINA, 0x15, false}, {TPB_MINA, 0x10, false},
        {TPB_MINA, 0x4, false}, {TPB_GRANADA, 0x14, false},
    };
    for (const Caso& c : casos) {
        mina.tipo = c.tipo;
        dm.palabras[0] = c.estado;
        EXPECT_EQ(AIDetectarExplosivos::TestMina(&mina), c.mina) << c.tipo << " " << c.estado;
    }
    mina.datosTipo = nullptr;
    EXPECT_FALSE(AIDetectarExplosivos::TestMina(&mina));
    EXPECT_FALSE(AIDetectarExplosivos::TestMina(nullptr));
    mina.datosTipo = &dm;
    mina.tipo = TPB_MINA;
    dm.palabras[0] = 0x14;

    Apunta(&mina);
    EXPECT_EQ(detector.GetCursor(info, &comando), CursorNombradoManos("Desact0"));
    Apunta(&soldado);
    EXPECT_EQ(detector.GetCursor(info, &comando), CursorNombradoManos("Detector1"));
    Orden o = Raton(detector, 514);
    EXPECT_EQ(o.tipo, 187);
    EXPECT_EQ(o.GetRef<Bicho>(0), &soldado);
    EXPECT_EQ(Raton(detector, 520).tipo, 0);
    for (bool conSuelo : {true, false}) {
        Apunta(nullptr, conSuelo);
        o = Raton(detector, 514);
        EXPECT_EQ(o.tipo, 119);
        EXPECT_FLOAT_EQ(o.GetFloat(0), 40.0f);
        EXPECT_EQ(o.GetRef<PoligonoSuelo>(12), conSuelo ? suelo : nullptr);
    }
    estado.p.flagsSituacion |= 0x80;
    EXPECT_EQ(Raton(detector, 518).tipo, V_DEJA_DE_IR);
    mina.datosTipo = nullptr;
}

// The stun takes soldiers, patrol members and enemy crowd characters in action, for an owner whose
// record allows it and who is not character 5. A wall one can knock on shows the stun cursor: a
// click knocks, a double click knocks hard, from the wall when the owner is stuck to it.
TEST_F(AccionesManos, AtontarYGolpearLaPared) {
    AIAtontar atontar;
    Bicho chusma{"CHUSMA"};
    chusma.tipo = TPB_CHUSMA;
    chusma.bando = BANDO_ALEMAN;
    estado.p.flagsModos = 0x1;
    EXPECT_TRUE(atontar.IsAplicable(&soldado, &comando));
    EXPECT_TRUE(atontar.IsAplicable(&patrulla, &comando));
    EXPECT_TRUE(atontar.IsAplicable(&chusma, &comando));
    chusma.bando = BANDO_NEUTRAL;
    EXPECT_FALSE(atontar.IsAplicable(&chusma, &comando));
    EXPECT_FALSE(atontar.IsAplicable(&caja, &comando));
    estado.p.flagsModos = 0x1 | 0x10000;
    EXPECT_FALSE(atontar.IsAplicable(&soldado, &comando));
    estado.p.flagsModos = 0;
    EXPECT_FALSE(atontar.IsAplicable(&soldado, &comando));
    estado.p.flagsModos = 0x1;
    RegistroAliados[5].bicho = &comando;
    EXPECT_FALSE(atontar.IsAplicable(&soldado, &comando));
    RegistroAliados[5].bicho = nullptr;
    Bicho sinEstado{"SINESTADO"};
    EXPECT_FALSE(atontar.IsAplicable(&soldado, &sinEstado));

    Apunta(&soldado);
    EXPECT_EQ(atontar.GetCursor(info, &comando), CursorNombradoManos("Atontar"));
    Orden o = Raton(atontar, 514);
    EXPECT_EQ(o.tipo, 213);
    EXPECT_EQ(o.GetRef<Bicho>(0), &soldado);

    AristaPoligono pared, otra, lisa;
    pared.flags = lisa.flags = 0;
    pared.flags = otra.flags = AristaPoligono::kMuroGolpeable;
    pared.cadena = 3, otra.cadena = 4;
    AristaPoligono mismaCadena;
    mismaCadena.flags = AristaPoligono::kMuroGolpeable;
    mismaCadena.cadena = 3;
    Apunta(&caja);
    info.arista = &lisa;
    EXPECT_EQ(atontar.GetCursor(info, &comando), CursorNombradoManos("NAtontar"));
    EsperaPaseo(Raton(atontar, 514), 0);
    info.arista = &pared;
    EXPECT_EQ(atontar.GetCursor(info, &comando), CursorNombradoManos("Atontar"));
    struct Caso {
        uint32_t estadoFisico;
        AristaPoligono* pegada;
        uint32_t codigo;
        int32_t orden;
    } casos[] = {
        {1, nullptr, 514, 214}, {1, nullptr, 520, 215}, {13, &mismaCadena, 514, 216}, {13, &mismaCadena, 520, 217},
        {13, &pared, 520, 217}, {13, &otra, 520, 215},  {1, &mismaCadena, 520, 215},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.estadoFisico << " " << c.codigo << " " << c.orden);
        comando.tipoMotor = c.estadoFisico;
        estado.paredActual = c.pegada;
        o = Raton(atontar, c.codigo);
        EXPECT_EQ(o.tipo, c.orden);
        EXPECT_EQ(o.valor, c.codigo == 520 ? 1 : 0);
        EXPECT_EQ(o.GetRef<AristaPoligono>(0), &pared);
        EXPECT_FLOAT_EQ(o.GetFloat(4), 40.0f);
        EXPECT_FLOAT_EQ(o.GetFloat(8), 60.0f);
        EXPECT_EQ(o.GetRef<PoligonoSuelo>(16), suelo);
    }
    estado.paredActual = nullptr;
}

// The first-aid kit refuses a character at full life, a crowd character, one of the other side
// unless the owner may heal them, and one who is down above the easy difficulty unless he is
// character 9; a character in the special state is treated only in player-unit mode 2.
TEST_F(AccionesManos, ElBotiquinEligeAQuienCura) {
    AIUsarBotiquin botiquin;
    Bicho herido{"HERIDO"};
    EstadoInterfazUnidad estadoHerido;
    herido.bando = BANDO_ALIADO;
    herido.vida = 3, herido.vidaMaxima = 10;
    EXPECT_TRUE(botiquin.IsAplicable(&herido, &comando));
    herido.vida = 10;
    EXPECT_FALSE(botiquin.IsAplicable(&herido, &comando));
    herido.vida = 3;
    herido.bando = BANDO_ALEMAN;
    EXPECT_FALSE(botiquin.IsAplicable(&herido, &comando));
    comando.flagsB = 0x100;
    EXPECT_TRUE(botiquin.IsAplicable(&herido, &comando));
    herido.tipo = TPB_CHUSMA;
    EXPECT_FALSE(botiquin.IsAplicable(&herido, &comando));
    herido.tipo = 0;

    herido.flagsEstado = 0x1;
    GetEstadoPartida().dificultad = 0;
    EXPECT_TRUE(botiquin.IsAplicable(&herido, &comando));
    GetEstadoPartida().dificultad = 1;
    EXPECT_FALSE(botiquin.IsAplicable(&herido, &comando));
    RegistroAliados[9].bicho = &herido;
    EXPECT_TRUE(botiquin.IsAplicable(&herido, &comando));
    RegistroAliados[9].bicho = nullptr;

    herido.estadoCuerpo = 0x1;
    herido.vida = 10;
    EXPECT_FALSE(botiquin.IsAplicable(&herido, &comando));
    herido.interfaz = &estadoHerido;
    estadoHerido.p.palabra24 = 2;
    EXPECT_TRUE(botiquin.IsAplicable(&herido, &comando));
    estadoHerido.p.palabra24 = 1;
    EXPECT_FALSE(botiquin.IsAplicable(&herido, &comando));
    herido.interfaz = nullptr;
}

// The blowtorch opens welded doors and windows and burns a soldier while its charge allows; the
// click's order follows the target mode the last test set, which the saved form keeps after the
// initialised byte.
TEST_F(AccionesManos, ElSopleteSegunSuObjetivo) {
    AIUsarSoplete soplete;
    ASSERT_EQ(soplete.Init(), 0);
    Bicho puerta{"PUERTA"}, ventana{"VENTANA"}, herramienta{"SOPLETE"};
    puerta.tipo = TPB_PUERTA;
    ventana.tipo = TPB_VENTANA;
    DatosPuerta dp;
    DatosVentana dv;
    puerta.datosTipo = &dp;
    ventana.datosTipo = &dv;
    EXPECT_FALSE(soplete.IsAplicable(&puerta, &comando));
    EXPECT_FALSE(soplete.IsAplicable(&ventana, &comando));
    dp.cerradaSoplete = 1;
    dv.abierta2 = 1;
    Apunta(&puerta);
    EXPECT_EQ(soplete.GetCursor(info, &comando), CursorNombradoManos("Soplete0"));
    EXPECT_EQ(Raton(soplete, 514).tipo, 159);
    EXPECT_TRUE(soplete.IsAplicable(&ventana, &comando));
    EXPECT_EQ(soplete.modoObjetivo, 0);

    // A soldier needs a held blowtorch with more than one charge, or one that is ready.
    EXPECT_FALSE(soplete.IsAplicable(&soldado, &comando));
    Apunta(&soldado);
    EXPECT_EQ(soplete.GetCursor(info, &comando), CursorNombradoManos("SopleteN"));
    ContenidoBicho mochila;
    mochila.Init(&comando);
    comando.contenido = &mochila;
    herramienta.tipo = TPB_SOPLETE;
    DatosEspecificos ds;
    herramienta.datosTipo = &ds;
    ASSERT_EQ(mochila.AddEntrada(new EntradaContenido{&herramienta, 0, 0}), 0);
    struct Caso {
        int32_t cargas, lista;
        bool vale;
    } casos[] = {{2, 0, true}, {1, 1, true}, {1, 0, false}, {0, 1, false}};
    for (const Caso& c : casos) {
        ds.palabras[0] = c.cargas, ds.palabras[1] = c.lista;
        EXPECT_EQ(soplete.IsAplicable(&soldado, &comando), c.vale) << c.cargas << " " << c.lista;
        EXPECT_EQ(soplete.modoObjetivo, 1);
    }
    ds.palabras[0] = 3;
    Orden o = Raton(soplete, 520);
    EXPECT_EQ(o.tipo, 283);
    EXPECT_EQ(o.valor, 1);
    soldado.flagsEstado = 0x1;
    EXPECT_FALSE(soplete.IsAplicable(&soldado, &comando));

    soplete.modoObjetivo = 1;
    StreamGrabacionEscritura w(16, 16);
    ASSERT_EQ(soplete.Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 1}));
    AIUsarSoplete leido;
    leido.modoObjetivo = 1;
    auto corto = Lector(std::vector<uint8_t>{1});
    EXPECT_EQ(leido.Serializa(0, corto.get()), 1);
    EXPECT_EQ(leido.modoObjetivo, 0);
    auto r = Lector(bytes);
    ASSERT_EQ(leido.Serializa(0, r.get()), 0);
    EXPECT_EQ(leido.modoObjetivo, 1);
    comando.contenido = nullptr;
    mochila.Destroy();
    for (Bicho* b : {&puerta, &ventana, &herramienta}) b->datosTipo = nullptr;
}

// The cutters take a flagged fence that is neither cut nor raising the alarm.
TEST_F(AccionesManos, LasTenazasCortanLaAlambrada) {
    AIUsarTenazas tenazas;
    Bicho valla{"VALLA"};
    valla.tipo = TPB_ALAMBRADA;
    DatosAlambrada da;
    valla.datosTipo = &da;
    EXPECT_FALSE(tenazas.IsAplicable(&valla, &comando));
    valla.flagsA = 0x4000;
    EXPECT_TRUE(tenazas.IsAplicable(&valla, &comando));
    da.cortada = 1;
    EXPECT_FALSE(tenazas.IsAplicable(&valla, &comando));
    da.cortada = 0, da.avisada = 1;
    EXPECT_FALSE(tenazas.IsAplicable(&valla, &comando));
    valla.datosTipo = nullptr;
    EXPECT_FALSE(tenazas.IsAplicable(&valla, &comando));
}

// Digging in needs ground one can dig into; carrying a body buries it instead; elsewhere the
// click walks there.
TEST_F(AccionesManos, EnterrarseDondeElSueloDeja) {
    AIEnterrarse enterrarse;
    Apunta(nullptr);
    EXPECT_EQ(enterrarse.GetCursor(info, &comando), CursorNombradoManos("NEnterrarse"));
    EsperaPaseo(Raton(enterrarse, 520), 1);
    suelo->flags |= 0x100;
    EXPECT_EQ(enterrarse.GetCursor(info, &comando), CursorNombradoManos("Enterrarse"));
    Orden o = Raton(enterrarse, 514);
    EXPECT_EQ(o.tipo, 197);
    EXPECT_FLOAT_EQ(o.GetFloat(4), 60.0f);
    EXPECT_EQ(o.GetRef<PoligonoSuelo>(12), suelo);
    comando.tipoMotor = 27;
    EXPECT_EQ(Raton(enterrarse, 514).tipo, 73);
    Apunta(nullptr, false);
    EXPECT_EQ(enterrarse.GetCursor(info, &comando), CursorNombradoManos("NEnterrarse"));
    EXPECT_EQ(Raton(enterrarse, 514).tipo, 0);
}

// Sticking to a back needs a character in action, held by nobody, with its sticking bit, in the
// owner's scenario and with walkable floor 25 units behind it. Stuck to one with a backpack while
// the record allows it, the click steals; the right button always lets go.
TEST_F(AccionesManos, PegarseALaEspaldaYRobar) {
    AIPegarseABicho pegarse;
    soldado.flagsB = 0x8;
    soldado.poligono = suelo;
    soldado.pos[0] = 50, soldado.pos[1] = 50;
    struct Caso {
        float x;
        uint32_t angulo;
        bool vale;
    } casos[] = {{50, 0, true}, {10, 0, false}, {10, 0x80000000u, true}, {90, 0x80000000u, false}};
    for (const Caso& c : casos) {
        soldado.pos[0] = c.x;
        soldado.angulo = c.angulo;
        EXPECT_EQ(pegarse.IsAplicable(&soldado, &comando), c.vale) << c.x << " " << c.angulo;
    }
    soldado.pos[0] = 50, soldado.angulo = 0;
    soldado.escenario = 1;
    EXPECT_FALSE(pegarse.IsAplicable(&soldado, &comando));
    soldado.escenario = 0;
    soldado.contenedor = &caja;
    EXPECT_FALSE(pegarse.IsAplicable(&soldado, &comando));
    soldado.contenedor = nullptr;
    soldado.flagsB = 0x1;
    EXPECT_TRUE(pegarse.IsAplicable(&soldado, &comando));

    Apunta(&soldado);
    EXPECT_EQ(pegarse.GetCursor(info, &comando), CursorNombradoManos("PegarseABicho0"));
    Orden o = Raton(pegarse, 514);
    EXPECT_EQ(o.tipo, 222);
    EXPECT_EQ(o.GetRef<Bicho>(0), &soldado);
    Apunta(&caja);
    EXPECT_EQ(pegarse.GetCursor(info, &comando), CursorNombradoManos("NPegarseABicho"));
    EXPECT_EQ(Raton(pegarse, 514).tipo, 0);

    // Stuck to the soldier, who carries a backpack: steal when the record allows it.
    Apunta(&soldado);
    estado.pegadoA = &soldado;
    soldado.cuadricula = reinterpret_cast<CuadriculaMochila*>(&caja);
    EXPECT_EQ(pegarse.GetCursor(info, &comando), CursorNombradoManos("PegarseABicho0"));
    estado.p.flagsModos = 0x2;
    EXPECT_EQ(pegarse.GetCursor(info, &comando), CursorNombradoManos("Robar0"));
    o = Raton(pegarse, 520);
    EXPECT_EQ(o.tipo, 224);
    EXPECT_EQ(o.GetRef<Bicho>(0), nullptr);
    soldado.cuadricula = nullptr;

    for (uint32_t situacion : {0u, 0x80u}) {
        estado.p.flagsSituacion = situacion;
        EXPECT_EQ(Raton(pegarse, 518).tipo, 223);
        EXPECT_TRUE(pegarse.TerminaConBotonDerecho(&comando));
    }
    // Walking and stuck to nobody: the owner's own bit decides.
    estado.pegadoA = nullptr;
    EXPECT_FALSE(pegarse.TerminaConBotonDerecho(&comando));
    comando.flagsB = 0x2000000;
    EXPECT_TRUE(pegarse.TerminaConBotonDerecho(&comando));
}
