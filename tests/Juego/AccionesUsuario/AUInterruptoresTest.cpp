// Switches, objects acted on and characters interacted with: the walk or the turn alone when within
// reach, the one event each sends, the kinds mask, the token list resolved at set-up, the tied
// character approached at what holds it, and the saved blocks.
#include "UnidadPrueba.h"

#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesUsuario/AUInterruptores.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"

namespace {

class AUInterruptoresPrueba : public UnidadAccionesPrueba {
protected:
    void SetUp() override {
        UnidadAccionesPrueba::SetUp();
        ASSERT_EQ(volObjeto.Set(10, 10), 0);
        usar = Accion<AUUsarInterruptor>("AUUsarInterruptor");
        actuar = Accion<AUActuarSobre>("AUActuarSobre");
        interactuar = Accion<AUInteractuar>("AUInteractuar");
        ASSERT_NE(usar, nullptr);
        ASSERT_NE(actuar, nullptr);
        ASSERT_NE(interactuar, nullptr);
    }
    Bicho* Interruptor(float x) {
        Bicho* b = Nuevo("INTERRUPTOR1", 68, x, 150);
        b->volumen = &volObjeto;
        return b;
    }

    ColisionCilindro volObjeto;
    AUUsarInterruptor* usar = nullptr;
    AUActuarSobre* actuar = nullptr;
    AUInteractuar* interactuar = nullptr;
};

} // namespace

// Within reach: a turn only, no walk and no gesture. Far: the walk with gesture 2. Either way the
// switch hears event 46 once, at the animation's end or when the animation is cut short.
TEST_F(AUInterruptoresPrueba, InterruptorAvisadoUnaVez) {
    // The reach test looks across the unit's floor.
    mundo.tablaSectores = tabla.get();
    struct Caso {
        const char* nombre;
        float x;
        bool corta;
    };
    const Caso casos[] = {{"within reach", 165, false},
                          {"within reach, cut short", 165, true},
                          {"far", 800, false},
                          {"far, cut short", 800, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Bicho* s = Interruptor(c.x);
        gestor->ordenes.clear();
        usar->gestoRetrato = 0;
        const bool cerca = c.x < 200;
        Ordena(AUUsarInterruptor::V_USA_INTERRUPTOR, s);
        ASSERT_TRUE(usar->IsActiva());
        ASSERT_EQ(gestor->ordenes.size(), 1u);
        if (cerca) {
            EXPECT_EQ(usar->estado, AUUsarInterruptor::GIRANDO);
            EXPECT_EQ(gestor->ordenes[0].tipo, GestorMovimiento::GIRA_ANGULO);
            EXPECT_EQ(usar->gestoRetrato, 0);
        } else {
            EXPECT_EQ(usar->estado, AUUsarInterruptor::ANDANDO);
            EXPECT_EQ(usar->gestoRetrato, 2);
            Tick(GestorMovimiento::HECHO);
            EXPECT_EQ(usar->estado, AUUsarInterruptor::GIRANDO);
        }
        Tick(GestorMovimiento::HECHO);
        ASSERT_EQ(usar->estado, AUUsarInterruptor::USANDO);
        EXPECT_EQ(anim->empezadas.back(), FindIdAnimacion("USAR_INTERRUPTOR"));
        EXPECT_FALSE(usar->SigueTrasTeleporte());
        if (c.corta) {
            usar->Terminar(TERMINA_ORDEN);
            usar->Terminar(TERMINA_ORDEN);
        } else {
            AcabaAnim();
            Tick(GestorMovimiento::HECHO);
        }
        EXPECT_FALSE(usar->IsActiva());
        EXPECT_EQ(usar->estado, AUUsarInterruptor::REPOSO);
        EXPECT_EQ(Oyente(s).eventos,
                  (std::vector<std::pair<int32_t, intptr_t>>{{AUUsarInterruptor::kEventoUsar, intptr_t(bicho.get())}}));
        EXPECT_TRUE(usar->SigueTrasTeleporte());
        QuitaBicho(mundo, s);
    }
    // No switch, or a refused walk: gesture 5.
    Ordena(AUUsarInterruptor::V_USA_INTERRUPTOR);
    EXPECT_EQ(usar->gestoRetrato, 5);
    gestor->respuesta = 1;
    usar->gestoRetrato = 0;
    Ordena(AUUsarInterruptor::V_USA_INTERRUPTOR, Interruptor(800));
    EXPECT_FALSE(usar->IsActiva());
    EXPECT_EQ(usar->gestoRetrato, 5);
}

// The mask always holds GENERICO; the names of "INTERRUPTORES" add theirs, unknown names nothing.
TEST_F(AUInterruptoresPrueba, MascaraDeTipos) {
    const std::pair<const char*, int32_t> casos[] = {{"[ ]", 4},
                                                     {"[ .INTERRUPTORES ( RUEDA ) ]", 5},
                                                     {"[ .INTERRUPTORES ( palanca RUEDA OTRO ) ]", 7},
                                                     {"[ .INTERRUPTORES ( NULO ) ]", 4}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.first);
        AUUsarInterruptor a;
        ASSERT_EQ(a.Init(Nodo(c.first)), 0);
        EXPECT_EQ(a.mascaraInterruptores, c.second);
        EstadoInterfazUnidad e;
        a.AplicaRepresentacion(e);
        EXPECT_EQ(e.p.mascaraInterruptores, uint32_t(c.second));
        EXPECT_TRUE(e.p.flagsAcciones & 0x4000000);
    }
}

