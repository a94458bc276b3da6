// The target actions: the pistol's watch rule and batch mode, distracting by rank, the grenade's
// passages and traps, the explosives, picking up and dropping a body, the right button of the
// sights and the saved words.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Comportamientos/DatosTrampaCable.h"
#include "Juego/Comportamientos/Personaje.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Ordenes/Orden.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "Pantalla/AccionesInterfaz/AccionesArmas.h"
#include "Pantalla/AccionesInterfaz/AccionesFuego.h"
#include "Pantalla/AccionesInterfaz/AccionesObjetivo.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/PanelMochila.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Sonido/EventoInput.h"
#include "comun/StreamsGrabacion.h"
#include "utils/StreamGrabacionEscritura.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A character panel whose orders are kept for the test; its batch mode is the actions'.
class PanelObjetivo : public PanelMochila {
public:
    void OnOrden(const Orden& o, int32_t) override { recibidas.push_back(o); }
    std::vector<Orden> recibidas;
};

// A behaviour with a fixed answer about its ammunition.
class ComporMunicion : public Compor {
public:
    int32_t GetMunicion() override { return municion; }
    int32_t municion = 0;
};

struct AccionesObjetivo : ::testing::Test {
    SupraInterfaz supra;
    SupraInterfaz* anterior = nullptr;
    PanelObjetivo panel;
    Sector sector, otroSector;
    PoligonoSuelo suelo, sueloOtro;
    Bicho comando{"COMANDO"};
    // Items the character may hold.
    Bicho g{"GRANADA"}, mina{"MINA"}, bombaT{"BOMBA"};
    EstadoInterfazUnidad estado;
    Personaje personaje;
    ContenidoBicho mochila;
    InfoPuntero info;
    EventoInput evento;

    void SetUp() override {
        anterior = g_SupraInterfaz;
        g_SupraInterfaz = &supra;
        supra.gestorInterfaz = std::make_unique<GestorInterfaz>();
        supra.gestorInterfaz->subInterfazActiva = &panel;
        sector.indice = 0;
        otroSector.indice = 1;
        suelo.Init(&sector, 0, 0);
        suelo.flags = PoligonoSuelo::kTransitable;
        sueloOtro.Init(&otroSector, 0, 0);
        sueloOtro.flags = PoligonoSuelo::kTransitable;
        comando.interfaz = &estado;
        comando.personaje = &personaje;
        g.tipo = TPB_GRANADA;
        mina.tipo = TPB_MINA;
        bombaT.tipo = TPB_BOMBA;
        mochila.Init(&comando);
        comando.contenido = &mochila;
        info.poligono = &suelo;
        info.mundo[0] = 730, info.mundo[1] = 150, info.mundo[2] = 0;
    }
    void TearDown() override {
        comando.interfaz = nullptr;
        comando.personaje = nullptr;
        comando.contenido = nullptr;
        mochila.Destroy();
        g_SupraInterfaz = anterior;
    }
    void Lleva(Bicho& objeto) { ASSERT_EQ(mochila.AddEntrada(new EntradaContenido{&objeto, 0, 0}), 0); }
    // The one order the event gave; type 0 for none.
    Orden Raton(AccionInterfaz& a, uint32_t codigo, uint32_t modificadores = 0) {
        panel.recibidas.clear();
        evento.tipo = codigo;
        MensajeRaton m;
        m.evento = &evento;
        m.modificadores = modificadores;
        m.info = &info;
        a.OnRaton(m, &comando);
        EXPECT_LE(panel.recibidas.size(), 1u);
        return panel.recibidas.empty() ? Orden{} : panel.recibidas.back();
    }
};

} // namespace

