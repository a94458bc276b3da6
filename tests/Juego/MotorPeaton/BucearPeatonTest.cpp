// Under water, over a harbour basin and the diving scenario below it: falls into the water, the
// plunge, sinking under a load, dives toward a point and coming back up to swim.
#include "Juego/Geometria/SectoresFuente.h"
#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/RefinadorCamino.h"
#include "Juego/Caminos/TramoCamino.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/MotorPeaton/NombresAnimPeaton.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The surface: a quay, the basin and deep water east of it. Below the basin, the diving scenario: a flat bed and a bed
// that rises eastward, under water 200 deep.
const char* const kSuperficie = "NOMBRE SUPERFICIE\n"
                                "V 0 0\nV 300 0\nV 600 0\nV 0 300\nV 300 300\nV 600 300\nV 900 0\nV 900 300\n"
                                "POLIGONO 0 1 4 3 ALTURA 0 FLAGS TRANSITABLE\n"
                                "POLIGONO 1 2 5 4 ALTURA 0 SUELO 2 FLAGS TRANSITABLE\n"
                                "POLIGONO 2 6 7 5 ALTURA 0 SUELO 4 FLAGS TRANSITABLE\n";
const char* const kFondo = "NOMBRE FONDO\n"
                           "V 300 0\nV 450 0\nV 600 0\nV 300 300\nV 450 300\nV 600 300\n"
                           "POLIGONO 0 1 4 3 ALTURA 0 SUELO 2 FLAGS TRANSITABLE\n"
                           "POLIGONO 1 2 5 4 PLANO 0.2 0 -90 SUELO 2 FLAGS TRANSITABLE\n";
constexpr float kSuperficieFondo = 200.0f;
constexpr uint32_t kSobrecargado = 0x100000;

std::unique_ptr<TablaSectores> CargaDosSectores() {
    CargadorSectores cargador;
    if (cargador.Init(2) != 0) return nullptr;
    const std::vector<uint8_t> a = BytesSector(kSuperficie), b = BytesSector(kFondo);
    if (a.empty() || b.empty()) return nullptr;
    if (cargador.LoadSECDatos("DATA\\SUPERFICIE.SEC", a.data(), a.size(), 0) != 0) return nullptr;
    if (cargador.LoadSECDatos("DATA\\FONDO.SEC", b.data(), b.size(), 1) != 0) return nullptr;
    cargador.Finaliza(cargador.GetTabla());
    return cargador.SacaTabla();
}

class BucearPeaton : public ::testing::Test {
protected:
    void SetUp() override {
        tabla = CargaDosSectores();
        ASSERT_NE(tabla, nullptr);
        quay = tabla->GetSector(0)->GetPoligono(0);
        basin = tabla->GetSector(0)->GetPoligono(1);
        hondo = tabla->GetSector(0)->GetPoligono(2);
        lecho = tabla->GetSector(1)->GetPoligono(0);
        rampa = tabla->GetSector(1)->GetPoligono(1);
        ASSERT_TRUE(quay && basin && hondo && lecho && rampa);
        escenarios.escenarios = std::make_unique<Escenario[]>(2);
        escenarios.numEscenarios = 2;
        escenarios.escenarios[0].destinoBuceo = 1;
        escenarios.escenarios[1].modoSuperficie = Escenario::AGUA_ABSOLUTA;
        escenarios.escenarios[1].zSuperficie = kSuperficieFondo;
        mundo.tablaSectores = tabla.get();
        mundo.gestorEscenarios = &escenarios;
        anterior = g_Mundo;
        g_Mundo = &mundo;
        // A soldier's table of distances: 3 units a tick swimming under water.
        b.tipo = TPB_SOLDADO;
        b.bando = b.bandoOriginal = BANDO_ALEMAN;
        ASSERT_EQ(m.SetBicho(&b), 0);
        ASSERT_EQ(m.peticionAnim.Init(&b), 0);
        m.cargado = 1;
        RegistraBichos(mundo, {&b});
    }
    void TearDown() override {
        VaciaBichos(mundo);
        RegistroVolumenes::Destruye(b.zonaSeleccion);
        b.zonaSeleccion = nullptr;
        mundo.gestorEscenarios = nullptr;
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
    }
    void Pon(float x, float y, float z, PoligonoSuelo* p) {
        const float en[3] = {x, y, z};
        b.SetPosicionPoligono(en, p, 0);
    }
    // Swimming at rest at the surface of the basin.
    void Nadando(float x, float y) {
        Pon(x, y, 0, basin);
        m.actividad = 0;
        m.postura = 1;
        m.modoNado = 0;
        m.estadoFisico = m.estadoBicho = 5;
        m.SetEstado(141);
        m.estado = Motor::ESTADO_HECHO;
    }
    // Diving at rest in the diving scenario at (x, y, z).
    void Buceando(float x, float y, float z) {
        Nadando(x, y);
        const float punto[3] = {x, y, z};
        m.BucearEn(punto, 1, 0);
        ASSERT_EQ(m.estadoPeaton, 30);
        m.velVertical = 0;
        m.pasoMov.dx = m.pasoMov.dy = 0;
        m.velocidadMov[0] = m.velocidadMov[1] = 0;
    }
    void Pasos(int n) {
        for (int i = 0; i < n; i++) m.EjecutaPaso();
    }

    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo *quay = nullptr, *basin = nullptr, *hondo = nullptr, *lecho = nullptr, *rampa = nullptr;
    GestorEscenarios escenarios;
    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho b{"BUZO"};
    MotorPeaton m;
};

} // namespace

