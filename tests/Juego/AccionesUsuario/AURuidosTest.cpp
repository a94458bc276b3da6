// Noises that draw soldiers: the knock on a wall (walked to or slid to along it) and the one noise it
// makes however it ends, the trumpet and the barking with their tick budgets, and the saved blocks.
#include "UnidadPrueba.h"

#include "comun/ParametrosPrueba.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesUsuario/AUGolpearPared.h"
#include "Juego/AccionesUsuario/AUTocarFlauta.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Motores/Motor.h"

namespace {

class MotorGolpeDoble : public Motor {
public:
    intptr_t Actividad7Accion(const ArgsMotor& a) override {
        const float* p = reinterpret_cast<const float*>(a.v[0]);
        destino[0] = p[0], destino[1] = p[1];
        deslizamientos++;
        return 0;
    }
    void Stop() override { paradas++; }
    float destino[2] = {};
    int32_t deslizamientos = 0, paradas = 0;
};

class AURuidosPrueba : public UnidadAccionesPrueba {
protected:
    void SetUp() override {
        UnidadAccionesPrueba::SetUp();
        bicho->motor = &motor;
        pared.flags = AristaPoligono::kMuroGolpeable;
        pared.dx = 1;
        pared.dy = 0;
        golpear = Accion<AUGolpearPared>("AUGolpearPared");
        ASSERT_NE(golpear, nullptr);
    }
    void TearDown() override {
        bicho->motor = nullptr;
        UnidadAccionesPrueba::TearDown();
    }
    void Golpea(int32_t tipo, AristaPoligono* a, int32_t valor = 0) {
        Orden o;
        o.tipo = tipo;
        o.valor = valor;
        o.SetRef(0, a);
        o.SetFloat(4, 300);
        o.SetFloat(8, 200);
        o.SetFloat(12, 0);
        o.SetRef(16, suelo);
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    // New noises of that code.
    int32_t Ruidos(const char* codigo) const {
        int32_t n = 0;
        for (const Ruido* r : ruidos.GetNuevos()) n += r->clave == IdCuatroLetras(codigo) && !r->terminado ? 1 : 0;
        return n;
    }
    // The continuous noises still running.
    int32_t Continuos() const {
        int32_t n = 0;
        for (const Ruido* r : ruidos.GetNuevos()) n += r->duracion == -1 && !r->terminado ? 1 : 0;
        return n;
    }

    MotorGolpeDoble motor;
    AristaPoligono pared;
    AUGolpearPared* golpear = nullptr;
};

// The timed noise makers with a given budget from the global parameters.
class AURuidosTemporizadosPrueba : public AURuidosPrueba {
protected:
    void Presupuesto(const char* texto) { ASSERT_TRUE(parametros.Escribe(texto)); }
    ParametrosPrueba parametros;
};

} // namespace

// The walked knock: the walk, the turn to the wall's heading, the animation and the noise at the
// knock point. Cut short before "GOLPE", or left to end, exactly one noise; soft or loud by order.
TEST_F(AURuidosPrueba, GolpeUnSoloRuido) {
    struct Caso {
        const char* nombre;
        int32_t tipo;
        bool corta;
        const char* ruido;
    };
    const Caso casos[] = {{"soft, ends", AUGolpearPared::V_GOLPEA_PARED, false, "PUNE"},
                          {"soft, cut short", AUGolpearPared::V_GOLPEA_PARED, true, "PUNE"},
                          {"loud, cut short", AUGolpearPared::V_GOLPEA_FUERTE_PARED, true, "PUFU"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ruidos.QuitaTodos();
        Golpea(c.tipo, &pared);
        ASSERT_EQ(golpear->estado, AUGolpearPared::ANDANDO);
        EXPECT_EQ(gestor->destino.x, 300);
        EXPECT_EQ(golpear->gestoRetrato, 2);
        Tick(GestorMovimiento::HECHO);
        ASSERT_EQ(golpear->estado, AUGolpearPared::GIRANDO);
        EXPECT_EQ(gestor->ordenes.back().tipo, GestorMovimiento::GIRA_ANGULO);
        // A wall along x faces -90 degrees.
        EXPECT_EQ(golpear->rumboPared, 0xC0000000u);
        Tick(GestorMovimiento::HECHO);
        ASSERT_EQ(golpear->estado, AUGolpearPared::GOLPEANDO);
        EXPECT_EQ(anim->empezadas.back(), FindIdAnimacion("GOLPEAR_PARED"));
        if (c.corta) {
            golpear->Terminar(TERMINA_ORDEN);
        } else {
            AcabaAnim();
            Tick(GestorMovimiento::HECHO);
        }
        EXPECT_FALSE(golpear->IsActiva());
        EXPECT_EQ(Ruidos(c.ruido), 1);
        EXPECT_EQ(int32_t(ruidos.GetNuevos().size()), 1);
        const Ruido* r = ruidos.GetNuevos()[0];
        EXPECT_EQ(r->x, 300);
        EXPECT_EQ(r->fuente, bicho.get());
        EXPECT_EQ(bicho->accionEnCurso, 0);
    }
}

// A wall that cannot be hit: the walk and then the end, no noise. No wall: refused with gesture 5.
// A stop while walking upright aborts the walk and ends when it has stopped.
TEST_F(AURuidosPrueba, ParedNoGolpeableYParada) {
    pared.flags = 0;
    Golpea(AUGolpearPared::V_GOLPEA_PARED, &pared);
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(golpear->IsActiva());
    EXPECT_TRUE(ruidos.GetNuevos().empty());
    Golpea(AUGolpearPared::V_GOLPEA_PARED, nullptr);
    EXPECT_FALSE(golpear->IsActiva());
    EXPECT_EQ(golpear->gestoRetrato, 5);
    pared.flags = AristaPoligono::kMuroGolpeable;
    Golpea(AUGolpearPared::V_GOLPEA_PARED, &pared);
    Orden o;
    o.tipo = AUGolpearPared::V_DEJA_DE_IR;
    unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    ASSERT_EQ(golpear->estado, AUGolpearPared::PARANDO);
    Tick(GestorMovimiento::EN_CURSO);
    EXPECT_TRUE(golpear->IsActiva());
    Tick(GestorMovimiento::PARADO);
    EXPECT_FALSE(golpear->IsActiva());
    EXPECT_TRUE(ruidos.GetNuevos().empty());
}

// From the wall: the motor slides the character to the point and the knock plays when it is done;
// a stop while sliding stops the motor and ends the action without a noise.
TEST_F(AURuidosPrueba, GolpeDesdeLaPared) {
    Golpea(AUGolpearPared::V_GOLPEA_FUERTE_PARED_DESDE_PARED, &pared);
    ASSERT_EQ(golpear->estado, AUGolpearPared::DESLIZANDO);
    EXPECT_EQ(motor.deslizamientos, 1);
    EXPECT_EQ(motor.destino[0], 300);
    EXPECT_TRUE(gestor->ordenes.empty());
    motor.estado = Motor::ESTADO_EN_CURSO;
    Tick(GestorMovimiento::EN_CURSO);
    EXPECT_EQ(golpear->estado, AUGolpearPared::DESLIZANDO);
    motor.estado = Motor::ESTADO_HECHO;
    Tick(GestorMovimiento::EN_CURSO);
    ASSERT_EQ(golpear->estado, AUGolpearPared::GOLPEANDO);
    EXPECT_EQ(anim->empezadas.back(), FindIdAnimacion("GOLPEAR_PARED_DESDE_PARED"));
    AcabaAnim();
    Tick(GestorMovimiento::EN_CURSO);
    EXPECT_FALSE(golpear->IsActiva());
    EXPECT_EQ(Ruidos("PUFU"), 1);

    ruidos.QuitaTodos();
    motor.estado = Motor::ESTADO_EN_CURSO;
    Golpea(AUGolpearPared::V_GOLPEA_PARED_DESDE_PARED, &pared);
    Orden o;
    o.tipo = AUGolpearPared::V_DEJA_DE_IR;
    unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    EXPECT_EQ(motor.paradas, 1);
    EXPECT_FALSE(golpear->IsActiva());
    EXPECT_TRUE(ruidos.GetNuevos().empty());
}

// The block loads back to the same bytes; a state or byte out of range or a cut block fails.
TEST_F(AURuidosPrueba, BloqueGolpeGuardado) {
    Golpea(AUGolpearPared::V_GOLPEA_FUERTE_PARED, &pared);
    // The test's wall and floor are in no world table.
    golpear->pared = nullptr;
    golpear->posGolpe.poligono = nullptr;
    const auto bytes = GrabaDatos(*golpear);
    {
        AUGolpearPared otra;
        auto r = Lector(bytes);
        ASSERT_EQ(otra.SerializaDatos(0, r.get()), 0);
        EXPECT_EQ(otra.estado, AUGolpearPared::ANDANDO);
        EXPECT_EQ(otra.fuerte, 1);
        EXPECT_EQ(otra.rumboPared, golpear->rumboPared);
        EXPECT_EQ(GrabaDatos(otra), bytes);
    }
    golpear->estado = 6;
    const auto estadoMalo = GrabaDatos(*golpear);
    golpear->estado = AUGolpearPared::ANDANDO;
    golpear->fuerte = 2;
    const auto byteMalo = GrabaDatos(*golpear);
    auto corto = bytes;
    corto.pop_back();
    for (const auto& b : {estadoMalo, byteMalo, corto}) {
        AUGolpearPared otra;
        auto r = Lector(b);
        EXPECT_EQ(otra.SerializaDatos(0, r.get()), 1);
        EXPECT_EQ(otra.cargada, 0);
        EXPECT_FALSE(otra.IsActiva());
    }
}

// The trumpet: the take-out, the continuous noise "WILS" for the budget plus one tick, the put-away
// and the end. A budget of 0 plays one tick. A second order while playing restarts the count
// without a new take-out.
TEST_F(AURuidosTemporizadosPrueba, TrompetillaTocaElPresupuesto) {
    Presupuesto("( TICKS_TOCANDO_RARUVU INT 3 )");
    AUTocarFlauta* t = Accion<AUTocarFlauta>("AUTocarFlauta");
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->ticksTotales, 3);
    for (const int32_t presupuesto : {3, 0}) {
        SCOPED_TRACE(presupuesto);
        t->ticksTotales = presupuesto;
        Ordena(AUTocarFlauta::V_TOCAR_FLAUTA);
        ASSERT_EQ(t->estado, AUTocarFlauta::SACANDO);
        EXPECT_EQ(anim->empezadas.back(), FindIdAnimacion("SACAR_TROMPETILLA"));
        EXPECT_EQ(Continuos(), 0);
        AcabaAnim();
        t->Update();
        ASSERT_EQ(t->estado, AUTocarFlauta::TOCANDO);
        EXPECT_EQ(anim->empezadas.back(), FindIdAnimacion("TOCAR_TROMPETILLA"));
        EXPECT_EQ(Ruidos("WILS"), 1);
        int32_t ticks = 0;
        while (t->estado == AUTocarFlauta::TOCANDO && ticks < 10) {
            t->Update();
            ticks++;
        }
        EXPECT_EQ(ticks, presupuesto + 1);
        ASSERT_EQ(t->estado, AUTocarFlauta::GUARDANDO);
        EXPECT_EQ(anim->empezadas.back(), FindIdAnimacion("GUARDAR_TROMPETILLA"));
        // The noise runs until the action ends.
        EXPECT_EQ(Continuos(), 1);
        AcabaAnim();
        t->Update();
        EXPECT_FALSE(t->IsActiva());
        EXPECT_EQ(Continuos(), 0);
    }
    t->ticksTotales = 3;
    Ordena(AUTocarFlauta::V_TOCAR_FLAUTA);
    AcabaAnim();
    t->Update();
    t->Update();
    ASSERT_EQ(t->ticksRestantes, 2);
    const size_t empezadas = anim->empezadas.size();
    Orden o;
    o.tipo = AUTocarFlauta::V_TOCAR_FLAUTA;
    EXPECT_FALSE(t->OnEvento(o));
    EXPECT_EQ(t->ticksRestantes, 3);
    EXPECT_EQ(anim->empezadas.size(), empezadas);
    EXPECT_EQ(Continuos(), 1);
    // Another order (reason 1) stops the noise at once and puts the trumpet away first; a
    // character placed elsewhere (reason 2) stops everything.
    t->Terminar(TERMINA_ORDEN);
    EXPECT_EQ(Continuos(), 0);
    ASSERT_EQ(t->estado, AUTocarFlauta::GUARDANDO);
    t->Terminar(TERMINA_TELEPORTE);
    EXPECT_FALSE(t->IsActiva());
}

// The barking: "WHIS" for the budget plus one tick; a budget of 0 ends on the first tick; a repeat
// restarts the count with one noise; order 21 ends it; reason 0 leaves the animation alone.
TEST_F(AURuidosTemporizadosPrueba, LadridoYPresupuesto) {
    Presupuesto("( TICKS_LADRANDO INT 0 )");
    AULadrarDistraer* l = Accion<AULadrarDistraer>("AULadrarDistraer");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->ticksTotales, 0);
    Ordena(AULadrarDistraer::V_LADRA_DISTRAE);
    ASSERT_EQ(l->estado, AULadrarDistraer::LADRANDO);
    EXPECT_EQ(Ruidos("WHIS"), 1);
    l->Update();
    EXPECT_FALSE(l->IsActiva());
    EXPECT_EQ(Continuos(), 0);