// A rank-2 spy distracts a patrol member of any rank, a rank-1 one none; any rank distracts a
// soldier without rank; another soldier only up to the spy's rank. A soldier whose behaviour
// answers other than 0 about its ammunition, or that has none, is never a target.
TEST_F(AccionesObjetivo, ElRangoDecideAQuienDistraeElEspia) {
    AIDistraerAleman insignia;
    ASSERT_EQ(insignia.Init(), 0);
    Bicho soldado{"SOLDADO1"};
    ComporMunicion compor;
    soldado.flagsA = 0x8;
    soldado.compor = &compor;
    struct Caso {
        int32_t rangoEspia;
        uint32_t tipo;
        int32_t rango, municion;
        bool puede;
    } casos[] = {
        {2, TPB_PATRULLERO, 3, 0, true}, {2, TPB_PATRULLERO, 1, 0, true}, {1, TPB_PATRULLERO, 1, 0, false},
        {1, TPB_PATRULLERO, 0, 0, true}, {0, TPB_SOLDADO, 0, 0, true},    {1, TPB_SOLDADO, 1, 0, true},
        {1, TPB_SOLDADO, 2, 0, false},   {3, TPB_SOLDADO, 3, 0, true},    {3, TPB_SOLDADO, 0, -1, false},
        {3, TPB_SOLDADO, 0, 4, false},
    };
    const int32_t si = IndiceCursor("Distrae0"), no = IndiceCursor("Distrae7");
    info.bicho = &soldado;
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.rangoEspia << " " << c.tipo << " " << c.rango << " " << c.municion);
        comando.rango = c.rangoEspia;
        soldado.tipo = c.tipo;
        soldado.rango = c.rango;
        compor.municion = c.municion;
        EXPECT_EQ(insignia.IsAplicable(&soldado, &comando), c.puede);
        EXPECT_EQ(insignia.GetCursor(info, &comando), c.puede ? si : no);
        const Orden o = Raton(insignia, 520);
        EXPECT_EQ(o.valor, 1);
        if (c.puede) {
            EXPECT_EQ(o.tipo, 78);
            EXPECT_EQ(o.GetRef<Bicho>(0), &soldado);
        } else {
            EXPECT_EQ(o.tipo, 80) << "walks distracting to the point";
            EXPECT_FLOAT_EQ(o.GetFloat(0), 730.0f);
            EXPECT_EQ(o.GetRef<PoligonoSuelo>(12), &suelo);
        }
    }
    soldado.compor = nullptr;
    EXPECT_FALSE(insignia.IsAplicable(&soldado, &comando));
    // The right release always stops distracting; the lipstick stops only a walk.
    EXPECT_EQ(Raton(insignia, 518).tipo, 79);
    AIDistraer pintalabios;
    ASSERT_EQ(pintalabios.Init(), 0);
    EXPECT_EQ(pintalabios.GetCursor(info, &comando), IndiceCursor("DistN0"));
    EXPECT_EQ(Raton(pintalabios, 514).tipo, 78);
    EXPECT_EQ(Raton(pintalabios, 518).tipo, 0);
    estado.p.flagsSituacion |= 0x80;
    EXPECT_EQ(Raton(pintalabios, 518).tipo, 21);
    EXPECT_FALSE(pintalabios.TerminaConBotonDerecho(&comando));
    info.bicho = nullptr;
    info.poligono = nullptr;
    EXPECT_EQ(Raton(pintalabios, 514).tipo, 80) << "the walk goes also without a polygon";
}

