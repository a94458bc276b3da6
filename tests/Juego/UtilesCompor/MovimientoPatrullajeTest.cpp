// The patrol route mode on a row of three floor polygons: route steps turned into orders, skipped
// steps, suspending and walking back, a blocked way, route ends and the water kinds.
#include "comun/NodosMsb.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/BuscadorCaminos.h"
#include "Juego/Caminos/OrdenesMotor.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Rutas/PasoRuta.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/MovimientoPatrullaje.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A motor that takes each destination and reaches it when the test says so.
class MotorPatrulla : public Motor {
public:
    bool SetDestino(PoligonoSuelo* p, const float* pos, uint32_t, int, int) override {
        destinos++;
        poligono = p;
        for (int i = 0; i < 3; i++) punto[i] = pos[i];
        estado = ESTADO_EN_CURSO;
        return true;
    }
    intptr_t Girar(const ArgsMotor& a) override {
        giros.push_back(uint32_t(a.v[0]));
        estado = ESTADO_EN_CURSO;
        return 0;
    }
    void Stop() override { paradas++; }
    int32_t destinos = 0, paradas = 0;
    PoligonoSuelo* poligono = nullptr;
    float punto[3] = {};
    std::vector<uint32_t> giros;
};

const char* const kFilaPatrulla = R"(NOMBRE FILA
V 0 0
V 100 0
V 200 0
V 300 0
V 300 100
V 200 100
V 100 100
V 0 100
POLIGONO 0 1 6 7 ALTURA 0 FLAGS TRANSITABLE
POLIGONO 1 2 5 6 ALTURA 0 FLAGS TRANSITABLE
POLIGONO 2 3 4 5 ALTURA 0 FLAGS TRANSITABLE
)";

constexpr uint32_t kNoventa = 0x40000000u;
using MP = MovimientoPatrullaje;
using GM = GestorMovimiento;

class PatrullaTest : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        ASSERT_EQ(BuscadorCaminos::InitNodos(16), 0);
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        tabla = CargaFuenteSector(kFilaPatrulla);
        ASSERT_NE(tabla, nullptr);
        bicho.motor = &motor;
        bicho.tipoMotor = 1;
        Coloca(50, 0);
        SetContadorTicksCaminos(1);
    }
    void TearDown() override {
        gestor.reset();
        PathTool::LiberaTabla();
        BuscadorCaminos::LiberaNodos();
        PruebaNodosMsb::TearDown();
    }
    PoligonoSuelo* P(int32_t i) { return tabla->GetSector(0)->GetPoligono(i); }
    void Coloca(float x, int32_t poligono) {
        bicho.pos[0] = x, bicho.pos[1] = 50, bicho.pos[2] = 0;
        bicho.poligono = P(poligono);
    }
    // A manager whose patrol holds the routes of the text; the points of IR_A_PUNTO steps are put
    // on the polygon under them (the row has no scenario to look them up in).
    void Prepara(const std::string& rutas) {
        const std::string t = "[ .PATRULLAJE [ .RECPATRULLA [ .RUTA_POR_DEFECTO R .RUTAS ( " + rutas + " ) ] ] ]";
        gestor = std::make_unique<GM>();
        ASSERT_EQ(gestor->Init(Nodo(t.c_str())), 0);
        ASSERT_EQ(gestor->SetBicho(&bicho), 0);
        patrulla = gestor->GetPatrulla();
        ASSERT_TRUE(gestor->TienePatrulla());
        for (int32_t r = 0; r < patrulla->banco->GetNumRutas(); r++)
            for (RefPaso& ref : patrulla->banco->GetRuta(r)->pasos)
                if (ref.GetTipo() == PR_IR_A_PUNTO) {
                    auto* s = static_cast<PasoIrAPunto*>(ref.paso);
                    s->pos.poligono = s->pos.y < 0 ? nullptr : P(int32_t(s->pos.x / 100));
                }
    }
    // The motor reaches its destinations and turns; the ticks until the patrol takes another step
    // (it does so in the tick the manager's order ends), -1 when it does not.
    int Completa() {
        const auto foto = [this] {
            return std::vector<intptr_t>{patrulla->estado,
                                         patrulla->cursor.paso,
                                         patrulla->cursor.iteraciones,
                                         reinterpret_cast<intptr_t>(patrulla->cursor.ruta),
                                         gestor->GetTipoOrden(),
                                         intptr_t(gestor->GetDestino().x)};
        };
        const std::vector<intptr_t> antes = foto();
        for (int n = 1; n <= 40; n++) {
            if (motor.estado == Motor::ESTADO_EN_CURSO) {
                if (!motor.giros.empty()) bicho.angulo = motor.giros.back();
                if (motor.poligono) {
                    bicho.pos[0] = motor.punto[0], bicho.pos[1] = motor.punto[1], bicho.pos[2] = motor.punto[2];
                    bicho.poligono = motor.poligono;
                }
                motor.estado = Motor::ESTADO_HECHO;
            }
            Tick();
            if (foto() != antes) return n;
        }
        return -1;
    }
    // The path tool works once per frame stamp.
    void Tick() {
        SetContadorTicksCaminos(++cuadro);
        gestor->Update();
    }

    std::unique_ptr<TablaSectores> tabla;
    MotorPatrulla motor;
    Bicho bicho;
    std::unique_ptr<GM> gestor;
    MP* patrulla = nullptr;
    int32_t cuadro = 1;
};

