// Decoys: the walk, the put-down and where the decoy ends when the action is cut short, the remote
// switching a decoy on and off, the interface bits near and far, the wind-up dummy set down and
// sent to its destination, and the saved blocks.
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesUsuario/AUManejarSenuelo.h"
#include "Juego/AccionesUsuario/AUPonerSenuelo.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Comportamientos/ComporSenuelo.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/Memoria.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Nothing moves here: each order is only recorded and GetEstado reports whatever the test put in
// dado. A non-zero rechaza makes Ordena report a refusal, yet the order still lands in the list.
class GestorSenueloDoble : public GestorMovimiento {
public:
    // The list keeps the type of each order, while destination, facing and angle hold just the
    // latest one, so a test has to read them before the next order arrives.
    int Ordena(const OrdenMovimiento& o) override {
        ordenes.push_back(o.tipo);
        destino = o.destino;
        encara = o.encara;
        angulo = o.angulo;
        return rechaza;
    }
    int32_t GetEstado() const override { return dado; }
    std::vector<int32_t> ordenes;
    PosMundo destino;
    uint8_t encara = 0;
    uint32_t angulo = 0;
    int32_t dado = EN_CURSO;
    int rechaza = 0;
};

// Start records the animation and sets the counters by hand. Tests then write framesRestantes and
// estado themselves to place the animation at a chosen frame or at its end.
class ReproductorSenueloDoble : public ReproductorAnim {
public:
    int32_t Start(int32_t a) override {
        animacion = a;
        empezadas.push_back(a);
        // The first frame: no frame played yet.
        framesRestantes = bicho ? bicho->GetFramesAnimacion(a) : 0;
        // A negative id means there is no such animation, so it counts as finished straight away
        // instead of leaving an action waiting for an end.
        estado = a >= 0 ? REPRODUCIENDO : TERMINADA;
        return estado;
    }
    void Stop() override { estado = PARADA; }
    std::vector<int32_t> empezadas;
};

// Takes the place of the remote's behaviour and logs the event codes sent to it. The decoy is not
// touched, so these tests judge the message and not its effect.
class OyenteActivador : public Compor {
public:
    void Mensaje(int32_t e, intptr_t) override { eventos.push_back(e); }
    std::vector<int32_t> eventos;
};

// Copies the destination of event 225 at once, as the dummy does.
class OyenteMuneco : public Compor {
public:
    void Mensaje(int32_t e, intptr_t p) override {
        eventos.push_back(e);
        // The parameter is read as a position only for this event; for other events the cast would
        // not be justified. Keeping a copy lets a test compare the destination after the action
        // has ended.
        if (e == AUUsarMuneco::kEventoAndar) destino = *reinterpret_cast<const PosMundo*>(p);
    }
    std::vector<int32_t> eventos;
    PosMundo destino;
};

