// Ridden animals: what a key state does to an elephant and a horse, submerging in deep water,
// the walk order, ignored keys while someone boards, death, and the saved forms.
#include "Juego/Geometria/SectoresFuente.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/DefinicionAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporAnimalMontado.h"
#include "Juego/Motores/MotorAnimal.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "Juego/Volumenes/ColisionCilindro.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The tests tell the animals apart by comparing the pointer with kCaballo, not the text, so the
// loops must go over these two constants themselves. The mounts differ in how they receive
// impacts, ENERGIA or EXACTO, and in the animation type.
const char* const kElefante = "[ .VEL [ .MARCHA_ATRAS 1 .NORMAL 3 .GIRO 2 ] .TIPO_RECEPCION_IMPACTO ENERGIA "
                              ".RECEPTOR_IMPACTOS [ ] .GESTOR_ANIMACIONES [ .TIPO ELEFANTE ] .GESTOR_PASAJEROS [ ] ]";
const char* const kCaballo = "[ .VEL [ .MARCHA_ATRAS 1 .NORMAL 3 .GIRO 2 ] .TIPO_RECEPCION_IMPACTO EXACTO "
                             ".RECEPTOR_IMPACTOS [ ] .GESTOR_ANIMACIONES [ .TIPO CABALLO ] .GESTOR_PASAJEROS [ ] ]";

// Records the requests of each level.
class AnimadorNiveles : public Animador {
public:
    // Turn requests are collected in a list so that they can be counted; the other two levels keep
    // just the latest request.
    void SetAnimNivel1(int32_t tipo, int32_t pedido) override { giro.push_back({tipo, pedido}); }
    void SetAnimNivel2(int32_t tipo) override { avance = tipo; }
    void SetAnimNivel3(int32_t tipo) override { quieto = tipo; }
    // Answers with the last request recorded, so a behaviour that asks for the current advance
    // animation gets back what it asked for.
    int32_t GetAnimAvance() override { return avance; }
    // Makes the current animation one placed by hand (locked) or not.
    void Bloquea(bool si) {
        manual.flags = si ? uint32_t(ANIM_AVANCE_MANUAL) : 0u;
        // The current animation is the same member in both cases; locking and unlocking only
        // change its flags.
        animacionActual = &manual;
    }
    DefinicionAnimacion manual;
    struct Giro {
        int32_t tipo, pedido;
    };
    std::vector<Giro> giro;
    // -1 stands for no request. Tests put avance back to -1 when they need to see that a message
    // asked for nothing.
    int32_t avance = -1, quieto = -1;
};

