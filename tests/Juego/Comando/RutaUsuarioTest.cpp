// The player unit on the demo quay walking where a script sends it: a named position of the world's
// bank and a route of the mission, walked through a patrol record the unit makes for itself.
#include "comun/MundoPuerto.h"
#include "comun/StreamsGrabacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/OrdenesMotor.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Geometria/Transfer.h"
#include "Juego/Mision/GrupoScript.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Motores/Motor.h"
#include "Juego/ObjetosMundo/BancoPosiciones.h"
#include "Juego/ObjetosMundo/GestorNombres.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Rutas/Ruta.h"
#include "Juego/Scripts/EjecutorScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/MovimientoPatrullaje.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A motor that takes every destination and turn, and reaches it when the test moves it on.
class MotorPaseo : public Motor {
public:
    bool SetDestino(PoligonoSuelo* p, const float* pos, uint32_t, int, int) override {
        poligono = p;
        for (int i = 0; i < 3; i++) punto[i] = pos[i];
        destinos++;
        estado = ESTADO_EN_CURSO;
        return true;
    }
    intptr_t Girar(const ArgsMotor& a) override {
        giro = uint32_t(a.v[0]);
        giros++;
        estado = ESTADO_EN_CURSO;
        return 0;
    }
    PoligonoSuelo* poligono = nullptr;
    float punto[3] = {};
    uint32_t giro = 0;
    int32_t destinos = 0, giros = 0;
};

class RutaUsuario : public MundoPuerto {
protected:
    void SetUp() override {
        MundoPuerto::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(mundo.gestoresMapa, nullptr);
        banco = mundo.gestoresMapa->bancoPosiciones.get();
        ASSERT_NE(banco, nullptr);
        yo = std::make_unique<Bicho>("YO");
        yo->motor = &motor;
        yo->tipoMotor = 1;
        const Transfer* paseo = banco->FindTransfer("PASEO_INICIO");
        ASSERT_NE(paseo, nullptr);
        const PosMundo& p = paseo->GetPosicion();
        ASSERT_NE(p.poligono, nullptr);
        yo->pos[0] = p.x + 30, yo->pos[1] = p.y, yo->pos[2] = p.z;
        yo->poligono = p.poligono;
        ASSERT_EQ(unidad.Init(nullptr), 0);
        ASSERT_EQ(unidad.SetBicho(yo.get()), 0);
        gestor = unidad.GetGestorMovimiento();
        ASSERT_NE(gestor, nullptr);
    }
    void TearDown() override {
        if (yo) {
            unidad.QuitaBicho();
            yo->LeaveTransfer();
        }
        for (DocumentoMsb* d : documentos) g_ParserMsb->FreeDocumento(d);
        yo.reset();
        MundoPuerto::TearDown();
    }
    NodoMsb* Nodo(const std::string& texto) {
        DocumentoMsb* d = g_ParserMsb->ParseTexto(texto.c_str(), nullptr);
        if (!d) return nullptr;
        documentos.push_back(d);
        return d->GetRaiz();
    }

    BancoPosiciones* banco = nullptr;
    // One tick: an order the motor runs is reached (the owner put on its point or turned), then
    // the unit's tick; the path tool works once per frame stamp.
    void Tick() {
        if (motor.estado == Motor::ESTADO_EN_CURSO) {
            if (motor.poligono) {
                yo->pos[0] = motor.punto[0], yo->pos[1] = motor.punto[1], yo->pos[2] = motor.punto[2];
                yo->poligono = motor.poligono;
                motor.poligono = nullptr;
            } else {
                yo->angulo = motor.giro;
            }
            motor.estado = Motor::ESTADO_HECHO;
        }
        SetContadorTicksCaminos(++cuadro);
        unidad.Update();
    }
    // A mission route of that text, added to the mission's bank.
    Ruta* AddRuta(const std::string& texto) {
        auto r = std::make_unique<Ruta>();
        if (r->Load(Nodo(texto))) return nullptr;
        mundo.mision->rutas.rutas.push_back(std::move(r));
        return mundo.mision->rutas.rutas.back().get();
    }
    // Ticks until the unit stands on the point (x, y), at most "max" ticks; the ticks taken, -1
    // when it never got there.
    int Llega(float x, float y, int max = 200) {
        for (int n = 1; n <= max; n++) {
            Tick();
            if (yo->pos[0] == x && yo->pos[1] == y) return n;
        }
        return -1;
    }

    MotorPaseo motor;
    int32_t cuadro = 1;
    std::unique_ptr<Bicho> yo;
    ComporUsuario unidad;
    GestorMovimiento* gestor = nullptr;
    std::vector<DocumentoMsb*> documentos;
};

} // namespace

