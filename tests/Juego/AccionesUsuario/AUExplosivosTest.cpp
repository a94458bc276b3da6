// Explosives in the world: the detector's sweep while walking with it out, putting it away before
// another order, sea mines deactivated or left armed and detonators disabled, and the saved blocks.
#include "UnidadPrueba.h"

#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesUsuario/AUExplosivos.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Interacciones/ReglasUso.h"

#include <bit>

namespace {

constexpr uint32_t kTipoDetectorPrueba = 38;

class AUExplosivosPrueba : public UnidadAccionesPrueba {
protected:
    void SetUp() override {
        UnidadAccionesPrueba::SetUp();
        datosDetector.palabras[0] = std::bit_cast<int32_t>(10000.0f);
        datosMina.palabras[3] = std::bit_cast<int32_t>(50.0f);
        detector = Nuevo("DETECTOR1", kTipoDetectorPrueba, 0, 0, &datosDetector);
        ASSERT_EQ(bicho->contenido->Add(detector), 0);
        // Within range (60 units), beyond the mine's own reach (95), an anti-tank mine within range.
        cerca = Nuevo("MINA1", TPB_MINA, 150 + 60, 150, &datosMina);
        lejos = Nuevo("MINA2", TPB_MINA, 150 + 95, 150, &datosMina);
        contraCarro = Nuevo("MINA3", TPB_MINACONTRACARRO, 150, 150 + 40, &datosMina);
        detectar = Accion<AUDetectarExplosivos>("AUDetectarExplosivos");
        marina = Accion<AUDesactivarMinaMarina>("AUDesactivarMinaMarina");
        detonador = Accion<AUDesactivarDetonador>("AUDesactivarDetonador");
        ASSERT_NE(detectar, nullptr);
        ASSERT_NE(marina, nullptr);
        ASSERT_NE(detonador, nullptr);
    }
    // Events 128 received by the mine within range, the one beyond its own reach and the
    // anti-tank mine.
    std::vector<int32_t> Senales() {
        return {Oyente(cerca).Cuenta(AUDetectarExplosivos::kEventoDetectado),
                Oyente(lejos).Cuenta(AUDetectarExplosivos::kEventoDetectado),
                Oyente(contraCarro).Cuenta(AUDetectarExplosivos::kEventoDetectado)};
    }
    bool EnUso() const { return detector->sigueContenedor != 0; }

    DatosEspecificos datosDetector, datosMina;
    Bicho *detector = nullptr, *cerca = nullptr, *lejos = nullptr, *contraCarro = nullptr;
    AUDetectarExplosivos* detectar = nullptr;
    AUDesactivarMinaMarina* marina = nullptr;
    AUDesactivarDetonador* detonador = nullptr;
};

} // namespace