// A door whose bolt byte is set is no grenade target: over it the cursor and the click are those
// of a throw at the point. An open door is thrown through; a free cable trap takes the grenade, a
// loaded one is no target, though the explosives still show the trap cursor over it.
TEST_F(AccionesObjetivo, LaGranadaPasaPorLosPasosYCargaTrampas) {
    AILanzarGranada granada;
    AIManejarExplosivos bomba;
    ASSERT_EQ(granada.Init(), 0);
    ASSERT_EQ(bomba.Init(1), 0);
    Bicho puerta{"PUERTA"}, trampa{"TRAMPA"}, otro{"OTRO"};
    DatosPuerta datosPuerta;
    DatosTrampaCable datosTrampa;
    puerta.tipo = TPB_PUERTA;
    puerta.datosTipo = &datosPuerta;
    datosPuerta.tienePos = 1;
    trampa.tipo = 77;
    trampa.datosTipo = &datosTrampa;
    const int32_t paso = IndiceCursor("LanzaGr0"), cargar = IndiceCursor("BombaTrampa"), si = IndiceCursor("Granada"),
                  no = IndiceCursor("NGranada");
    // Without a grenade nothing is possible.
    info.bicho = &puerta;
    EXPECT_EQ(granada.GetCursor(info, &comando), no);
    EXPECT_EQ(Raton(granada, 514).tipo, 0);
    Lleva(g);
    panel.modoLote = 1;

    EXPECT_TRUE(granada.IsAplicable(&puerta, &comando));
    EXPECT_EQ(granada.GetCursor(info, &comando), paso);
    Orden o = Raton(granada, 514);
    EXPECT_EQ(o.tipo, 117);
    EXPECT_EQ(o.GetRef<Bicho>(0), &puerta);

    datosPuerta.cerradaMapa = 1;
    EXPECT_FALSE(granada.IsAplicable(&puerta, &comando));
    EXPECT_EQ(granada.GetCursor(info, &comando), si);
    o = Raton(granada, 520);
    EXPECT_EQ(o.tipo, 116);
    EXPECT_EQ(o.valor, 1);
    EXPECT_EQ(o.GetRef<PoligonoSuelo>(12), &suelo);
    datosPuerta.tienePos = 0;
    EXPECT_EQ(granada.GetCursor(info, &comando), no) << "a passage without its throw point";
    EXPECT_EQ(Raton(granada, 514).tipo, 0);

    info.bicho = &trampa;
    EXPECT_EQ(granada.GetCursor(info, &comando), cargar);
    o = Raton(granada, 514);
    EXPECT_EQ(o.tipo, 257);
    EXPECT_EQ(o.GetRef<Bicho>(0), &g);
    EXPECT_EQ(o.GetRef<Bicho>(4), &trampa);
    EXPECT_FLOAT_EQ(o.GetFloat(8), 730.0f);
    EXPECT_FLOAT_EQ(o.GetFloat(12), 150.0f);
    EXPECT_EQ(o.GetRef<PoligonoSuelo>(20), &suelo);
    datosTrampa.asociando = &comando;
    EXPECT_TRUE(granada.IsAplicable(&trampa, &comando)) << "his own loading";
    datosTrampa.asociando = &otro;
    EXPECT_FALSE(granada.IsAplicable(&trampa, &comando));
    datosTrampa.asociando = nullptr;
    datosTrampa.explosivo = &otro;
    EXPECT_FALSE(granada.IsAplicable(&trampa, &comando));
    EXPECT_EQ(granada.GetCursor(info, &comando), no);
    EXPECT_EQ(Raton(granada, 514).tipo, 0);
    EXPECT_EQ(bomba.GetCursor(info, &comando), cargar);

    // At a bare point out of every reach: only in batch mode.
    info.bicho = nullptr;
    info.mundo[0] = 1.0e6f;
    EXPECT_EQ(granada.GetCursor(info, &comando), si);
    panel.modoLote = 0;
    EXPECT_EQ(granada.GetCursor(info, &comando), no);
    info.poligono = &sueloOtro;
    panel.modoLote = 1;
    EXPECT_EQ(granada.GetCursor(info, &comando), no) << "another scenario";
}

