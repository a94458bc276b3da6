// The animal motor: its floor filters, walking to a point ahead, aside and behind, turning in place,
// driven steps against a wall, pushes, the lock between land and water with the animator's shore
// requests, and the saved form.
#include "utils/MsbPrueba.h"

#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Motores/MotorAnimal.h"
#include "Juego/Mundo/Mundo.h"
#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Records the moving requests the motor makes.
class AnimadorPeticiones : public Animador {
public:
    void SetAnimNivel2(int32_t tipo) override {
        peticiones.push_back(tipo);
        actual = tipo;
    }
    int32_t GetAnimAvance() override { return actual; }
    std::vector<int32_t> peticiones;
    int32_t actual = 0;
};

class Animal : public PruebaMsb {
protected:
    void SetUp() override {
        PruebaMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        // Land (x 0..500), deep water (500..1000) and land again (1000..1500); nothing beyond y 1000.
        mundo.tablaSectores = CargaFuenteSector("ZONA A\nV 0 0\nV 500 0\nV 1000 0\nV 1500 0\n"
                                                "V 0 1000\nV 500 1000\nV 1000 1000\nV 1500 1000\n"
                                                "POLIGONO 0 1 5 4 ALTURA 0 FLAGS TRANSITABLE\n"
                                                "POLIGONO 1 2 6 5 ALTURA 0 SUELO 2 FLAGS TRANSITABLE\n"
                                                "POLIGONO 2 3 7 6 ALTURA 0 FLAGS TRANSITABLE\n")
                                  .release();
        ASSERT_NE(mundo.tablaSectores, nullptr);
        tierra = mundo.tablaSectores->GetSector(0)->GetPoligono(0);
        agua = mundo.tablaSectores->GetSector(0)->GetPoligono(1);
        RegistraBichos(mundo, {&b});
    }
    void TearDown() override {
        b.animador = nullptr;
        VaciaBichos(mundo);
        delete mundo.tablaSectores;
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        PruebaMsb::TearDown();
    }
    void Prepara(float x, float y, uint32_t angulo = 0, const char* claves = "[ ]") {
        b.pos[0] = x, b.pos[1] = y, b.pos[2] = 0;
        b.poligono = mundo.tablaSectores->GetSector(0)->FindPoligono(x, y);
        b.angulo = angulo;
        b.tipoMotor = 0;
        DocumentoMsb* d = Parse(claves);
        ASSERT_EQ(m.Init(d ? d->GetRaiz() : nullptr, &b), 0);
        m.Resincroniza();
    }
    int Anda(int maximo = 800) {
        int ticks = 0;
        for (; m.GetEstado() == Motor::ESTADO_EN_CURSO && ticks < maximo; ticks++) m.Tick();
        return ticks;
    }
    void Conduce(int32_t teclas, int ticks) {
        for (int i = 0; i < ticks; i++) {
            m.SetFlagsMovimiento(teclas);
            m.Tick();
        }
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    PoligonoSuelo* tierra = nullptr;
    PoligonoSuelo* agua = nullptr;
    Bicho b{"ELEFANTE"};
    MotorAnimal m;
};

} // namespace

TEST_F(Animal, InitLeeClavesYFiltraElSuelo) {
    Prepara(100, 100, 0, "[ .VELMAX 5 .MANIOBRABILIDAD 2 ]");
    EXPECT_EQ(m.tipoMotor, 10);
    EXPECT_EQ(b.tipoMotor, MotorAnimal::kEnTierra);
    EXPECT_FLOAT_EQ(m.GetVelocidadTope(), 5);
    EXPECT_FLOAT_EQ(m.maniobrabilidad, 2);
    EXPECT_FLOAT_EQ(m.GetAceleracion(), 0.5f);
    EXPECT_FLOAT_EQ(m.limiteAltura1, 10);
    EXPECT_FLOAT_EQ(m.limiteAltura2, 15);
    EXPECT_EQ(m.acelAngular, GradosAAnguloMotor(0.8));
    // The speed is kept within the top speed either way.
    m.SetModoVelocidad(-9);
    EXPECT_FLOAT_EQ(m.velocidad, -5);
    const struct {
        uint8_t suelo;
        uint32_t flags;
        bool tierra, anfibio;
    } casos[] = {{0, PoligonoSuelo::kTransitable, true, true},
                 {1, PoligonoSuelo::kTransitable, true, true},
                 {3, PoligonoSuelo::kTransitable, true, true},
                 {2, PoligonoSuelo::kTransitable, false, true},
                 {4, PoligonoSuelo::kTransitable, false, false},
                 {0, 0, false, false},
                 {0, PoligonoSuelo::kTransitable | 0x20, false, false},
                 {2, PoligonoSuelo::kTransitable | 0x20000000, false, false}};
    for (const auto& c : casos) {
        PoligonoSuelo p;
        p.tipoSuelo = c.suelo;
        p.flags = c.flags;
        EXPECT_EQ(FiltroSueloAnimal(&p), c.tierra) << int(c.suelo) << " " << c.flags;
        EXPECT_EQ(FiltroSueloAnimalAnfibio(&p), c.anfibio) << int(c.suelo) << " " << c.flags;
    }
    EXPECT_FALSE(FiltroSueloAnimalAnfibio(nullptr));
    EXPECT_FALSE(m.IsPoligonoTransitable(agua));
    Prepara(100, 100, 0, "[ .ANFIBIO 1 ]");
    EXPECT_TRUE(m.IsPoligonoTransitable(agua));
}