const char* const kRonda = "[ .NOMBRE R .TIPO LOOP .ESCALAS ( ( IR_A_PUNTO [ .XYZ ( 150 50 0 ) ] )"
                           " ( ENCARARSE [ .ANGULO 90 ] ) ( ESPERAR [ .TIEMPO 2 ] )"
                           " ( IR_A_PUNTO [ .XYZ ( 250 50 0 ) .MODO CORRIENDO .VEL 5 ] ) ) ]";

} // namespace

TEST_F(PatrullaTest, RecorreLaRutaOrdenAOrdenYVuelveAEmpezar) {
    Prepara(kRonda);
    EXPECT_EQ(patrulla->estado, MP::SUSPENDIDA);
    EXPECT_EQ(gestor->IniciaPatrulla(), 0);
    EXPECT_TRUE(gestor->IsPatrullando());
    EXPECT_EQ(patrulla->estado, MP::YENDO);
    EXPECT_EQ(gestor->GetTipoOrden(), GM::ORDEN_IR_A_POS);
    EXPECT_EQ(gestor->GetDestino().x, 150.0f);
    // Each finished order gives the next step in the same tick.
    struct Esperado {
        int32_t estado;
        int32_t orden;
    };
    const std::vector<Esperado> pasos = {{MP::GIRANDO, GM::ORDEN_GIRAR},
                                         {MP::ESPERANDO, GM::ORDEN_ESPERAR},
                                         {MP::YENDO, GM::ORDEN_IR_A_POS},
                                         {MP::YENDO, GM::ORDEN_IR_A_POS}};
    for (size_t i = 0; i < pasos.size(); i++) {
        ASSERT_GT(Completa(), 0) << i;
        EXPECT_EQ(patrulla->estado, pasos[i].estado) << i;
        EXPECT_EQ(gestor->GetTipoOrden(), pasos[i].orden) << i;
        EXPECT_TRUE(gestor->IsPatrullando()) << i;
    }
    EXPECT_EQ(motor.giros, (std::vector<uint32_t>{kNoventa}));
    // The last leg ran at the step's speed; the loop came back to its first point.
    EXPECT_EQ(gestor->GetDestino().x, 150.0f);
    EXPECT_EQ(bicho.pos[0], 250.0f);
    EXPECT_EQ(patrulla->velocidad, 1.5f);
}