// A character at (150, 150) with the decoy in its inventory, plus a remote and a dummy that are in
// the world but not held. Tests that need those add them first. Volumes, data blocks and listeners
// are fixture members which the characters merely point to.
class AUSenueloPrueba : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        RegistroAU::InitIdentidades();
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        // A single flat rectangle of 2000 by 600. The order points used below, such as (400, 300)
        // and (900, 400), lie inside it.
        tabla = CargaFuenteSector("VERSION 0\nV 0 0\nV 2000 0\nV 2000 600\nV 0 600\n"
                                  "POLIGONO 0 1 2 3 ALTURA 0 SUELO 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        suelo = tabla->GetSector(0)->GetPoligono(0);
        // The global world is replaced for the length of the test; TearDown puts this saved
        // pointer back.
        anterior = g_Mundo;
        g_Mundo = &mundo;
        ASSERT_EQ(volBicho.Set(60, 10), 0);
        ASSERT_EQ(volObjeto.Set(10, 5), 0);
        bicho = std::make_unique<Bicho>("COMANDO");
        bicho->vida = bicho->vidaMaxima = 100;
        bicho->tipoMotor = 1;
        bicho->estadoLogico = &postura;
        bicho->volumen = &volBicho;
        bicho->pos[0] = bicho->pos[1] = 150;
        bicho->poligono = suelo;
        senuelo = std::make_unique<Bicho>("SENUELO1");
        senuelo->tipo = TPB_SENUELO;
        senuelo->volumen = &volObjeto;
        senuelo->datosTipo = &datosSenuelo;
        activador = std::make_unique<Bicho>("ACTIVADOR1");
        activador->tipo = TPB_ACTIVADOR;
        activador->datosTipo = &datosActivador;
        activador->compor = &oyente;
        // This link makes the remote name the decoy. Without it the switching orders are refused,
        // as the "remote names none" case checks.
        datosActivador.SetObjeto(senuelo.get());
        muneco = std::make_unique<Bicho>("MUNECO1");
        muneco->tipo = TPB_MUNECO;
        muneco->volumen = &volObjeto;
        muneco->compor = &oyenteMuneco;
        RegistraBichos(mundo, {bicho.get(), senuelo.get(), activador.get(), muneco.get()});
        bicho->contenido = CreaObjeto<ContenidoBicho>();
        ASSERT_EQ(bicho->contenido->Init(bicho.get()), 0);
        ASSERT_EQ(bicho->contenido->Add(senuelo.get()), 0);
        unidad = std::make_unique<ComporUsuario>();
        ASSERT_EQ(unidad->Init(Nodo("[ ]")), 0);
        ASSERT_EQ(unidad->SetBicho(bicho.get()), 0);
        unidad->estado = 2;
        // The unit is given both doubles, and the fixture keeps plain pointers just to steer and
        // inspect them; it does not delete them itself.
        gestor = new GestorSenueloDoble;
        unidad->SetGestorMovimiento(gestor);
        anim = new ReproductorSenueloDoble;
        anim->Init();
        anim->SetBicho(bicho.get());
        unidad->SetReproductorAnim(anim);
        // Actions are found by registered name, so the tests do not depend on registration order.
        // The name must match the class in the cast beside it, and a name that is not registered
        // leaves the pointer null for the assertions below.
        for (uint32_t i = 0; i < RegistroAU::GetNumClases(); i++) {
            if (!std::strcmp(RegistroAU::GetNombre(i), "AUPonerSenuelo"))
                poner = static_cast<AUPonerSenuelo*>(unidad->CreaAccionIndice(i));
            if (!std::strcmp(RegistroAU::GetNombre(i), "AUManejarSenuelo"))
                manejar = static_cast<AUManejarSenuelo*>(unidad->CreaAccionIndice(i));
            if (!std::strcmp(RegistroAU::GetNombre(i), "AUUsarMuneco"))
                usar = static_cast<AUUsarMuneco*>(unidad->CreaAccionIndice(i));
        }
        ASSERT_NE(poner, nullptr);
        ASSERT_NE(manejar, nullptr);
        ASSERT_NE(usar, nullptr);
    }
    // The order matters: the unit lets go of the character and is destroyed first, then the
    // inventory goes and the world list is emptied, and only then are the characters themselves
    // destroyed.
    void TearDown() override {
        unidad->QuitaBicho();
        unidad.reset();
        DestruyeObjeto(bicho->contenido);
        VaciaBichos(mundo);
        // These volumes are fixture members shared between characters, the decoy and the dummy
        // using the same one. The pointers are cleared so that no character is destroyed while
        // still pointing to them.
        bicho->volumen = senuelo->volumen = muneco->volumen = nullptr;
        muneco->compor = nullptr;
        muneco.reset();
        senuelo->datosTipo = activador->datosTipo = nullptr;
        activador->compor = nullptr;
        bicho.reset();
        senuelo.reset();
        activador.reset();
        g_Mundo = anterior;
        PathTool::LiberaTabla();
        PruebaNodosMsb::TearDown();
    }
    // Sends the order through the unit's message 4 and not straight to the action, so the unit's
    // choice of current action is tested too. The payload is x at 0, y at 4, height at 8 and the
    // floor polygon at 12.
    void PonEn(float x, float y, int32_t valor = 0) {
        // The order is a local, so its address is good only during the call; a receiver has to
        // copy whatever it needs later.
        Orden o;
        o.tipo = AUPonerSenuelo::V_PON_SENUELO;
        o.valor = valor;
        o.SetFloat(0, x);
        o.SetFloat(4, y);
        o.SetFloat(8, 0);
        o.SetRef(12, suelo);
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    // Uses the same payload layout as PonEn, but here the point is where the dummy must walk to,
    // not where it is set down.
    void UsaMuneco(float x, float y) {
        Orden o;
        o.tipo = AUUsarMuneco::V_USA_MUNECO;
        o.SetFloat(0, x);
        o.SetFloat(4, y);
        o.SetFloat(8, 0);
        o.SetRef(12, suelo);
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    // For orders without a payload: stopping the walk and switching the decoy on or off.
    void Ordena(int32_t tipo) {
        Orden o;
        o.tipo = tipo;
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    // The movement state is set before the update so that this very update sees it. It stays in
    // force until the next Tick changes it.
    void Tick(int32_t estadoMovimiento) {
        gestor->dado = estadoMovimiento;
        unidad->Update();
    }
    bool EnMano() const { return senuelo->contenedor == bicho.get(); }
    // The decoy lies in the world, at the place chosen for it.
    void ExpectEnElSuelo(const PosMundo& lugar) {
        // Coordinates are compared exactly, so the drop must use the chosen place unchanged, with
        // no rounding or second search.
        EXPECT_EQ(senuelo->contenedor, nullptr);
        EXPECT_EQ(senuelo->pos[0], lugar.x);
        EXPECT_EQ(senuelo->pos[1], lugar.y);
        EXPECT_EQ(senuelo->poligono, suelo);
    }
    // The character holds the remote, the decoy lies at (x, y).
    void TiraSenuelo(float x, float y) {
        // Needs the decoy still in the inventory and the remote not yet there. A failed assertion
        // leaves only this helper, not the calling test.
        ASSERT_EQ(bicho->contenido->Add(activador.get()), 0);
        const float p[3] = {x, y, 0};
        ASSERT_EQ(bicho->DropContenidoEn(senuelo.get(), p, suelo, bicho->escenario), 0);
    }

    std::unique_ptr<TablaSectores> tabla;
    // Borrowed from tabla, which must outlive every use of it.
    PoligonoSuelo* suelo = nullptr;
    Mundo mundo;
    Mundo* anterior = nullptr;
    EstadoLogico postura;
    ColisionCilindro volBicho, volObjeto;
    DatosEspecificos datosSenuelo, datosActivador;
    OyenteActivador oyente;
    OyenteMuneco oyenteMuneco;
    std::unique_ptr<Bicho> bicho, senuelo, activador, muneco;
    std::unique_ptr<ComporUsuario> unidad;
    GestorSenueloDoble* gestor = nullptr;
    ReproductorSenueloDoble* anim = nullptr;
    AUPonerSenuelo* poner = nullptr;
    AUManejarSenuelo* manejar = nullptr;
    AUUsarMuneco* usar = nullptr;
};

} // namespace

// The walk to a stand point, "SOLTAR" on arrival and the decoy on the ground at the action point;
// crouched the animation is "SOLTAR_EN_TIERRA".
TEST_F(AUSenueloPrueba, AndaSueltaYTermina) {
    for (const int32_t p : {int32_t(EL_NORMAL), int32_t(EL_AGACHADO)}) {
        SCOPED_TRACE(p);
        postura.actual = p;
        // The first pass leaves the decoy on the ground, so the crouched pass has to pick it up
        // again.
        if (!EnMano()) {
            ASSERT_EQ(bicho->contenido->Add(senuelo.get()), 0);
        }
        // Both logs are emptied so that the size checks below count this pass alone.
        gestor->ordenes.clear();
        anim->empezadas.clear();
        PonEn(400, 300);
        ASSERT_EQ(poner->estado, AUPonerSenuelo::ANDANDO);
        EXPECT_EQ(unidad->accionActual, poner);
        EXPECT_EQ(poner->GetSenuelo(), senuelo.get());
        EXPECT_EQ(poner->posSenuelo.poligono, suelo);
        ASSERT_EQ(gestor->ordenes.size(), 1u);
        EXPECT_EQ(gestor->ordenes[0], GestorMovimiento::GO_POS_DIRECTO);
        // At the stand point the character faces the decoy's place.
        EXPECT_EQ(gestor->encara, 1);
        // The vector runs from the stand point to the decoy's place; swapping the two would turn
        // the character's back to it.
        EXPECT_EQ(gestor->angulo,
                  AnguloDeVector(poner->posSenuelo.x - gestor->destino.x, poner->posSenuelo.y - gestor->destino.y));
        EXPECT_EQ(poner->gestoRetrato, 2);
        Tick(GestorMovimiento::EN_CURSO);
        EXPECT_EQ(poner->estado, AUPonerSenuelo::ANDANDO);
        // Arrival starts the animation but does not release the decoy yet: it is still held after
        // this tick.
        Tick(GestorMovimiento::HECHO);
        ASSERT_EQ(poner->estado, AUPonerSenuelo::SOLTANDO);
        ASSERT_EQ(anim->empezadas.size(), 1u);
        EXPECT_EQ(anim->empezadas[0], FindIdAnimacion(p == EL_NORMAL ? "SOLTAR" : "SOLTAR_EN_TIERRA"));
        EXPECT_TRUE(EnMano());
        // Copied now, so the later check does not depend on what the action does with its own
        // field.
        const PosMundo lugar = poner->posSenuelo;
        // Without an event point the action point is frame 0: not before it, then at once.
        anim->framesRestantes = bicho->GetFramesAnimacion(anim->animacion) - 1;
        // The action is updated directly, so it runs with the counter just as set by hand. With a
        // 10-frame animation, 9 frames remaining keeps the decoy held, and 10 remaining, meaning
        // none played, puts it down.
        poner->Update();
        EXPECT_TRUE(EnMano());
        anim->framesRestantes = bicho->GetFramesAnimacion(anim->animacion);
        poner->Update();
        ExpectEnElSuelo(lugar);
        // Putting the decoy down does not end the action; it stays active until the animation is
        // reported finished.
        EXPECT_TRUE(poner->IsActiva());
        anim->estado = ReproductorAnim::TERMINADA;
        Tick(GestorMovimiento::HECHO);
        EXPECT_FALSE(poner->IsActiva());
        EXPECT_EQ(bicho->accionEnCurso, 0);
    }
}

// Cut short after the walk the decoy still goes down at its place; during the walk it stays held.
TEST_F(AUSenueloPrueba, InterrumpidoTrasElPaseoLoDejaEnElSuelo) {
    struct Caso {
        const char* nombre;
        bool llegado;
        int tipo; // 0 Terminar by a new order, 1 stop order, 2 a new put-down order
        bool enSuelo;
    };
    const Caso casos[] = {
        {"new order while walking", false, 0, false},         {"stop while walking", false, 1, false},
        {"new order in the animation", true, 0, true},        {"stop in the animation", true, 1, true},
        {"another put-down in the animation", true, 2, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Cases that end with the decoy on the ground need it back in the hand before the next
        // one; the walking cases leave it held.
        if (!EnMano()) {
            ASSERT_EQ(bicho->contenido->Add(senuelo.get()), 0);
        }
        PonEn(400, 300);
        ASSERT_EQ(poner->estado, AUPonerSenuelo::ANDANDO);
        // The place is already fixed when the walk starts. It is saved here because a second
        // put-down order may choose a new one.
        const PosMundo lugar = poner->posSenuelo;
        if (c.llegado) {
            Tick(GestorMovimiento::HECHO);
            ASSERT_EQ(poner->estado, AUPonerSenuelo::SOLTANDO);
        }
        // The three ways of cutting in take different routes: a direct call to Terminar, a stop
        // order through the unit, and a fresh put-down order through the unit.
        if (c.tipo == 0) poner->Terminar(TERMINA_ORDEN);
        if (c.tipo == 1) Ordena(AUPonerSenuelo::V_DEJA_DE_IR);
        if (c.tipo == 2) PonEn(400, 300);
        if (c.enSuelo) {
            ExpectEnElSuelo(lugar);
        } else {
            EXPECT_TRUE(EnMano());
        }
        // A new put-down order goes to this same action, so whether it is active afterwards is
        // left unchecked for that case.
        if (c.tipo != 2) {
            EXPECT_FALSE(poner->IsActiva());
            EXPECT_EQ(bicho->accionEnCurso, 0);
        }
        // Ends whatever remains so the next case starts idle. In most cases the action has already
        // ended, so Terminar must accept being called again.
        poner->Terminar(TERMINA_ORDEN);
    }
}

// No decoy held: the action ends without a gesture. A refused walk: gesture 5. A failed walk ends
// it with the decoy held.
TEST_F(AUSenueloPrueba, SinSenueloOCaminoRechazado) {
    bicho->contenido->Remove(senuelo.get());
    PonEn(400, 300);
    EXPECT_FALSE(poner->IsActiva());
    EXPECT_EQ(poner->gestoPendiente, 0);
    // The missing decoy is noticed before any movement is asked for, so the movement log stays
    // empty.
    EXPECT_TRUE(gestor->ordenes.empty());
    EXPECT_EQ(bicho->accionEnCurso, 0);
    ASSERT_EQ(bicho->contenido->Add(senuelo.get()), 0);
    gestor->rechaza = 1;
    PonEn(400, 300);
    EXPECT_FALSE(poner->IsActiva());
    EXPECT_EQ(poner->gestoRetrato, 5);
    EXPECT_EQ(bicho->accionEnCurso, 0);
    // The refusal must be lifted first, since the next part needs a walk that starts and then
    // fails on the way.
    gestor->rechaza = 0;
    PonEn(400, 300);
    ASSERT_TRUE(poner->IsActiva());
    Tick(GestorMovimiento::FALLIDO);
    EXPECT_FALSE(poner->IsActiva());
    EXPECT_TRUE(EnMano());
}

// Switching needs a remote naming a sound decoy that lies in the world; the event goes to the
// remote whatever the decoy's own state.
TEST_F(AUSenueloPrueba, MandoEnciendeYApaga) {
    // No remote: taken, nothing happens.
    Ordena(AUManejarSenuelo::V_ACTIVA_SENUELO);
    EXPECT_TRUE(oyente.eventos.empty());
    EXPECT_EQ(manejar->gestoPendiente, 0);
    TiraSenuelo(400, 150);
    struct Caso {
        const char* nombre;
        int32_t orden;
        // roto goes into flag A and sonando into flag B of the decoy's data block.
        uint8_t roto, sonando;
        bool enMano, sinDatos, sinNombre;
        int32_t evento; // -1 none
        int32_t gesto;
    };
    // Switching on while already on sends event 48 again, so the action does not filter repeats.
    // The gesture is preset to 0 before each case, so the expected 0 for switching off means no
    // gesture is shown.
    const Caso casos[] = {
        {"on", AUManejarSenuelo::V_ACTIVA_SENUELO, 0, 0, false, false, false, 48, 2},
        {"on while on", AUManejarSenuelo::V_ACTIVA_SENUELO, 0, 1, false, false, false, 48, 2},
        {"off", AUManejarSenuelo::V_DESACTIVA_SENUELO, 0, 1, false, false, false, 49, 0},
        {"destroyed", AUManejarSenuelo::V_ACTIVA_SENUELO, 1, 0, false, false, false, -1, 5},
        {"held again", AUManejarSenuelo::V_DESACTIVA_SENUELO, 0, 1, true, false, false, -1, 5},
        {"no state block", AUManejarSenuelo::V_ACTIVA_SENUELO, 0, 0, false, true, false, -1, 5},
        {"remote names none", AUManejarSenuelo::V_ACTIVA_SENUELO, 0, 0, false, false, true, -1, 5},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        oyente.eventos.clear();
        manejar->gestoPendiente = 0;
        manejar->gestoRetrato = 0;
        datosSenuelo.SetFlagA(c.roto);
        datosSenuelo.SetFlagB(c.sonando);
        // Only the container pointer changes and the inventory is left alone, so the "held again"
        // refusal rests on this pointer.
        senuelo->contenedor = c.enMano ? bicho.get() : nullptr;
        senuelo->datosTipo = c.sinDatos ? nullptr : &datosSenuelo;
        datosActivador.objeto = c.sinNombre ? nullptr : senuelo.get();
        Ordena(c.orden);
        // Switching is over within the order itself: no update is needed before the action is idle
        // again.
        EXPECT_FALSE(manejar->IsActiva());
        EXPECT_EQ(bicho->accionEnCurso, 0);
        // The whole list is compared, so a duplicate or an unexpected extra event fails as well as
        // a missing one.
        EXPECT_EQ(oyente.eventos, c.evento < 0 ? std::vector<int32_t>{} : std::vector<int32_t>{c.evento});
        EXPECT_EQ(manejar->gestoRetrato, c.gesto);
    }
    senuelo->contenedor = nullptr;
    senuelo->datosTipo = &datosSenuelo;
    EXPECT_TRUE(manejar->SigueTrasTeleporte());
}

// Near (below 600 units, same scenario) and far bits, on and off, and the held-item bits.
TEST_F(AUSenueloPrueba, BitsDeInterfazCercaYLejos) {
    EstadoInterfazUnidad e;
    poner->AplicaRepresentacion(e);
    EXPECT_TRUE(e.p.flagsObjetos & 0x10);
    // The character stands at x 150 and y 150, so with equal y the distance is simply what is
    // added to x.
    TiraSenuelo(150 + 599, 150);
    struct Caso {
        const char* nombre;
        float x;
        int32_t escenario;
        uint8_t sonando;
        uint32_t situacion, marca;
    };
    // At 599 units the near bits apply: 0x4 when on, 0x8 when off. At exactly 600 the far bits
    // take over: 0x200 and 0x400. A decoy 10 units away in another scenario still counts as far.
    const Caso casos[] = {
        {"599 on", 150 + 599, 0, 1, 0x4, 0},          {"599 off", 150 + 599, 0, 0, 0x8, 0},
        {"600 on", 150 + 600, 0, 1, 0, 0x200},        {"600 off", 150 + 600, 0, 0, 0, 0x400},
        {"other scenario", 150 + 10, 1, 1, 0, 0x200},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        senuelo->pos[0] = c.x;
        senuelo->escenario = c.escenario;
        datosSenuelo.SetFlagB(c.sonando);
        EstadoInterfazUnidad r;
        // The held-decoy bit is set beforehand so that the check below proves it gets cleared, and
        // is not merely left unset.
        r.p.flagsObjetos = 0x10;
        r.p.flagsSituacion = r.p.flagsMarca = 0;
        manejar->AplicaRepresentacion(r);
        EXPECT_TRUE(r.p.flagsObjetos2 & 0x80000);
        EXPECT_FALSE(r.p.flagsObjetos & 0x10);
        // The mask 0xC covers both 0x4 and 0x8, and 0x600 covers 0x200 and 0x400, so a wrong bit
        // set beside the right one also fails.
        EXPECT_EQ(r.p.flagsSituacion & 0xC, c.situacion);
        EXPECT_EQ(r.p.flagsMarca & 0x600, c.marca);
    }
    // A held decoy shows only the remote.
    senuelo->escenario = 0;
    // Taking the decoy back must remove the near and far bits while the remote's own bit stays.
    ASSERT_EQ(bicho->contenido->Add(senuelo.get()), 0);
    EstadoInterfazUnidad r;
    r.p.flagsSituacion = r.p.flagsMarca = 0;
    manejar->AplicaRepresentacion(r);
    EXPECT_TRUE(r.p.flagsObjetos2 & 0x80000);
    EXPECT_EQ(r.p.flagsSituacion & 0xC, 0u);
    EXPECT_EQ(r.p.flagsMarca & 0x600, 0u);
}

// Checks that a put-down saved during its animation loads into a fresh action and saves to the
// same bytes, and that a state out of range or a block cut short is rejected.
TEST_F(AUSenueloPrueba, BloqueGuardadoYDanado) {
    PonEn(400, 300);
    Tick(GestorMovimiento::HECHO);
    ASSERT_EQ(poner->estado, AUPonerSenuelo::SOLTANDO);
    // The test's floor is in no world table: the place is saved without it.
    poner->posSenuelo.poligono = nullptr;
    const auto bytes = GrabaDatos(*poner);
    {
        AUPonerSenuelo otra;
        auto r = Lector(bytes);
        ASSERT_EQ(otra.SerializaDatos(0, r.get()), 0);
        EXPECT_EQ(otra.estado, AUPonerSenuelo::SOLTANDO);
        EXPECT_EQ(otra.GetSenuelo(), senuelo.get());
        EXPECT_EQ(otra.posSenuelo.x, poner->posSenuelo.x);
        // Saving the copy again and comparing every byte also covers fields that the checks above
        // do not name.
        EXPECT_EQ(GrabaDatos(otra), bytes);
    }
    // The position of the state field is found by saving twice with only the state changed and
    // looking for the first byte that differs. This keeps the test free of a fixed offset. It
    // relies on small values stored low byte first, so that the first difference is the start of
    // the field.
    poner->estado = AUPonerSenuelo::ANDANDO;
    const auto otroEstado = GrabaDatos(*poner);
    poner->estado = AUPonerSenuelo::SOLTANDO;
    size_t estado = 0;
    while (estado < bytes.size() && bytes[estado] == otroEstado[estado]) estado++;
    // Guards the four-byte write below. It also catches two identical blocks, because the search
    // would then stop at the end.
    ASSERT_LE(estado + 4, bytes.size());
    // Returns a copy of the good block with the state replaced, leaving the original intact for
    // the next case.
    auto con = [&](int32_t v) {
        auto b = bytes;
        std::memcpy(&b[estado], &v, 4);
        return b;
    };
    auto corto = bytes;
    corto.pop_back();
    // 3 and -1 lie on either side of the accepted states; the last block lacks its final byte.
    const std::vector<uint8_t> casos[] = {con(3), con(-1), corto};
    for (const auto& c : casos) {
        AUPonerSenuelo otra;
        auto r = Lector(c);
        // Loading returns 1 on failure and 0 on success. After a failure the action must be idle
        // and hold no decoy, with nothing left half loaded.
        EXPECT_EQ(otra.SerializaDatos(0, r.get()), 1);
        EXPECT_EQ(otra.cargada, 0);
        EXPECT_EQ(otra.GetSenuelo(), nullptr);
        EXPECT_FALSE(otra.IsActiva());
    }
    // The remote action saves the base fields only.
    AUManejarSenuelo m, n;
    ASSERT_EQ(m.Init(nullptr), 0);
    const auto base = GrabaDatos(m);
    auto r = Lector(base);
    EXPECT_EQ(n.SerializaDatos(0, r.get()), 0);
    EXPECT_EQ(GrabaDatos(n), base);
}

// The turn to a free place, "SOLTAR", the dummy on the ground at the animation's end (no event
// point) and told to walk to the order's point; a new order meanwhile waits.
TEST_F(AUSenueloPrueba, MunecoSeSueltaYAndaAlDestino) {
    ASSERT_EQ(bicho->contenido->Add(muneco.get()), 0);
    EstadoInterfazUnidad e;
    usar->AplicaRepresentacion(e);
    EXPECT_TRUE(e.p.flagsObjetos2 & 0x40000);
    UsaMuneco(900, 400);
    ASSERT_EQ(usar->estado, AUUsarMuneco::GIRANDO);
    EXPECT_EQ(unidad->accionActual, usar);
    EXPECT_EQ(usar->gestoRetrato, 2);
    ASSERT_EQ(gestor->ordenes.size(), 1u);
    EXPECT_EQ(gestor->ordenes[0], GestorMovimiento::GIRA_POS);
    // The place for the dummy is chosen when the order is taken. It differs in purpose from the
    // order's point: the dummy is set down here and then walks to (900, 400).
    const PosMundo sitio = usar->posiciones[0];
    EXPECT_EQ(sitio.poligono, suelo);
    Tick(GestorMovimiento::HECHO);
    ASSERT_EQ(usar->estado, AUUsarMuneco::SOLTANDO);
    ASSERT_EQ(anim->empezadas.size(), 1u);
    EXPECT_EQ(anim->empezadas[0], FindIdAnimacion("SOLTAR"));
    // Not interruptible: a put-down order does not replace it.
    PonEn(400, 300);
    EXPECT_EQ(unidad->accionActual, usar);
    // The animation is still playing, so this tick must leave the dummy in the inventory.
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(muneco->contenedor, bicho.get());
    anim->estado = ReproductorAnim::TERMINADA;
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(usar->IsActiva());
    EXPECT_EQ(muneco->contenedor, nullptr);
    EXPECT_EQ(muneco->pos[0], sitio.x);
    EXPECT_EQ(muneco->pos[1], sitio.y);
    // The walking event must be sent exactly once; other events to the dummy are allowed and not
    // counted.
    EXPECT_EQ(std::count(oyenteMuneco.eventos.begin(), oyenteMuneco.eventos.end(), AUUsarMuneco::kEventoAndar), 1);
    EXPECT_EQ(oyenteMuneco.destino.x, 900);
    EXPECT_EQ(oyenteMuneco.destino.y, 400);
    EXPECT_EQ(oyenteMuneco.destino.poligono, suelo);
}

// No dummy, a character inside a vehicle: gesture 5. A set-down cut short is finished at once; a
// place taken meanwhile keeps the dummy held.
TEST_F(AUSenueloPrueba, MunecoRechazosCorteYSitioOcupado) {
    UsaMuneco(900, 400);
    EXPECT_FALSE(usar->IsActiva());
    EXPECT_EQ(usar->gestoRetrato, 5);
    ASSERT_EQ(bicho->contenido->Add(muneco.get()), 0);
    Bicho coche("COCHE");
    // The character now points to a local object, so the pointer has to be cleared again before
    // this test ends.
    bicho->dentroDe = &coche;
    // Reset because the previous refusal already left 5 here, which would hide a missing gesture.
    usar->gestoRetrato = 0;
    UsaMuneco(900, 400);
    EXPECT_FALSE(usar->IsActiva());
    EXPECT_EQ(usar->gestoRetrato, 5);
    bicho->dentroDe = nullptr;

    UsaMuneco(900, 400);
    Tick(GestorMovimiento::HECHO);
    ASSERT_EQ(usar->estado, AUUsarMuneco::SOLTANDO);
    // The animation has not ended, yet ending the action here must both set the dummy down and
    // send it its destination.
    usar->Terminar(TERMINA_ORDEN);
    EXPECT_FALSE(usar->IsActiva());
    EXPECT_EQ(muneco->contenedor, nullptr);
    EXPECT_EQ(oyenteMuneco.destino.x, 900);

    ASSERT_EQ(bicho->contenido->Add(muneco.get()), 0);
    oyenteMuneco.eventos.clear();
    UsaMuneco(900, 400);
    Tick(GestorMovimiento::HECHO);
    ASSERT_EQ(usar->estado, AUUsarMuneco::SOLTANDO);
    // This character is put on the chosen place after the choice was made, so the place has to be
    // tested again when the dummy is about to be set down.
    Bicho intruso("SOLDADO");
    intruso.volumen = &volBicho;
    intruso.pos[0] = usar->posiciones[0].x, intruso.pos[1] = usar->posiciones[0].y;
    intruso.poligono = suelo;
    mundo.obstaculos.Add(&intruso);
    anim->estado = ReproductorAnim::TERMINADA;
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(usar->IsActiva());
    EXPECT_EQ(muneco->contenedor, bicho.get());
    EXPECT_EQ(std::count(oyenteMuneco.eventos.begin(), oyenteMuneco.eventos.end(), AUUsarMuneco::kEventoAndar), 0);
    // The intruder is a local and must leave the obstacle list before it is destroyed. Its volume
    // belongs to the fixture, so that pointer is cleared too.
    mundo.obstaculos.RemoveElemento(&intruso);
    intruso.volumen = nullptr;
}

// With the real behaviours: the remote's order reaches the decoy, which sounds and publishes it; a
// hit decoy cannot be switched on again.
TEST_F(AUSenueloPrueba, ElMandoEnciendeYApagaElSenueloDeVerdad) {
    // Both behaviours are locals, so the characters must stop pointing to them before the test
    // returns and TearDown runs.
    ComporSenuelo decoy;
    ComporActivador mando;
    ASSERT_EQ(decoy.Init(nullptr), 0);
    ASSERT_EQ(decoy.SetBicho(senuelo.get()), 0);
    senuelo->compor = &decoy;
    // The remote is given the decoy by name; after PostInit the assertion below expects that name
    // to lead to the decoy itself.
    ASSERT_EQ(mando.Init(Nodo("[ .TOKEN_SENUELO SENUELO1 ]")), 0);
    ASSERT_EQ(mando.SetBicho(activador.get()), 0);
    activador->compor = &mando;
    mando.PostInit();
    ASSERT_EQ(AUManejarSenuelo::GetSenueloDe(activador.get()), senuelo.get());
    TiraSenuelo(400, 300);
    Ordena(AUManejarSenuelo::V_ACTIVA_SENUELO);
    EXPECT_TRUE(decoy.IsSonando());
    EXPECT_EQ(manejar->gestoRetrato, 2);
    EstadoInterfazUnidad r;
    manejar->AplicaRepresentacion(r);
    // The decoy is 250 units away in x and 150 in y, about 292 in all and so below 600. Near and
    // sounding gives 0x4.
    EXPECT_EQ(r.p.flagsSituacion & 0xC, 0x4u);
    Ordena(AUManejarSenuelo::V_DESACTIVA_SENUELO);
    EXPECT_FALSE(decoy.IsSonando());
    // The decoy is already off when it is hit, so what follows tests the refusal to start and not
    // a stop.
    senuelo->NotifyEvento(ComporSenuelo::kImpacto, 0);
    // The earlier switching on left 2 here; clearing it shows that the 5 comes from this refusal.
    manejar->gestoRetrato = 0;
    Ordena(AUManejarSenuelo::V_ACTIVA_SENUELO);
    EXPECT_FALSE(decoy.IsSonando());
    EXPECT_EQ(manejar->gestoRetrato, 5);
    // Both behaviours let go of their characters first; then the behaviour and data pointers
    // return to what SetUp gave them, except the decoy, which had no behaviour.
    mando.QuitaBicho();
    decoy.QuitaBicho();
    senuelo->compor = nullptr;
    activador->compor = &oyente;
    senuelo->datosTipo = &datosSenuelo;
    activador->datosTipo = &datosActivador;
}
