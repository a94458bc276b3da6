// The wheeled motor over land, water and a third strip: arrivals, backing, steering, pushes,
// forbidden floors, direct control, pauses, turns to a heading, transfers and the saved form.
#include "utils/MsbPrueba.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/GestorAutoTransfers.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Motores/MotorRuedas.h"
#include "Juego/Motores/VehiculoComun.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "comun/MundoPrueba.h"
#include "comun/FicheroMemoria.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kNoventa = 0x40000000u;

// A reading stream over saved bytes, as a save file holds them.
std::unique_ptr<StreamGrabacionLectura> LeeBloque(const std::vector<uint8_t>& datos) {
    StreamGrabacionEscritura w(64, 64);
    w.Write(datos.data(), int32_t(datos.size()));
    FicheroMemoria f;
    w.SaveBloque(&f);
    f.Seek(0, Fichero::SEEK_INICIO);
    auto r = std::make_unique<StreamGrabacionLectura>();
    r->LoadBloque(&f);
    return r;
}

class Ruedas : public PruebaMsb {
protected:
    void SetUp() override {
        PruebaMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        // Land (x 0..500), water (500..750), land again (750..1000).
        mundo.tablaSectores = CargaFuenteSector("ZONA A\nV 0 0\nV 500 0\nV 750 0\nV 1000 0\n"
                                                "V 0 1000\nV 500 1000\nV 750 1000\nV 1000 1000\n"
                                                "POLIGONO 0 1 5 4 ALTURA 0 FLAGS TRANSITABLE\n"
                                                "POLIGONO 1 2 6 5 ALTURA 0 SUELO 2 FLAGS TRANSITABLE\n"
                                                "POLIGONO 2 3 7 6 ALTURA 0 FLAGS TRANSITABLE\n")
                                  .release();
        ASSERT_NE(mundo.tablaSectores, nullptr);
        tierra = mundo.tablaSectores->GetSector(0)->GetPoligono(0);
        agua = mundo.tablaSectores->GetSector(0)->GetPoligono(1);
        orilla = mundo.tablaSectores->GetSector(0)->GetPoligono(2);
    }
    void TearDown() override {
        VaciaBichos(mundo);
        mundo.gestoresMapa = nullptr;
        delete mundo.tablaSectores;
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        PruebaMsb::TearDown();
    }
    NodoMsb* Nodo(const char* texto) {
        DocumentoMsb* d = Parse(texto);
        return d ? d->GetRaiz() : nullptr;
    }
    // The jeep at (x, y) heading that way, its motor loaded and in step with it.
    void Prepara(float x, float y, uint32_t angulo = 0, const char* claves = "[ ]") {
        b.pos[0] = x, b.pos[1] = y, b.pos[2] = 0;
        b.poligono = mundo.tablaSectores->GetSector(0)->FindPoligono(x, y);
        b.angulo = angulo;
        ASSERT_EQ(m.Init(Nodo(claves), &b), 0);
        m.Resincroniza();
    }
    int Conduce(int maximo = 400) {
        int ticks = 0;
        for (; m.GetEstado() == Motor::ESTADO_EN_CURSO && ticks < maximo; ticks++) m.Tick();
        return ticks;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    PoligonoSuelo* tierra = nullptr;
    PoligonoSuelo* agua = nullptr;
    PoligonoSuelo* orilla = nullptr;
    Bicho b{"JEEP"};
    MotorRuedas m;
};

} // namespace