TEST_F(Animal, IrAPuntoDelanteDetrasOAUnLado) {
    const struct {
        float x, y;
        int32_t estado;
        bool atras;
    } casos[] = {{201.5f, 500, MotorAnimal::LLEGADO, false}, // within 2 units: done at once
                 {400, 503, MotorAnimal::RECTO, false},      // within 2 degrees: straight on
                 {60, 480, MotorAnimal::GIRA_HACIA, true},   // behind: backward
                 {350, 650, MotorAnimal::GIRA_HACIA, false}};
    for (const auto& c : casos) {
        Prepara(200, 500);
        const float p[3] = {c.x, c.y, 0};
        m.SetDestinoVehiculoB(p, 3);
        EXPECT_EQ(m.estadoMov, c.estado) << c.x;
        EXPECT_EQ(m.GetVelocidadMax() < 0, c.atras) << c.x;
        if (c.estado == MotorAnimal::LLEGADO) {
            EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO);
            continue;
        }
        EXPECT_TRUE(m.IsMovil());
        // Standing, it does not turn: the first tick walks along its heading.
        m.Tick();
        EXPECT_EQ(b.angulo, 0u) << c.x;
        EXPECT_FLOAT_EQ(b.pos[1], 500) << c.x;
        Anda();
        EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO) << c.x;
        EXPECT_LT(std::hypot(b.pos[0] - c.x, b.pos[1] - c.y), 6) << c.x;
        EXPECT_FLOAT_EQ(m.GetVelocidad(), 0);
        if (c.atras) {
            // Its rear faced the target.
            const uint32_t haciaAtras = 0x80000000u + RumboDe(c.x - 200, c.y - 500);
            EXPECT_LT(DifAngulo(b.angulo, haciaAtras), GradosAAnguloMotor(10));
        }
    }
}

TEST_F(Animal, GiraEnElSitioHastaElRumbo) {
    const struct {
        uint32_t giro, rumbo;
    } casos[] = {{GradosAAnguloMotor(3), 0x40000000u}, {0, 0xC0000000u}, {GradosAAnguloMotor(3), 0x1000000u}};
    for (const auto& c : casos) {
        Prepara(200, 500);
        m.SetVelocidadGiro(c.giro);
        m.GirarA(c.rumbo);
        // Without a turn order it turns at its top turning speed.
        Anda();
        EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO) << c.rumbo;
        EXPECT_LE(DifAngulo(b.angulo, c.rumbo), 2 * kUnGrado) << c.rumbo;
        EXPECT_FLOAT_EQ(b.pos[0], 200);
        EXPECT_FLOAT_EQ(b.pos[1], 500);
    }
}

TEST_F(Animal, ConducidoContraUnMuroSigueConducido) {
    Prepara(200, 990, 0x40000000u);
    ASSERT_TRUE(m.SetVelocidadVehiculo(GradosAAnguloMotor(2), 4, 4, 4, 2));
    EXPECT_FALSE(m.SetVelocidadVehiculo(GradosAAnguloMotor(2), 4, 4, 4, 2));
    Conduce(1, 6);
    EXPECT_EQ(m.estadoMov, MotorAnimal::DIRECTO);
    EXPECT_LT(b.pos[1], 1000);
    EXPECT_FLOAT_EQ(m.GetVelocidad(), 0);
    EXPECT_FLOAT_EQ(m.GetVelocidadMax(), 4);
    // It answers the next command: backward it walks away from the wall at the reverse speed.
    const float y = b.pos[1];
    Conduce(2, 5);
    EXPECT_LT(b.pos[1], y - 5);
    EXPECT_FLOAT_EQ(m.GetVelocidadMax(), -2);
    // Without keys it stands; dropping the reins ends the direct control.
    Conduce(0, 30);
    EXPECT_FALSE(m.IsMovil());
    EXPECT_TRUE(m.TestAndClearFlag10());
    EXPECT_EQ(m.controlDirecto, 0);
}

TEST_F(Animal, NoAnfibioNoEntraEnElAgua) {
    Prepara(450, 500);
    const float p[3] = {800, 500, 0};
    m.SetDestinoVehiculoB(p, 5);
    Anda();
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_FALLIDO);
    EXPECT_EQ(b.poligono, tierra);
    EXPECT_EQ(b.tipoMotor, MotorAnimal::kEnTierra);
}