// The tokens become objects at set-up, an unknown one is dropped; the record lists them once; the
// object hears event 46 on arrival and the order is never taken.
TEST_F(AUInterruptoresPrueba, ActuarSobreObjetosDeLaLista) {
    Bicho* caja = Nuevo("CAJA1", 0, 800, 150);
    Bicho* grua = Nuevo("GRUA1", 0, 900, 150);
    AUActuarSobre a;
    ASSERT_EQ(a.Init(Nodo("[ .TOKENSACTUASOBRE ( CAJA1 NADIE GRUA1 ) ]")), 0);
    ASSERT_EQ(a.tokensActuaSobre.size(), 3u);
    a.PostInit();
    EXPECT_TRUE(a.tokensActuaSobre.empty());
    EXPECT_EQ(a.objetosActuaSobre, (std::vector<Bicho*>{caja, grua}));
    EstadoInterfazUnidad e;
    a.AplicaRepresentacion(e);
    a.AplicaRepresentacion(e);
    ASSERT_EQ(e.actuables.GetNum(), 2);
    EXPECT_EQ(e.actuables.Get(0), caja);

    Orden o;
    o.tipo = AUActuarSobre::V_ACTUA_SOBRE;
    o.SetRef(0, caja);
    EXPECT_FALSE(actuar->OnEvento(o));
    ASSERT_EQ(actuar->estado, AUActuarSobre::ANDANDO);
    EXPECT_EQ(actuar->gestoRetrato, 2);
    actuar->Update();
    gestor->estado = GestorMovimiento::HECHO;
    actuar->Update();
    ASSERT_EQ(actuar->estado, AUActuarSobre::GIRANDO);
    actuar->Update();
    EXPECT_FALSE(actuar->IsActiva());
    EXPECT_EQ(Oyente(caja).eventos,
              (std::vector<std::pair<int32_t, intptr_t>>{{AUActuarSobre::kEventoActuar, intptr_t(bicho.get())}}));
    // Diving, no gesture is given.
    bicho->tipoMotor = 6;
    actuar->gestoRetrato = 0;
    gestor->estado = GestorMovimiento::EN_CURSO;
    actuar->OnEvento(o);
    EXPECT_EQ(actuar->gestoRetrato, 0);
    actuar->Terminar(TERMINA_ORDEN);
}

// A free character is approached itself; a tied one inside another entity at that entity; a
// locked one refuses the order. Event 235 on arrival.
TEST_F(AUInterruptoresPrueba, InteractuarConAtadoYBloqueado) {
    Bicho* preso = Nuevo("PRESO1", 0, 800, 150);
    Bicho* silla = Nuevo("SILLA1", 0, 850, 300);
    Ordena(AUInteractuar::V_INTERACTUA, preso);
    ASSERT_EQ(interactuar->estado, AUInteractuar::ANDANDO);
    EXPECT_EQ(gestor->destino.x, 800);
    interactuar->Terminar(TERMINA_ORDEN);

    preso->flagsCautivo = AUInteractuar::kCautivoAtado;
    preso->dentroDe = silla;
    Ordena(AUInteractuar::V_INTERACTUA, preso);
    ASSERT_EQ(interactuar->estado, AUInteractuar::ANDANDO);
    EXPECT_EQ(gestor->destino.x, 850);
    EXPECT_EQ(interactuar->objetivo, preso);
    Tick(GestorMovimiento::HECHO);
    ASSERT_EQ(interactuar->estado, AUInteractuar::GIRANDO);
    EXPECT_EQ(gestor->ordenes.back().tipo, GestorMovimiento::GIRA_POS);
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(interactuar->IsActiva());
    EXPECT_EQ(Oyente(preso).Cuenta(AUInteractuar::kEventoInteractuar), 1);
    preso->dentroDe = nullptr;

    preso->flagsEstado |= AUInteractuar::kFlagBloqueado;
    Ordena(AUInteractuar::V_INTERACTUA, preso);
    EXPECT_FALSE(interactuar->IsActiva());
    EXPECT_EQ(interactuar->gestoRetrato, 5);
    // Locked on the way: the action ends without the event.
    preso->flagsEstado = 0;
    Ordena(AUInteractuar::V_INTERACTUA, preso);
    preso->flagsEstado |= AUInteractuar::kFlagBloqueado;
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(interactuar->IsActiva());
    EXPECT_EQ(Oyente(preso).Cuenta(AUInteractuar::kEventoInteractuar), 1);
}