TEST_F(PatrullaTest, PasosQueNoHacenNadaSeSaltan) {
    struct Caso {
        const char* paso;
        float x;
        uint32_t angulo;
        int32_t estado;
    };
    // 5 degrees is 59652324 binary units.
    const Caso casos[] = {
        {"( IR_A_PUNTO [ .XYZ ( 59 50 0 ) ] )", 50, 0, MP::ESPERANDO},   // 9 units, same polygon
        {"( IR_A_PUNTO [ .XYZ ( 60 50 0 ) ] )", 50, 0, MP::YENDO},       // 10 units
        {"( IR_A_PUNTO [ .XYZ ( 101 50 0 ) ] )", 95, 0, MP::YENDO},      // 6 units on another polygon
        {"( ENCARARSE [ .ANGULO 4 ] )", 50, 0, MP::ESPERANDO},           // 4 degrees
        {"( ENCARARSE [ .ANGULO 0 ] )", 50, 59652324u + 2, MP::GIRANDO}, // 5 degrees
        {"( ENCARARSE [ .ANGULO 354 ] )", 50, 0, MP::GIRANDO},           // 6 degrees the other way
        {"( ENCARARSE [ .ANGULO 357 ] )", 50, 0, MP::ESPERANDO},         // 3 degrees the other way
    };
    for (const Caso& c : casos) {
        Coloca(c.x, int32_t(c.x / 100));
        bicho.angulo = c.angulo;
        motor.estado = Motor::ESTADO_INACTIVO;
        Prepara(std::string("[ .NOMBRE R .TIPO LOOP .ESCALAS ( ") + c.paso + " ( ESPERAR [ .TIEMPO 3 ] ) ) ]");
        ASSERT_EQ(gestor->IniciaPatrulla(), 0);
        EXPECT_EQ(patrulla->estado, c.estado) << c.paso;
    }
}

TEST_F(PatrullaTest, StopSuspendeYAlReanudarVuelveYRepiteElPaso) {
    Prepara(kRonda);
    ASSERT_EQ(gestor->IniciaPatrulla(), 0);
    for (int i = 0; i < 3; i++) ASSERT_GT(Completa(), 0);
    ASSERT_EQ(gestor->GetDestino().x, 250.0f);
    ASSERT_EQ(gestor->GetEstado(), GM::EN_CURSO);
    // Stopped on the way at 180.
    Coloca(180, 1);
    const int32_t paradas = motor.paradas;
    gestor->Stop();
    EXPECT_FALSE(gestor->IsPatrullando());
    EXPECT_EQ(patrulla->estado, MP::SUSPENDIDA);
    EXPECT_EQ(gestor->GetEstado(), GM::HECHO);
    EXPECT_GT(motor.paradas, paradas);
    EXPECT_EQ(patrulla->puntoRetorno.x, 180.0f);
    EXPECT_EQ(patrulla->puntoRetorno.poligono, P(1));
    // Suspended: the ticks start nothing; a second Stop stops the order.
    const int32_t destinos = motor.destinos;
    for (int i = 0; i < 3; i++) Tick();
    EXPECT_EQ(motor.destinos, destinos);
    gestor->Stop();
    EXPECT_EQ(gestor->GetEstado(), GM::HECHO);
    EXPECT_EQ(gestor->GetTipoOrden(), GM::ORDEN_STOP);

    // Taken away meanwhile: it walks back to 180, then goes on to 250 again.
    Coloca(40, 0);
    gestor->ReanudaPatrulla();
    EXPECT_TRUE(gestor->IsPatrullando());
    EXPECT_EQ(patrulla->estado, MP::VOLVIENDO);
    EXPECT_EQ(gestor->GetDestino().x, 180.0f);
    EXPECT_EQ(gestor->GetDestino().poligono, P(1));
    ASSERT_GT(Completa(), 0);
    EXPECT_EQ(patrulla->estado, MP::YENDO);
    EXPECT_EQ(gestor->GetDestino().x, 250.0f);
    EXPECT_EQ(gestor->GetEstado(), GM::EN_CURSO);
}

TEST_F(PatrullaTest, PausaSuspendeSinDejarDePatrullar) {
    Prepara(kRonda);
    ASSERT_EQ(gestor->IniciaPatrulla(), 0);
    ASSERT_EQ(gestor->GetEstado(), GM::EN_CURSO);
    Coloca(120, 1);
    gestor->Pausa();
    EXPECT_TRUE(gestor->IsPatrullando());
    EXPECT_EQ(patrulla->estado, MP::SUSPENDIDA);
    EXPECT_EQ(gestor->GetEstado(), GM::HECHO);
    Coloca(20, 0);
    gestor->Reanuda();
    EXPECT_TRUE(gestor->IsPatrullando());
    EXPECT_EQ(patrulla->estado, MP::VOLVIENDO);
    EXPECT_EQ(gestor->GetDestino().x, 120.0f);
    // Back at 120 the step in hand (the point at 150) is carried out again.
    ASSERT_GT(Completa(), 0);
    EXPECT_EQ(patrulla->estado, MP::YENDO);
    EXPECT_EQ(gestor->GetDestino().x, 150.0f);
}

