// Getting into a compartment and out of it: the exit-mode table, the search round the container,
// land before water, the forced final angle, the approach point and the saved form.
#include "Juego/Geometria/SectoresFuente.h"

#include "ConstructorDatos/EscritorRepresentaciones.h"
#include "ConstructorDatos/Ordenes.h"
#include "comun/FicherosTemporales.h"

#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/CacheDefinicionesAnimacion.h"
#include "Juego/Animacion/FuenteModelosMotor.h"
#include "Juego/Animacion/GestorRepresentaciones.h"
#include "Juego/Animacion/GraficosAnimacion.h"
#include "Juego/Animacion/Representacion.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/InteraccionBicho.h"
#include "Juego/Bichos/TipoAproximacion.h"
#include "Juego/Caminos/TiposMovimiento.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Motores/MotorPuntos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/ColisionCilindro.h"

#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Land west of x 0, deep water east of it, both at height 0; a bare rock (ground kind 7) far north.
const char* const kMuelle = "VERSION 0\n"
                            "V -400 -200\nV 0 -200\nV 0 200\nV -400 200\n"
                            "V 400 -200\nV 400 200\n"
                            "V -400 300\nV 400 300\nV 400 700\nV -400 700\n"
                            "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n"
                            "POLIGONO 1 4 5 2 ALTURA 0 SUELO 2 FLAGS TRANSITABLE\n"
                            "POLIGONO 6 7 8 9 ALTURA 0 SUELO 7 FLAGS TRANSITABLE\n";

// A motor that records what it was asked to accept and accepts what the test says.
struct MotorRegistro : Motor {
    intptr_t PuedeAccion(const ArgsMotor& a) override {
        const float* p = reinterpret_cast<const float*>(a.v[1]);
        estados.push_back(int32_t(a.v[0]));
        puntos.push_back({p[0], p[1]});
        return acepta ? 1 : 0;
    }
    bool acepta = true;
    std::vector<int32_t> estados;
    std::vector<std::vector<float>> puntos;
};