// The three blocks load back to the same bytes; a state out of range, a cut block, an object count
// beyond the stream or an object that names nothing fails, released.
TEST_F(AUInterruptoresPrueba, BloquesGuardados) {
    Bicho* s = Interruptor(800);
    Bicho* caja = Nuevo("CAJA1", 0, 800, 150);
    Ordena(AUUsarInterruptor::V_USA_INTERRUPTOR, s);
    Orden o;
    o.tipo = AUActuarSobre::V_ACTUA_SOBRE;
    o.SetRef(0, caja);
    actuar->OnEvento(o);
    actuar->objetosActuaSobre = {caja, s};
    // Started by itself: through the unit a new order would end the switch action.
    o.tipo = AUInteractuar::V_INTERACTUA;
    ASSERT_TRUE(interactuar->OnEvento(o));
    struct Caso {
        AccionUsuario* accion;
        int32_t* estado;
        int32_t fuera;
        AccionUsuario* (*nueva)();
    };
    const Caso casos[] = {
        {usar, &usar->estado, 5, [] { return static_cast<AccionUsuario*>(new AUUsarInterruptor); }},
        {actuar, &actuar->estado, 3, [] { return static_cast<AccionUsuario*>(new AUActuarSobre); }},
        {interactuar, &interactuar->estado, 3, [] { return static_cast<AccionUsuario*>(new AUInteractuar); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.accion->GetCodigo());
        const auto bytes = GrabaDatos(*c.accion);
        {
            std::unique_ptr<AccionUsuario> otra(c.nueva());
            auto r = Lector(bytes);
            ASSERT_EQ(otra->SerializaDatos(0, r.get()), 0);
            EXPECT_TRUE(otra->IsActiva());
            EXPECT_EQ(GrabaDatos(*otra), bytes);
        }
        const int32_t antes = *c.estado;
        *c.estado = c.fuera;
        const auto malo = GrabaDatos(*c.accion);
        *c.estado = antes;
        auto corto = bytes;
        corto.pop_back();
        for (const auto& b : {malo, corto}) {
            std::unique_ptr<AccionUsuario> otra(c.nueva());
            auto r = Lector(b);
            EXPECT_EQ(otra->SerializaDatos(0, r.get()), 1);
            EXPECT_EQ(otra->cargada, 0);
            EXPECT_FALSE(otra->IsActiva());
        }
    }
    const auto bytes = GrabaDatos(*actuar);
    {
        AUActuarSobre otra;
        auto r = Lector(bytes);
        ASSERT_EQ(otra.SerializaDatos(0, r.get()), 0);
        EXPECT_EQ(otra.objetosActuaSobre, (std::vector<Bicho*>{caja, s}));
    }
    // The count is the last word before the two names: raised past what the stream holds.
    actuar->objetosActuaSobre = {};
    const auto vacio = GrabaDatos(*actuar);
    auto grande = vacio;
    const int32_t n = 1000;
    std::memcpy(&grande[vacio.size() - 4], &n, 4);
    // An object that the world no longer lists.
    QuitaBicho(mundo, s);
    for (const auto& b : {grande, bytes}) {
        AUActuarSobre otra;
        auto r = Lector(b);
        EXPECT_EQ(otra.SerializaDatos(0, r.get()), 1);
        EXPECT_TRUE(otra.objetosActuaSobre.empty());
        EXPECT_FALSE(otra.IsActiva());
    }
}
