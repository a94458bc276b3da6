// The ladder, hook, swimming and ranged-weapon actions: their targets and cursors, the orders each
// click gives, the right button, the aiming moves and the hook's saved cable end.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/Personaje.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Ordenes/Orden.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "Pantalla/AccionesInterfaz/AccionesEscalas.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/PanelMochila.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Sonido/EventoInput.h"
#include "comun/StreamsGrabacion.h"
#include "comun/PanelQueGuarda.h"
#include "utils/StreamGrabacionEscritura.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The character panel, keeping the orders it is given instead of acting on them.
using PanelOrdenesEscalas = PanelQueGuarda<PanelMochila>;

struct AccionesEscalas : ::testing::Test {
    SupraInterfaz supra;
    SupraInterfaz* anterior = nullptr;
    PanelOrdenesEscalas panel;
    Sector sector, otroSector;
    PoligonoSuelo suelo, agua, rocas, lejano;
    Bicho comando{"COMANDO"}, soldado{"SOLDADO1"}, caja{"CAJA"};
    Personaje personaje;
    EstadoInterfazUnidad estado;
    InfoPuntero info;
    EventoInput evento;
    // Two floors at heights 100 and 0 with a drop between them at x = 100.
    std::unique_ptr<TablaSectores> alturas;
    AristaPoligono* borde = nullptr;

    void SetUp() override {
        anterior = g_SupraInterfaz;
        g_SupraInterfaz = &supra;
        supra.gestorInterfaz = std::make_unique<GestorInterfaz>();
        supra.gestorInterfaz->subInterfazActiva = &panel;
        sector.indice = 0;
        otroSector.indice = 1;
        suelo.Init(&sector, 0, 0);
        suelo.flags = PoligonoSuelo::kTransitable;
        agua.Init(&sector, 1, 0);
        agua.flags = PoligonoSuelo::kTransitable;
        agua.tipoSuelo = 2;
        rocas.Init(&sector, 2, 0);
        lejano.Init(&otroSector, 0, 0);
        lejano.flags = PoligonoSuelo::kTransitable;
        comando.interfaz = &estado;
        comando.personaje = &personaje;
        comando.poligono = &suelo;
        soldado.flagsA = 0x2 | 0x4;
        soldado.poligono = &suelo;
        soldado.pos[0] = 100000;
        info.poligono = &suelo;
        info.mundo[0] = 80, info.mundo[1] = 50, info.mundo[2] = 100;
        alturas = CargaFuenteSector("VERSION 0\nV 0 0\nV 100 0\nV 100 100\nV 0 100\nV 200 0\nV 200 100\n"
                                    "POLIGONO 0 1 2 3 ALTURA 100 FLAGS TRANSITABLE\n"
                                    "POLIGONO 1 4 5 2 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(alturas);
        PoligonoSuelo* alto = alturas->GetSector(0)->GetPoligono(0);
        PoligonoSuelo* bajo = alturas->GetSector(0)->GetPoligono(1);
        borde = alto->FindAristaHacia(bajo);
        ASSERT_TRUE(borde && borde->gemela);
        borde->gemela->flags |= AristaPoligono::kCaida | AristaPoligono::kCaidaAlta;
    }
    void TearDown() override {
        comando.interfaz = nullptr;
        comando.personaje = nullptr;
        g_SupraInterfaz = anterior;
    }
    // The one order the message gave; type 0 for none.
    Orden Raton(AccionInterfaz& a, uint32_t codigo, uint32_t modificadores = 0) {
        panel.recibidas.clear();
        evento.tipo = codigo;
        MensajeRaton m;
        m.evento = &evento;
        m.modificadores = modificadores;
        m.info = &info;
        a.OnRaton(m, &comando);
        EXPECT_LE(panel.recibidas.size(), 1u);
        if (!panel.recibidas.empty()) {
            EXPECT_EQ(panel.solturas.back(), 0);
        }
        return panel.recibidas.empty() ? Orden{} : panel.recibidas.back();
    }
    Orden Mueve(AccionInterfaz& a) {
        panel.recibidas.clear();
        MensajeRaton m;
        m.info = &info;
        a.OnMueve(m, &comando);
        EXPECT_LE(panel.recibidas.size(), 1u);
        return panel.recibidas.empty() ? Orden{} : panel.recibidas.back();
    }
};

} // namespace