// The explosives by value: the cursors over floor they may or may not lie on, the order at the
// point, a time bomb not held, and a trap loaded with the held item.
TEST_F(AccionesObjetivo, LosExplosivosSePonenDondeCabenOCarganTrampas) {
    Bicho trampa{"TRAMPA"};
    DatosEspecificos datosBomba;
    DatosTrampaCable datosTrampa;
    trampa.tipo = 77;
    trampa.datosTipo = &datosTrampa;
    AIManejarExplosivos minas, tiempo, fuera;
    ASSERT_EQ(minas.Init(3), 0);
    ASSERT_EQ(tiempo.Init(2), 0);
    ASSERT_EQ(fuera.Init(5), 0);
    Lleva(mina);
    EXPECT_EQ(tiempo.GetCursor(info, &comando), IndiceCursor("NBombaT"));
    EXPECT_EQ(Raton(tiempo, 514).tipo, 0);
    EXPECT_EQ(fuera.GetCursor(info, &comando), 0);
    EXPECT_EQ(Raton(fuera, 514).tipo, 0);

    struct Caso {
        uint8_t tipoSuelo;
        uint32_t flags;
        bool cabe;
    } casos[] = {{0, 0, true}, {2, 0, false}, {4, 0, false}, {1, 0x20000, false}, {3, 0x10000, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << int(c.tipoSuelo) << " " << c.flags);
        suelo.tipoSuelo = c.tipoSuelo;
        suelo.flags = PoligonoSuelo::kTransitable | c.flags;
        EXPECT_EQ(minas.GetCursor(info, &comando), IndiceCursor(c.cabe ? "Mina" : "NMina"));
        const Orden o = Raton(minas, 520);
        EXPECT_EQ(o.tipo, c.cabe ? 180 : 0);
        if (c.cabe) {
            EXPECT_EQ(o.valor, 1);
        }
    }
    suelo.tipoSuelo = 0;
    suelo.flags = PoligonoSuelo::kTransitable;
    // A time bomb without its record is not laid; with it, in a world with nobody near.
    Lleva(bombaT);
    EXPECT_EQ(tiempo.GetCursor(info, &comando), IndiceCursor("NBombaT"));
    bombaT.datosTipo = &datosBomba;
    EXPECT_EQ(tiempo.GetCursor(info, &comando), IndiceCursor("BombaT"));
    EXPECT_EQ(Raton(tiempo, 514).tipo, 179);

    info.bicho = &trampa;
    EXPECT_EQ(tiempo.GetCursor(info, &comando), IndiceCursor("BombaTrampa"));
    Orden o = Raton(tiempo, 514);
    EXPECT_EQ(o.tipo, 257);
    EXPECT_EQ(o.GetRef<Bicho>(0), &bombaT);
    EXPECT_EQ(o.GetRef<Bicho>(4), &trampa);
    datosTrampa.explosivo = &mina;
    EXPECT_EQ(tiempo.GetCursor(info, &comando), IndiceCursor("BombaTrampa"));
    EXPECT_EQ(Raton(tiempo, 514).tipo, 0) << "a loaded trap takes nothing more";
    bombaT.datosTipo = nullptr;
}

// The pistol watches with Ctrl alone on the right release: a crowd character, one armed with the
// weapon in hand, or, failing that, one with the pistol and its rounds; never another scenario's
// floor. In batch mode the reach is not tested: a far point shows the possible cursor and fires.
TEST_F(AccionesObjetivo, LaPistolaVigilaYDisparaEnLote) {
    AIDispararArma pistola;
    ASSERT_EQ(pistola.Init(), 0);
    EXPECT_EQ(pistola.cursorSi, IndiceCursor("PtoMGen"));
    EXPECT_EQ(pistola.cursorNo, IndiceCursor("NPtoMGen"));
    struct Caso {
        uint32_t tipo, flagsAcciones;
        int32_t arma;
        uint32_t bit;
        int32_t EstadoInterfazUnidad::Plana::*municion;
        bool vigila;
    } casos[] = {
        {TPB_CHUSMA, 0, 0, 0, nullptr, true},
        {0, 0, 0, 6, &EstadoInterfazUnidad::Plana::municionPistola, true},
        {0, 1, 4, 41, &EstadoInterfazUnidad::Plana::municionMetralleta, true},
        {0, 1, 7, 24, &EstadoInterfazUnidad::Plana::municionBazooka, true},
        {0, 1, 3, 42, &EstadoInterfazUnidad::Plana::municionRifleCorto, true},
        {0, 0, 4, 41, &EstadoInterfazUnidad::Plana::municionMetralleta, false},
        {0, 1, 4, 6, &EstadoInterfazUnidad::Plana::municionMetralleta, false},
        {0, 1, 1, 6, nullptr, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.tipo << " " << c.flagsAcciones << " " << c.arma << " " << c.bit);
        estado.Reset();
        comando.tipo = c.tipo;
        estado.p.flagsAcciones = c.flagsAcciones;
        estado.tipoArmaPedido = c.arma;
        if (c.bit) estado.SetBit(c.bit);
        if (c.municion) estado.p.*c.municion = 3;
        EXPECT_EQ(AIDispararArma::PuedeVigilarZona(&comando), c.vigila);
        info.poligono = &suelo;
        const Orden o = Raton(pistola, 518, 2);
        EXPECT_EQ(o.tipo, c.vigila ? 142 : 0);
        if (c.vigila) {
            EXPECT_EQ(o.GetRef<PoligonoSuelo>(12), &suelo);
        }
        EXPECT_EQ(Raton(pistola, 518, 3).tipo, 0) << "Ctrl with Shift";
        info.poligono = &sueloOtro;
        EXPECT_EQ(Raton(pistola, 518, 2).tipo, 0) << "another scenario";
    }
    estado.Reset();
    comando.tipo = 0;
    info.poligono = &suelo;
    info.mundo[0] = 1.0e6f;
    personaje.armaPistola = 1;
    EXPECT_EQ(pistola.GetCursor(info, &comando), pistola.cursorNo);
    EXPECT_EQ(Raton(pistola, 514).tipo, 0);
    panel.modoLote = 1;
    EXPECT_EQ(pistola.GetCursor(info, &comando), pistola.cursorSi);
    const Orden o = Raton(pistola, 520);
    EXPECT_EQ(o.tipo, 8);
    EXPECT_EQ(o.valor, 1);
    EXPECT_FLOAT_EQ(o.GetFloat(0), 1.0e6f);
    personaje.armaPistola = 0;
    EXPECT_EQ(pistola.GetCursor(info, &comando), pistola.cursorNo) << "no pistol";
    EXPECT_TRUE(pistola.TerminaConBotonDerecho(&comando));
    estado.p.flagsSituacion |= 1u << 15;
    EXPECT_FALSE(pistola.TerminaConBotonDerecho(&comando));
}