TEST_F(Animal, AnfibioNadaYElCambioDeMedioSeBloquea) {
    AnimadorPeticiones anim;
    b.animador = &anim;
    Prepara(490, 500, 0, "[ .ANFIBIO 1 ]");
    ASSERT_TRUE(m.SetVelocidadVehiculo(0, 4, 4, 4, 4));
    int i = 0;
    for (; i < 10 && b.poligono != agua; i++) Conduce(1, 1);
    ASSERT_EQ(b.poligono, agua);
    EXPECT_EQ(b.tipoMotor, MotorAnimal::kNadando);
    EXPECT_EQ(anim.peticiones, std::vector<int32_t>{MotorAnimal::ENTRA_AGUA});
    // While the lock runs, reverse is refused: the animal stays put.
    const float x = b.pos[0];
    Conduce(2, 5);
    EXPECT_FLOAT_EQ(b.pos[0], x);
    EXPECT_EQ(m.estadoMov, MotorAnimal::DIRECTO);
    // Once it has run out the animal backs out onto land.
    Conduce(0, MotorAnimal::kBloqueoMedio);
    for (i = 0; i < 40 && b.poligono == agua; i++) Conduce(2, 1);
    EXPECT_EQ(b.poligono, tierra);
    EXPECT_EQ(b.tipoMotor, MotorAnimal::kEnTierra);
    EXPECT_EQ(anim.peticiones.back(), MotorAnimal::SALE_AGUA_ATRAS);
}

TEST_F(Animal, UnCruceAndandoAUnPuntoNoBloqueaParaSiempre) {
    Prepara(470, 500, 0, "[ .ANFIBIO 1 ]");
    const float p[3] = {540, 500, 0};
    m.SetDestinoVehiculoB(p, 4);
    Anda();
    ASSERT_EQ(m.GetEstado(), Motor::ESTADO_HECHO);
    ASSERT_EQ(b.tipoMotor, MotorAnimal::kNadando);
    for (int i = 0; i < MotorAnimal::kBloqueoMedio; i++) m.Tick();
    EXPECT_EQ(m.bloqueoMedio, 0);
    ASSERT_TRUE(m.SetVelocidadVehiculo(0, 4, 4, 4, 4));
    for (int i = 0; i < 40 && b.poligono == agua; i++) Conduce(2, 1);
    EXPECT_EQ(b.poligono, tierra);
}

TEST_F(Animal, EmpujesDerivanFrenanYDeLadoNoMueven) {
    Prepara(200, 500);
    // A push across the heading adds nothing but still sets it drifting, which brakes to idle.
    EmpujeMotor lado;
    lado.vector[1] = 3;
    m.RecibeEmpuje(lado);
    EXPECT_EQ(m.estadoMov, MotorAnimal::EMPUJADO);
    for (int i = 0; i < 5 && m.estadoMov != MotorAnimal::INACTIVO; i++) m.Tick();
    EXPECT_EQ(m.estadoMov, MotorAnimal::INACTIVO);
    EXPECT_FLOAT_EQ(b.pos[0], 200);
    EXPECT_FLOAT_EQ(b.pos[1], 500);
    // Along the heading it moves the animal, which then slows to a stop.
    EmpujeMotor delante;
    delante.vector[0] = 3;
    m.RecibeEmpuje(delante);
    m.Tick();
    EXPECT_FLOAT_EQ(b.pos[0], 203);
    EXPECT_EQ(m.estadoMov, MotorAnimal::EMPUJADO);
    // Without a further push it drifts on once, then brakes.
    m.Tick();
    EXPECT_FLOAT_EQ(b.pos[0], 206);
    EXPECT_EQ(m.estadoMov, MotorAnimal::FRENANDO);
    for (int i = 0; i < 200 && m.estadoMov != MotorAnimal::INACTIVO; i++) m.Tick();
    EXPECT_EQ(m.estadoMov, MotorAnimal::INACTIVO);
    EXPECT_GT(b.pos[0], 206);
    // A disabled animal takes no push.
    m.Desactivar();
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO);
    m.RecibeEmpuje(delante);
    EXPECT_EQ(m.estadoMov, MotorAnimal::DESACTIVADO);
}

TEST_F(Animal, GuardaCargaYGuardaIgual) {
    Prepara(470, 500, 0, "[ .ANFIBIO 1 ]");
    const float p[3] = {700, 650, 0};
    m.SetDestinoVehiculoB(p, 4);
    for (int i = 0; i < 12; i++) m.Tick();
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(m.Serializa(1, &w), 0);
    const std::vector<uint8_t> a = BytesEscritos(w);
    MotorAnimal otro;
    ASSERT_EQ(otro.Serializa(0, Lector(a).get()), 0);
    EXPECT_EQ(otro.estadoMov, m.estadoMov);
    EXPECT_TRUE(otro.IsPoligonoTransitable(agua));
    otro.Resincroniza();
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(otro.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), a);
    // A state no rule leaves fails the load and leaves the motor released.
    const size_t propio = a.size() - (102 + 2 * 40 + 44);
    for (int32_t estadoMalo : {11, -1}) {
        std::vector<uint8_t> roto = a;
        std::memcpy(&roto[propio], &estadoMalo, 4);
        MotorAnimal malo;
        EXPECT_NE(malo.Serializa(0, Lector(roto).get()), 0);
        EXPECT_EQ(malo.cargado, 0);
    }
}