TEST_F(BucearPeaton, UnaCaidaAlAguaSumergeSoloDesdeAltoYConEscenarioDeBuceo) {
    // The demo's DISTANCIA_CAIDA_SUMERGIRSE is 150.
    MotorPeaton::distanciaCaidaSumergirse = 150.0f;
    const struct {
        const char* que;
        float alturaCaida, velVertical;
        bool conBuceo, directo;
        int32_t estadoPeaton, estadoFisico, sector;
        float velEntrada;
    } casos[] = {
        {"a short fall stays at the surface", 149, -20, true, false, 141, 5, 0, 0},
        {"no diving scenario below", 400, -20, false, false, 141, 5, 0, 0},
        {"a long fall plunges at 1.5 times its speed", 150, -20, true, false, 29, 6, 1, -30},
        {"the entry speed stops at 35", 400, -30, true, false, 29, 6, 1, -35},
        {"straight into the diving idle", 400, -20, true, true, 30, 6, 1, -30},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        escenarios.escenarios[0].destinoBuceo = c.conBuceo ? 1 : -1;
        Pon(400, 150, 0, basin);
        m.actividad = 13;
        m.postura = 2;
        m.modoNado = 0;
        m.estadoFisico = m.estadoBicho = 1;
        m.SetEstado(135);
        m.alturaCaida = c.alturaCaida;
        m.velVertical = c.velVertical;
        m.deCabeza = 1;
        m.SetMarcaSalto(true);
        m.CaidaAlAgua(c.directo);
        EXPECT_EQ(m.estadoPeaton, c.estadoPeaton);
        EXPECT_EQ(m.estadoFisico, c.estadoFisico);
        EXPECT_EQ(b.poligono->GetSector()->GetIndice(), c.sector);
        EXPECT_FALSE(m.IsMarcaSalto());
        if (c.sector == 0) {
            EXPECT_EQ(m.postura, 1);
            EXPECT_EQ(m.velVertical, 0.0f);
            EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
        } else {
            EXPECT_EQ(m.actividad, 10);
            EXPECT_FLOAT_EQ(m.velVertical, c.velEntrada);
            EXPECT_EQ(m.marcaCaidaAgua, 1);
            EXPECT_EQ(m.nadarAlLlegar, c.directo ? 0 : 1);
            // A headfirst plunge points the body straight down.
            if (!c.directo) {
                EXPECT_FLOAT_EQ(m.inclinacion, -1.5706218f);
            }
        }
    }
}

TEST_F(BucearPeaton, ElChapuzonSeFrenaSubeYSaleANadar) {
    // Dropped in at 120 going down 10 a tick: the speed decays by 0.7 a tick until below 0.1.
    Pon(350, 150, 120, basin);
    m.actividad = 0;
    m.postura = 1;
    m.sectorSuperficie = 0;
    m.nadarAlLlegar = 1;
    m.marcaCaidaAgua = 1;
    const float punto[3] = {350, 150, 120};
    m.EntraBuceoCaida(punto, lecho, 0, -10.0f);
    ASSERT_EQ(m.estadoPeaton, 29);
    float previa = m.velVertical, z = b.pos[2];
    int ticks = 0;
    while (m.estadoPeaton == 29 && ticks < 100) {
        m.EjecutaPaso();
        ticks++;
        if (m.estadoPeaton != 29) break;
        EXPECT_NEAR(b.pos[2], z + previa, 1e-4f);
        EXPECT_NEAR(m.velVertical, previa * 0.7f, 1e-5f);
        previa = m.velVertical, z = b.pos[2];
    }
    // -10 x 0.7^n reaches below 0.1 in size after 13 ticks; deep below the surface it rises.
    EXPECT_EQ(ticks, 13);
    EXPECT_EQ(m.estadoPeaton, 34);
    EXPECT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
    EXPECT_FLOAT_EQ(m.puntoDestino[2], kSuperficieFondo);
    EXPECT_EQ(m.poligonoAccion(), basin);
    // It rises 3 a tick and never passes the surface, then swims in the basin above.
    int subida = 0;
    while (m.estadoPeaton == 34 && subida < 200) {
        m.EjecutaPaso();
        subida++;
        if (m.estadoPeaton == 34) {
            EXPECT_LE(b.pos[2], kSuperficieFondo);
        }
    }
    EXPECT_LT(subida, 60);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(b.poligono, basin);
    EXPECT_EQ(m.estadoFisico, 5);
    EXPECT_EQ(m.postura, 1);
    EXPECT_EQ(m.marcaCaidaAgua, 0);
}

