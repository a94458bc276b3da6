// Paths over facades driven through a recording motor: the table of live path states, the
// connections and their corner flags, the corner points of a chain, the follower's orders, the
// exit at the end, refusals and the saved form.
#include "Juego/Caminos/EstadoAccionCamino.h"

#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/BuscadorAccion.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Records the facade orders and answers the order state it is given.
class MotorCaminoFachada : public Motor {
public:
    int32_t GetEstado() override { return dado; }
    void Stop() override { ordenes.push_back("stop"); }
    intptr_t MoverEnFachada(const ArgsMotor& a) override {
        const auto* p = reinterpret_cast<const float*>(a.v[0]);
        ordenes.push_back("to " + std::to_string(int(std::lround(p[0]))));
        return 0;
    }
    intptr_t MoverEnFachadaB(const ArgsMotor& a) override {
        const auto* f = reinterpret_cast<const DescFachada*>(a.v[1]);
        ordenes.push_back("corner " + std::to_string(f ? f->GetId() : -1) + " " + std::to_string(a.v[3]));
        return 0;
    }
    intptr_t SalirFachadaPorArriba(const ArgsMotor&) override {
        ordenes.push_back("over the top");
        return 0;
    }
    std::vector<std::string> ordenes;
    int32_t dado = ESTADO_EN_CURSO;
};

// A 100-wide wall along +x from x0 at y = 0 in scenario A or B, its sides 50 and 40 high unless
// said otherwise. The connections name the neighbours on each side.
std::string TextoFachadaCamino(int id, const std::string& izq, const std::string& der, int x0 = 0,
                               const char* esc = "A", int alturaIzq = 50, int alturaDer = 40) {
    auto conexiones = [](const std::string& ids) {
        std::string t;
        for (char c : ids) t += "[ .FACHADA " + std::string(1, c) + " ] ";
        return t.empty() ? t : ".CONEXIONES ( " + t + ")";
    };
    return "[ .ID " + std::to_string(id) + " .ESC " + esc + " .LADOIZQ [ .ALTURAREAL " + std::to_string(alturaIzq) +
           " " + conexiones(izq) + " ] .LADODER [ .ALTURAREAL " + std::to_string(alturaDer) + " " + conexiones(der) +
           " ] .BASE [ .BASEIZQ ( " + std::to_string(x0) + " 0 0 ) .BASEDER ( " + std::to_string(x0 + 100) +
           " 0 0 ) ] .RECTANGULOS ( ) ]";
}