// Over a window the sheet ladder goes out of any window with its kind data, the rolled one only out
// of a window that takes a ladder; on a wall the rolled ladder's cursor applies the edge test, the
// sheet ladder's shows over any edge, even one where a click does nothing.
TEST_F(AccionesEscalas, LasEscalasSalenPorVentanaOSeDejanEnLaPared) {
    Bicho ventana("VENTANA1"), cerrada("VENTANA2"), sinDatos("VENTANA3");
    ComporVentana cv, cc;
    ASSERT_EQ(ventana.SetComportamiento(&cv), 0);
    ASSERT_EQ(cerrada.SetComportamiento(&cc), 0);
    cv.GetDatos().escalaPosible = 1;
    cv.GetDatos().escala = PosMundo{50, 60, 0, &suelo};
    sinDatos.tipo = TPB_VENTANA;
    AristaPoligono suelta;
    const float enAlto[3] = {80, 50, 100};
    ASSERT_TRUE(borde->GetPuntoAcceso(enAlto, true));
    AIDejarEscalaSabana sabana;
    AISoltarEscalaEnrollable enrollable;
    ASSERT_EQ(sabana.Init(), 0);
    ASSERT_EQ(enrollable.Init(), 0);
    struct Caso {
        Bicho* bajo;
        AristaPoligono* arista;
        const char* cursorSabana;
        int32_t ordenSabana;
        const char* cursorEnrollable;
        int32_t ordenEnrollable;
    } casos[] = {
        {&ventana, nullptr, "EscSab0", 245, "EscalaEnrollable", 243},
        {&cerrada, nullptr, "EscSab0", 245, "NEscalaEnrollable", 0},
        {&sinDatos, nullptr, "NEscSab0", 0, "NEscalaEnrollable", 0},
        {&caja, nullptr, "NEscSab0", 0, "NEscalaEnrollable", 0},
        {nullptr, borde, "EscSab0", 244, "EscalaEnrollable", 242},
        {&cerrada, borde, "EscSab0", 245, "EscalaEnrollable", 242},
        {nullptr, &suelta, "EscSab0", 0, "NEscalaEnrollable", 0},
        {nullptr, nullptr, "NEscSab0", 0, "NEscalaEnrollable", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << (c.bajo ? c.bajo->GetNombreToken() : "-") << " " << (c.arista == borde));
        info.bicho = c.bajo;
        info.arista = c.arista;
        EXPECT_EQ(sabana.GetCursor(info, &comando), IndiceCursor(c.cursorSabana));
        EXPECT_EQ(enrollable.GetCursor(info, &comando), IndiceCursor(c.cursorEnrollable));
        for (uint32_t codigo : {514u, 520u}) {
            const Orden s = Raton(sabana, codigo), e = Raton(enrollable, codigo);
            EXPECT_EQ(s.tipo, c.ordenSabana);
            EXPECT_EQ(e.tipo, c.ordenEnrollable);
            for (const Orden& o : {s, e}) {
                if (!o.tipo) continue;
                EXPECT_EQ(o.valor, codigo == 520 ? 1 : 0);
                if (o.tipo == 242 || o.tipo == 244) {
                    EXPECT_EQ(o.GetRef<AristaPoligono>(0), borde);
                    EXPECT_FLOAT_EQ(o.GetFloat(4), 80.0f);
                    EXPECT_FLOAT_EQ(o.GetFloat(12), 100.0f);
                    EXPECT_EQ(o.GetRef<PoligonoSuelo>(16), &suelo);
                } else {
                    EXPECT_EQ(o.GetRef<Bicho>(0), c.bajo);
                }
            }
        }
    }
    // Without an owner nothing is possible.
    info.bicho = &ventana;
    EXPECT_EQ(sabana.GetCursor(info, nullptr), IndiceCursor("NEscSab0"));
    EXPECT_EQ(enrollable.GetCursor(info, nullptr), IndiceCursor("NEscalaEnrollable"));
    // The right button stops a moving owner; both ladders always end with it and stay initialised
    // when released.
    for (AccionInterfaz* a : {static_cast<AccionInterfaz*>(&sabana), static_cast<AccionInterfaz*>(&enrollable)}) {
        estado.p.flagsSituacion |= 0x80;
        const Orden o = Raton(*a, 518);
        EXPECT_EQ(o.tipo, 21);
        EXPECT_EQ(o.GetRef<PoligonoSuelo>(16), nullptr);
        EXPECT_TRUE(a->TerminaConBotonDerecho(&comando));
        estado.p.flagsSituacion &= ~0x80u;
        EXPECT_EQ(Raton(*a, 518).tipo, 0);
        a->Libera();
        EXPECT_TRUE(a->IsInicializada());
    }
    cv.QuitaBicho();
    cc.QuitaBicho();
    ventana.compor = cerrada.compor = nullptr;
}