// The stop that keeps the patrol: a patrol is suspended where the owner stands and stays the
// manager's, so the next Reanuda walks back and goes on; any other order is simply stopped.
TEST_F(PatrullaTest, StopConPatrullaLaDejaSuspendida) {
    Prepara(kRonda);
    ASSERT_EQ(gestor->IniciaPatrulla(), 0);
    ASSERT_EQ(gestor->GetEstado(), GM::EN_CURSO);
    Coloca(120, 1);
    const int32_t paradas = motor.paradas;
    gestor->StopConPatrulla();
    EXPECT_TRUE(gestor->IsPatrullando());
    EXPECT_EQ(patrulla->estado, MP::SUSPENDIDA);
    EXPECT_EQ(gestor->GetEstado(), GM::HECHO);
    EXPECT_GT(motor.paradas, paradas);
    EXPECT_EQ(patrulla->puntoRetorno.x, 120.0f);
    // A second one keeps it suspended and still the manager's.
    gestor->StopConPatrulla();
    EXPECT_TRUE(gestor->IsPatrullando());
    EXPECT_EQ(patrulla->estado, MP::SUSPENDIDA);
    Coloca(20, 0);
    gestor->Reanuda();
    EXPECT_EQ(patrulla->estado, MP::VOLVIENDO);
    EXPECT_EQ(gestor->GetDestino().x, 120.0f);

    // Not patrolling: the walk ends done with a stop order, not paused to be resumed.
    Prepara(kRonda);
    ASSERT_EQ(gestor->GoToPos(PosMundo{250, 50, 0, P(2)}, 3.5f, 1, 0, 0, GM::kTipoMovimientoDefecto,
                              GM::kFlagsMovimientoDefecto),
              0);
    ASSERT_EQ(gestor->GetEstado(), GM::EN_CURSO);
    gestor->StopConPatrulla();
    EXPECT_FALSE(gestor->IsPatrullando());
    EXPECT_EQ(gestor->GetEstado(), GM::HECHO);
    EXPECT_EQ(gestor->GetTipoOrden(), GM::ORDEN_STOP);
    gestor->Reanuda();
    EXPECT_EQ(gestor->GetEstado(), GM::HECHO);
}

TEST_F(PatrullaTest, UnCaminoCerradoDaLaVuelta) {
    // The point at y -1 has no polygon: the order fails and the cursor turns back past the point
    // already reached to the wait.
    Prepara("[ .NOMBRE R .TIPO LOOP .ESCALAS ( ( ESPERAR [ .TIEMPO 1 ] ) ( IR_A_PUNTO [ .XYZ ( 150 50 0 ) ] )"
            " ( IR_A_PUNTO [ .XYZ ( 250 -1 0 ) ] ) ( ENCARARSE [ .ANGULO 90 ] ) ) ]");
    ASSERT_EQ(gestor->IniciaPatrulla(), 0);
    ASSERT_EQ(patrulla->estado, MP::ESPERANDO);
    ASSERT_GT(Completa(), 0);
    ASSERT_EQ(patrulla->estado, MP::YENDO);
    ASSERT_GT(Completa(), 0);
    EXPECT_EQ(patrulla->estado, MP::YENDO);
    EXPECT_EQ(gestor->GetEstado(), GM::FALLIDO);
    Tick();
    EXPECT_EQ(patrulla->cursor.sentido, -1);
    EXPECT_EQ(patrulla->estado, MP::ESPERANDO);
    EXPECT_TRUE(motor.giros.empty());
}