    l->ticksTotales = 2;
    Orden o;
    o.tipo = AULadrarDistraer::V_LADRA_DISTRAE;
    EXPECT_FALSE(l->OnEvento(o));
    l->Update();
    EXPECT_FALSE(l->OnEvento(o));
    EXPECT_EQ(l->ticksRestantes, 2);
    EXPECT_EQ(Continuos(), 1);
    for (int i = 0; i < 2; i++) l->Update();
    EXPECT_TRUE(l->IsActiva());
    l->Update();
    EXPECT_FALSE(l->IsActiva());

    l->OnEvento(o);
    const int32_t paradas = anim->paradas;
    l->Terminar(TERMINA_MUERTE);
    EXPECT_EQ(anim->paradas, paradas);
    EXPECT_EQ(Continuos(), 0);
    l->OnEvento(o);
    o.tipo = AULadrarDistraer::V_DEJA_DE_IR;
    l->OnEvento(o);
    EXPECT_FALSE(l->IsActiva());
    EXPECT_EQ(anim->paradas, paradas + 1);

    EstadoInterfazUnidad e;
    l->AplicaRepresentacion(e);
    EXPECT_TRUE(e.p.flagsModos & 0x80000);
}

// A missing budget counts as 0.
TEST_F(AURuidosTemporizadosPrueba, PresupuestoAusente) {
    Presupuesto("( OTRO INT 5 )");
    AUTocarFlauta t;
    ASSERT_EQ(t.Init(nullptr), 0);
    EXPECT_EQ(t.ticksTotales, 0);
}