// The hook: hung from a window with a clone or whose pair has a near clone, or from a wall rising
// more than 50 above; its cable starts on a wall foot and ends at most 300 units away, while the
// user action says a cable is being laid and its second end may go.
TEST_F(AccionesEscalas, ElGarfioSeCuelgaOTiendeSuCable) {
    Bicho conClon("VENTANA1"), pareja("VENTANA2"), sinClon("VENTANA3");
    ComporVentana cv, cp, cs;
    ASSERT_EQ(conClon.SetComportamiento(&cv), 0);
    ASSERT_EQ(pareja.SetComportamiento(&cp), 0);
    ASSERT_EQ(sinClon.SetComportamiento(&cs), 0);
    cv.GetDatos().ganchoPosible = 1;
    cv.GetDatos().gancho = PosMundo{50, 60, 0, &suelo};
    conClon.pos[2] = 200;
    cp.GetDatos().gemela = &conClon;
    const float enAlto[3] = {80, 50, 100};
    ASSERT_TRUE(borde->TestAccesoDesde(enAlto));
    AristaPoligono pie;
    pie.flags = AristaPoligono::kMuro;
    pie.poligono = &suelo;
    AIUsarGarfio garfio;
    ASSERT_EQ(garfio.Init(), 0);
    garfio.primera[0] = 80, garfio.primera[1] = 250, garfio.primera[2] = 100;
    constexpr uint32_t kTiende = 0x800, kSegundo = 0x4000;
    struct Caso {
        Bicho* bajo;
        AristaPoligono* arista;
        float alturaPared;
        bool suelo;
        uint32_t marca;
        const char* cursor;
        int32_t orden;
    } casos[] = {
        {&conClon, nullptr, 0, true, 0, "EGarfio", 321},
        {&pareja, nullptr, 0, true, 0, "EGarfio", 322},
        {&sinClon, nullptr, 0, true, 0, "NGarfio10", 0},
        {&conClon, nullptr, 0, true, kTiende, "NGarfio10", 321}, // the click does not ask
        {nullptr, borde, 200, true, 0, "EGarfio", 323},
        {nullptr, borde, 130, true, 0, "NGarfio10", 0}, // too low
        {nullptr, borde, 200, true, kTiende, "NGarfio10", 323},
        {nullptr, &pie, 0, true, 0, "Garfio10", 320},
        {nullptr, &pie, 0, false, 0, "NGarfio10", 0},
        {nullptr, &pie, 0, true, kTiende, "NGarfio10", 0},
        {nullptr, nullptr, 0, true, kTiende | kSegundo, "Garfio21", 319}, // 200 from the first end
        {nullptr, nullptr, 0, true, kTiende, "NGarfio10", 0},
        {nullptr, nullptr, 0, false, kTiende | kSegundo, "NGarfio10", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << (c.bajo ? c.bajo->GetNombreToken() : "-") << " " << c.alturaPared << " "
                                        << c.suelo << " " << c.marca);
        info.bicho = c.bajo;
        info.arista = c.arista;
        info.alturaPared = c.alturaPared;
        info.poligono = c.suelo ? &suelo : nullptr;
        estado.p.flagsMarca = c.marca;
        EXPECT_EQ(garfio.GetCursor(info, &comando), IndiceCursor(c.cursor));
        const Orden o = Raton(garfio, 520);
        ASSERT_EQ(o.tipo, c.orden);
        if (o.tipo) {
            EXPECT_EQ(o.valor, 1);
        }
        if (o.tipo == 321 || o.tipo == 322) {
            EXPECT_EQ(o.GetRef<Bicho>(0), c.bajo);
        } else if (o.tipo == 323) {
            EXPECT_EQ(o.GetRef<AristaPoligono>(0), borde);
            EXPECT_EQ(o.GetRef<PoligonoSuelo>(16), &suelo);
        } else if (o.tipo) {
            EXPECT_FLOAT_EQ(o.GetFloat(0), 80.0f);
            EXPECT_EQ(o.GetRef<PoligonoSuelo>(12), &suelo);
        }
        // The first end stays where the cable was started.
        garfio.primera[0] = 80, garfio.primera[1] = 250, garfio.primera[2] = 100;
    }
    // A second end farther than 300 units from the first is refused.
    info.bicho = nullptr, info.arista = nullptr, info.poligono = &suelo;
    estado.p.flagsMarca = kTiende | kSegundo;
    info.mundo[1] = 350;
    EXPECT_EQ(garfio.GetCursor(info, &comando), IndiceCursor("Garfio21"));
    info.mundo[1] = 551;
    EXPECT_EQ(garfio.GetCursor(info, &comando), IndiceCursor("NGarfio10"));
    EXPECT_EQ(Raton(garfio, 514).tipo, 0);
    // Starting a cable stores its first end.
    info.mundo[1] = 50, info.arista = &pie;
    estado.p.flagsMarca = 0;
    EXPECT_EQ(Raton(garfio, 514).tipo, 320);
    EXPECT_FLOAT_EQ(garfio.primera[1], 50.0f);
    // Without a player-unit record nothing is possible.
    comando.interfaz = nullptr;
    EXPECT_EQ(garfio.GetCursor(info, &comando), IndiceCursor("NGarfio10"));
    EXPECT_EQ(Raton(garfio, 514).tipo, 0);
    comando.interfaz = &estado;
    // Every right release cancels the laying; it disarms unless the owner walks.
    for (uint32_t situacion : {0u, 0x80u}) {
        estado.p.flagsSituacion = situacion;
        EXPECT_EQ(Raton(garfio, 518).tipo, 324);
        EXPECT_EQ(garfio.TerminaConBotonDerecho(&comando), situacion == 0);
    }
    cv.QuitaBicho();
    cp.QuitaBicho();
    cs.QuitaBicho();
    conClon.compor = pareja.compor = sinClon.compor = nullptr;
}