// A named position of the world's bank is asked for as its object: reserved for the unit, the
// order heading for its point. Nothing, or an entry of no bank of the world, is refused.
TEST_F(RutaUsuario, IrAPosPredefVaALaPosicionDelBancoDelMundo) {
    EXPECT_EQ(unidad.IrAPosPredef(nullptr, false, 0), 1);
    EntradaNombre suelta{"PASEO_MEDIO"};
    EXPECT_EQ(unidad.IrAPosPredef(&suelta, false, 0), 1);

    Transfer* medio = banco->FindTransfer("PASEO_MEDIO");
    ASSERT_NE(medio, nullptr);
    unidad.IrAPosPredef(medio, false, 0);
    EXPECT_EQ(gestor->GetTipoOrden(), GestorMovimiento::ORDEN_IR_A_POSICION);
    EXPECT_EQ(medio->GetOcupante(), yo.get());
    EXPECT_EQ(gestor->GetDestino().x, medio->GetPosicion().x);
    EXPECT_EQ(gestor->GetDestino().y, medio->GetPosicion().y);
}

// A mission route: the unit gains a patrol record and heads for the route's first point at once; a
// stop pauses it, and the route asked again starts over from its first point with the same record.
TEST_F(RutaUsuario, SigueUnaRutaDeLaMisionConSuPropiaPatrulla) {
    ASSERT_EQ(gestor->GetPatrulla(), nullptr);
    EXPECT_EQ(unidad.SetPatrullaDestinoYPausa(nullptr), 1);
    Ruta* ruta = mundo.mision->rutas.FindRuta("PATRULLA");
    ASSERT_NE(ruta, nullptr);

    ASSERT_EQ(unidad.SetPatrullaDestinoYPausa(ruta), 0);
    MovimientoPatrullaje* patrulla = gestor->GetPatrulla();
    ASSERT_NE(patrulla, nullptr);
    EXPECT_TRUE(gestor->IsPatrullando());
    EXPECT_EQ(patrulla->estado, MovimientoPatrullaje::YENDO);
    EXPECT_EQ(patrulla->cursor.ruta, ruta);
    EXPECT_EQ(gestor->GetDestino().x, 40.0f);
    EXPECT_EQ(gestor->GetDestino().y, 60.0f);

    unidad.StopMovimiento();
    EXPECT_FALSE(gestor->IsPatrullando());
    EXPECT_EQ(patrulla->estado, MovimientoPatrullaje::SUSPENDIDA);

    ASSERT_EQ(unidad.SetPatrullaDestinoYPausa(ruta), 0);
    EXPECT_EQ(gestor->GetPatrulla(), patrulla);
    EXPECT_EQ(patrulla->estado, MovimientoPatrullaje::YENDO);
    EXPECT_EQ(gestor->GetDestino().x, 40.0f);
}

// The patrol record the unit made for a mission route keeps that route across a save: its loaded
// cursor is on the same route and step.
TEST_F(RutaUsuario, LaPatrullaPropiaGuardaLaRutaDeLaMision) {
    Ruta* ruta = mundo.mision->rutas.FindRuta("PATRULLA");
    ASSERT_NE(ruta, nullptr);
    ASSERT_EQ(unidad.SetPatrullaDestinoYPausa(ruta), 0);
    MovimientoPatrullaje* patrulla = gestor->GetPatrulla();
    ASSERT_NE(patrulla, nullptr);
    const auto bytes = GrabaBloque(*patrulla);
    MovimientoPatrullaje otra;
    otra.Init();
    auto r = Lector(bytes);
    ASSERT_EQ(otra.Serializa(0, r.get()), 0);
    EXPECT_EQ(otra.cursor.ruta, ruta);
    EXPECT_EQ(otra.cursor.paso, patrulla->cursor.paso);
}

// The script's USA_RUTA goes through the unit: the unit's patrol takes the route and heads for its
// first point; a route the mission does not have leaves the executor idle.
TEST_F(RutaUsuario, ElEjecutorSigueLaRutaDeUsaRuta) {
    GrupoScript grupo;
    grupo.nombre = "EQUIPO";
    auto lanza = [&](const std::string& ordenes, PeticionScript& peticion) {
        Script* s = grupo.CargaScript(Nodo("[ .NOMBRE S .ORDENES ( " + ordenes + " ) ]"));
        if (!s) return false;
        peticion.programa = s;
        peticion.grupo = &grupo;
        unidad.Mensaje(94, reinterpret_cast<intptr_t>(&peticion));
        return true;
    };
    EjecutorScript* e = unidad.GetEjecutorScript();
    ASSERT_NE(e, nullptr);

    PeticionScript otra;
    ASSERT_TRUE(lanza("! USA_RUTA NINGUNA ! ESPERAR_INFINITO", otra));
    EXPECT_EQ(e->ruta, nullptr);
    EXPECT_EQ(e->estado, EjecutorScript::INACTIVO);

    PeticionScript peticion;
    ASSERT_TRUE(lanza("! USA_RUTA PATRULLA ! ESPERAR_INFINITO", peticion));
    ASSERT_NE(e->ruta, nullptr);
    ASSERT_NE(gestor->GetPatrulla(), nullptr);
    EXPECT_EQ(gestor->GetPatrulla()->cursor.ruta, e->ruta);
    EXPECT_EQ(gestor->GetDestino().x, 40.0f);
}