// One animal assembled by hand from fixture members: volume, animator, passenger compartment and
// motor. The mount under test is held in c, messages go in through it, and the effects are read
// from the animator, the motor and the entity.
class Animales : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        // Land (x 0..500) and deep water (500..1000).
        tabla = CargaFuenteSector("V 0 0\nV 500 0\nV 1000 0\nV 0 1000\nV 500 1000\nV 1000 1000\n"
                                  "POLIGONO 0 1 4 3 ALTURA 0 FLAGS TRANSITABLE\n"
                                  "POLIGONO 1 2 5 4 ALTURA 0 SUELO 2 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        mundo.tablaSectores = tabla.get();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        // The mounts preload their sounds through the world's sound manager.
        mundo.gestorSndFis = &snd;
        // Starts 60 units short of the water, which begins at x 500. The polygon is set to match,
        // since moving the coordinates by hand does not update it.
        animal.pos[0] = 440, animal.pos[1] = 500;
        animal.poligono = tabla->GetSector(0)->FindPoligono(440, 500);
        animal.volumen = &cilindro;
        // The 70 is the standing height that the elephant must remember while it is submerged.
        cilindro.Set(70, 20);
        animal.animador = &animador;
        animal.habitaculo = &hab;
        // The compartment is marked as loaded and given one seat directly, instead of being read
        // from a description.
        hab.cargado = 1;
        hab.dueno = &animal;
        hab.numPlazas = 1;
        hab.plazas.resize(1);
        RegistraBichos(mundo, {&animal});
        // Done after the position, polygon and volume are set, as the motor receives the animal
        // here. ANFIBIO is on because one test walks from land into deep water.
        ASSERT_EQ(motor.Init(Nodo("[ .ANFIBIO 1 ]"), &animal), 0);
        animal.motor = &motor;
    }
    void TearDown() override {
        // The mount lets go of the animal while its motor, animator and compartment are still
        // connected. Their pointers are cleared afterwards, because they are fixture members and
        // motor, declared after animal, is destroyed before it.
        if (c) c->QuitaBicho();
        c.reset();
        animal.motor = nullptr;
        animal.animador = nullptr;
        animal.habitaculo = nullptr;
        animal.volumen = nullptr;
        VaciaBichos(mundo);
        mundo.tablaSectores = nullptr;
        mundo.gestorSndFis = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // Reads the description, takes the animal, runs PostInit and then hands ownership to c. The
    // returned pointer gives access to the concrete type and is valid until c is reset. A test
    // that creates a second mount first calls QuitaBicho and resets c, since otherwise the old one
    // would still be attached while the new one takes the animal.
    template <class T> T* Crea(const char* texto) {
        auto p = std::make_unique<T>();
        T* r = p.get();
        EXPECT_EQ(p->Init(Nodo(texto)), 0);
        EXPECT_EQ(p->SetBicho(&animal), 0);
        p->PostInit();
        c = std::move(p);
        return r;
    }
    // The message carries a pointer to four bytes in a fixed order: turn one way, turn the other,
    // forward, backward. The array lives on the stack, so it is good just for the duration of the
    // call.
    void Teclas(uint8_t girPos, uint8_t girNeg, uint8_t delante, uint8_t atras) {
        const uint8_t t[4] = {girPos, girNeg, delante, atras};
        c->Mensaje(ComporAnimalMontado::EV_TECLAS, reinterpret_cast<intptr_t>(t));
    }
    // The motor moves first so that the mount's Update sees the state of this step; the world's
    // queues are applied last.
    void Tick() {
        motor.Tick();
        c->Update();
        mundo.AplicaColas();
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    GestorSndFis snd;
    std::unique_ptr<TablaSectores> tabla;
    ColisionCilindro cilindro;
    AnimadorNiveles animador;
    Habitaculo hab;
    Bicho animal{"ANIMAL"};
    MotorAnimal motor;
    std::unique_ptr<Compor> c;
};

} // namespace