TEST_F(BucearPeaton, SubirSaleEnSeguidaADosDeLaSuperficieOMenos) {
    const struct {
        float z;
        bool sube;
    } casos[] = {{kSuperficieFondo - 2.0f, false}, {kSuperficieFondo - 1.0f, false}, {kSuperficieFondo - 2.5f, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.z);
        Buceando(400, 150, 100);
        b.pos[2] = c.z;
        const float punto[3] = {400, 150, 0};
        m.SubirYNadarA(punto, 0);
        EXPECT_EQ(m.estadoPeaton == 34, c.sube);
        EXPECT_EQ(m.estado, c.sube ? Motor::ESTADO_EN_CURSO : Motor::ESTADO_HECHO);
        // Surfacing at once swims in the basin above.
        EXPECT_EQ(b.poligono, c.sube ? lecho : basin);
        EXPECT_EQ(m.estadoFisico, c.sube ? 6 : 5);
    }
    // Coming up where it is, without swimming: the dive goes on at the surface.
    Buceando(400, 150, 150);
    m.SubirAqui();
    EXPECT_EQ(m.estadoPeaton, 34);
    Pasos(30);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(m.actividad, 10);
    EXPECT_EQ(b.poligono, lecho);
    EXPECT_FLOAT_EQ(b.pos[2], kSuperficieFondo);
    // No surface polygon above the point: refused.
    Buceando(400, 150, 100);
    const float fuera[3] = {1200, 150, 0};
    m.SubirYNadarA(fuera, 0);
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
}

TEST_F(BucearPeaton, BucearEnEntraAlMenosVeinteSobreElFondo) {
    const struct { float z, entrada; } casos[] = {{5, 20}, {-10, 20}, {20, 20}, {30, 30}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.z);
        Nadando(400, 150);
        const float punto[3] = {400, 150, c.z};
        m.BucearEn(punto, 1, -2.0f);
        EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
        EXPECT_EQ(m.estadoPeaton, 30);
        EXPECT_EQ(m.estadoFisico, 6);
        EXPECT_EQ(b.poligono, lecho);
        EXPECT_FLOAT_EQ(b.pos[2], c.entrada);
        // Entering head down.
        EXPECT_FLOAT_EQ(m.inclinacion, 3.1415927f);
    }
    // Not over the diving scenario's floor: refused.
    Nadando(400, 150);
    const float fuera[3] = {100, 150, 50};
    m.BucearEn(fuera, 1, 0);
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
}

TEST_F(BucearPeaton, CargadoSeHundeYResbalaHastaQueLoSueltan) {
    // On the flat bed: down 1.3 a tick to the floor, and back to the diving idle when unloaded.
    Buceando(400, 150, 30);
    b.flagsEstado |= kSobrecargado;
    m.EjecutaPaso();
    EXPECT_EQ(m.estadoPeaton, 33);
    EXPECT_FLOAT_EQ(m.velVertical, 1.3f);
    EXPECT_FLOAT_EQ(b.pos[2], 30.0f);
    m.EjecutaPaso();
    EXPECT_TRUE(m.IsHundiendose());
    EXPECT_NEAR(b.pos[2], 28.7f, 1e-4f);
    Pasos(40);
    EXPECT_FLOAT_EQ(b.pos[2], 0.0f);
    EXPECT_FLOAT_EQ(b.pos[0], 400.0f);
    b.flagsEstado &= ~kSobrecargado;
    m.EjecutaPaso();
    EXPECT_EQ(m.estadoPeaton, 30);
    EXPECT_FALSE(m.IsHundiendose());
    // On the bed that rises eastward the body slides west, half a unit a tick, on the floor.
    Buceando(540, 150, 30);
    b.flagsEstado |= kSobrecargado;
    // 38 down to the floor at 18 first.
    Pasos(20);
    const float x0 = b.pos[0];
    Pasos(4);
    EXPECT_NEAR(b.pos[0], x0 - 2.0f, 1e-3f);
    EXPECT_NEAR(b.pos[2], rampa->GetAlturaEn(b.pos[0], b.pos[1]), 1e-3f);
    b.flagsEstado &= ~kSobrecargado;
}

TEST_F(BucearPeaton, BucearAUnPuntoLlegaYQuedaQuieto) {
    Buceando(350, 150, 50);
    const float punto[3] = {400, 150, 90};
    m.BucearA(punto, 3.0f);
    ASSERT_EQ(m.estadoPeaton, 31);
    int ticks = 0;
    while (m.estadoPeaton == 31 && ticks < 100) {
        m.EjecutaPaso();
        ticks++;
    }
    EXPECT_EQ(m.estadoPeaton, 30);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(m.velVertical, 0.0f);
    const float dx = b.pos[0] - punto[0], dz = b.pos[2] - punto[2];
    EXPECT_LT(dx * dx + dz * dz, 3.0f * 3.0f + 4.0f);
    // Overloaded on the way: it sinks instead.
    Buceando(350, 150, 50);
    m.BucearA(punto, 3.0f);
    b.flagsEstado |= kSobrecargado;
    m.EjecutaPaso();
    EXPECT_EQ(m.estadoPeaton, 33);
    b.flagsEstado &= ~kSobrecargado;
}