TEST_F(Ruedas, InitLeeClavesYFiltraElSuelo) {
    Prepara(100, 100, 0, "[ .VELANGULARMAX 10 .ACELANGULAR 1 .VELMAX 9 .ACEL 0.25 .MANIOBRABILIDAD 2 ]");
    EXPECT_EQ(m.tipoMotor, 2);
    EXPECT_EQ(m.velAngularMax, GradosAAnguloMotor(10));
    EXPECT_EQ(m.acelAngular, kUnGrado);
    EXPECT_FLOAT_EQ(m.GetVelocidadTope(), 9);
    EXPECT_FLOAT_EQ(m.GetAceleracion(), 0.25f);
    EXPECT_FLOAT_EQ(m.maniobrabilidad, 2);
    EXPECT_FLOAT_EQ(m.limiteAltura1, 15);
    EXPECT_FLOAT_EQ(m.limiteAltura2, 20);
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_INACTIVO);
    MotorRuedas sinDueno;
    EXPECT_EQ(sinDueno.Init(Nodo("[ ]"), nullptr), 1);
    EXPECT_EQ(sinDueno.cargado, 0);
    // Land of ground kinds 0 and 1 only, never flag 0x20 nor a blocked polygon.
    struct Caso {
        uint8_t suelo;
        uint32_t flags;
        bool vale;
    };
    const Caso casos[] = {{0, 1, true},        {1, 1, true},           {2, 1, false},         {3, 1, false},
                          {4, 1, false},       {0, 0x21, false},       {0, 0x8000000, true},  {0, 0, false},
                          {0, 0x20001, false}, {0, 0x40000001, false}, {0, 0x20000001, false}};
    for (const Caso& c : casos) {
        PoligonoSuelo p;
        p.tipoSuelo = c.suelo;
        p.flags = c.flags;
        EXPECT_EQ(m.IsPoligonoTransitable(&p), c.vale) << int(c.suelo) << " " << c.flags;
    }
}

TEST_F(Ruedas, PuntoCercanoSeAlcanzaSinMoverse) {
    Prepara(100, 100);
    const float cerca[3] = {101.5f, 101, 0};
    m.SetDestinoVehiculo(cerca, 5, 0);
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO);
    EXPECT_FALSE(m.IsMovil());
    m.Tick();
    EXPECT_FLOAT_EQ(b.pos[0], 100);
    EXPECT_FLOAT_EQ(b.pos[1], 100);
    const float lejos[3] = {140, 100, 0};
    m.SetDestinoVehiculo(lejos, 5, 0);
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_EN_CURSO);
    EXPECT_EQ(m.estadoMov, MotorRuedas::RECTO);
}

TEST_F(Ruedas, ObjetivoDetrasSeAlcanzaMarchaAtras) {
    Prepara(400, 500);
    const float detras[3] = {100, 500, 0};
    m.SetDestinoVehiculo(detras, 5, 0);
    EXPECT_LT(m.GetVelocidadMax(), 0);
    float avance[2];
    m.GetVectorAvance(avance);
    EXPECT_LT(avance[0], 0);
    Conduce();
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO);
    EXPECT_NEAR(b.pos[0], 100, 5);
    // It backed all the way: its nose still points away from where it went.
    EXPECT_LE(DifAngulo(b.angulo, 0), 2 * kUnGrado);
}

TEST_F(Ruedas, DirigeHastaUnPuntoAlSesgo) {
    Prepara(100, 100);
    const float punto[3] = {400, 300, 0};
    m.SetDestinoVehiculo(punto, 5, 0);
    EXPECT_EQ(m.estadoMov, MotorRuedas::DIRIGIENDO);
    EXPECT_TRUE(m.IsMovil());
    uint32_t primero = b.angulo;
    m.Tick();
    // Five units at half a degree a unit: two and a half degrees of turn.
    EXPECT_NEAR(double(b.angulo - primero) / kBinarioPorGrado, 2.5, 0.01);
    Conduce();
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO);
    EXPECT_LT(std::hypot(b.pos[0] - 400, b.pos[1] - 300), 5.5);
    EXPECT_EQ(m.GetVelocidad(), 0);
    // With no speed it cannot turn toward the target.
    Prepara(100, 100);
    m.SetDestinoVehiculo(punto, 0, 0);
    m.Tick();
    EXPECT_EQ(b.angulo, 0u);
}

TEST_F(Ruedas, EmpujesSoloAlongSuEje) {
    struct Caso {
        std::vector<std::pair<float, float>> empujes;
        float dx;
    };
    // Along the heading, their sum; across it nothing; aslant, the length whose part along the
    // push equals the push.
    const Caso casos[] = {{{{3, 0}}, 3}, {{{3, 0}, {2, 0}}, 5}, {{{0, 3}}, 0},
                          {{{3, 3}}, 6}, {{{0.1f, 3}}, 0},      {{{-2, 0}, {-1, 0}}, -3}};
    for (const Caso& c : casos) {
        Prepara(200, 500);
        for (auto [x, y] : c.empujes) {
            EmpujeMotor e;
            e.vector[0] = x, e.vector[1] = y;
            m.RecibeEmpuje(e);
        }
        m.Tick();
        EXPECT_NEAR(b.pos[0] - 200, c.dx, 1e-4) << c.empujes.size() << " " << c.empujes[0].first;
        EXPECT_FLOAT_EQ(b.pos[1], 500);
        EXPECT_EQ(m.numEmpujes, 0u);
    }
    // Left alone afterwards it coasts to a stop by itself.
    Prepara(200, 500);
    EmpujeMotor e;
    e.vector[0] = 3;
    m.RecibeEmpuje(e);
    for (int i = 0; i < 60 && m.estadoMov != MotorRuedas::INACTIVO; i++) m.Tick();
    EXPECT_EQ(m.estadoMov, MotorRuedas::INACTIVO);
    EXPECT_GT(b.pos[0], 203);
}