// The block: the five words with the noise's word 0, then the noise's place in the world's list.
// It loads back to the same bytes; a state out of range, a negative count, a cut block or a noise
// place the list does not hold fails.
TEST_F(AURuidosTemporizadosPrueba, BloqueGuardadoSinDirecciones) {
    Presupuesto("( TICKS_LADRANDO INT 4 )");
    AULadrarDistraer* l = Accion<AULadrarDistraer>("AULadrarDistraer");
    Ordena(AULadrarDistraer::V_LADRA_DISTRAE);
    ruidos.Update();
    ASSERT_NE(l->ruido, nullptr);
    const auto bytes = GrabaDatos(*l);
    ASSERT_GE(bytes.size(), 24u);
    int32_t palabras[6];
    std::memcpy(palabras, &bytes[bytes.size() - 24], 24);
    EXPECT_EQ(palabras[0], AULadrarDistraer::LADRANDO);
    EXPECT_EQ(palabras[2], 0);
    EXPECT_EQ(palabras[3], 4);
    EXPECT_EQ(palabras[4], 4);
    EXPECT_EQ(palabras[5], 0);
    {
        AULadrarDistraer otra;
        auto r = Lector(bytes);
        ASSERT_EQ(otra.SerializaDatos(0, r.get()), 0);
        EXPECT_EQ(otra.ruido, l->ruido);
        EXPECT_EQ(GrabaDatos(otra), bytes);
        otra.ruido = nullptr;
    }
    auto con = [&](size_t palabra, int32_t v) {
        auto b = bytes;
        std::memcpy(&b[bytes.size() - 24 + 4 * palabra], &v, 4);
        return b;
    };
    auto corto = bytes;
    corto.pop_back();
    for (const auto& b : {con(0, 2), con(0, -1), con(3, -1), con(5, 7), corto}) {
        AULadrarDistraer otra;
        auto r = Lector(b);
        EXPECT_EQ(otra.SerializaDatos(0, r.get()), 1);
        EXPECT_EQ(otra.cargada, 0);
        EXPECT_EQ(otra.ruido, nullptr);
        EXPECT_FALSE(otra.IsActiva());
    }
}