// Taken out standing: one sweep when it is out, none while the unit stands, one on every walking
// tick; a stop keeps the detector out; order 120 puts it away and ends the action.
TEST_F(AUExplosivosPrueba, BarridoAlSacarYAlAndar) {
    detector->sigueContenedor = 0;
    Ordena(AUDetectarExplosivos::V_SACA_DETECTOR);
    ASSERT_EQ(detectar->estado, AUDetectarExplosivos::SACANDO);
    EXPECT_EQ(unidad->accionActual, detectar);
    EXPECT_EQ(anim->empezadas, std::vector<int32_t>{FindIdAnimacion("SACAR_DETECTOR")});
    EXPECT_EQ(detectar->gestoRetrato, 2);
    EXPECT_EQ(detectar->radio2, 10000.0f);
    EXPECT_TRUE(EnUso());
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(Senales(), (std::vector<int32_t>{0, 0, 0}));
    AcabaAnim();
    Tick(GestorMovimiento::HECHO);
    ASSERT_EQ(detectar->estado, AUDetectarExplosivos::FUERA);
    EXPECT_EQ(Senales(), (std::vector<int32_t>{1, 0, 1}));
    for (int i = 0; i < 3; i++) Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(Senales(), (std::vector<int32_t>{1, 0, 1}));
    EXPECT_TRUE(detectar->IsActiva());

    OrdenaPunto(AUDetectarExplosivos::V_RASTREA, 600, 300);
    ASSERT_EQ(detectar->estado, AUDetectarExplosivos::RASTREANDO);
    EXPECT_EQ(gestor->ordenes.back().tipo, GestorMovimiento::GO_POS_DIRECTO);
    EXPECT_EQ(bicho->accionEnCurso, 1);
    for (int i = 0; i < 3; i++) Tick(GestorMovimiento::EN_CURSO);
    EXPECT_EQ(Senales(), (std::vector<int32_t>{4, 0, 4}));
    Ordena(AUDetectarExplosivos::V_DEJA_DE_IR);
    EXPECT_EQ(detectar->estado, AUDetectarExplosivos::FUERA);
    EXPECT_TRUE(detectar->IsActiva());
    Tick(GestorMovimiento::PARADO);
    EXPECT_EQ(Senales(), (std::vector<int32_t>{4, 0, 4}));

    Ordena(AUDetectarExplosivos::V_GUARDA_DETECTOR);
    ASSERT_EQ(detectar->estado, AUDetectarExplosivos::GUARDANDO);
    EXPECT_EQ(anim->empezadas.back(), FindIdAnimacion("GUARDAR_DETECTOR"));
    Tick(GestorMovimiento::HECHO);
    EXPECT_TRUE(detectar->IsActiva());
    AcabaAnim();
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(detectar->IsActiva());
    EXPECT_FALSE(EnUso());
    EXPECT_EQ(bicho->accionEnCurso, 0);
}

// A walk order with the detector put away takes it out first and walks when it is out; crouched,
// order 118 stands the unit up before the take-out. Without a detector neither order does a thing.
TEST_F(AUExplosivosPrueba, RastrearSacaPrimeroYSinDetectorNada) {
    OrdenaPunto(AUDetectarExplosivos::V_RASTREA, 600, 300, 1);
    ASSERT_EQ(detectar->estado, AUDetectarExplosivos::SACANDO_Y_ANDAR);
    EXPECT_TRUE(gestor->ordenes.empty());
    AcabaAnim();
    Tick(GestorMovimiento::EN_CURSO);
    ASSERT_EQ(detectar->estado, AUDetectarExplosivos::RASTREANDO);
    EXPECT_EQ(gestor->destino.x, 600);
    EXPECT_EQ(Senales(), (std::vector<int32_t>{1, 0, 1}));
    detectar->Terminar(TERMINA_ORDEN);
    EXPECT_FALSE(detectar->IsActiva());

    postura.actual = EL_AGACHADO;
    gestor->ordenes.clear();
    Ordena(AUDetectarExplosivos::V_SACA_DETECTOR);
    ASSERT_EQ(detectar->estado, AUDetectarExplosivos::LEVANTANDOSE);
    // Walk orders wait while the unit stands up.
    OrdenaPunto(AUDetectarExplosivos::V_RASTREA, 600, 300);
    EXPECT_EQ(detectar->estado, AUDetectarExplosivos::LEVANTANDOSE);
    postura.actual = EL_NORMAL;
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(detectar->estado, AUDetectarExplosivos::SACANDO);
    detectar->Terminar(TERMINA_ORDEN);

    bicho->contenido->Remove(detector);
    Ordena(AUDetectarExplosivos::V_SACA_DETECTOR);
    OrdenaPunto(AUDetectarExplosivos::V_RASTREA, 600, 300);
    EXPECT_FALSE(detectar->IsActiva());
    EXPECT_EQ(detectar->gestoPendiente, 0);
}