class EstadoAccionCaminoPrueba : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        tabla = CargaFuenteSector("VERSION 0\nV -300 -300\nV 600 -300\nV 600 600\nV -300 600\n"
                                  "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        anterior = g_Mundo;
        g_Mundo = &mundo;
        mundo.tablaSectores = tabla.get();
        mundo.nombresEscenarios = {"A", "B"};
        bicho = std::make_unique<Bicho>("COMANDO");
        bicho->motor = &motor;
        bicho->tipoMotor = 37;
        RegistraBichos({bicho.get()});
        ASSERT_EQ(EstadoAccionCamino::InitTabla(EstadoAccionCamino::kCapacidadMision), 0);
    }
    void TearDown() override {
        if (e) EstadoAccionCamino::Destruye(e);
        EstadoAccionCamino::LiberaTabla();
        BuscadorAccion::LiberaNodos();
        mundo.fachadas.clear();
        fachadas.clear();
        bicho->motor = nullptr;
        mundo.bichos.VaciaYAplica();
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    void RegistraBichos(std::initializer_list<Bicho*> bs) {
        for (Bicho* b : bs) mundo.AddBicho(b);
        mundo.AplicaColas();
    }
    DescFachada* Lee(const std::string& texto) {
        auto d = std::make_unique<DescFachada>();
        if (d->Load(Nodo(texto.c_str()))) return nullptr;
        mundo.fachadas.push_back(d.get());
        fachadas.push_back(std::move(d));
        return fachadas.back().get();
    }
    // The chain 1 - 2 - 3 and 9 alone, the character hanging on 1 at x 10, height 20.
    void Cadena() {
        uno = Lee(TextoFachadaCamino(1, "", "2"));
        dos = Lee(TextoFachadaCamino(2, "1", "3", 100));
        tres = Lee(TextoFachadaCamino(3, "2", "", 200));
        nueve = Lee(TextoFachadaCamino(9, "", ""));
        ASSERT_TRUE(uno && dos && tres && nueve);
        DescFachada::PreparaFachadas(mundo.fachadas, mundo.marcaFachadas);
        ASSERT_EQ(BuscadorAccion::InitNodos(2 * int32_t(mundo.fachadas.size())), 0);
        bicho->fachada = uno;
        bicho->pos[0] = 10, bicho->pos[1] = -12, bicho->pos[2] = 20;
        e = EstadoAccionCamino::Crea();
        ASSERT_TRUE(e);
        ASSERT_EQ(e->Init(), 0);
        ASSERT_EQ(e->SetBicho(bicho.get()), 0);
    }
    // Ticks until the path leaves running, the motor finishing each order at once.
    int32_t Sigue() {
        motor.dado = Motor::ESTADO_HECHO;
        return e->Actualiza();
    }

    std::unique_ptr<TablaSectores> tabla;
    Mundo mundo;
    Mundo* anterior = nullptr;
    MotorCaminoFachada motor;
    std::unique_ptr<Bicho> bicho;
    std::vector<std::unique_ptr<DescFachada>> fachadas;
    DescFachada *uno = nullptr, *dos = nullptr, *tres = nullptr, *nueve = nullptr;
    EstadoAccionCamino* e = nullptr;
};

} // namespace

// Ten states fit; the eleventh fails; destroying one moves the last into its slot.
TEST_F(EstadoAccionCaminoPrueba, TablaDeDiez) {
    std::vector<EstadoAccionCamino*> vivos;
    for (int i = 0; i < EstadoAccionCamino::kCapacidadMision; i++) {
        vivos.push_back(EstadoAccionCamino::Crea());
        ASSERT_NE(vivos.back(), nullptr) << i;
        EXPECT_EQ(vivos.back()->indiceTabla, i);
    }
    EXPECT_EQ(EstadoAccionCamino::Crea(), nullptr);
    EstadoAccionCamino* ultimo = vivos.back();
    EstadoAccionCamino::Destruye(vivos[2]);
    EXPECT_EQ(vivos[2], nullptr);
    EXPECT_EQ(EstadoAccionCamino::GetVivo(2), ultimo);
    EXPECT_EQ(ultimo->indiceTabla, 2);
    EXPECT_EQ(EstadoAccionCamino::GetNumVivos(), 9);
    EstadoAccionCamino suelto;
    EstadoAccionCamino* p = &suelto;
    EstadoAccionCamino::Destruye(p);
    EXPECT_EQ(p, &suelto) << "not in the table: left alone";
    for (EstadoAccionCamino*& v : vivos)
        if (v) EstadoAccionCamino::Destruye(v);
    EXPECT_EQ(EstadoAccionCamino::GetNumVivos(), 0);
    EstadoAccionCamino::LiberaTabla();
    EXPECT_EQ(EstadoAccionCamino::Crea(), nullptr);
    EXPECT_EQ(EstadoAccionCamino::InitTabla(0), 1);
}