TEST_F(Ruedas, NoEntraEnAguaNiEnPoligonosVetados) {
    struct Caso {
        uint8_t suelo;
        uint32_t flagExtra;
        bool pasa;
    };
    const Caso casos[] = {{2, 0, false}, {3, 0, false}, {4, 0, false}, {1, 0x20, false}, {1, 0, true}};
    const uint32_t flags = agua->flags;
    for (const Caso& c : casos) {
        agua->tipoSuelo = c.suelo;
        agua->flags = flags | c.flagExtra;
        Prepara(452, 500);
        const float alli[3] = {600, 500, 0};
        m.SetDestinoVehiculo(alli, 5, 0);
        Conduce();
        if (c.pasa) {
            EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO);
            EXPECT_EQ(b.poligono, agua);
        } else {
            EXPECT_EQ(m.GetEstado(), Motor::ESTADO_FALLIDO) << int(c.suelo);
            EXPECT_EQ(b.poligono, tierra);
            EXPECT_LE(b.pos[0], 500);
            EXPECT_EQ(m.GetVelocidad(), 0);
        }
    }
}

TEST_F(Ruedas, ControlDirectoGiraSoloEnMarcha) {
    Prepara(200, 500);
    const uint32_t giro = GradosAAnguloMotor(4);
    ASSERT_TRUE(m.SetVelocidadVehiculo(giro, 2, 4, 6, 0));
    EXPECT_FALSE(m.SetVelocidadVehiculo(giro, 2, 4, 6, 0));
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_INACTIVO);
    // Turn keys alone only move the target heading.
    for (int i = 0; i < 5; i++) {
        m.SetFlagsMovimiento(4);
        m.Tick();
    }
    EXPECT_EQ(b.angulo, 0u);
    EXPECT_FLOAT_EQ(b.pos[0], 200);
    EXPECT_FALSE(m.IsMovil());
    // Each tick's turn is what the distance covered allows: none standing, so the target heading
    // comes back to the heading.
    uint32_t meta = 7;
    m.GetRumboObjetivo(&meta);
    EXPECT_EQ(meta, 0u);
    // Forward: the first gear, eased in; the turn limited by the distance covered.
    m.SetFlagsMovimiento(1 | 4);
    m.Tick();
    EXPECT_NEAR(b.pos[0] - 200, 0.6, 1e-4);
    EXPECT_NEAR(double(b.angulo) / kBinarioPorGrado, 0.3, 0.01);
    EXPECT_FLOAT_EQ(m.GetVelocidadMax(), 2);
    EXPECT_TRUE(m.IsMovil());
    // The second and third gears, backward.
    m.SetFlagsMovimiento(0x40 | 2);
    m.Tick();
    EXPECT_FLOAT_EQ(m.GetVelocidadMax(), -4);
    m.SetFlagsMovimiento(0x80 | 2);
    m.Tick();
    EXPECT_FLOAT_EQ(m.GetVelocidadMax(), -6);
    m.Tick();
    EXPECT_FLOAT_EQ(m.GetVelocidadMax(), 0);
    EXPECT_FALSE(m.IsMovil());
    EXPECT_TRUE(m.TestAndClearFlag10());
    EXPECT_EQ(m.controlDirecto, 0);
}

TEST_F(Ruedas, ControlDirectoBloqueadoParaSinSoltarLosMandos) {
    Prepara(499, 500);
    ASSERT_TRUE(m.SetVelocidadVehiculo(GradosAAnguloMotor(4), 8, 8, 8, 0));
    m.velGiroActual = 77;
    m.SetFlagsMovimiento(1);
    m.Tick();
    EXPECT_EQ(m.estadoMov, MotorRuedas::DIRECTO);
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_INACTIVO);
    EXPECT_EQ(b.poligono, tierra);
    EXPECT_FLOAT_EQ(b.pos[0], 499);
    EXPECT_EQ(m.GetVelocidad(), 0);
    EXPECT_EQ(m.velGiroActual, 77u);
    uint32_t meta = 1;
    m.GetRumboObjetivo(&meta);
    EXPECT_EQ(meta, b.angulo);
}