// The initialised byte and the cable's first end; a load clears the end first and a cut record
// fails; an uninitialised hook saves the byte alone.
TEST_F(AccionesEscalas, ElGarfioGuardaElPrimerExtremo) {
    AIUsarGarfio garfio;
    ASSERT_EQ(garfio.Init(), 0);
    garfio.primera[0] = 1.5f, garfio.primera[1] = -2, garfio.primera[2] = 300;
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(garfio.Serializa(1, &w), 0);
    ASSERT_EQ(w.GetTamano(), 13);
    const std::vector<uint8_t> bytes(w.GetDatos(), w.GetDatos() + w.GetTamano());
    EXPECT_EQ(bytes[0], 1);

    AIUsarGarfio leido;
    auto r = Lector(bytes);
    ASSERT_EQ(leido.Serializa(0, r.get()), 0);
    EXPECT_TRUE(leido.IsInicializada());
    EXPECT_FLOAT_EQ(leido.primera[0], 1.5f);
    EXPECT_FLOAT_EQ(leido.primera[1], -2.0f);
    EXPECT_FLOAT_EQ(leido.primera[2], 300.0f);
    EXPECT_EQ(r->GetRestante(), 0);
    auto corto = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 9));
    EXPECT_EQ(leido.Serializa(0, corto.get()), 1);

    AIUsarGarfio vacio;
    vacio.primera[0] = 7;
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(vacio.Serializa(1, &w2), 0);
    EXPECT_EQ(w2.GetTamano(), 1);
    auto r2 = Lector(std::vector<uint8_t>{0});
    ASSERT_EQ(vacio.Serializa(0, r2.get()), 0);
    EXPECT_FLOAT_EQ(vacio.primera[0], 0.0f);
}