TEST_F(Animales, LecturaExigeVelReceptorYGestores) {
    // After the complete description, each text has one fault: no .VEL, the unknown impact type
    // ENERGIAS, the unknown animation type CAMELLO, and no .GESTOR_PASAJEROS.
    const struct {
        const char* texto;
        int esperado;
    } casos[] = {
        {kElefante, 0},
        {"[ .TIPO_RECEPCION_IMPACTO ENERGIA .RECEPTOR_IMPACTOS [ ] .GESTOR_ANIMACIONES [ .TIPO ELEFANTE ] "
         ".GESTOR_PASAJEROS [ ] ]",
         1},
        {"[ .VEL [ ] .TIPO_RECEPCION_IMPACTO ENERGIAS .RECEPTOR_IMPACTOS [ ] .GESTOR_ANIMACIONES [ .TIPO ELEFANTE ] "
         ".GESTOR_PASAJEROS [ ] ]",
         1},
        {"[ .VEL [ ] .TIPO_RECEPCION_IMPACTO EXACTO .RECEPTOR_IMPACTOS [ ] .GESTOR_ANIMACIONES [ .TIPO CAMELLO ] "
         ".GESTOR_PASAJEROS [ ] ]",
         1},
        {"[ .VEL [ ] .TIPO_RECEPCION_IMPACTO EXACTO .RECEPTOR_IMPACTOS [ ] .GESTOR_ANIMACIONES [ .TIPO CABALLO ] ]", 1},
    };
    for (const auto& k : casos) {
        ComporElefante e;
        EXPECT_EQ(e.Init(Nodo(k.texto)), k.esperado) << k.texto;
        // The loaded mark must agree with the result, so a failed read leaves a mount that does
        // not count as loaded.
        EXPECT_EQ(e.cargado, k.esperado == 0 ? 1 : 0) << k.texto;
    }
    // Without a sound manager the mount's sounds cannot be preloaded: neither kind loads.
    mundo.gestorSndFis = nullptr;
    for (const char* tipo : {"ELEFANTE", "CABALLO"}) {
        std::string t = kElefante;
        // The 14 characters are the length of .TIPO ELEFANTE. Searching with the space and the
        // value avoids matching .TIPO_RECEPCION_IMPACTO, which comes earlier in the text.
        t.replace(t.find(".TIPO ELEFANTE"), 14, std::string(".TIPO ") + tipo);
        ComporElefante sinSonidos;
        EXPECT_EQ(sinSonidos.Init(Nodo(t.c_str())), 1) << tipo;
    }
    mundo.gestorSndFis = &snd;
    ComporElefante* e = Crea<ComporElefante>(kElefante);
    EXPECT_EQ(animal.tipo, uint32_t(TPB_ANIMAL));
    EXPECT_EQ(animal.datosTipo, &e->datos);
    EXPECT_EQ(e->datos.GetTipo(), 0);
    EXPECT_TRUE(animal.flagsB & ComporAnimalMontado::kFlagElefante);
    EXPECT_FLOAT_EQ(e->alturaGuardada, 70);
    // The 2 comes from .GIRO in the description, converted to the motor's angle unit on loading.
    EXPECT_EQ(e->giro, GradosAAnguloMotor(2));
    // A second mount manager refuses an entity already carried.
    EXPECT_NE(e->montura->SetBicho(&animal), 0);
}

TEST_F(Animales, UnGiroSoloNoHaceNadaAlElefanteYGiraAlCaballoEnElSitio) {
    for (const char* texto : {kElefante, kCaballo}) {
        const bool caballo = texto == kCaballo;
        animador.giro.clear();
        if (caballo)
            Crea<ComporCaballo>(texto);
        else
            Crea<ComporElefante>(texto);
        c->Mensaje(ComporAnimalMontado::EV_RIENDAS, 0);
        // A turn key alone. The elephant ignores it completely, while the horse makes a turn
        // request and passes the turn to the motor.
        Teclas(1, 0, 0, 0);
        if (!caballo) {
            EXPECT_TRUE(animador.giro.empty());
            EXPECT_EQ(motor.flagsDirectos, 0);
        } else {
            ASSERT_EQ(animador.giro.size(), 1u);
            EXPECT_EQ(animador.giro[0].tipo, 1);
            EXPECT_EQ(animador.giro[0].pedido, ComporAnimalMontado::kAnguloGiro);
            EXPECT_EQ(motor.flagsDirectos, 4);
            // The driven step turns only while walking: the horse stays where it stands.
            for (int i = 0; i < 5; i++) {
                Teclas(1, 0, 0, 0);
                Tick();
            }
            EXPECT_FLOAT_EQ(animal.pos[0], 440);
            // One request from the first key message and five from the loop: each message asks
            // again, even when the keys have not changed.
            EXPECT_EQ(animador.giro.size(), 6u);
        }
        // Forward with a turn: the forward-turning request of each animal.
        Teclas(1, 0, 1, 0);
        EXPECT_EQ(animador.avance, caballo ? 5 : 2);
        // The motor's flags add up by key: 1 for forward, 2 for backward and 4 for this turn.
        // Forward with a turn gives 5, and both directions at once give 3 below.
        EXPECT_EQ(motor.flagsDirectos, 5);
        // Both directions at once keep the animation but still reach the motor.
        animador.avance = -1;
        Teclas(0, 0, 1, 1);
        EXPECT_EQ(animador.avance, -1);
        EXPECT_EQ(motor.flagsDirectos, 3);
        c->Mensaje(ComporAnimalMontado::EV_SUELTA_RIENDAS, 0);
        c->QuitaBicho();
        c.reset();
        // Clears the mark that the elephant put on the shared entity, so the horse starts without
        // it.
        animal.flagsB = 0;
    }
}