// Replaced by a run order (reason 3) the detector is put away first, and another end while that
// animation plays changes nothing; replaced with reason 1 it ends at once.
TEST_F(AUExplosivosPrueba, OtraOrdenLoGuardaAntes) {
    for (const int32_t razon : {int32_t(TERMINA_ORDEN_ALT), int32_t(TERMINA_ORDEN)}) {
        SCOPED_TRACE(razon);
        Ordena(AUDetectarExplosivos::V_SACA_DETECTOR);
        AcabaAnim();
        Tick(GestorMovimiento::HECHO);
        ASSERT_EQ(detectar->estado, AUDetectarExplosivos::FUERA);
        anim->empezadas.clear();
        detectar->Terminar(razon);
        if (razon == TERMINA_ORDEN) {
            EXPECT_FALSE(detectar->IsActiva());
            EXPECT_TRUE(anim->empezadas.empty());
            continue;
        }
        ASSERT_EQ(detectar->estado, AUDetectarExplosivos::GUARDANDO);
        EXPECT_EQ(anim->empezadas, std::vector<int32_t>{FindIdAnimacion("GUARDAR_DETECTOR")});
        detectar->Terminar(TERMINA_PROPIA);
        EXPECT_EQ(detectar->estado, AUDetectarExplosivos::GUARDANDO);
        AcabaAnim();
        Tick(GestorMovimiento::HECHO);
        EXPECT_FALSE(detectar->IsActiva());
    }
}

// Through the unit: a run order elsewhere waits until the detector is away, then walks.
TEST_F(AUExplosivosPrueba, OrdenDeCorrerEsperaAlDetector) {
    ASSERT_NE(Accion<AUGoTo>("AUGoTo"), nullptr);
    Ordena(AUDetectarExplosivos::V_SACA_DETECTOR);
    AcabaAnim();
    Tick(GestorMovimiento::HECHO);
    ASSERT_EQ(detectar->estado, AUDetectarExplosivos::FUERA);
    gestor->ordenes.clear();
    OrdenaPunto(20, 900, 300, 1);
    EXPECT_EQ(detectar->estado, AUDetectarExplosivos::GUARDANDO);
    EXPECT_EQ(unidad->accionActual, detectar);
    EXPECT_TRUE(gestor->ordenes.empty());
    AcabaAnim();
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(detectar->IsActiva());
    EXPECT_NE(unidad->accionActual, detectar);
    EXPECT_FALSE(gestor->ordenes.empty());
}

// A sea mine: the walk tells it (126), then the turn and the animation. Order 88 during the walk or
// the turn leaves it armed (127); during the animation it deactivates it (125). A mine that stops
// qualifying ends the action.
TEST_F(AUExplosivosPrueba, MinaMarinaDesactivadaSoloEnSuAnimacion) {
    struct Caso {
        const char* nombre;
        int pasos; // 0 walking, 1 turning, 2 in the animation
        bool orden88;
        int32_t evento;
    };
    const Caso casos[] = {
        {"88 while walking", 0, true, AUDesactivarMinaMarina::kEventoAbandonada},
        {"88 while turning", 1, true, AUDesactivarMinaMarina::kEventoAbandonada},
        {"88 in the animation", 2, true, AUDesactivarMinaMarina::kEventoDesactivada},
        {"animation ends", 2, false, AUDesactivarMinaMarina::kEventoDesactivada},
        {"mine no longer qualifies", 0, false, AUDesactivarMinaMarina::kEventoAbandonada},
    };
    DatosEspecificos datosMarina;
    Bicho* mina = Nuevo("MINAMARINA1", TPB_MINA_SUBMARINA, 400, 300, &datosMarina);
    ASSERT_TRUE(TestMinaSubmarina(mina));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Oyente(mina).eventos.clear();
        datosMarina.flagA = 0;
        Ordena(AUDesactivarMinaMarina::V_DESACTIVA_MINA_SUBMARINA, mina);
        ASSERT_EQ(marina->estado, AUDesactivarMinaMarina::ANDANDO);
        EXPECT_EQ(Oyente(mina).eventos, (std::vector<std::pair<int32_t, intptr_t>>{
                                            {AUDesactivarMinaMarina::kEventoAviso, intptr_t(bicho.get())}}));
        if (c.pasos >= 1) {
            Tick(GestorMovimiento::HECHO);
            ASSERT_EQ(marina->estado, AUDesactivarMinaMarina::GIRANDO);
        }
        if (c.pasos >= 2) {
            Tick(GestorMovimiento::HECHO);
            ASSERT_EQ(marina->estado, AUDesactivarMinaMarina::DESACTIVANDO);
            EXPECT_EQ(anim->empezadas.back(), FindIdAnimacion("DESACTIVAR_MINA_SUBMARINA"));
            Tick(GestorMovimiento::HECHO);
            ASSERT_EQ(marina->estado, AUDesactivarMinaMarina::DESACTIVANDO);
        }
        if (c.orden88) {
            Ordena(AUDesactivarMinaMarina::V_BUCEA);
        } else if (c.pasos == 2) {
            AcabaAnim();
            Tick(GestorMovimiento::HECHO);
        } else {
            datosMarina.flagA = 1;
            Tick(GestorMovimiento::EN_CURSO);
        }
        EXPECT_FALSE(marina->IsActiva());
        ASSERT_EQ(Oyente(mina).eventos.size(), 2u);
        EXPECT_EQ(Oyente(mina).eventos[1].first, c.evento);
        EXPECT_EQ(bicho->accionEnCurso, 0);
    }
    // Not a sea mine: nothing is told.
    Oyente(mina).eventos.clear();
    Ordena(AUDesactivarMinaMarina::V_DESACTIVA_MINA_SUBMARINA, cerca);
    EXPECT_FALSE(marina->IsActiva());
    EXPECT_TRUE(Oyente(cerca).eventos.empty());
}