// What the swimmer acts on: a boat afloat with no German aboard (its cursor by the boarding masks
// and the compartment's kind), a closed water passage it has the capability for, a ladder with its
// data; else the water under the pointer swims and the land gets out of the water.
TEST_F(AccionesEscalas, ElNadadorMontaUsaPasosYEscalasONada) {
    Habitaculo lancha, balsa, conAleman;
    lancha.tipo = 1;
    balsa.tipo = 18;
    conAleman.tipo = 9;
    Bicho aleman("SOLDADO2");
    aleman.bandoOriginal = BANDO_ALEMAN;
    conAleman.cargado = 1;
    conAleman.ocupantes.push_back(std::make_unique<OcupanteHabitaculo>());
    conAleman.ocupantes.back()->bicho = &aleman;
    Bicho barca("BARCA1"), barcaB("BARCA2"), barcaC("BARCA3"), varada("BARCA4"), ajena("BARCA5");
    for (Bicho* b : {&barca, &barcaB, &barcaC, &varada, &ajena}) {
        b->poligono = &agua;
        b->flagsC = 0x4;
    }
    barca.habitaculo = &lancha;
    barcaB.habitaculo = &balsa;
    barcaC.habitaculo = &conAleman;
    varada.habitaculo = &lancha;
    varada.poligono = &suelo;
    ajena.habitaculo = &lancha;
    ajena.flagsC = 0x8;
    estado.p.permisosConduccion = 0x4;
    DatosEspecificos datosEscala;
    Bicho escala("ESCALA1"), escalaSinDatos("ESCALA2");
    escala.tipo = TPB_ESCALA_SABANA;
    escala.datosTipo = &datosEscala;
    escalaSinDatos.tipo = TPB_ESCALA;
    Bicho paso("PUERTA1"), abierto("PUERTA2");
    ComporPuerta cp, ca;
    ASSERT_EQ(paso.SetComportamiento(&cp), 0);
    ASSERT_EQ(abierto.SetComportamiento(&ca), 0);
    cp.GetDatos().abiertaFija = 0;
    paso.poligono = abierto.poligono = &agua;
    estado.SetBit(66);
    AINadar nadar;
    ASSERT_EQ(nadar.Init(), 0);
    struct Caso {
        Bicho* bajo;
        const char* cursor;
        int32_t orden;
    } casos[] = {
        {&barca, "VehicuA0", 27},        {&barcaB, "Usar1", 27},   {&ajena, "Flecha", 27},
        {&barcaC, "Nadar0", 74},         {&varada, "Nadar0", 74},  {&escala, "UEscala0", 63},
        {&escalaSinDatos, "Nadar0", 74}, {&abierto, "Nadar0", 74}, {nullptr, "Nadar0", 74},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.bajo ? c.bajo->GetNombreToken() : "-");
        info.bicho = c.bajo;
        info.poligono = &agua;
        EXPECT_EQ(nadar.GetCursor(info, &comando), IndiceCursor(c.cursor));
        for (uint32_t codigo : {514u, 520u}) {
            const Orden o = Raton(nadar, codigo);
            EXPECT_EQ(o.tipo, c.orden);
            EXPECT_EQ(o.valor, codigo == 520 ? 1 : 0);
            if (o.tipo == 74) {
                EXPECT_FLOAT_EQ(o.GetFloat(0), 80.0f);
                EXPECT_EQ(o.GetRef<PoligonoSuelo>(12), &agua);
            } else {
                EXPECT_EQ(o.GetRef<Bicho>(0), c.bajo);
            }
        }
    }
    // The passage wants the capability, a closed door and no blowtorch lock.
    info.bicho = &paso;
    EXPECT_EQ(Raton(nadar, 514).tipo, 77);
    EXPECT_EQ(Raton(nadar, 514).GetRef<Bicho>(0), &paso);
    cp.GetDatos().cerradaSoplete = 1;
    EXPECT_FALSE(nadar.IsAplicable(&paso, &comando));
    cp.GetDatos().cerradaSoplete = 0;
    estado.SetPalabra(11 + 66 / 32, 0);
    EXPECT_FALSE(nadar.IsAplicable(&paso, &comando));
    EXPECT_FALSE(nadar.IsAplicable(&paso, nullptr));
    conAleman.ocupantes.clear();
    for (Bicho* b : {&barca, &barcaB, &barcaC, &varada, &ajena}) b->habitaculo = nullptr;
    cp.QuitaBicho();
    ca.QuitaBicho();
    paso.compor = abierto.compor = nullptr;
}