TEST_F(PatrullaTest, FinalesDeRuta) {
    // A loop whose count runs out goes on with the route named at its end.
    Prepara(
        "[ .NOMBRE R .TIPO LOOP .BUCLE [ .ITERACIONES 1 .RUTA_AL_FINAL OTRA ] .ESCALAS ( ( ESPERAR [ .TIEMPO 1 ] ) ) ]"
        " [ .NOMBRE OTRA .TIPO LOOP .ESCALAS ( ( ESPERAR [ .TIEMPO 4 ] ) ) ]");
    ASSERT_EQ(gestor->IniciaPatrulla(), 0);
    EXPECT_EQ(Completa(), 1);
    EXPECT_EQ(patrulla->estado, MP::TRAS_ENLACE);
    ASSERT_NE(patrulla->cursor.ruta, nullptr);
    EXPECT_STREQ(patrulla->cursor.ruta->nombre, "OTRA");
    EXPECT_EQ(Completa(), 1);
    EXPECT_EQ(patrulla->estado, MP::ESPERANDO);
    EXPECT_EQ(Completa(), 4);

    struct Caso {
        const char* ruta;
        int32_t estado;
    };
    const Caso casos[] = {
        // An exit route is left at its end; a stopped one ends.
        {"[ .NOMBRE R .TIPO EXIT .ESCALAS ( ( ESPERAR [ .TIEMPO 1 ] ) ) ]", MP::SALIDA},
        {"[ .NOMBRE R .TIPO STOPPED .ESCALAS ( ( ESPERAR [ .TIEMPO 1 ] ) ) ]", MP::TERMINADA},
        // Nothing to do on a loop: it ends instead of turning for ever.
        {"[ .NOMBRE R .TIPO LOOP .ESCALAS ( ( IR_A_PUNTO [ .XYZ ( 50 50 0 ) ] ) ( ENCARARSE [ .ANGULO 0 ] ) ) ]",
         MP::TERMINADA},
    };
    for (const Caso& c : casos) {
        Coloca(50, 0);
        bicho.angulo = 0;
        Prepara(c.ruta);
        ASSERT_EQ(gestor->IniciaPatrulla(), 0);
        for (int i = 0; i < 4 && patrulla->estado == MP::ESPERANDO; i++) Completa();
        EXPECT_EQ(patrulla->estado, c.estado) << c.ruta;
        // An ended patrol is no longer stepped.
        const int32_t destinos = motor.destinos;
        Tick();
        EXPECT_EQ(motor.destinos, destinos);
    }
}

TEST_F(PatrullaTest, ElSueloDecideLaOrdenHaciaElPunto) {
    struct Caso {
        uint8_t dueno, destino;
        int32_t orden, tipoMovimiento, flags;
    };
    const Caso casos[] = {
        {0, 0, GM::ORDEN_IR_A_POS, 7, 75},          {2, 0, GM::ORDEN_SALIR_DEL_AGUA, 7, 75},
        {3, 1, GM::ORDEN_SALIR_DEL_AGUA, 7, 75},    {0, 2, GM::ORDEN_ENTRAR_EN_AGUA, 7, 75},
        {3, 2, GM::ORDEN_ENTRAR_EN_AGUA, 7, 75},    {2, 2, GM::ORDEN_IR_A_POS, 7, 75},
        {4, 4, GM::ORDEN_IR_A_POS, 8, 75 | 0x2000},
    };
    for (const Caso& c : casos) {
        Prepara(kRonda);
        P(0)->tipoSuelo = c.dueno;
        P(1)->tipoSuelo = c.destino;
        gestor->IniciaPatrulla();
        EXPECT_EQ(gestor->GetTipoOrden(), c.orden) << int(c.dueno) << " " << int(c.destino);
        EXPECT_EQ(gestor->GetTipoMovimiento(), c.tipoMovimiento) << int(c.dueno) << " " << int(c.destino);
        EXPECT_EQ(gestor->GetFlagsMovimiento(), c.flags) << int(c.dueno) << " " << int(c.destino);
    }
    P(0)->tipoSuelo = P(1)->tipoSuelo = 0;
}

TEST_F(PatrullaTest, SinRutaNadaQueHacer) {
    gestor = std::make_unique<GM>();
    ASSERT_EQ(gestor->Init(nullptr), 0);
    ASSERT_EQ(gestor->SetBicho(&bicho), 0);
    EXPECT_EQ(gestor->IniciaPatrulla(), 1);
    EXPECT_EQ(gestor->ResetPatrulla(), 1);
    EXPECT_EQ(gestor->SetRutaPatrulla(nullptr), 1);
    EXPECT_FALSE(gestor->IsPatrullando());
    Prepara(kRonda);
    Ruta vacia;
    EXPECT_EQ(gestor->SetRutaPatrulla(&vacia), 1);
    EXPECT_EQ(patrulla->estado, MP::SIN_RUTA);
    EXPECT_EQ(gestor->SetRutaPatrulla(patrulla->banco->GetRuta(0)), 0);
    gestor->SetParamsPatrulla(3, 9);
    EXPECT_EQ(patrulla->flagsMovimiento, 3);
    EXPECT_EQ(patrulla->tipoMovimiento, 9);
}