TEST_F(Animales, ElElefanteEnAguaHondaBajaLaCabezaYEncoge) {
    ComporElefante* e = Crea<ComporElefante>(kElefante);
    c->Mensaje(ComporAnimalMontado::EV_RIENDAS, 0);
    int i = 0;
    // The limit keeps the test from running for ever if the animal does not advance. It has 60
    // units to cover in at most 60 steps, and the assertion after the loop tells arrival from
    // giving up.
    for (; i < 60 && !animal.poligono->IsAguaProfunda(); i++) {
        Teclas(0, 0, 1, 0);
        Tick();
    }
    ASSERT_TRUE(animal.poligono->IsAguaProfunda());
    // The next forward request is made in water: swimming, head down, height 40.
    Teclas(0, 0, 1, 0);
    EXPECT_EQ(animador.avance, 8);
    EXPECT_EQ(e->sumergido, 1);
    EXPECT_FLOAT_EQ(cilindro.GetAltura(), ComporAnimalMontado::kAlturaSumergido);
    EXPECT_FLOAT_EQ(e->alturaGuardada, 70);
    // Standing still in water it stays under, a second request does not lose the saved height.
    Teclas(0, 0, 1, 0);
    // If the second request saved the height again, it would store the submerged 40 and the animal
    // could not get its 70 back.
    EXPECT_FLOAT_EQ(e->alturaGuardada, 70);
    // Back on land both come back.
    for (i = 0; i < MotorAnimal::kBloqueoMedio + 5; i++) Tick();
    // Backs out with the backward key, again with a step limit. The keys are sent before the step,
    // so the step that reaches land ends the loop with no key message made there yet.
    for (i = 0; i < 80 && animal.poligono->IsAguaProfunda(); i++) {
        Teclas(0, 0, 0, 1);
        Tick();
    }
    ASSERT_FALSE(animal.poligono->IsAguaProfunda());
    // Raising the head and restoring the height take a key message on land, so one more is sent
    // before checking.
    Teclas(0, 0, 0, 1);
    EXPECT_EQ(animador.avance, 7);
    EXPECT_EQ(e->sumergido, 0);
    EXPECT_FLOAT_EQ(cilindro.GetAltura(), 70);
}

TEST_F(Animales, OrdenDeAndarYParadaDelElefante) {
    Crea<ComporElefante>(kElefante);
    const float punto[3] = {300, 500, 0};
    // The order's parameter points to three floats, the destination. From x 440 to x 300 leaves
    // 140 units to walk.
    c->Mensaje(ComporAnimalMontado::EV_IR_A, reinterpret_cast<intptr_t>(punto));
    // Behind it: walking backward at speed 2.
    EXPECT_FLOAT_EQ(motor.GetVelocidadMax(), -2);
    EXPECT_EQ(animador.avance, 7);
    // Ends as soon as the motor stops reporting a movement in course; the 200 steps are only a
    // ceiling, and the state is checked next.
    for (int i = 0; i < 200 && motor.GetEstado() == Motor::ESTADO_EN_CURSO; i++) Tick();
    EXPECT_EQ(motor.GetEstado(), Motor::ESTADO_HECHO);
    // Once it stands the standing request is made.
    for (int i = 0; i < 3; i++) Tick();
    // Standing takes two requests: 1 on the still level, and 0 on the advance level to end the
    // walk.
    EXPECT_EQ(animador.quieto, 1);
    EXPECT_EQ(animador.avance, 0);
    // The horse takes no walk order.
    c->QuitaBicho();
    c.reset();
    Crea<ComporCaballo>(kCaballo);
    // Stops the motor first, so a movement state seen after the message could come only from the
    // order given to the horse.
    motor.Stop();
    c->Mensaje(ComporAnimalMontado::EV_IR_A, reinterpret_cast<intptr_t>(punto));
    EXPECT_EQ(motor.estadoMov, MotorAnimal::INACTIVO);
}