// Out of the water: a walkable floor gets out there and a single click sets the state bit 0x80; a
// floor nobody can walk on is replaced by the nearest walkable one, 12 units inside it, where a
// double click clears the bit. Nowhere to go: the arrow and no order.
TEST_F(AccionesEscalas, ElNadadorSaleDelAguaEnElSueloMasCercano) {
    auto orilla = CargaFuenteSector("VERSION 0\nV 0 0\nV 100 0\nV 100 100\nV 0 100\nV 200 0\nV 200 100\n"
                                    "POLIGONO 0 1 2 3 ALTURA 0\n"
                                    "POLIGONO 1 4 5 2 ALTURA 5 FLAGS TRANSITABLE\n");
    ASSERT_TRUE(orilla);
    PoligonoSuelo* roca = orilla->GetSector(0)->GetPoligono(0);
    PoligonoSuelo* playa = orilla->GetSector(0)->GetPoligono(1);
    AINadar nadar;
    ASSERT_EQ(nadar.Init(), 0);
    info.bicho = nullptr;
    struct Caso {
        PoligonoSuelo* pol;
        float x;
        uint32_t codigo;
        uint32_t antes;
        const char* cursor;
        int32_t orden;
        PoligonoSuelo* destino;
        float xDestino;
        uint32_t despues;
    } casos[] = {
        {&suelo, 80, 514, 0, "Flecha", 75, &suelo, 80, 0x80},
        {&suelo, 80, 520, 0x80, "Flecha", 75, &suelo, 80, 0x80}, // the posture manager is at rest
        {roca, 90, 514, 0, "Flecha", 75, playa, 112, 0x80},
        {roca, 90, 520, 0x80, "Flecha", 75, playa, 112, 0},
        {&rocas, 90, 514, 0, "Flecha", 0, nullptr, 0, 0},
        {nullptr, 90, 514, 0, "Flecha", 0, nullptr, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.codigo);
        info.poligono = c.pol;
        info.mundo[0] = c.x, info.mundo[1] = 50, info.mundo[2] = 0;
        comando.flagsEstado = c.antes;
        EXPECT_EQ(nadar.GetCursor(info, &comando), IndiceCursor(c.cursor));
        const Orden o = Raton(nadar, c.codigo);
        EXPECT_EQ(o.tipo, c.orden);
        EXPECT_EQ(comando.flagsEstado, c.despues);
        if (!o.tipo) continue;
        EXPECT_EQ(o.GetRef<PoligonoSuelo>(12), c.destino);
        EXPECT_NEAR(o.GetFloat(0), c.xDestino, 1e-3);
        EXPECT_NEAR(o.GetFloat(8), c.destino == playa ? 5.0f : 0.0f, 1e-3);
    }
}

// A right release while swimming always stops the swim, whatever the owner does, and the action
// stays armed; without an owner nothing is given.
TEST_F(AccionesEscalas, ElBotonDerechoParaDeNadarSinDesarmar) {
    AINadar nadar;
    ASSERT_EQ(nadar.Init(), 0);
    for (uint32_t situacion : {0u, 0x80u}) {
        estado.p.flagsSituacion = situacion;
        for (PoligonoSuelo* p : {&agua, &suelo, static_cast<PoligonoSuelo*>(nullptr)}) {
            info.poligono = p;
            EXPECT_EQ(Raton(nadar, 518).tipo, 76);
        }
        EXPECT_FALSE(nadar.TerminaConBotonDerecho(&comando));
    }
    EXPECT_EQ(Raton(nadar, 516).tipo, 0);
    panel.recibidas.clear();
    evento.tipo = 518;
    MensajeRaton m;
    m.evento = &evento;
    m.info = &info;
    nadar.OnRaton(m, nullptr);
    EXPECT_TRUE(panel.recibidas.empty());
    EXPECT_EQ(nadar.GetCursor(info, nullptr), IndiceCursor("Flecha"));
}