TEST_F(Ruedas, PausaGuardaElPrimerEstado) {
    Prepara(100, 500);
    const float punto[3] = {400, 800, 0};
    m.SetDestinoVehiculo(punto, 5, 0);
    ASSERT_EQ(m.estadoMov, MotorRuedas::DIRIGIENDO);
    m.Reanudar();
    EXPECT_EQ(m.estadoMov, MotorRuedas::DIRIGIENDO);
    m.Pausar();
    m.Pausar();
    EXPECT_TRUE(m.IsPausado());
    EXPECT_EQ(m.estadoGuardado, MotorRuedas::DIRIGIENDO);
    m.Tick();
    EXPECT_FLOAT_EQ(b.pos[0], 100);
    m.Reanudar();
    EXPECT_EQ(m.estadoMov, MotorRuedas::DIRIGIENDO);
    m.Tick();
    EXPECT_GT(b.pos[0], 100);
    // Disabled, it takes no order and stays so.
    m.Desactivar();
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO);
    m.IrAPunto(punto);
    m.Pausar();
    m.Stop();
    EXPECT_EQ(m.estadoMov, MotorRuedas::DESACTIVADO);
    EXPECT_FALSE(m.SetVelocidadVehiculo(1, 1, 1, 1, 0));
}

TEST_F(Ruedas, GiroAUnRumboTerminaEnElRumbo) {
    // With a positive speed, and with none or a negative one (after a stop): it always ends
    // facing the heading asked for.
    for (float v : {3.0f, 0.0f, -3.0f}) {
        Prepara(200, 500);
        m.SetVelocidadGiro(GradosAAnguloMotor(5));
        m.SetModoVelocidad(v);
        m.GirarA(kNoventa);
        EXPECT_EQ(m.GetEstado(), Motor::ESTADO_EN_CURSO);
        const int ticks = Conduce();
        EXPECT_LT(ticks, 40) << v;
        EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO) << v;
        EXPECT_LE(DifAngulo(b.angulo, kNoventa), 2 * kUnGrado) << v;
        EXPECT_FLOAT_EQ(b.pos[0], 200);
    }
    // Within two degrees: done at once.
    m.GirarA(b.angulo + kUnGrado);
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO);
}

TEST_F(Ruedas, TransferAutomaticoUnaVezPorPoligono) {
    GestoresMapa gestores;
    gestores.autoTransfers = std::make_unique<GestorAutoTransfers>();
    AutoTransfer t;
    t.origen = tierra;
    t.destino = orilla;
    t.pos[0] = 900, t.pos[1] = 500;
    t.anguloOrigen = 0;
    t.anguloDestino = kNoventa;
    t.flags = 0x1; // pedestrians only
    gestores.autoTransfers->transfers.push_back(t);
    mundo.gestoresMapa = &gestores;
    static int enfoques = 0;
    enfoques = 0;
    SetEnfoqueTransfer([](Bicho*, const float* p, uint32_t) { enfoques += p[0] == 200 ? 1 : 100; });
    Prepara(200, 500);
    m.SetValorVehiculo(tierra);
    m.Tick();
    EXPECT_EQ(b.poligono, tierra);
    // Flagged for vehicles now, but tried once per pending polygon.
    gestores.autoTransfers->transfers[0].flags = 0x2;
    m.Tick();
    EXPECT_EQ(b.poligono, tierra);
    m.SetValorVehiculo(nullptr);
    m.Tick();
    m.SetValorVehiculo(tierra);
    m.Tick();
    EXPECT_EQ(b.poligono, orilla);
    EXPECT_FLOAT_EQ(b.pos[0], 900);
    EXPECT_EQ(b.angulo, kNoventa);
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO);
    EXPECT_EQ(enfoques, 1);
    SetEnfoqueTransfer(nullptr);
}