// Right connections are searched before left ones; the corner flags by scenario, height, the
// connection's corner byte and its angle.
TEST_F(EstadoAccionCaminoPrueba, ConexionesYEsquinas) {
    uno = Lee(TextoFachadaCamino(1, "2", "2"));
    dos = Lee(TextoFachadaCamino(2, "1", "1"));
    tres = Lee(TextoFachadaCamino(3, "4", "", 0, "A", 20, 20));
    DescFachada* cuatro = Lee(TextoFachadaCamino(4, "", "3"));
    DescFachada* cinco = Lee(TextoFachadaCamino(5, "", "6"));
    DescFachada* seis = Lee(TextoFachadaCamino(6, "5", "", 0, "B"));
    ASSERT_TRUE(uno && dos && tres && cuatro && cinco && seis);
    DescFachada::PreparaFachadas(mundo.fachadas, mundo.marcaFachadas);
    int32_t lado = -1;
    uint32_t flags = 9;
    ASSERT_EQ(FindConexionFachada(uno, dos, &lado, &flags), uno->GetConexionDer(0));
    EXPECT_EQ(lado, 1);
    EXPECT_EQ(FindConexionFachada(uno, tres, &lado, &flags), nullptr);
    ASSERT_EQ(FindConexionFachada(tres, cuatro, &lado, &flags), tres->GetConexionIzq(0));
    EXPECT_EQ(lado, 0);

    const uint32_t grados90 = 0x40000000u, grados40 = 0x1C71C71Cu, grados160 = 0x71C71C72u;
    struct Caso {
        const char* nombre;
        DescFachada *desde, *hasta;
        uint8_t interior;
        uint32_t angulo;
        uint32_t flags;
    } casos[] = {
        {"other scenario, flat", cinco, seis, 0, 0x80000000u, CONEXION_ESQUINA_EXTERIOR},
        {"low facade, right angle", tres, cuatro, 0, grados90, 0},
        {"low facade, inner", tres, cuatro, 1, grados90, 0},
        {"right angle", uno, dos, 0, grados90, CONEXION_ESQUINA_EXTERIOR},
        {"nearly flat", uno, dos, 0, grados160, 0},
        {"inner, right angle", uno, dos, 1, grados90, CONEXION_ESQUINA_EXTERIOR},
        {"inner, 40 degrees", uno, dos, 1, grados40, CONEXION_ESQUINA_ABIERTA},
        {"inner, nearly flat", uno, dos, 1, grados160, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ConexionFachada* cx = FindConexionFachada(c.desde, c.hasta, nullptr, nullptr);
        ASSERT_TRUE(cx);
        cx->esquinaInterior = c.interior;
        cx->anguloEsquina = c.angulo;
        flags = 9;
        FindConexionFachada(c.desde, c.hasta, nullptr, &flags);
        EXPECT_EQ(flags, c.flags);
    }
}

// A target on the owner's own facade: no steps, one move to the end point; over a chain, one
// corner order per facade, then the end point, each given when the motor is through with the last.
TEST_F(EstadoAccionCaminoPrueba, OrdenesPorFachada) {
    Cadena();
    const float aqui[3] = {60, -12, 20};
    ASSERT_EQ(e->IniciaEnFachada(aqui, uno, 0.8f, 0), 0);
    EXPECT_EQ(e->ruta->GetNumPasos(), 0);
    EXPECT_EQ(motor.ordenes, (std::vector<std::string>{"to 60"}));
    EXPECT_EQ(e->estado, SeguidorFachada::EN_CURSO);
    EXPECT_EQ(e->Actualiza(), SeguidorFachada::EN_CURSO);
    EXPECT_EQ(Sigue(), SeguidorFachada::HECHO);
    EXPECT_EQ(e->iniciado, 0);

    motor.ordenes.clear();
    motor.dado = Motor::ESTADO_EN_CURSO;
    const float alla[3] = {290, -12, 20};
    ASSERT_EQ(e->IniciaEnFachada(alla, tres, 0.8f, 0), 0);
    ASSERT_EQ(e->ruta->GetNumPasos(), 2);
    EXPECT_EQ(motor.ordenes, (std::vector<std::string>{"corner 2 0"}));
    EXPECT_EQ(e->Actualiza(), SeguidorFachada::EN_CURSO);
    // The motor finishing at once: the rest of the orders within the tick.
    EXPECT_EQ(Sigue(), SeguidorFachada::HECHO);
    EXPECT_EQ(motor.ordenes, (std::vector<std::string>{"corner 2 0", "corner 3 0", "to 290"}));
    // The corner points: where the line at height 20 crosses each joint, 12 out from the wall.
    for (int32_t i = 0; i < 2; i++) {
        SCOPED_TRACE(i);
        const PasoFachada* p = e->ruta->GetPaso(i);
        Vertice2D s, t;
        e->ruta->GetFachada(i)->GetMapa()->GetDistanciaAltura(p->salida, s);
        p->fachada->GetMapa()->GetDistanciaAltura(p->entrada, t);
        EXPECT_NEAR(s.x, 100, 0.01f);
        EXPECT_NEAR(s.y, 20, 0.01f);
        EXPECT_NEAR(t.x, 0, 0.01f);
        EXPECT_NEAR(std::fabs(p->salida[1]), 12, 0.01f);
    }

    // A failed motor order fails the path.
    motor.dado = Motor::ESTADO_EN_CURSO;
    ASSERT_EQ(e->IniciaEnFachada(alla, tres, 0.8f, 0), 0);
    motor.dado = Motor::ESTADO_FALLIDO;
    EXPECT_EQ(e->Actualiza(), SeguidorFachada::FALLIDO);
}

// Refusals: no speed, the owner off the facade, no floor under the point, no chain of facades.
// A failed start toward a point stops the follower and leaves state 3.
TEST_F(EstadoAccionCaminoPrueba, ArranquesRechazados) {
    Cadena();
    const float alla[3] = {290, -12, 20}, fuera[3] = {900, 900, 20};
    EXPECT_EQ(e->IniciaEnFachada(alla, tres, 0.0f, 0), 1);
    EXPECT_EQ(e->IniciaEnFachada(fuera, tres, 0.8f, 0), 1);
    EXPECT_EQ(e->IniciaEnFachadaPunto(alla, tres, 0.8f), 1) << "no fence, cable or way out there";
    bicho->tipoMotor = 1;
    EXPECT_EQ(e->IniciaEnFachada(alla, tres, 0.8f, 0), 1);
    bicho->tipoMotor = 36;
    ASSERT_EQ(e->IniciaEnFachada(alla, tres, 0.8f, 0), 0) << "climbing on counts";
    EXPECT_EQ(e->IniciaEnFachadaPunto(alla, tres, 0.8f), 1) << "only hanging on it";
    motor.ordenes.clear();
    EXPECT_EQ(e->IniciaEnFachada(alla, nueve, 0.8f, 0), 1);
    EXPECT_EQ(e->estado, SeguidorFachada::FALLIDO);
    EXPECT_EQ(e->seguidor->enMarcha, 0);
    EXPECT_EQ(motor.ordenes, (std::vector<std::string>{"stop"}));
}

// Coming down over the top needs no target: on arrival the motor is told, and the path ends when
// the motor is through with it.
TEST_F(EstadoAccionCaminoPrueba, SalidaPorArribaAlLlegar) {
    Cadena();
    const float aqui[3] = {60, -12, 20};
    ASSERT_EQ(e->IniciaEnFachada(aqui, uno, 0.8f, 0), 0);
    e->tipoSalida = EstadoAccionCamino::SALIDA_ARRIBA;
    EXPECT_EQ(Sigue(), SeguidorFachada::HECHO);
    EXPECT_EQ(e->salidaEnCurso, 1);
    EXPECT_EQ(motor.ordenes.back(), "over the top");
    motor.dado = Motor::ESTADO_EN_CURSO;
    EXPECT_EQ(e->Actualiza(), SeguidorFachada::HECHO);
    motor.dado = Motor::ESTADO_FALLIDO;
    EXPECT_EQ(e->Actualiza(), SeguidorFachada::FALLIDO);
    EXPECT_EQ(e->salidaEnCurso, 0);
    EXPECT_EQ(e->tipoSalida, EstadoAccionCamino::SALIDA_NINGUNA);
    // Stopping releases the steps.
    motor.dado = Motor::ESTADO_EN_CURSO;
    const float alla[3] = {290, -12, 20};
    ASSERT_EQ(e->IniciaEnFachada(alla, tres, 0.8f, 0), 0);
    e->Para();
    EXPECT_EQ(e->seguidor->enMarcha, 0);
    EXPECT_EQ(e->ruta->listo, 0);
    EXPECT_EQ(e->ruta->GetNumPasos(), 0);
}

// The saved record comes back the same, at its saved slot of the table; a record cut short, out
// of range or naming a character no longer there fails and frees the parts.
TEST_F(EstadoAccionCaminoPrueba, RegistroGrabado) {
    Cadena();
    const float alla[3] = {290, -12, 20};
    ASSERT_EQ(e->IniciaEnFachada(alla, tres, 0.8f, 0), 0);
    const auto bytes = GrabaBloque(*e);
    {
        EstadoAccionCamino* otro = EstadoAccionCamino::Crea();
        ASSERT_TRUE(otro);
        // The saved slot is 0, held now by the original: the two trade places.
        auto r = Lector(bytes);
        ASSERT_EQ(otro->Serializa(0, r.get()), 0);
        EXPECT_EQ(otro->indiceTabla, 0);
        EXPECT_EQ(e->indiceTabla, 1);
        EXPECT_EQ(EstadoAccionCamino::GetVivo(0), otro);
        EXPECT_EQ(otro->GetBicho(), bicho.get());
        ASSERT_TRUE(otro->ruta && otro->seguidor);
        EXPECT_EQ(otro->seguidor->ruta, otro->ruta.get());
        EXPECT_EQ(otro->ruta->GetNumPasos(), 2);
        EXPECT_EQ(otro->seguidor->paso, 1);
        EXPECT_EQ(GrabaBloque(*otro), bytes);
        // A second record for the slot the first came back to fails.
        EstadoAccionCamino* segundo = EstadoAccionCamino::Crea();
        ASSERT_TRUE(segundo);
        auto r2 = Lector(bytes);
        EXPECT_EQ(segundo->Serializa(0, r2.get()), 1);
        EXPECT_TRUE(r2->HayError());
        EXPECT_EQ(segundo->listo, 0);
        EXPECT_EQ(EstadoAccionCamino::GetVivo(0), otro);
        EstadoAccionCamino::Destruye(segundo);
        EstadoAccionCamino::Destruye(otro);
    }
    // A slot outside the table of ten fails, whoever loads it.
    const size_t indice = 1 + 7 + 4;
    for (int32_t malo : {EstadoAccionCamino::kCapacidadMision, -1}) {
        SCOPED_TRACE(malo);
        auto d = bytes;
        std::memcpy(&d[indice], &malo, 4);
        EstadoAccionCamino* cargado = EstadoAccionCamino::Crea();
        ASSERT_TRUE(cargado);
        auto r = Lector(d);
        EXPECT_EQ(cargado->Serializa(0, r.get()), 1);
        EXPECT_FALSE(cargado->ruta);
        EstadoAccionCamino::Destruye(cargado);
    }
    // ready, 7, 9, 1, 4, then the route's presence word.
    const size_t estado = 1 + 1 + 2;
    auto malEstado = bytes;
    malEstado[estado] = 7;
    auto corto = bytes;
    corto.resize(bytes.size() - 3);
    struct Caso {
        const char* nombre;
        std::vector<uint8_t> datos;
    } casos[] = {{"state 7", malEstado}, {"cut short", corto}, {"owner gone", bytes}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (!std::string(c.nombre).compare("owner gone")) mundo.bichos.VaciaYAplica();
        EstadoAccionCamino malo;
        auto r = Lector(c.datos);
        EXPECT_EQ(malo.Serializa(0, r.get()), 1);
        EXPECT_EQ(malo.listo, 0);
        EXPECT_FALSE(malo.ruta);
        EXPECT_FALSE(malo.seguidor);
    }
}