class InteraccionBichoPrueba : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        t = CargaFuenteSector(kMuelle);
        ASSERT_TRUE(t);
        mundo.tablaSectores = t.get();
        sector = t->GetSector(0);
        volCamion.Set(50, 40);
        volSoldado.Set(60, 12);
        camion.volumen = &volCamion;
        soldado.volumen = &volSoldado;
        // A neutral entity may enter whatever the compartment offers.
        soldado.bandoOriginal = soldado.bando = BANDO_NEUTRAL;
        soldado.tipoMotor = 1;
        soldado.interaccion = &interaccion;
        ASSERT_EQ(interaccion.Load(&soldado, nullptr), 0);
        RegistraBichos(mundo, {&camion, &soldado});
    }
    void TearDown() override {
        VaciaBichos(mundo);
        soldado.motor = nullptr;
        soldado.interaccion = nullptr;
        soldado.volumen = camion.volumen = nullptr;
        camion.habitaculo = nullptr;
        hab.Release();
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // A compartment of a driver's place and a passenger's whose inside points lie along (dx, dy); the container at
    // (x, y) facing +x.
    void Contenedor(float x, float y, float dx, float dy, const char* extra = "") {
        char texto[400];
        std::snprintf(texto, sizeof texto,
                      "[ .TIPO CAMION %s .DATOS ( [ .FLAGS ( COND ) .XYZ_DENTRO ( %g %g 0 ) ]"
                      " [ .XYZ_DENTRO ( %g %g 0 ) ] ) ]",
                      extra, double(dx), double(dy), double(dx), double(dy));
        NodoMsb* n = Nodo(texto);
        ASSERT_NE(n, nullptr);
        ASSERT_EQ(hab.Load(&camion, n), 0);
        camion.habitaculo = &hab;
        camion.pos[0] = x, camion.pos[1] = y, camion.pos[2] = 0;
        camion.poligono = sector->FindPoligono(x, y);
        ASSERT_NE(camion.poligono, nullptr);
        soldado.pos[0] = x - 60, soldado.pos[1] = y, soldado.pos[2] = 0;
        soldado.poligono = sector->FindPoligono(x - 60, y);
    }
    // The places an exit leaves marked, freed as the container's behaviour does on the exit event.
    void Libera() {
        for (uint32_t i = 0; i < hab.numPlazas; i++) hab.LiberaPlaza(nullptr, int32_t(i));
    }
    // The heading in degrees from the container to a point.
    double Rumbo(const std::vector<float>& p) const {
        return std::atan2(double(p[1] - camion.pos[1]), double(p[0] - camion.pos[0])) * 180.0 / 3.14159265358979;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    std::unique_ptr<TablaSectores> t;
    Sector* sector = nullptr;
    Bicho camion{"CAMION"};
    Bicho soldado{"SOLDADO"};
    ColisionCilindro volCamion, volSoldado;
    Habitaculo hab;
    InteraccionBicho interaccion;
    MotorRegistro motor;
};

// The owner animated over the demo's human set, in a compartment whose place leaves swimming by
// "NADAR_A_DE_PIE" and walking by "EN_TIERRA_A_DE_PIE".
class SalidaAnimada : public InteraccionBichoPrueba {
protected:
    void SetUp() override {
        InteraccionBichoPrueba::SetUp();
        g_ParserMsb = &parser;
        ASSERT_EQ(EscribeRepresentacionesDemo(ficheros.Dir().Ruta()), 0);
        SetFuenteModelos(&fuente);
        ASSERT_EQ(InitCacheDefinicionesAnimacion(), 0);
        ASSERT_EQ(representaciones.Init(), 0);
        SetGestorRepresentaciones(&representaciones);
        ASSERT_EQ(animador.Init("PRUEBA", nullptr, 1, 1), 0);
        ASSERT_EQ(animador.LoadRepresentacion("HUMANO.ANI"), 0);
        soldado.animador = &animador;
        NodoMsb* n = Nodo("[ .TIPO CAMION .DATOS ( [ .FLAGS ( COND ) .XYZ_DENTRO ( 1 0 0 ) .SALIDA ( "
                          "[ .ESTADO_FISICO FST_NADANDO .SEC NADAR_A_DE_PIE ] "
                          "[ .ESTADO_FISICO FST_ANDANDO .SEC EN_TIERRA_A_DE_PIE ] ) ] ) ]");
        ASSERT_NE(n, nullptr);
        ASSERT_EQ(hab.Load(&camion, n), 0);
        camion.habitaculo = &hab;
        camion.pos[0] = -200, camion.pos[1] = 0, camion.pos[2] = 0;
        camion.poligono = sector->FindPoligono(-200, 0);
        soldado.pos[0] = -260, soldado.pos[1] = 0, soldado.pos[2] = 0;
        soldado.poligono = sector->FindPoligono(-260, 0);
    }
    void TearDown() override {
        soldado.animador = nullptr;
        animador.Libera();
        SetGestorRepresentaciones(nullptr);
        representaciones.Libera();
        LiberaCacheDefinicionesAnimacion();
        SetFuenteModelos(nullptr);
        fuente.Libera();
        g_ParserMsb = nullptr;
        InteraccionBichoPrueba::TearDown();
    }

    FicherosTemporales ficheros;
    FuenteModelosMotor fuente;
    GestorRepresentaciones representaciones;
    Animador animador;
};

TEST_F(InteraccionBichoPrueba, TablaDeModosDeSalida) {
    struct Caso {
        int32_t modo, estado, tipo;
    } casos[] = {{0, 11, TMOV_ALIADO_AGACHADO},
                 {1, 1, TMOV_ALIADO},
                 {2, 5, TMOV_ALIADO_NADANDO},
                 {3, 6, TMOV_ALIADO_BUCEANDO},
                 {4, 5, TMOV_ALIADO_NADANDO}};
    for (const Caso& c : casos) {
        const InteraccionBicho::ModoSalida& m = InteraccionBicho::kModosSalida[c.modo];
        EXPECT_EQ(m.modo, c.modo);
        EXPECT_EQ(m.estado, c.estado);
        EXPECT_EQ(m.tipoMovimiento, c.tipo);
    }
    // Outside a container nothing is left; outside 0..4 the mode is refused, but SetModo2 has
    // kept its angle.
    EXPECT_TRUE(interaccion.SetModo(1, false));
    EXPECT_FALSE(interaccion.SetModo(5, false));
    EXPECT_FALSE(interaccion.SetModo(-1, false));
    EXPECT_FALSE(interaccion.SetModo2(7, 0x1234, false));
    EXPECT_EQ(interaccion.anguloForzado, 0x1234u);
    EXPECT_EQ(interaccion.hayAnguloForzado, 1);
}

TEST_F(InteraccionBichoPrueba, EntrarSinPlazaNoCambiaNada) {
    Bicho vacio{"VACIO"};
    EXPECT_FALSE(interaccion.Start(&vacio, false)); // no compartment
    Contenedor(-100, 0, 1, 0);
    Bicho otro{"OTRO"};
    otro.bandoOriginal = otro.bando = BANDO_NEUTRAL;
    Bicho tercero{"TERCERO"};
    tercero.bandoOriginal = tercero.bando = BANDO_NEUTRAL;
    ASSERT_NE(hab.Entra(&otro, 0), nullptr); // the two places taken
    ASSERT_NE(hab.Entra(&tercero, 0), nullptr);
    EXPECT_FALSE(interaccion.Start(&camion, false));
    EXPECT_EQ(soldado.tipoMotor, 1u);
    EXPECT_EQ(interaccion.dentro, 0);
    EXPECT_EQ(soldado.dentroDe, nullptr);
    hab.Release();
}

TEST_F(InteraccionBichoPrueba, LaBusquedaGiraMasUnoAntesQueMenosUnoHastaCientoOchenta) {
    Contenedor(-200, 0, 1, 0);
    ASSERT_TRUE(interaccion.Start(&camion, true));
    EXPECT_EQ(soldado.tipoMotor, uint32_t(EST_ENTRANDO_HAB));
    EXPECT_EQ(soldado.dentroDe, &camion);
    soldado.motor = &motor;
    motor.acepta = false; // every candidate blocked
    EXPECT_FALSE(interaccion.SetModo(1, false));
    ASSERT_EQ(motor.puntos.size(), size_t(InteraccionBicho::kNumCandidatos));
    const double esperados[] = {0, 1, -1, 2, -2, 3, -3};
    for (size_t i = 0; i < 7; i++) EXPECT_NEAR(Rumbo(motor.puntos[i]), esperados[i], 1e-3) << i;
    EXPECT_NEAR(std::fabs(Rumbo(motor.puntos[359])), 180.0, 1e-3);
    EXPECT_NEAR(std::fabs(Rumbo(motor.puntos[360])), 180.0, 1e-3);
    EXPECT_NEAR(Rumbo(motor.puntos[357]), 179.0, 1e-3);
    // Each candidate stands the two radii and the margin from the container's centre.
    const double d = std::hypot(double(motor.puntos[0][0] - camion.pos[0]), double(motor.puntos[0][1]));
    EXPECT_NEAR(d, 40 + 12 + 0.5, 1e-3);
    // Still inside, with the owner state it had on entering.
    EXPECT_EQ(soldado.dentroDe, &camion);
    EXPECT_EQ(soldado.tipoMotor, 1u);
    EXPECT_EQ(interaccion.dentro, 1);
}

TEST_F(InteraccionBichoPrueba, SalidaNadandoJuntoAlMuelleSaleAPie) {
    // A boat in the water beside the quay, its place facing the land.
    Contenedor(30, 0, -1, 0);
    ASSERT_TRUE(interaccion.Start(&camion, true));
    ASSERT_TRUE(interaccion.SetModo(2, false));
    EXPECT_EQ(soldado.tipoMotor, 1u); // on foot, not swimming
    EXPECT_EQ(soldado.dentroDe, nullptr);
    EXPECT_EQ(interaccion.dentro, 0);
    EXPECT_EQ(interaccion.ocupanteHab, nullptr);
    EXPECT_LT(soldado.pos[0], 0.0f);
    EXPECT_EQ(soldado.poligono, sector->FindPoligono(-1, 0));
    EXPECT_EQ(hab.GetNumOcupantes(), 0);
}

TEST_F(InteraccionBichoPrueba, ElAnguloForzadoSirveUnaSalida) {
    Contenedor(-200, 0, 0, 1);
    ASSERT_TRUE(interaccion.Start(&camion, true));
    ASSERT_TRUE(interaccion.SetModo2(1, 0x40000000u, false));
    EXPECT_EQ(soldado.angulo, 0x40000000u);
    EXPECT_EQ(interaccion.hayAnguloForzado, 0);
    Libera();
    ASSERT_TRUE(interaccion.Start(&camion, true));
    ASSERT_TRUE(interaccion.SetModo(1, false));
    // The computed facing: the inside point's direction, +y.
    EXPECT_NEAR(double(soldado.angulo), double(0x40000000u), 2.0);
    Libera();
    ASSERT_TRUE(interaccion.Start(&camion, true));
    camion.angulo = 0x80000000u;
    ASSERT_TRUE(interaccion.SetModo(1, false));
    EXPECT_NEAR(double(soldado.angulo), double(0xC0000000u), 2.0);
    EXPECT_LT(soldado.pos[1], camion.pos[1]); // turned with the container
}

TEST_F(InteraccionBichoPrueba, ListasSuspendidasYCancelar) {
    constexpr uint32_t kTres = LISTA_SELE | LISTA_VISI | LISTA_CHOC;
    mundo.AddBichoAListas(&soldado, kTres | LISTA_OCLU);
    mundo.AplicaColas();
    Contenedor(-200, 0, 1, 0);
    interaccion.Cancela(false); // not inside: nothing happens
    EXPECT_EQ(soldado.tipoMotor, 1u);
    ASSERT_TRUE(interaccion.Start(&camion, true));
    EXPECT_EQ(soldado.listasMundo & (kTres | LISTA_OCLU), uint32_t(LISTA_OCLU)); // only the lists of 0xd leave

    // Working a gun from inside: back in all but the suspended list, then out of all again.
    interaccion.SuspendFlags(LISTA_VISI);
    EXPECT_EQ(soldado.listasMundo & kTres, uint32_t(LISTA_SELE | LISTA_CHOC));
    interaccion.SuspendFlags(LISTA_SELE); // already suspended: ignored
    EXPECT_EQ(interaccion.listasExtra, int32_t(LISTA_VISI));
    interaccion.RestoreFlags();
    EXPECT_EQ(soldado.listasMundo & kTres, 0u);
    EXPECT_EQ(interaccion.listasQuitadas, int32_t(kTres));

    // Cancelling an exit attempt: state 7 unless kept, and the animated exit allowed again.
    ASSERT_NE(interaccion.ocupanteHab, nullptr);
    interaccion.ocupanteHab->marcaB = 1;
    interaccion.Cancela(true);
    EXPECT_EQ(soldado.tipoMotor, uint32_t(EST_ENTRANDO_HAB));
    EXPECT_EQ(interaccion.ocupanteHab->marcaB, 0);
    interaccion.Cancela(false);
    EXPECT_EQ(soldado.tipoMotor, 7u);

    // Suspended, a finished exit leaves the owner out of the suspended list.
    interaccion.SuspendFlags(LISTA_VISI);
    ASSERT_TRUE(interaccion.SetModo(1, false));
    EXPECT_EQ(soldado.dentroDe, nullptr);
    EXPECT_EQ(soldado.listasMundo & kTres, uint32_t(LISTA_SELE | LISTA_CHOC));
}

TEST_F(InteraccionBichoPrueba, TerminaAcabaSoloUnaSalidaEnCurso) {
    mundo.AddBichoAListas(&soldado, LISTA_SELE);
    mundo.AplicaColas();
    Contenedor(-200, 0, 1, 0);
    // Mode 4 through a point exit keeps the computed facing (the inside point's, +x).
    ASSERT_TRUE(interaccion.Start(&camion, true));
    ASSERT_TRUE(interaccion.SetModo(4, false));
    EXPECT_NEAR(double(int32_t(soldado.angulo)), 0.0, 2.0);
    Libera();

    ASSERT_TRUE(interaccion.Start(&camion, true));
    EXPECT_FALSE(soldado.listasMundo & LISTA_SELE);
    interaccion.Termina(); // no exit in progress: still inside
    EXPECT_EQ(soldado.dentroDe, &camion);
    EXPECT_EQ(interaccion.dentro, 1);

    // The exit animation ran: the owner comes out where it stands, with the forced facing once.
    EXPECT_FALSE(interaccion.SetModo2(7, 0x20000000u, false));
    interaccion.saliendo = 1;
    interaccion.modo = 4;
    interaccion.estadoSalida = 1;
    soldado.pos[0] = -150, soldado.pos[1] = 10;
    soldado.poligono = sector->FindPoligono(-150, 10);
    interaccion.Termina();
    EXPECT_EQ(soldado.dentroDe, nullptr);
    EXPECT_EQ(interaccion.dentro, 0);
    EXPECT_EQ(interaccion.ocupanteHab, nullptr);
    EXPECT_EQ(interaccion.saliendo, 0);
    EXPECT_EQ(soldado.tipoMotor, 1u);
    EXPECT_EQ(soldado.angulo, 0x20000000u);
    EXPECT_EQ(interaccion.hayAnguloForzado, 0);
    EXPECT_FLOAT_EQ(soldado.pos[0], -150);
    EXPECT_TRUE(soldado.listasMundo & LISTA_SELE);
}

TEST_F(InteraccionBichoPrueba, ElPuntoGuardadoAlEntrarSigueAlContenedor) {
    Contenedor(-200, 0, 1, 0, ".FLAGS ( USA_SALIDA_PUNTOMANEJO )");
    // Placed inside (as at mission load): the owner's own position is not recorded.
    ASSERT_TRUE(interaccion.Start(&camion, true));
    ASSERT_NE(interaccion.ocupanteHab, nullptr);
    EXPECT_EQ(interaccion.ocupanteHab->posA[0], 0.0f);
    hab.Release();
    Contenedor(-200, 0, 1, 0, ".FLAGS ( USA_SALIDA_PUNTOMANEJO )");
    soldado.angulo = 0;
    ASSERT_TRUE(interaccion.Start(&camion, false));
    ASSERT_NE(interaccion.ocupanteHab, nullptr);
    EXPECT_EQ(interaccion.ocupanteHab->posA[0], -260.0f);
    // The lorry drives 50 along y and turns a quarter: the owner gets out where it got in,
    // seen from the lorry, facing back towards it.
    camion.pos[1] = 50;
    camion.angulo = 0x40000000u;
    ASSERT_TRUE(interaccion.SetModo(1, false));
    EXPECT_NEAR(soldado.pos[0], -200.0f, 1e-3f);
    EXPECT_NEAR(soldado.pos[1], -10.0f, 1e-3f);
    EXPECT_EQ(soldado.angulo, 0x40000000u + 0x80000000u);
    EXPECT_EQ(soldado.dentroDe, nullptr);
}

// A lift moved by the point-network motor, left by its handling point: the rider gets out at the
// access of the stop it stands at (the nearest point to its place along its points), facing away
// from it; at a passing point, or moved by another motor, the search round it finds the exit.
TEST_F(InteraccionBichoPrueba, ElAscensorDejaEnElAccesoDeSuParada) {
    TipoAproximacion desc;
    desc.valido = 1;
    desc.tipo = APROX_ASCENSOR;
    MotorPuntos lista;
    lista.tipoMotor = MotorPuntos::kTipoMotor;
    lista.puntos.resize(3);
    const float accesos[3][2] = {{-150, 20}, {-180, 60}, {-250, -30}};
    for (int i = 0; i < 3; i++) {
        lista.puntos[size_t(i)].acceso[0] = accesos[i][0];
        lista.puntos[size_t(i)].acceso[1] = accesos[i][1];
        lista.puntos[size_t(i)].anguloAcceso = uint32_t(i) * 0x20000000u;
        lista.puntos[size_t(i)].esDePaso = i == 1 ? 1 : 0;
    }
    Motor otro;
    const struct {
        const char* nombre;
        Motor* motor;
        float posicion;
        int32_t parada; // -1: the search's point
    } casos[] = {{"at the first stop", &lista, 0.3f, 0},
                 {"past the last point, at it", &lista, 4.0f, 2},
                 {"at a passing point", &lista, 1.2f, -1},
                 {"another motor", &otro, 0.0f, -1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        hab.Release();
        Contenedor(-200, 0, 1, 0, ".FLAGS ( USA_SALIDA_PUNTOMANEJO )");
        camion.aproximacion = &desc;
        camion.motor = c.motor;
        lista.posicion = c.posicion;
        ASSERT_TRUE(interaccion.Start(&camion, false));
        ASSERT_TRUE(interaccion.SetModo(1, false));
        EXPECT_EQ(soldado.dentroDe, nullptr);
        if (c.parada >= 0) {
            EXPECT_EQ(soldado.pos[0], accesos[c.parada][0]);
            EXPECT_EQ(soldado.pos[1], accesos[c.parada][1]);
            EXPECT_EQ(soldado.angulo, uint32_t(c.parada) * 0x20000000u + 0x80000000u);
        } else {
            // The search's first try lies along the place's inside point, east of the container.
            EXPECT_NEAR(soldado.pos[0], -200.0f + 40 + 12 + 0.5f, 1e-3f);
            EXPECT_NEAR(soldado.pos[1], 0.0f, 1e-3f);
        }
        Libera();
    }
    camion.aproximacion = nullptr;
    camion.motor = nullptr;
}

TEST_F(InteraccionBichoPrueba, PuntoDeAproximacionPorElSueloDelContenedor) {
    float p[3];
    PoligonoSuelo* pol = nullptr;
    EXPECT_EQ(interaccion.GetPosAproximacion(p, pol), 1); // not inside
    struct Caso {
        float x, y;
        int resultado;
        int32_t estado; // the row asked of the motor
    } casos[] = {{-200, 0, 0, 1}, {200, 0, 0, 5}, {0, 500, 1, -1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.x);
        hab.Release();
        Contenedor(c.x, c.y, 1, 0);
        ASSERT_TRUE(interaccion.Start(&camion, true));
        soldado.motor = &motor;
        motor.estados.clear();
        EXPECT_EQ(interaccion.GetPosAproximacion(p, pol), c.resultado);
        if (c.estado >= 0) {
            ASSERT_FALSE(motor.estados.empty());
            EXPECT_EQ(motor.estados[0], c.estado);
            EXPECT_NE(pol, nullptr);
        } else {
            EXPECT_TRUE(motor.estados.empty());
        }
        EXPECT_EQ(soldado.dentroDe, &camion); // nothing changed
        soldado.motor = nullptr;
        hab.LiberaPlaza(&soldado, 0);
    }
}

TEST_F(InteraccionBichoPrueba, GrabacionVuelveIgualYRechazaValoresFueraDeTabla) {
    interaccion.listasQuitadas = 0xd;
    interaccion.estadoSalida = 11;
    interaccion.tipoMovimiento = TMOV_ALIADO_AGACHADO;
    interaccion.modo = 4;
    interaccion.anguloForzado = 77;
    interaccion.hayAnguloForzado = 1;
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(interaccion.Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    InteraccionBicho otra;
    auto r = ::Lector(bytes);
    ASSERT_EQ(otra.Serializa(0, r.get()), 0);
    EXPECT_EQ(otra.activo, 1);
    EXPECT_EQ(otra.listasQuitadas, 0xd);
    EXPECT_EQ(otra.modo, 4);
    EXPECT_EQ(otra.anguloForzado, 77u);
    EXPECT_TRUE(otra.aleatorio.IsInicializado());
    EXPECT_EQ(otra.aleatorio.GetSemilla(), interaccion.aleatorio.GetSemilla());
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(otra.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), bytes);

    interaccion.modo = 9;
    StreamGrabacionEscritura w3(64, 64);
    ASSERT_EQ(interaccion.Serializa(1, &w3), 0);
    InteraccionBicho mala;
    auto r3 = ::Lector(BytesEscritos(w3));
    EXPECT_EQ(mala.Serializa(0, r3.get()), 1);
    EXPECT_EQ(mala.activo, 0);
}

} // namespace

// With the exit animations in the owner's set, mode 4 starts the animated exit on foot (the walking
// alternative before swimming) and leaves the owner inside until it ends; Termina then gives it a
// random facing. Without an animator the same order places the owner outside at once.
TEST_F(SalidaAnimada, ElModoCuatroAnimadoTerminaConRumboAleatorio) {
    ASSERT_TRUE(soldado.HasAnimacion(FindIdAnimacion("NADAR_A_DE_PIE")));
    ASSERT_TRUE(interaccion.Start(&camion, true));
    // The animated exit lands on the floor under the truck, not on one above its roof.
    float pos[3] = {};
    PoligonoSuelo* suelo = nullptr;
    bool existe = false;
    hab.GetPosAnimPlaza(interaccion.ocupanteHab, 1, pos, &suelo, nullptr, nullptr, &existe);
    EXPECT_TRUE(existe);
    EXPECT_EQ(suelo, camion.poligono);
    ASSERT_TRUE(interaccion.SetModo(4, true));
    EXPECT_EQ(interaccion.saliendo, 1);
    EXPECT_EQ(interaccion.estadoSalida, 1);
    EXPECT_EQ(soldado.tipoMotor, uint32_t(EST_SALIENDO_HAB));
    EXPECT_EQ(interaccion.dentro, 1);
    EXPECT_EQ(hab.GetNumOcupantes(), 0);

    Aleatorio copia = interaccion.aleatorio;
    const double grados = double(copia.Next()) * 359.0 / 32767.0;
    interaccion.Termina();
    EXPECT_EQ(interaccion.saliendo, 0);
    EXPECT_EQ(interaccion.dentro, 0);
    EXPECT_EQ(soldado.dentroDe, nullptr);
    EXPECT_EQ(soldado.tipoMotor, 1u);
    EXPECT_NEAR(double(soldado.angulo), grados / 360.0 * 4294967296.0, 2.0);

    Libera();
    soldado.animador = nullptr;
    ASSERT_TRUE(interaccion.Start(&camion, true));
    ASSERT_TRUE(interaccion.SetModo(4, true));
    EXPECT_EQ(interaccion.saliendo, 0);
    EXPECT_EQ(soldado.dentroDe, nullptr);
    EXPECT_EQ(interaccion.dentro, 0);
}