// Carrying a body, over water it is dropped into the water when it may be thrown; over deep water
// of kind 4 or an unthrowable body, a walk. Without one, an entity is picked up by its pick-up
// bits while the carry slot is free, else plainly.
TEST_F(AccionesObjetivo, CogerEligePorLoQueLlevaYLoQueHayDebajo) {
    AICoger coger;
    ASSERT_EQ(coger.Init(), 0);
    Bicho cuerpo{"CUERPO"}, caja{"CAJA"};
    estado.muertoLlevado = &cuerpo;
    struct Caso {
        uint8_t tipoSuelo;
        uint32_t estadoCuerpo;
        const char* cursor;
        int32_t orden;
    } casos[] = {{2, 1, "CogerDes", 72}, {2, 0, "Coger0", 20}, {4, 1, "Coger0", 20}, {0, 1, "Coger0", 20}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << int(c.tipoSuelo) << " " << c.estadoCuerpo);
        suelo.tipoSuelo = c.tipoSuelo;
        cuerpo.estadoCuerpo = c.estadoCuerpo;
        EXPECT_EQ(coger.GetCursor(info, &comando), IndiceCursor(c.cursor));
        EXPECT_EQ(Raton(coger, 514).tipo, c.orden);
    }
    suelo.tipoSuelo = 0;
    caja.flagsB = 1u << 25;
    info.bicho = &caja;
    EXPECT_TRUE(coger.IsAplicable(&caja, &comando));
    EXPECT_EQ(coger.GetCursor(info, &comando), IndiceCursor("CogerDes"));
    Orden o = Raton(coger, 514);
    EXPECT_EQ(o.tipo, 71);
    EXPECT_EQ(o.GetRef<Bicho>(0), &caja);
    estado.muertoLlevado = nullptr;

    // Picking up: the pick-up word must share a bit; a carry slot chooses the order.
    caja.flagsB = 0;
    caja.bando = BANDO_ALEMAN;
    caja.flagsExtra = 1u << 21;
    EXPECT_FALSE(coger.IsAplicable(&caja, &comando));
    EXPECT_EQ(coger.GetCursor(info, &comando), coger.cursorNo);
    EXPECT_EQ(Raton(coger, 514).tipo, 20) << "not a target: a walk";
    estado.p.mascaraObjetos = 0xFFFFFFFFu;
    EXPECT_EQ(coger.GetCursor(info, &comando), coger.cursorSi);
    EXPECT_EQ(Raton(coger, 514).tipo, 44) << "no carry record";
    RemolqueBicho remolque;
    remolque.Init(&comando);
    comando.remolque = &remolque;
    struct Recogida {
        uint32_t bits;
        int32_t orden;
    } recogidas[] = {{1u << 21, 334}, {1u << 0 | 1u << 21, 70}, {1u << 4, 44}, {1u << 16 | 1u << 21, 235}};
    for (const Recogida& r : recogidas) {
        caja.flagsExtra = r.bits;
        EXPECT_EQ(Raton(coger, 520).tipo, r.orden) << r.bits;
    }
    caja.bando = BANDO_ALIADO;
    caja.flagsExtra = 1u << 21;
    EXPECT_FALSE(coger.IsAplicable(&caja, &comando)) << "an ally";
    comando.remolque = nullptr;
    caja.flagsExtra = 1u << 16;
    EXPECT_FALSE(coger.IsAplicable(&caja, &comando)) << "a transportable object without a carry record";
}