// The shots. Everything lies far out of range, so only a test that skips the world's interaction
// test can pass: the slingshot skips it while the panel's batch mode is on, the rifle only for a
// click on a bare point. A point shot needs no entity and no dummy under the pointer.
TEST_F(AccionesEscalas, LasArmasADistanciaDisparanAlBichoAlDummyOAlPunto) {
    comando.pos[0] = -100000;
    caja.flagsA = 0x200;
    Dummy dummy;
    dummy.bicho = &caja;
    dummy.poligono = &suelo;
    AIDispararTirachinas tirachinas;
    AIDispararRifleCorto rifle;
    ASSERT_EQ(tirachinas.Init(), 0);
    ASSERT_EQ(rifle.Init(), 0);
    struct Caso {
        AccionInterfaz* accion;
        Bicho* bajo;
        Dummy* dummy;
        bool suelo, lote, fusil;
        const char* cursor;
        int32_t orden;
    } casos[] = {
        {&tirachinas, &soldado, nullptr, true, true, false, "PtoMGen", 279},
        {&tirachinas, &soldado, nullptr, true, false, false, "NPtoMGen", 0},
        {&tirachinas, nullptr, &dummy, true, true, false, "PtoMGen", 281},
        {&tirachinas, nullptr, nullptr, true, true, false, "PtoMGen", 280},
        {&tirachinas, nullptr, nullptr, true, false, false, "NPtoMGen", 0},
        {&tirachinas, &caja, nullptr, true, true, false, "NPtoMGen", 0},
        {&tirachinas, nullptr, nullptr, false, true, false, "NPtoMGen", 0},
        {&rifle, &soldado, nullptr, true, true, true, "NPtoMGen", 0},
        {&rifle, nullptr, &dummy, true, true, true, "NPtoMGen", 0},
        {&rifle, nullptr, nullptr, true, true, true, "NPtoMGen", 250},
        {&rifle, nullptr, nullptr, true, false, true, "NPtoMGen", 0},
        {&rifle, nullptr, nullptr, true, true, false, "NPtoMGen", 0}, // no rifle capability
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << (c.accion == &rifle ? "rifle " : "tirachinas ")
                                        << (c.bajo ? c.bajo->GetNombreToken() : "-") << " " << (c.dummy != nullptr)
                                        << " " << c.suelo << " " << c.lote << " " << c.fusil);
        info.bicho = c.bajo;
        info.dummy = c.dummy;
        info.poligono = c.suelo ? &suelo : nullptr;
        panel.modoLote = c.lote ? 1 : 0;
        personaje.capacidades[1] = c.fusil ? 1u << 10 : 0;
        personaje.armaFusil = c.fusil ? 1 : 0;
        EXPECT_EQ(c.accion->GetCursor(info, &comando), IndiceCursor(c.cursor));
        const Orden o = Raton(*c.accion, 520);
        EXPECT_EQ(o.tipo, c.orden);
        if (o.tipo) {
            EXPECT_EQ(o.valor, 1);
        }
        if (o.tipo == 279) {
            EXPECT_EQ(o.GetRef<Bicho>(0), &soldado);
        } else if (o.tipo == 281) {
            EXPECT_EQ(o.GetRef<Dummy>(0), &dummy);
        } else if (o.tipo) {
            EXPECT_FLOAT_EQ(o.GetFloat(4), 50.0f);
            EXPECT_EQ(o.GetRef<PoligonoSuelo>(12), &suelo);
        }
    }
    EXPECT_TRUE(tirachinas.IsAplicable(&soldado, &comando));
    EXPECT_FALSE(rifle.IsAplicable(&caja, &comando));
    EXPECT_EQ(tirachinas.GetCursor(info, nullptr), IndiceCursor("NPtoMGen"));
    // Only the right button's watch order (Control held) is the rifle's; the slingshot has none.
    panel.modoLote = 1;
    EXPECT_EQ(Raton(tirachinas, 518, 2).tipo, 0);
    EXPECT_EQ(Raton(tirachinas, 514 + 3).tipo, 0);
    // While the owner aims, the right button keeps either weapon.
    for (AccionInterfaz* a : {static_cast<AccionInterfaz*>(&tirachinas), static_cast<AccionInterfaz*>(&rifle)}) {
        estado.p.flagsSituacion = 0x8000;
        EXPECT_FALSE(a->TerminaConBotonDerecho(&comando));
        estado.p.flagsSituacion = 0;
        EXPECT_TRUE(a->TerminaConBotonDerecho(&comando));
    }
    dummy.bicho = nullptr;
}