namespace {

// Three points on the quay walked once: the route stops at its last point.
const char* const kPaseo = "[ .NOMBRE PASEO .TIPO STOPPED .VEL 2 .ESCALAS ("
                           " ( IR_A_PUNTO [ .XYZ ( 40 60 0 ) .ESC PUERTO1 ] )"
                           " ( IR_A_PUNTO [ .XYZ ( 160 160 0 ) .ESC PUERTO1 ] )"
                           " ( IR_A_PUNTO [ .XYZ ( 700 160 0 ) .ESC PUERTO1 ] ) ) ]";
const float kPuntosPaseo[3][2] = {{40, 60}, {160, 160}, {700, 160}};

} // namespace

// The unit walks to the named position, takes it up and the order is done.
TEST_F(RutaUsuario, IrAPosPredefLlegaYOcupaLaPosicion) {
    Transfer* medio = banco->FindTransfer("ORILLA_HUIDA");
    ASSERT_NE(medio, nullptr);
    ASSERT_EQ(unidad.IrAPosPredef(medio, false, 0), 0);
    EXPECT_EQ(unidad.GetEstadoMovimiento(), GestorMovimiento::EN_CURSO);
    const PosMundo& p = medio->GetPosicion();
    ASSERT_GT(Llega(p.x, p.y), 0) << "state " << unidad.GetEstadoMovimiento();
    for (int n = 0; n < 20 && unidad.GetEstadoMovimiento() == GestorMovimiento::EN_CURSO; n++) Tick();
    EXPECT_EQ(unidad.GetEstadoMovimiento(), GestorMovimiento::HECHO);
    EXPECT_EQ(yo->GetTransfer(), medio);
    EXPECT_EQ(medio->GetOcupante(), yo.get());
    EXPECT_EQ(yo->poligono, p.poligono);
}

// The route's points are walked in order; at its end the patrol is over, the manager's order done,
// and the motor is given nothing more.
TEST_F(RutaUsuario, RecorreLosPuntosDeLaRutaEnOrdenYSeParaAlFinal) {
    Ruta* paseo = AddRuta(kPaseo);
    ASSERT_NE(paseo, nullptr);
    ASSERT_EQ(unidad.SetPatrullaDestinoYPausa(paseo), 0);
    for (const auto& punto : kPuntosPaseo) {
        SCOPED_TRACE(punto[0]);
        ASSERT_GT(Llega(punto[0], punto[1]), 0) << "state " << unidad.GetEstadoMovimiento();
        EXPECT_NE(unidad.GetEstadoMovimiento(), GestorMovimiento::FALLIDO);
    }
    Tick();
    EXPECT_EQ(gestor->GetPatrulla()->estado, MovimientoPatrullaje::TERMINADA);
    EXPECT_EQ(unidad.GetEstadoMovimiento(), GestorMovimiento::HECHO);
    const int32_t destinos = motor.destinos;
    for (int n = 0; n < 20; n++) Tick();
    EXPECT_EQ(motor.destinos, destinos);
    EXPECT_EQ(yo->pos[0], 700.0f);
    EXPECT_EQ(yo->pos[1], 160.0f);
}

// USA_RUTA through the unit's executor: the executor follows the route while it is walked and
// goes on to the script's next statement once the route has stopped.
TEST_F(RutaUsuario, ElEjecutorSigueLaRutaHastaSuFinYContinua) {
    ASSERT_NE(AddRuta(kPaseo), nullptr);
    GrupoScript grupo;
    grupo.nombre = "EQUIPO";
    Script* s = grupo.CargaScript(Nodo("[ .NOMBRE S .ORDENES ( ! USA_RUTA PASEO ! ESPERAR_INFINITO ) ]"));
    ASSERT_NE(s, nullptr);
    PeticionScript peticion;
    peticion.programa = s;
    peticion.grupo = &grupo;
    unidad.Mensaje(94, reinterpret_cast<intptr_t>(&peticion));
    EjecutorScript* e = unidad.GetEjecutorScript();
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->estado, EjecutorScript::SIGUIENDO_RUTA);
    for (const auto& punto : kPuntosPaseo) {
        SCOPED_TRACE(punto[0]);
        ASSERT_GT(Llega(punto[0], punto[1]), 0) << "executor " << e->estado;
    }
    for (int n = 0; n < 5 && e->estado == EjecutorScript::SIGUIENDO_RUTA; n++) Tick();
    EXPECT_EQ(e->estado, EjecutorScript::ESPERANDO);
    EXPECT_NE(e->esperaInfinita, 0);
    EXPECT_FALSE(gestor->IsPatrullando());
    const int32_t destinos = motor.destinos;
    for (int n = 0; n < 20; n++) Tick();
    EXPECT_EQ(motor.destinos, destinos);
    EXPECT_EQ(e->estado, EjecutorScript::ESPERANDO);
}