// The sights' right release: the rifle takes the sight out of a window or holsters (nothing with
// Ctrl alone); firing from a window ignores double clicks and keeps the action while its sight is
// held; the guns' seats and emplacements answer without a reach.
TEST_F(AccionesObjetivo, ElBotonDerechoDeLasMirasYLosPuestos) {
    AIDispararRifle rifle;
    AIDispararPorVentana porVentana;
    AIUsarAsientoArtillero asiento;
    AIUsarArmaEstatica estatica;
    AIApuntarPorTransfer apuntar;
    for (AccionInterfaz* a : std::initializer_list<AccionInterfaz*>{&rifle, &porVentana, &asiento, &estatica})
        a->AccionInterfaz::Init();
    ASSERT_EQ(apuntar.Init(), 0);
    Bicho ventana{"VENTANA"}, tanque{"TANQUE"}, asientoB{"ASIENTO"};
    EXPECT_EQ(Raton(rifle, 518).tipo, 4);
    EXPECT_EQ(Raton(rifle, 518, 2).tipo, 0);
    estado.ventanaMira = &ventana;
    EXPECT_EQ(Raton(rifle, 518).tipo, 15);
    EXPECT_TRUE(rifle.TerminaConBotonDerecho(&comando));

    info.mundo[0] = 1.0e6f;
    EXPECT_EQ(porVentana.GetCursor(info, &comando), IndiceCursor("Lupa2"));
    EXPECT_EQ(Raton(porVentana, 518).tipo, 127);
    estado.ventanaMiraVentana = &ventana;
    EXPECT_EQ(Raton(porVentana, 518).tipo, 15);
    EXPECT_TRUE(porVentana.TerminaConBotonDerecho(&comando));
    estado.p.flagsSituacion |= 1u << 15;
    EXPECT_FALSE(porVentana.TerminaConBotonDerecho(&comando));
    personaje.armaFusilMirilla = 1;
    EXPECT_EQ(Raton(porVentana, 520).tipo, 0);

    EXPECT_EQ(Raton(apuntar, 518).tipo, 127) << "always, moving or not";
    EXPECT_EQ(apuntar.GetCursor(info, &comando), IndiceCursor("NApVen"));
    EXPECT_EQ(Raton(apuntar, 514).tipo, 20);

    EXPECT_FALSE(asiento.TerminaConBotonDerecho(&comando));
    EXPECT_EQ(Raton(asiento, 518).tipo, 0);
    EXPECT_EQ(asiento.GetCursor(info, &comando), IndiceCursor("nPtoMira")) << "no vehicle";
    comando.asientoArtillero = &asientoB;
    asientoB.dentroDe = &tanque;
    EXPECT_EQ(AIUsarAsientoArtillero::GetVehiculo(&comando), &tanque);
    EXPECT_TRUE(asiento.TerminaConBotonDerecho(&comando));
    EXPECT_EQ(Raton(asiento, 518).tipo, 40);
    comando.asientoArtillero = nullptr;

    // An emplacement whose record names no gun kind shoots nowhere.
    DatosEspecificos datosNido;
    datosNido.SetTipo(3);
    tanque.datosTipo = &datosNido;
    comando.dentroDe = &tanque;
    EXPECT_EQ(estatica.GetCursor(info, &comando), IndiceCursor("nPtoMira"));
    EXPECT_EQ(Raton(estatica, 514).tipo, 0);
    EXPECT_EQ(Raton(estatica, 518).tipo, 21);
    comando.dentroDe = nullptr;
    tanque.datosTipo = nullptr;
}