TEST_F(Ruedas, GuardaCargaYGuardaEnMarcha) {
    RegistraBichos(mundo, {&b});
    Prepara(100, 500);
    ASSERT_TRUE(m.SetVelocidadVehiculo(GradosAAnguloMotor(4), 2, 4, 6, 0));
    m.SetFlagsMovimiento(0x80 | 1 | 4);
    m.Tick();
    m.SetValorVehiculo(agua);
    m.ladoDerrape = 1, m.cuentaDerrape = 5, m.contadorGiro = -4;
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(m.Serializa(1, &w), 0);
    const std::vector<uint8_t> a = BytesEscritos(w);
    MotorRuedas otro;
    ASSERT_EQ(otro.Serializa(0, LeeBloque(a).get()), 0);
    EXPECT_EQ(otro.transferPendiente, agua);
    EXPECT_EQ(otro.estadoMov, MotorRuedas::DIRECTO);
    EXPECT_EQ(otro.contadorGiro, -4);
    EXPECT_TRUE(otro.IsPoligonoTransitable(tierra));
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(otro.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), a);
    // A motion state no rule leaves fails the load.
    MotorRuedas base;
    ASSERT_EQ(base.Init(Nodo("[ ]"), &b), 0);
    StreamGrabacionEscritura wb(64, 64);
    ASSERT_EQ(base.Serializa(1, &wb), 0);
    const size_t estado = BytesEscritos(wb).size();
    std::vector<uint8_t> roto = a;
    // The motion state is the first word after the base's part.
    const size_t propio = estado - (28 + 2 * 40 + 94 + 8 + 1 + 16);
    roto[propio] = 11;
    MotorRuedas malo;
    EXPECT_NE(malo.Serializa(0, LeeBloque(roto).get()), 0);
    EXPECT_EQ(malo.cargado, 0);
    // So does a turn counter beyond the keys' reach (the block's last word).
    roto = a;
    roto[roto.size() - 4] = 99;
    EXPECT_NE(malo.Serializa(0, LeeBloque(roto).get()), 0);
    EXPECT_EQ(malo.cargado, 0);
}

TEST_F(Ruedas, DerrapeSoloEnTerceraConElGiroSostenido) {
    // Turning with the forward key held: in second gear never, in third once the speed and the
    // turn counter are there; the skid throws it sideways, away from the turn.
    for (bool tercera : {false, true}) {
        Prepara(250, 500);
        ASSERT_TRUE(m.SetVelocidadVehiculo(GradosAAnguloMotor(4), 2, 6, 6, 0));
        const int32_t teclas = (tercera ? 0x80 : 0x40) | 1 | 4;
        int ticks = 0;
        for (; ticks < 40 && m.ladoDerrape == MotorRuedas::SIN_DERRAPE; ticks++) {
            m.SetFlagsMovimiento(teclas);
            m.Tick();
        }
        if (!tercera) {
            EXPECT_EQ(m.ladoDerrape, MotorRuedas::SIN_DERRAPE);
            continue;
        }
        ASSERT_EQ(m.ladoDerrape, MotorRuedas::DERRAPE_1);
        EXPECT_GT(ticks, 7);
        const float x = b.pos[0], y = b.pos[1];
        double c, s;
        VectorRumbo(b.angulo, c, s);
        m.SetFlagsMovimiento(teclas);
        m.Tick();
        const double lateral = -(b.pos[0] - x) * s + (b.pos[1] - y) * c;
        EXPECT_LT(lateral, -3);
        // Let go of the keys: the counter runs down and the skid ends.
        for (int i = 0; i < 10; i++) m.Tick();
        EXPECT_EQ(m.ladoDerrape, MotorRuedas::SIN_DERRAPE);
        EXPECT_EQ(b.poligono, tierra);
    }
}

// The motors' shared measures: the ground distance ignores height; a turn's size is the same either
// way round, half a turn included.
TEST(VehiculoComunMedidas, DistanciasYGiros) {
    const float a[3] = {1, 2, 50}, b[3] = {4, 6, -50};
    EXPECT_FLOAT_EQ(Dist2PlanoMotor(a, b), 25.0f);
    EXPECT_FLOAT_EQ(Dist3Motor(a, b), std::sqrt(10025.0f));
    const struct {
        uint32_t giro;
        int64_t tamano;
    } casos[] = {{0, 0}, {5, 5}, {0u - 5u, 5}, {0x7FFFFFFFu, 0x7FFFFFFF}, {0x80000000u, 0x80000000LL}};
    for (const auto& c : casos) EXPECT_EQ(AbsGiroMotor(c.giro), c.tamano) << c.giro;
}