// The slingshot aims at the pointer's floor while the owner aims at the pointer, stands at no
// window and the floor is in its own sector; the rifle only where its cursor says it can shoot.
TEST_F(AccionesEscalas, LasArmasApuntanAlMoverElPuntero) {
    Bicho ventana("VENTANA1");
    AIDispararTirachinas tirachinas;
    AIDispararRifleCorto rifle;
    ASSERT_EQ(tirachinas.Init(), 0);
    ASSERT_EQ(rifle.Init(), 0);
    struct Caso {
        uint32_t situacion;
        PoligonoSuelo* pol;
        bool enVentana;
        int32_t orden;
    } casos[] = {
        {0x20000, &suelo, false, 16}, {0x20000, &agua, false, 16}, {0, &suelo, false, 0},
        {0x20000, &lejano, false, 0}, {0x20000, &suelo, true, 0},  {0x20000, nullptr, false, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.situacion << " " << c.enVentana);
        estado.p.flagsSituacion = c.situacion;
        info.poligono = c.pol;
        comando.ventana = c.enVentana ? &ventana : nullptr;
        const Orden o = Mueve(tirachinas);
        EXPECT_EQ(o.tipo, c.orden);
        if (o.tipo) {
            EXPECT_FLOAT_EQ(o.GetFloat(0), 80.0f);
            EXPECT_EQ(o.GetRef<PoligonoSuelo>(12), c.pol);
        }
        // Far out of range, the rifle's cursor refuses and it does not aim.
        comando.pos[0] = -100000;
        EXPECT_EQ(Mueve(rifle).tipo, 0);
        comando.pos[0] = 0;
    }
    comando.ventana = nullptr;
}

// Control alone and a right release on the floor: the rifle watches the zone when the owner's
// weapon in hand is ready, allowed and loaded (a crowd character always may), and the floor lies
// in its scenario or, at a window, in its dummy's.
TEST_F(AccionesEscalas, ElRifleVigilaLaZonaConControl) {
    Bicho ventana("VENTANA1");
    Dummy dummy;
    dummy.poligono = &lejano;
    AIDispararRifleCorto rifle;
    ASSERT_EQ(rifle.Init(), 0);
    struct Caso {
        uint32_t modificadores;
        bool chusma, lista;
        int32_t arma;
        uint32_t capacidad;
        PoligonoSuelo* pol;
        bool enVentana;
        int32_t orden;
    } casos[] = {
        {2, false, true, 3, 42, &suelo, false, 142}, {3, false, true, 3, 42, &suelo, false, 0},
        {0, false, true, 3, 42, &suelo, false, 0},   {2, false, false, 3, 42, &suelo, false, 0},
        {2, false, true, 3, 41, &suelo, false, 0},   {2, false, true, 1, 6, &suelo, false, 142},
        {2, false, true, 4, 41, &suelo, false, 142}, {2, false, true, 7, 24, &suelo, false, 142},
        {2, false, true, 7, 6, &suelo, false, 0},    {2, false, true, 5, 42, &suelo, false, 0},
        {2, true, false, 0, 0, &suelo, false, 142},  {2, false, true, 3, 42, &lejano, false, 0},
        {2, false, true, 3, 42, &lejano, true, 142}, {2, false, true, 3, 42, &suelo, true, 142},
        {2, false, true, 3, 42, nullptr, false, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.modificadores << " " << c.chusma << " " << c.lista << " " << c.arma << " "
                                        << c.capacidad << " " << (c.pol == &lejano) << " " << c.enVentana);
        comando.tipo = c.chusma ? uint32_t(TPB_CHUSMA) : 0u;
        estado.p.flagsObjetos = estado.p.flagsObjetos2 = 0;
        estado.p.flagsAcciones = c.lista ? 1 : 0;
        estado.tipoArmaPedido = c.arma;
        if (c.capacidad) estado.SetBit(c.capacidad);
        estado.p.municionPistola = estado.p.municionRifleCorto = estado.p.municionMetralleta =
            estado.p.municionBazooka = 1;
        info.poligono = c.pol;
        comando.ventana = c.enVentana ? &ventana : nullptr;
        comando.dummy = c.enVentana ? &dummy : nullptr;
        const Orden o = Raton(rifle, 518, c.modificadores);
        EXPECT_EQ(o.tipo, c.orden);
        if (o.tipo) {
            EXPECT_FLOAT_EQ(o.GetFloat(0), 80.0f);
            EXPECT_EQ(o.GetRef<PoligonoSuelo>(12), c.pol);
        }
    }
    // An empty weapon word refuses.
    comando.tipo = 0, comando.ventana = nullptr, comando.dummy = nullptr;
    estado.tipoArmaPedido = 3;
    estado.SetBit(42);
    estado.p.municionRifleCorto = 0;
    info.poligono = &suelo;
    EXPECT_EQ(Raton(rifle, 518, 2).tipo, 0);
}