TEST_F(BucearPeaton, BucearPorUnaPiernaAcabaAlEntrarEnSuPoligono) {
    // From the flat bed toward a point over the rising bed: the dive ends as it enters the end
    // polygon, or at a target short of it; another polygon on the way only turns the diver.
    AristaPoligono* borde = nullptr;
    for (int32_t i = 0; i < rampa->GetNumAristas(); i++)
        if (rampa->GetArista(i)->vecino == lecho) borde = rampa->GetArista(i);
    ASSERT_NE(borde, nullptr);
    struct Caso {
        const char* que;
        float x;
        bool llegaARampa;
        float xMin, xMax;
    } casos[] = {
        {"into the end polygon", 520, true, 450, 453.1f},
        {"a target short of it", 420, false, 418, 422},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Buceando(350, 150, 50);
        const float punto[3] = {c.x, 150, 60};
        m.BucearAExt(punto, rampa, borde, 3.0f);
        ASSERT_EQ(m.estadoPeaton, 32);
        EXPECT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
        int ticks = 0;
        while (m.estado == Motor::ESTADO_EN_CURSO && ticks++ < 200) m.EjecutaPaso();
        EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
        EXPECT_EQ(m.estadoPeaton, 141);
        EXPECT_EQ(m.actividad, 10);
        EXPECT_EQ(b.poligono, c.llegaARampa ? rampa : lecho);
        EXPECT_GE(b.pos[0], c.xMin);
        EXPECT_LE(b.pos[0], c.xMax);
        EXPECT_GT(b.pos[2], 50.0f);
    }
    // A leg ending in a polygon the dive does not reach next: it turns without moving.
    Buceando(350, 150, 50);
    const float lejos[3] = {520, 150, 60};
    m.BucearAExt(lejos, hondo, borde, 3.0f);
    m.EjecutaPaso();
    const float x = b.pos[0];
    int ticks = 0;
    while (m.estado == Motor::ESTADO_EN_CURSO && b.poligono == lecho && ticks++ < 60) m.EjecutaPaso();
    EXPECT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
    EXPECT_EQ(b.poligono, lecho);
    EXPECT_GT(b.pos[0], x);
    EXPECT_LT(b.pos[0], 450.0f);
    // Refused on foot; overloaded it sinks at once.
    Nadando(350, 150);
    m.BucearAExt(lejos, rampa, borde, 3.0f);
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
    Buceando(350, 150, 50);
    b.flagsEstado |= kSobrecargado;
    m.BucearAExt(lejos, rampa, borde, 3.0f);
    EXPECT_EQ(m.estadoPeaton, 33);
    m.BucearA(lejos, 3.0f);
    EXPECT_EQ(m.estadoPeaton, 33);
    b.flagsEstado &= ~kSobrecargado;
}

TEST_F(BucearPeaton, ElSeguidorBuceaPorLaLineaDeProfundidad) {
    // A leg under water from the flat bed across onto the rising bed: the follower in
    // three-dimensional mode dives along the entry's edge, then to the end point, each at the depth
    // line's height (never less than 0.3 above the point).
    AristaPoligono* borde = nullptr;
    for (int32_t i = 0; i < lecho->GetNumAristas(); i++)
        if (lecho->GetArista(i)->vecino == rampa) borde = lecho->GetArista(i);
    ASSERT_NE(borde, nullptr);
    Buceando(350, 150, 50);
    TramoCamino t;
    ASSERT_EQ(t.SetNumEntradas(2), 0);
    t.cabeza.objeto = lecho;
    const float inicio[3] = {350, 150, 50}, punto[3] = {460, 150, 40}, fin[3] = {520, 150, 60};
    std::memcpy(t.inicio, inicio, sizeof inicio);
    std::memcpy(t.fin, fin, sizeof fin);
    t.poligonoFin = rampa;
    t.segmentos[0].nodo.objeto = rampa;
    t.segmentos[0].arista = borde;
    std::memcpy(t.segmentos[0].punto, punto, sizeof punto);
    b.motor = &m;
    RefinadorCamino r;
    ASSERT_EQ(r.SetBicho(&b), 0);
    r.SetTramo(&t);
    r.velocidad = 3.0f;
    r.Inicia(0, 0x4);
    EXPECT_EQ(r.estado, RefinadorCamino::SIGUIENDO);
    EXPECT_EQ(m.estadoPeaton, 32);
    // The line from the start aims at the end, seen higher than the entry's point.
    EXPECT_EQ(r.indiceObjetivoPerfil, 2u);
    EXPECT_NEAR(m.puntoDestino[2], 50 + 110 * 10.0f / 170, 1e-3f);
    int ticks = 0;
    while (m.estadoPeaton == 32 && ticks++ < 100) {
        m.EjecutaPaso();
        r.Actualiza();
    }
    EXPECT_EQ(m.estadoPeaton, 31);
    EXPECT_EQ(b.poligono, rampa);
    EXPECT_NEAR(m.puntoDestino[2], 60.3f, 1e-4f);
    while (r.estado == RefinadorCamino::SIGUIENDO && ticks++ < 200) {
        m.EjecutaPaso();
        r.Actualiza();
    }
    EXPECT_EQ(r.estado, RefinadorCamino::LLEGADO);
    EXPECT_EQ(m.estadoPeaton, 30);
    EXPECT_NEAR(b.pos[0], 520, 3.0f);
    b.motor = nullptr;
}