// While the elephant's animation is placed by hand its keys and walk orders reach the motor but
// make no animation request; the horse asks all the same.
TEST_F(Animales, ElElefanteConLaAnimacionBloqueadaNoPideAnimaciones) {
    for (const char* texto : {kElefante, kCaballo}) {
        const bool caballo = texto == kCaballo;
        if (caballo)
            Crea<ComporCaballo>(texto);
        else
            Crea<ComporElefante>(texto);
        animador.Bloquea(true);
        animador.avance = -1;
        c->Mensaje(ComporAnimalMontado::EV_RIENDAS, 0);
        Teclas(0, 0, 1, 0);
        // With the animation locked the elephant leaves avance at -1 and the horse asks for 4. The
        // motor gets the forward flag from both, so the lock holds back the animation and not the
        // movement.
        EXPECT_EQ(animador.avance, caballo ? 4 : -1);
        EXPECT_EQ(motor.flagsDirectos, 1);
        animador.Bloquea(false);
        Teclas(0, 0, 1, 0);
        // The same keys after unlocking: the elephant now asks for 1, which shows that the lock
        // alone was holding it back.
        EXPECT_EQ(animador.avance, caballo ? 4 : 1);
        c->Mensaje(ComporAnimalMontado::EV_SUELTA_RIENDAS, 0);
        c->QuitaBicho();
        c.reset();
        animal.flagsB = 0;
    }
    Crea<ComporElefante>(kElefante);
    animador.Bloquea(true);
    animador.avance = -1;
    const float punto[3] = {300, 500, 0};
    c->Mensaje(ComporAnimalMontado::EV_IR_A, reinterpret_cast<intptr_t>(punto));
    EXPECT_FLOAT_EQ(motor.GetVelocidadMax(), -2);
    // The same order without the lock asks for animation 7 in the walk test; here just the motor's
    // speed changes.
    EXPECT_EQ(animador.avance, -1);
}

TEST_F(Animales, MuerteDejaAlAnimalNeutralYElMotorApagado) {
    ComporElefante* e = Crea<ComporElefante>(kElefante);
    animal.bando = BANDO_ALIADO;
    // The life is set to zero by hand and the notice is left empty, so the death comes from the
    // entity's state when the impact arrives, not from damage in the notice. The allied side makes
    // the change to neutral visible.
    animal.vida = 0;
    AvisoImpacto aviso{};
    c->Mensaje(ComporAnimalMontado::EV_IMPACTO, reinterpret_cast<intptr_t>(&aviso));
    ASSERT_TRUE(e->receptor->IsDestruido());
    EXPECT_EQ(e->cargado, 0);
    EXPECT_EQ(animal.bando, BANDO_NEUTRAL);
    EXPECT_EQ(motor.estadoMov, MotorAnimal::DESACTIVADO);
    EXPECT_TRUE(animal.flagsEstado & 0x1);
    // Dead, it takes no more messages.
    c->Mensaje(ComporAnimalMontado::EV_RIENDAS, 0);
    // The unloaded mount must ignore the reins: conducido would be 1 if the message had been
    // handled.
    EXPECT_EQ(e->conducido, 0);
}