// The repair kit: a vehicle with a repairable compartment is repaired, anything else walked to,
// with or without a floor under the pointer.
TEST_F(AccionesObjetivo, RepararSoloVehiculosReparables) {
    AIReparar reparar;
    ASSERT_EQ(reparar.Init(), 0);
    Bicho vehiculo{"JEEP"};
    Habitaculo hab;
    vehiculo.habitaculo = &hab;
    info.bicho = &vehiculo;
    EXPECT_EQ(reparar.GetCursor(info, &comando), IndiceCursor("NReparar"));
    EXPECT_EQ(Raton(reparar, 514).tipo, 20);
    hab.capacidades = 0x1;
    EXPECT_EQ(reparar.GetCursor(info, &comando), IndiceCursor("Reparar0"));
    const Orden o = Raton(reparar, 520);
    EXPECT_EQ(o.tipo, 104);
    EXPECT_EQ(o.GetRef<Bicho>(0), &vehiculo);
    info.bicho = nullptr;
    info.poligono = nullptr;
    EXPECT_EQ(Raton(reparar, 514).tipo, 20);
    vehiculo.habitaculo = nullptr;
}

// Each configured action saves its initialised byte and then its words; a load first clears them
// (the pistol back to its action kind 1) and a cut record fails.
TEST_F(AccionesObjetivo, LasConfiguracionesSeGuardan) {
    AIDispararArma pistola;
    AICoger coger;
    AIReparar reparar;
    AIApuntarPorTransfer apuntar;
    AIManejarExplosivos explosivo;
    AIUsarArmaEstatica estatica;
    AILanzarGranada granada;
    ASSERT_EQ(pistola.Init(), 0);
    ASSERT_EQ(coger.Init(), 0);
    ASSERT_EQ(reparar.Init(), 0);
    ASSERT_EQ(apuntar.Init(), 0);
    ASSERT_EQ(explosivo.Init(4), 0);
    ASSERT_EQ(estatica.Init(), 0);
    ASSERT_EQ(granada.Init(), 0);
    struct Caso {
        AccionInterfaz* accion;
        int32_t bytes;
        std::vector<int32_t> palabras;
    } casos[] = {
        {&pistola, 21, {165, 164, 2, 1, 8}},
        {&coger, 17, {15, 16, 20, 44}},
        {&reparar, 21, {48, 49, 20, 104, 21}},
        {&apuntar, 21, {58, 59, 20, 125, 127}},
        {&explosivo, 5, {4}},
        {&estatica, 17, {0, 0, 0, 0}},
        {&granada, 1, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.bytes);
        StreamGrabacionEscritura w(64, 64);
        ASSERT_EQ(c.accion->Serializa(1, &w), 0);
        ASSERT_EQ(w.GetTamano(), c.bytes);
        const std::vector<uint8_t> bytes(w.GetDatos(), w.GetDatos() + w.GetTamano());
        EXPECT_EQ(bytes[0], 1);
        for (size_t i = 0; i < c.palabras.size(); ++i) {
            int32_t v = 0;
            for (int k = 3; k >= 0; --k) v = v << 8 | bytes[1 + 4 * i + k];
            EXPECT_EQ(v, c.palabras[i]) << i;
        }
        if (c.bytes > 1) {
            auto corto = Lector(std::vector<uint8_t>(bytes.begin(), bytes.end() - 2));
            EXPECT_EQ(c.accion->Serializa(0, corto.get()), 1);
        }
    }
    // A pistol read back (the cut load above left it half read); one never loaded keeps only its
    // action kind.
    ASSERT_EQ(pistola.Init(), 0);
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(pistola.Serializa(1, &w), 0);
    AIDispararArma leida;
    leida.AccionInterfaz::Init();
    auto r = Lector(std::vector<uint8_t>(w.GetDatos(), w.GetDatos() + w.GetTamano()));
    ASSERT_EQ(leida.Serializa(0, r.get()), 0);
    EXPECT_EQ(leida.cursorNo, 165);
    EXPECT_EQ(leida.ordenPunto, 8);
    EXPECT_EQ(r->GetRestante(), 0);
    AIDispararArma vacia;
    EXPECT_EQ(vacia.tipoAccion, 1);
    EXPECT_EQ(vacia.cursorSi, 0);
}