TEST_F(BucearPeaton, UnGrabadoAMitadDeSubidaSigueIgual) {
    Buceando(400, 150, 150);
    const float punto[3] = {400, 150, 0};
    m.SubirYNadarA(punto, 0);
    ASSERT_EQ(m.estadoPeaton, 34);
    m.pararBuceo = m.marcaCaidaAgua = 1;
    m.velNadoRapido = 4.5f, m.velNadoAtras = -1.5f;
    m.sectorSuperficie = 0;
    m.listoPausa = m.ladoDesplazar = m.hundirCuerpo = 1;
    m.corrienteAgua = 0.35f;
    m.aguaProfunda = 1;
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(m.Serializa(1, &w), 0);
    MotorPeaton n;
    auto r = Lector(BytesEscritos(w));
    ASSERT_EQ(n.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(n.estadoPeaton, 34);
    EXPECT_EQ(n.poligonoAccion(), basin);
    for (int i = 0; i < 3; i++) EXPECT_EQ(n.puntoAccion[i], m.puntoAccion[i]);
    EXPECT_EQ(n.nadarAlLlegar, 1);
    EXPECT_EQ(n.pararBuceo, 1);
    EXPECT_EQ(n.marcaCaidaAgua, 1);
    EXPECT_EQ(n.velNadoRapido, 4.5f);
    EXPECT_EQ(n.velNadoAtras, -1.5f);
    EXPECT_EQ(n.sectorSuperficie, 0);
    EXPECT_EQ(n.listoPausa, 1);
    EXPECT_EQ(n.ladoDesplazar, 1);
    EXPECT_EQ(n.hundirCuerpo, 1);
    EXPECT_EQ(n.corrienteAgua, 0.35f);
    EXPECT_EQ(n.aguaProfunda, 1);
}

namespace {

// Falling from a height over a polygon of the surface, in the given falling state.
void Cae(MotorPeaton& m, Bicho& b, PoligonoSuelo* p, float x, float z, int32_t estado) {
    const float en[3] = {x, 150, z};
    b.SetPosicionPoligono(en, p, 0);
    m.actividad = 13;
    m.tipoSalto = 1;
    m.postura = 2;
    m.modoNado = 0;
    m.estadoFisico = m.estadoBicho = 8;
    m.alturaCaida = z;
    m.velVertical = 0;
    m.velocidadMov[0] = m.velocidadMov[1] = 0;
    m.poligonoAterrizaje = nullptr;
    m.aterrizajeSuave = 0;
    m.SetEstado(estado);
    m.estado = Motor::ESTADO_EN_CURSO;
}

int PasosHasta(MotorPeaton& m, int32_t mientras, int tope = 100) {
    int n = 0;
    while (m.estadoPeaton == mientras && n < tope) {
        m.EjecutaPaso();
        n++;
    }
    return n;
}

} // namespace

TEST_F(BucearPeaton, UnaCaidaAterrizaEnElSueloOEnElAgua) {
    MotorPeaton::distanciaCaidaSumergirse = 150.0f;
    const struct {
        const char* que;
        int32_t estadoCaida;
        bool agua;
        float z;
        int32_t estadoPeaton, estadoFisico, sector;
    } casos[] = {
        {"onto the quay", 133, false, 100, 137, 1, 0},
        {"into the basin from low", 133, true, 100, 141, 5, 0},
        {"into the basin from high", 133, true, 300, 29, 6, 1},
        {"headfirst into the basin", 135, true, 300, 29, 6, 1},
        {"headfirst onto the quay lands on it", 135, false, 100, 137, 1, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        Cae(m, b, c.agua ? basin : quay, c.agua ? 400.0f : 150.0f, c.z, c.estadoCaida);
        const int n = PasosHasta(m, c.estadoCaida);
        EXPECT_LT(n, 100);
        EXPECT_EQ(m.estadoPeaton, c.estadoPeaton);
        EXPECT_EQ(m.estadoFisico, c.estadoFisico);
        EXPECT_EQ(b.poligono->GetSector()->GetIndice(), c.sector);
        EXPECT_EQ(m.poligonoAterrizaje, nullptr);
        if (c.sector == 0) {
            // Standing or swimming on the floor it fell onto.
            EXPECT_FLOAT_EQ(b.pos[2], 0.0f);
            EXPECT_EQ(m.actividad, 0);
            EXPECT_EQ(m.velVertical, 0.0f);
        }
        if (c.estadoPeaton == 137) {
            // Nobody's ally lands softly; its animation started a tick before touching down.
            EXPECT_EQ(m.peticionAnim.anim, GetIdAnimPeaton(ANP_SALTO_BARANDA_T4));
            EXPECT_EQ(m.aterrizajeSuave, 0);
        }
    }
}

TEST_F(BucearPeaton, LaCaidaAcelera3PorTick) {
    Cae(m, b, quay, 150, 100, 133);
    float z = b.pos[2];
    for (int i = 1; i <= 6; i++) {
        m.EjecutaPaso();
        // Each tick falls by the speed it had, which grows by 3.
        EXPECT_FLOAT_EQ(b.pos[2], z - 3.0f * float(i - 1));
        EXPECT_FLOAT_EQ(m.velVertical, -3.0f * float(i));
        z = b.pos[2];
    }
}

TEST_F(BucearPeaton, UnCuerpoMuertoCaeYQuedaTendido) {
    Cae(m, b, quay, 150, 40, 2);
    m.actividad = 14;
    const int n = PasosHasta(m, 2);
    EXPECT_LT(n, 20);
    EXPECT_EQ(m.estadoPeaton, 1);
    EXPECT_TRUE(m.IsTendido());
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_FLOAT_EQ(b.pos[2], 0.0f);
    EXPECT_EQ(b.poligono, quay);
}

namespace {

// Keeps the impact messages its entity receives.
class ComporImpactos : public Compor {
public:
    void Mensaje(int32_t evento, intptr_t parametro) override {
        if (evento != 5 || !parametro) return;
        const MensajeImpacto& m = *reinterpret_cast<const MensajeImpacto*>(parametro);
        tipos.push_back(m.plantilla ? m.plantilla->datos.tipo : -1);
        for (int i = 0; i < 3; i++) pos[i] = m.pos[i];
        poligono = m.poligono;
    }
    std::vector<int32_t> tipos;
    float pos[3] = {};
    PoligonoSuelo* poligono = nullptr;
};

} // namespace

TEST_F(BucearPeaton, SoloUnAliadoSeHaceDanoAlCaer) {
    // An ally with no safe height of its own is hurt by any fall: "CAIDA_GRANDE", and its behaviour
    // gets an impact message with template 23 where it lands. Anyone else lands softly, unwarned.
    const struct {
        int32_t bando;
        bool duro;
    } casos[] = {{BANDO_ALIADO, true}, {BANDO_ALEMAN, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.bando);
        ComporImpactos compor;
        b.compor = &compor;
        b.bando = b.bandoOriginal = c.bando;
        Cae(m, b, quay, 150, 100, 133);
        PasosHasta(m, 133);
        EXPECT_EQ(m.estadoPeaton, 137);
        EXPECT_EQ(m.peticionAnim.anim, GetIdAnimPeaton(c.duro ? ANP_CAIDA_GRANDE : ANP_SALTO_BARANDA_T4));
        if (c.duro) {
            ASSERT_EQ(compor.tipos.size(), 1u);
            EXPECT_EQ(compor.tipos[0], 23);
            EXPECT_FLOAT_EQ(compor.pos[0], 150.0f);
            EXPECT_EQ(compor.poligono, quay);
        } else {
            EXPECT_TRUE(compor.tipos.empty());
        }
        b.compor = nullptr;
    }
    b.bando = b.bandoOriginal = BANDO_ALEMAN;
}

TEST_F(BucearPeaton, UnaCaidaHaciaUnPuntoAterrizaJustoEnEl) {
    // Thrown 25 a tick east from the quay toward a point of the basin or of the quay itself.
    const struct {
        bool agua;
        float x;
        int32_t estadoPeaton, estadoFisico;
    } casos[] = {{true, 400, 141, 5}, {false, 250, 137, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.x);
        Cae(m, b, quay, 150, 60, 134);
        m.velocidadMov[0] = 25;
        m.puntoDestino[0] = c.x, m.puntoDestino[1] = 150, m.puntoDestino[2] = 0;
        m.poligonoAterrizaje = c.agua ? basin : quay;
        const int n = PasosHasta(m, 134);
        EXPECT_LT(n, 100);
        EXPECT_EQ(m.estadoPeaton, c.estadoPeaton);
        EXPECT_EQ(m.estadoFisico, c.estadoFisico);
        EXPECT_EQ(b.poligono, c.agua ? basin : quay);
        EXPECT_FLOAT_EQ(b.pos[0], c.x);
        EXPECT_FLOAT_EQ(b.pos[2], 0.0f);
        EXPECT_EQ(m.poligonoAterrizaje, nullptr);
    }
}

TEST_F(BucearPeaton, UnCuerpoEnElAguaDerivaSeHundeOReposa) {
    const auto flota = [&](PoligonoSuelo* p, float x, float z) {
        const float en[3] = {x, 150, z};
        b.SetPosicionPoligono(en, p, 0);
        m.actividad = 14;
        m.SetEstado(8);
        m.estado = Motor::ESTADO_EN_CURSO;
        m.corrienteAgua = 1;
        m.velVertical = 0;
        m.tendido = 0;
        m.aguaProfunda = p->tipoSuelo == 4;
    };
    // On the shore it rests at once.
    basin->tipoSuelo = 3;
    flota(basin, 400, 0);
    m.EjecutaPaso();
    basin->tipoSuelo = 2;
    EXPECT_EQ(m.estadoPeaton, 1);
    EXPECT_TRUE(m.IsTendido());
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    // In deep water it sinks 0.05 faster each tick, never beyond 1.5 a tick, down to the floor.
    flota(hondo, 750, 60);
    float z = b.pos[2];
    for (int i = 1; i <= 40; i++) {
        m.EjecutaPaso();
        EXPECT_NEAR(z - b.pos[2], std::min(0.05f * float(i - 1), 1.5f), 1e-4f);
        z = b.pos[2];
    }
    EXPECT_EQ(m.estadoPeaton, 8);
    PasosHasta(m, 8, 200);
    EXPECT_EQ(m.estadoPeaton, 1);
    EXPECT_FLOAT_EQ(b.pos[2], 0.0f);
    // Still water at the surface: the body stays and comes to rest as the current fades.
    flota(basin, 400, 0);
    const int n = PasosHasta(m, 8);
    EXPECT_EQ(m.estadoPeaton, 1);
    EXPECT_GE(n, 19);
    EXPECT_LE(n, 21);
    EXPECT_FLOAT_EQ(b.pos[0], 400.0f);
}

TEST_F(BucearPeaton, UnGolpeEmpujaCadaVezMenosYAcabaTendidoOFlotando) {
    const struct {
        bool agua;
        float x;
        int32_t estadoFinal;
    } casos[] = {{false, 150, 1}, {true, 400, 8}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.x);
        const float en[3] = {c.x, 150, 0};
        b.SetPosicionPoligono(en, c.agua ? basin : quay, 0);
        m.actividad = 14;
        m.desactivado = 0;
        m.tendido = 0;
        m.velocidadMov[0] = 8, m.velocidadMov[1] = 0;
        m.framesAnim = 10;
        m.SetEstado(5);
        m.EjecutaPaso();
        EXPECT_EQ(m.estadoPeaton, 4);
        EXPECT_EQ(m.framesEmpuje, 10);
        EXPECT_TRUE(m.desactivado);
        // The first tick moves 8 x (9/10)^3 on dry ground.
        if (c.estadoFinal == 1) {
            EXPECT_NEAR(b.pos[0], c.x + 8 * 0.729f, 1e-3f);
        }
        int n = 0;
        while (m.estadoPeaton == 4 && n < 50) {
            m.EjecutaPaso();
            n++;
        }
        EXPECT_EQ(m.estadoPeaton, c.estadoFinal);
        if (c.estadoFinal == 1) {
            EXPECT_TRUE(m.IsTendido());
            // The whole push: 8 x (9/10)^3 at the start, then 8 x (k/10)^3 for k = 9 down to 1.
            EXPECT_NEAR(b.pos[0], c.x + 8 * (0.729f + 2.025f), 1e-2f);
        } else {
            // In water the body floats dead, drifting.
            EXPECT_FLOAT_EQ(m.corrienteAgua, 1.0f);
            EXPECT_EQ(m.aguaProfunda, 0);
        }
    }
}

TEST_F(BucearPeaton, UnCuerpoLanzadoVuelaSobreLaOrillaQueUnGolpeNoCruza) {
    // From 285 on the quay pushed 10 a tick east: a knock-back stays on dry ground, a body thrown by
    // an explosion flies on into the basin and floats there.
    const struct {
        int32_t estado;
        int32_t estadoFinal;
        bool enAgua;
    } casos[] = {{4, 1, false}, {7, 8, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.estado);
        Pon(285, 150, 0, quay);
        m.actividad = 14;
        m.tendido = 0;
        m.empuje[0] = 10, m.empuje[1] = 0;
        m.framesEmpuje = 10;
        m.framesAnim = 9;
        m.velVertical = -1;
        m.explosionRecibida = &b;
        m.SetEstado(c.estado);
        int n = 0;
        while (m.estadoPeaton == c.estado && n < 50) {
            m.EjecutaPaso();
            n++;
        }
        EXPECT_EQ(m.estadoPeaton, c.estadoFinal);
        EXPECT_EQ(b.poligono, c.enAgua ? basin : quay);
        EXPECT_EQ(b.pos[0] > 300, c.enAgua);
        EXPECT_FLOAT_EQ(b.pos[2], 0.0f); // gravity never takes it below the floor
        EXPECT_EQ(m.explosionRecibida, nullptr);
    }
}

TEST_F(BucearPeaton, AtrapadoPorUnaExplosionEsperaSusFotogramas) {
    // Without an animation set the explosion lasts one frame: the body is never thrown, and a hit
    // body is not either; the count runs down to zero and stays.
    for (uint8_t golpeado : {0, 1}) {
        SCOPED_TRACE(int(golpeado));
        Pon(150, 150, 0, quay);
        m.actividad = 14;
        m.golpeado = golpeado;
        m.framesAnim = 3;
        m.SetEstado(6);
        for (int i = 0; i < 5; i++) m.EjecutaPaso();
        EXPECT_EQ(m.estadoPeaton, 6);
        EXPECT_EQ(m.framesAnim, 0);
        EXPECT_FLOAT_EQ(b.pos[0], 150.0f);
    }
    m.golpeado = 0;
}

TEST_F(BucearPeaton, QuienEmpiezaBajoElAguaEmpiezaBuceando) {
    // The diving scenario leads back up to the surface: a character starting there dives.
    escenarios.escenarios[1].destinoSalidaBuceo = 0;
    const struct {
        const char* que;
        bool abajo;
        int32_t actividad, estadoFisico;
    } casos[] = {
        {"on the diving bed", true, 10, 6},
        {"in the basin at the surface", false, 0, 5},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        Pon(400, 150, c.abajo ? 50 : 0, c.abajo ? lecho : basin);
        m.actividad = 0;
        m.Activa();
        EXPECT_EQ(m.actividad, c.actividad);
        EXPECT_EQ(m.estadoFisico, c.estadoFisico);
        EXPECT_EQ(m.modoNado, c.abajo ? 1 : 0);
    }
}

TEST_F(BucearPeaton, ColocadoEnElAguaQuedaBuceandoQuieto) {
    Nadando(400, 150);
    const float punto[3] = {420, 150, 60};
    ASSERT_TRUE(m.SetDestino(lecho, punto, 0, 1, 6));
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(m.estadoPeaton, 30);
    EXPECT_EQ(m.estadoFisico, 6);
    EXPECT_EQ(b.poligono, lecho);
    EXPECT_FLOAT_EQ(b.pos[0], 420);
    EXPECT_FLOAT_EQ(b.pos[2], 60);
    // Dry ground is refused with the check.
    EXPECT_FALSE(m.SetDestino(quay, punto, 0, 1, 6));
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
}

// The diving control: off, the steering does nothing; started, thrust moves the diver along its
// heading up to the forward speed, a turn follows the control's turn speed, rising moves the
// vertical speed by 0.2 up to 2; an overloaded diver sinks instead; cleared, it is off again.
TEST_F(BucearPeaton, ElMandoDeBuceoPropulsaGiraYSube) {
    Buceando(350, 150, 50);
    m.acel = 0.5f;
    m.SetFlagsMovimiento(0x1);
    EXPECT_EQ(m.avanceBuceo(), 0);
    EXPECT_EQ(m.estadoPeaton, 30);

    ASSERT_TRUE(m.SetVelocidadVehiculo(4 * kUnGrado, 3.0f, -1.5f, 0, 0));
    EXPECT_FALSE(m.SetVelocidadVehiculo(4 * kUnGrado, 3.0f, -1.5f, 0, 0)) << "already on";
    EXPECT_FLOAT_EQ(m.velNadoRapido, 3.0f);
    EXPECT_FLOAT_EQ(m.velNadoAtras, -1.5f);
    const float x0 = b.pos[0], y0 = b.pos[1];
    for (int i = 0; i < 20; i++) {
        m.SetFlagsMovimiento(0x1);
        EXPECT_EQ(m.avanceBuceo(), 1);
        m.EjecutaPaso();
        m.mandos[0] = m.mandos[1] = m.mandos[2] = 0;
    }
    // Heading 0 is +y: it moved along y, at most 3 a tick.
    EXPECT_NEAR(b.pos[0], x0, 1e-3f);
    EXPECT_GT(b.pos[1], y0 + 10.0f);
    EXPECT_LE(b.pos[1], y0 + 60.0f + 1e-3f);

    const uint32_t rumbo = b.angulo;
    m.SetFlagsMovimiento(0x4);
    EXPECT_EQ(m.giroBuceo(), 1);
    EXPECT_EQ(m.velAngular, 4 * kUnGrado);
    m.SetFlagsMovimiento(0x8);
    EXPECT_EQ(m.velAngular, 0u - 4 * kUnGrado);
    m.EjecutaPaso();
    EXPECT_NE(b.angulo, rumbo);

    m.velVertical = 1.9f;
    m.SetFlagsMovimiento(0x10);
    EXPECT_FLOAT_EQ(m.velVertical, 2.0f);
    m.SetFlagsMovimiento(0x20);
    EXPECT_FLOAT_EQ(m.velVertical, 1.8f);
    EXPECT_EQ(m.subidaBuceo(), 1);

    b.flagsEstado |= kSobrecargado;
    m.SetFlagsMovimiento(0x1);
    EXPECT_EQ(m.estadoPeaton, 33);
    EXPECT_FLOAT_EQ(m.velVertical, 1.3f);
    b.flagsEstado &= ~kSobrecargado;

    EXPECT_TRUE(m.TestAndClearFlag10());
    EXPECT_FALSE(m.TestAndClearFlag10());
    Buceando(350, 150, 50);
    m.mandos[2] = 0;
    const float vertical = m.velVertical;
    m.SetFlagsMovimiento(0x10);
    EXPECT_EQ(m.subidaBuceo(), 0);
    EXPECT_FLOAT_EQ(m.velVertical, vertical);
}

// The water test: a diver at depth on water goes into the diving idle at once (state 30, half a
// degree of turn a tick); on the quay, or swimming at the surface, it is the terrain update.
TEST_F(BucearPeaton, LaPruebaDeAguaSumergeAlBuceadorEnSeguida) {
    Nadando(350, 150);
    m.actividad = 10;
    m.modoNado = 1;
    m.giroBuceoPaso = 0;
    m.CompruebaAgua();
    EXPECT_EQ(m.estadoPeaton, 30);
    EXPECT_EQ(m.estadoBicho, 6);
    EXPECT_EQ(m.giroBuceoPaso, kUnGrado / 2);
    EXPECT_EQ(m.listo, 0);
    Nadando(350, 150);
    m.CompruebaAgua();
    EXPECT_EQ(m.estadoBicho, 5);
    EXPECT_NE(m.estadoPeaton, 30);
    Pon(100, 150, 0, quay);
    m.CompruebaAgua();
    EXPECT_EQ(m.estadoBicho, 1);
}

// A special polygon (flag 0x8000 or 0x20000) counts unless the pedestrian hangs or dives.
TEST_F(BucearPeaton, PoligonoEspecialSalvoColgadoOBuceando) {
    Pon(100, 150, 0, quay);
    const uint32_t flags = quay->flags;
    struct Caso {
        uint32_t flag;
        int32_t actividad;
        bool especial;
    };
    for (const Caso& c : {Caso{0, 0, false}, Caso{0x8000, 0, true}, Caso{0x20000, 0, true}, Caso{0x8000, 5, false},
                          Caso{0x8000, 6, false}, Caso{0x20000, 10, false}, Caso{0x20000, 3, true}}) {
        quay->flags = flags | c.flag;
        m.actividad = c.actividad;
        EXPECT_EQ(m.IsEnPoligonoEspecial(), c.especial) << c.flag << " " << c.actividad;
    }
    quay->flags = flags;
}