TEST_F(Animales, GuardaYCargaIgual) {
    for (const char* texto : {kElefante, kCaballo}) {
        const bool caballo = texto == kCaballo;
        // Both branches are cast to the common base because the conditional operator needs one
        // type for its two results.
        ComporAnimalMontado* a = caballo ? static_cast<ComporAnimalMontado*>(Crea<ComporCaballo>(texto))
                                         : static_cast<ComporAnimalMontado*>(Crea<ComporElefante>(texto));
        c->Mensaje(ComporAnimalMontado::EV_RIENDAS, 0);
        Teclas(0, 0, 1, 0);
        Tick();
        const std::vector<uint8_t> bytes = GrabaBloque(*a);
        // The original gives up the animal before the load, so the new mount can take it by
        // itself.
        c->QuitaBicho();
        std::unique_ptr<ComporAnimalMontado> otro;
        if (caballo)
            otro = std::make_unique<ComporCaballo>();
        else
            otro = std::make_unique<ComporElefante>();
        auto r = Lector(bytes);
        ASSERT_EQ(otro->Serializa(0, r.get()), 0) << r->GetError();
        // The load must use up the block exactly; bytes left over would shift whatever follows it
        // in a full save.
        EXPECT_EQ(r->GetRestante(), 0);
        // The reins were taken before saving, so the loaded mount must still count as driven.
        EXPECT_EQ(otro->conducido, 1);
        EXPECT_EQ(animal.tipo, uint32_t(TPB_ANIMAL));
        EXPECT_EQ(animal.datosTipo, &otro->datos);
        EXPECT_EQ(GrabaBloque(*otro), bytes);
        otro->QuitaBicho();
        const std::string texto2(bytes.begin(), bytes.end());
        // The string is built from a byte range, so zeros inside the block do not end the search.
        // The tag ELEF is expected in the horse's block too.
        const size_t tag = texto2.find("ELEF");
        ASSERT_NE(tag, std::string::npos);
        // Damages one byte at a time, first in the tag and then at the very end. The exclusive or
        // with 0x55 is certain to change the byte, and both loads must fail and leave the mount
        // unloaded.
        for (size_t donde : {tag, bytes.size() - 1}) {
            std::vector<uint8_t> roto = bytes;
            roto[donde] ^= 0x55;
            std::unique_ptr<ComporAnimalMontado> malo;
            if (caballo)
                malo = std::make_unique<ComporCaballo>();
            else
                malo = std::make_unique<ComporElefante>();
            EXPECT_NE(malo->Serializa(0, Lector(roto).get()), 0) << donde;
            EXPECT_EQ(malo->cargado, 0);
        }
        c.reset();
        // Motor and animal are shared by both passes, so the flags left by the first kind are
        // cleared before the second.
        motor.TestAndClearFlag10();
        animal.flagsB = 0;
    }
}

// A loaded game seats its riders again (boarding notice 33) before the first update: the
// elephant keeps the saved passengers-changed byte, so saving at once gives the same block. A
// notice after the first update is a boarding as any other.
TEST_F(Animales, ElElefanteCargadoNoCuentaElReasientoComoSubida) {
    ComporElefante* e = Crea<ComporElefante>(kElefante);
    ASSERT_EQ(e->pasajerosCambiados, 0);
    const std::vector<uint8_t> bytes = GrabaBloque(*e);
    // The first mount gives up the animal before its saved copy takes it.
    c->QuitaBicho();
    auto otro = std::make_unique<ComporElefante>();
    auto r = Lector(bytes);
    ASSERT_EQ(otro->Serializa(0, r.get()), 0) << r->GetError();
    otro->Mensaje(ComporAnimalMontado::EV_SUBE2, 0);
    EXPECT_EQ(otro->pasajerosCambiados, 0);
    EXPECT_EQ(GrabaBloque(*otro), bytes);
    // This first update closes the period in which a boarding notice is taken as reseating; the
    // same message then sets the mark to 1.
    otro->Update();
    otro->Mensaje(ComporAnimalMontado::EV_SUBE2, 0);
    EXPECT_EQ(otro->pasajerosCambiados, 1);
    otro->QuitaBicho();
}