// A detonator: the walk, the animation when already facing it and event 46 when it ends. One
// that loses its flag during the walk ends the action untouched; an end during the animation
// disables it once; a refused walk or a plain entity gets gesture 5.
TEST_F(AUExplosivosPrueba, DetonadorDesactivado) {
    Bicho* d = Nuevo("DETONADOR1", 0, 400, 150);
    d->flagsControl = AUDesactivarDetonador::kFlagDetonador;
    bicho->angulo = 0;
    struct Caso {
        const char* nombre;
        int fin; // 0 the animation ends, 1 cut short in it, 2 the flag goes while walking
        int32_t eventos46;
    };
    const Caso casos[] = {{"animation ends", 0, 1}, {"cut short", 1, 1}, {"flag cleared", 2, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Oyente(d).eventos.clear();
        d->flagsControl = AUDesactivarDetonador::kFlagDetonador;
        Ordena(AUDesactivarDetonador::V_DESACTIVA_DETONADOR, d);
        ASSERT_EQ(detonador->estado, AUDesactivarDetonador::ANDANDO);
        EXPECT_EQ(detonador->gestoRetrato, 2);
        if (c.fin == 2) {
            d->flagsControl = 0;
            Tick(GestorMovimiento::EN_CURSO);
        } else {
            Tick(GestorMovimiento::HECHO);
            ASSERT_EQ(detonador->estado, AUDesactivarDetonador::DESACTIVANDO);
            EXPECT_EQ(anim->empezadas.back(), FindIdAnimacion("DESACTIVAR_EXPLOSIVO"));
            Tick(GestorMovimiento::HECHO);
            EXPECT_EQ(Oyente(d).Cuenta(AUDesactivarDetonador::kEventoDesactivar), 0);
            if (c.fin == 0) {
                AcabaAnim();
                Tick(GestorMovimiento::HECHO);
            } else {
                detonador->Terminar(TERMINA_ORDEN);
            }
        }
        EXPECT_FALSE(detonador->IsActiva());
        EXPECT_EQ(Oyente(d).Cuenta(AUDesactivarDetonador::kEventoDesactivar), c.eventos46);
        EXPECT_EQ(bicho->accionEnCurso, 0);
    }
    // Facing away: the unit turns first.
    d->flagsControl = AUDesactivarDetonador::kFlagDetonador;
    bicho->angulo = 0x80000000u;
    Ordena(AUDesactivarDetonador::V_DESACTIVA_DETONADOR, d);
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(detonador->estado, AUDesactivarDetonador::GIRANDO);
    EXPECT_EQ(gestor->ordenes.back().tipo, GestorMovimiento::GIRA_POS);
    Ordena(AUDesactivarDetonador::V_DEJA_DE_IR);
    EXPECT_FALSE(detonador->IsActiva());

    for (const bool rechaza : {true, false}) {
        gestor->respuesta = rechaza ? 1 : 0;
        d->flagsControl = rechaza ? AUDesactivarDetonador::kFlagDetonador : 0;
        detonador->gestoRetrato = 0;
        Ordena(AUDesactivarDetonador::V_DESACTIVA_DETONADOR, d);
        EXPECT_FALSE(detonador->IsActiva());
        EXPECT_EQ(detonador->gestoRetrato, 5);
    }
}

// Each action's block loads back to the same bytes; a state out of range or a cut block fails,
// released.
TEST_F(AUExplosivosPrueba, BloquesGuardados) {
    DatosEspecificos datosMarina;
    Bicho* mina = Nuevo("MINAMARINA1", TPB_MINA_SUBMARINA, 400, 300, &datosMarina);
    Bicho* d = Nuevo("DETONADOR1", 0, 400, 150);
    d->flagsControl = AUDesactivarDetonador::kFlagDetonador;
    // Each started by itself: through the unit a new order would end the one before.
    Orden o;
    o.tipo = AUDetectarExplosivos::V_RASTREA;
    o.valor = 1;
    o.SetFloat(0, 600);
    ASSERT_TRUE(detectar->OnEvento(o));
    o = Orden{};
    o.tipo = AUDesactivarMinaMarina::V_DESACTIVA_MINA_SUBMARINA;
    o.SetRef(0, mina);
    ASSERT_TRUE(marina->OnEvento(o));
    o.tipo = AUDesactivarDetonador::V_DESACTIVA_DETONADOR;
    o.SetRef(0, d);
    ASSERT_TRUE(detonador->OnEvento(o));
    struct Caso {
        AccionUsuario* accion;
        int32_t* estado;
        int32_t fuera;
        AccionUsuario* (*nueva)();
    };
    const Caso casos[] = {
        {detectar, &detectar->estado, 7, [] { return static_cast<AccionUsuario*>(new AUDetectarExplosivos); }},
        {marina, &marina->estado, 4, [] { return static_cast<AccionUsuario*>(new AUDesactivarMinaMarina); }},
        {detonador, &detonador->estado, 5, [] { return static_cast<AccionUsuario*>(new AUDesactivarDetonador); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.accion->GetCodigo());
        ASSERT_TRUE(c.accion->IsActiva());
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
        *c.estado = -1;
        const auto negativo = GrabaDatos(*c.accion);
        *c.estado = antes;
        auto corto = bytes;
        corto.pop_back();
        for (const auto& b : {malo, negativo, corto}) {
            std::unique_ptr<AccionUsuario> otra(c.nueva());
            auto r = Lector(b);
            EXPECT_EQ(otra->SerializaDatos(0, r.get()), 1);
            EXPECT_EQ(otra->cargada, 0);
            EXPECT_FALSE(otra->IsActiva());
        }
    }
    // A sea mine named in the block that the world no longer holds fails the load.
    const auto bytes = GrabaDatos(*marina);
    QuitaBicho(mundo, mina);
    AUDesactivarMinaMarina otra;
    auto r = Lector(bytes);
    EXPECT_EQ(otra.SerializaDatos(0, r.get()), 1);
    EXPECT_EQ(otra.objetivo, nullptr);
    RegistraBichos(mundo, {mina});
}

// The interface bits: the detector held, the sea mine only while diving, the detonator always.
TEST_F(AUExplosivosPrueba, BitsDeInterfaz) {
    EstadoInterfazUnidad e;
    detectar->AplicaRepresentacion(e);
    EXPECT_TRUE(e.p.flagsObjetos & 0x4000000);
    marina->AplicaRepresentacion(e);
    EXPECT_FALSE(e.p.flagsAcciones & 0x20000);
    bicho->tipoMotor = 6;
    marina->AplicaRepresentacion(e);
    EXPECT_TRUE(e.p.flagsAcciones & 0x20000);
    detonador->AplicaRepresentacion(e);
    EXPECT_TRUE(e.p.flagsModos & 0x800000);
    bicho->tipoMotor = 1;
    bicho->contenido->Remove(detector);
    EstadoInterfazUnidad sin;
    detectar->AplicaRepresentacion(sin);
    EXPECT_FALSE(sin.p.flagsObjetos & 0x4000000);
}