TEST_F(PatrullaTest, LaRutaDeUnaEntidad) {
    Bicho ronda("ronda"), vacia("VACIA"), nadie("NADIE");
    gestor = std::make_unique<GM>();
    ASSERT_EQ(gestor->Init(nullptr), 0);
    EXPECT_EQ(gestor->SetRutaPatrullaDe(&ronda), 1);
    Prepara(std::string(kRonda) + " [ .NOMBRE RONDA .TIPO LOOP .ESCALAS ( ( AGACHARSE ) ) ]" +
            " [ .NOMBRE VACIA .TIPO LOOP .ESCALAS ( ( AGACHARSE ) ) ]");
    ASSERT_EQ(patrulla->banco->GetNumRutas(), 3);
    // A route left without a marked step.
    patrulla->banco->GetRuta(2)->pasos[0].paso->tipo = PR_NINGUNO;
    struct Caso {
        Bicho* bicho;
        int32_t resultado;
        int32_t ruta;
    };
    const Caso casos[] = {{&ronda, 0, 1}, {&vacia, 1, 2}, {&nadie, 1, 2}, {nullptr, 1, 2}};
    for (const Caso& c : casos) {
        patrulla->estado = MP::SUSPENDIDA;
        EXPECT_EQ(gestor->SetRutaPatrullaDe(c.bicho), c.resultado) << c.ruta;
        EXPECT_EQ(patrulla->cursor.ruta, patrulla->banco->GetRuta(c.ruta));
        EXPECT_EQ(patrulla->estado, c.resultado ? MP::SIN_RUTA : MP::SUSPENDIDA);
    }
}

TEST_F(PatrullaTest, UnEventoDeRutaLoLlevaPorLaRutaDeEseNombre) {
    Prepara(std::string(kRonda) + " [ .NOMBRE ATAQ .TIPO LOOP .ESCALAS ( ( IR_A_PUNTO [ .XYZ ( 250 50 0 ) ] ) ) ]" +
            " [ .NOMBRE VACI .TIPO LOOP .ESCALAS ( ( AGACHARSE ) ) ]");
    ASSERT_EQ(patrulla->banco->GetNumRutas(), 3);
    patrulla->banco->GetRuta(2)->pasos[0].paso->tipo = PR_NINGUNO;
    Ruta* const ronda = patrulla->banco->GetRuta(0);
    Ruta* const ataque = patrulla->banco->GetRuta(1);

    // Not patrolling: only the cursor moves; a name no route has, or a route without a marked
    // step, changes nothing.
    patrulla->puntoRetorno = PosMundo{10, 50, 0, P(0)};
    EXPECT_EQ(gestor->EventoRutaPatrulla(CodigoTextoRuta("NADA")), 1);
    EXPECT_EQ(gestor->EventoRutaPatrulla(CodigoTextoRuta("VACI")), 1);
    EXPECT_EQ(patrulla->cursor.ruta, ronda);
    EXPECT_NE(patrulla->puntoRetorno.poligono, nullptr);
    EXPECT_EQ(gestor->EventoRutaPatrulla(CodigoTextoRuta("ATAQ")), 0);
    EXPECT_EQ(patrulla->cursor.ruta, ataque);
    EXPECT_EQ(patrulla->puntoRetorno.poligono, nullptr) << "the new route starts where he stands";
    EXPECT_EQ(gestor->GetTipoOrden(), GM::ORDEN_NULA);

    // Patrolling: the new route's first step starts at once, with no walk back.
    patrulla->banco->GetCursorDefecto(patrulla->cursor);
    ASSERT_EQ(gestor->IniciaPatrulla(), 0);
    ASSERT_EQ(gestor->GetDestino().x, 150.0f);
    EXPECT_EQ(gestor->EventoRutaPatrulla(CodigoTextoRuta("ATAQ")), 0);
    EXPECT_TRUE(gestor->IsPatrullando());
    EXPECT_EQ(patrulla->estado, MP::YENDO);
    EXPECT_EQ(gestor->GetDestino().x, 250.0f);
    EXPECT_EQ(patrulla->cursor.ruta, ataque);

    // A manager without a patrol record takes none.
    GM solo;
    ASSERT_EQ(solo.Init(nullptr), 0);
    EXPECT_EQ(solo.EventoRutaPatrulla(CodigoTextoRuta("ATAQ")), 1);
}