// The table holds each of these actions at its index.
TEST_F(AccionesObjetivo, LaTablaLasCreaEnSuIndice) {
    ASSERT_EQ(InitAccionesInterfaz(), 0);
    EXPECT_NE(dynamic_cast<AIDispararArma*>(GetAccionInterfaz(6)), nullptr);
    EXPECT_NE(dynamic_cast<AIUsarAsientoArtillero*>(GetAccionInterfaz(14)), nullptr);
    EXPECT_NE(dynamic_cast<AICoger*>(GetAccionInterfaz(15)), nullptr);
    EXPECT_NE(dynamic_cast<AIDispararRifle*>(GetAccionInterfaz(17)), nullptr);
    EXPECT_NE(dynamic_cast<AIDistraerAleman*>(GetAccionInterfaz(18)), nullptr);
    EXPECT_NE(dynamic_cast<AIDistraer*>(GetAccionInterfaz(19)), nullptr);
    EXPECT_NE(dynamic_cast<AIUsarArmaEstatica*>(GetAccionInterfaz(21)), nullptr);
    EXPECT_NE(dynamic_cast<AIReparar*>(GetAccionInterfaz(24)), nullptr);
    EXPECT_NE(dynamic_cast<AILanzarGranada*>(GetAccionInterfaz(25)), nullptr);
    EXPECT_NE(dynamic_cast<AIApuntarPorTransfer*>(GetAccionInterfaz(28)), nullptr);
    EXPECT_NE(dynamic_cast<AIDispararPorVentana*>(GetAccionInterfaz(29)), nullptr);
    for (int32_t i = 48; i <= 51; ++i) {
        const auto* e = dynamic_cast<AIManejarExplosivos*>(GetAccionInterfaz(i));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->explosivo, i - 47);
    }
    FreeAccionesInterfaz();
}

// Without an owner every action shows its not-possible cursor and gives nothing; a passage or a
// trap without its record is never a target.
TEST_F(AccionesObjetivo, SinDuenoOSinRegistroNoHayObjetivo) {
    AIAcuchillar cuchillo;
    AILanzarGranada granada;
    AIManejarExplosivos minas;
    AIReparar reparar;
    ASSERT_EQ(cuchillo.Init(), 0);
    ASSERT_EQ(granada.Init(), 0);
    ASSERT_EQ(minas.Init(3), 0);
    ASSERT_EQ(reparar.Init(), 0);
    Bicho soldado{"SOLDADO1"}, ventana{"VENTANA"}, escala{"ESCALA"}, trampa{"TRAMPA"};
    soldado.flagsA = 0x4;
    info.bicho = &soldado;
    EXPECT_EQ(cuchillo.GetCursor(info, nullptr), cuchillo.cursorNo);
    EXPECT_EQ(reparar.GetCursor(info, nullptr), reparar.cursorNo);
    panel.recibidas.clear();
    evento.tipo = 514;
    MensajeRaton m;
    m.evento = &evento;
    m.info = &info;
    for (AccionInterfaz* a : std::initializer_list<AccionInterfaz*>{&cuchillo, &granada, &minas, &reparar})
        a->OnRaton(m, nullptr);
    EXPECT_TRUE(panel.recibidas.empty());

    ventana.tipo = TPB_VENTANA;
    escala.tipo = TPB_ESCALA;
    trampa.tipo = 77;
    for (const Bicho* b : {&ventana, &escala, &trampa}) EXPECT_FALSE(granada.IsAplicable(b, &comando)) << b->tipo;
    DatosVentana datosVentana;
    ventana.datosTipo = &datosVentana;
    EXPECT_TRUE(granada.IsAplicable(&ventana, &comando));
    Lleva(mina);
    info.bicho = &trampa;
    EXPECT_EQ(minas.GetCursor(info, &comando), IndiceCursor("Mina")) << "a trap without its record is no trap";
}
