// Throwing items: the stack split at the release, the last item, the turn, the posture without an
// animation, the orders ignored during a throw, the interrupted throw, the refusals, the smoke pot,
// the interface counts and the saved block.
#include "comun/MacrosObjetosPrueba.h"
#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesUsuario/AUComidaPerro.h"
#include "Juego/AccionesUsuario/AULanzarGranada.h"
#include "Juego/AccionesUsuario/AULanzarMolotov.h"
#include "Juego/AccionesUsuario/AULanzarTabaco.h"
#include "Juego/AccionesUsuario/AUUsarBotella.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/CreacionObjetos.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporLanzable.h"
#include "Juego/Comportamientos/ComporInterruptor.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/DocumentoMsb.h"
#include "utils/Memoria.h"

#include "Juego/Geometria/SectoresFuente.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Records movement orders instead of carrying them out: the character stays where it is and
// GetEstado answers with dado, so a movement stays EN_CURSO unless a test changes that field.
class GestorLanzarDoble : public GestorMovimiento {
public:
    int Ordena(const OrdenMovimiento& o) override {
        // The history keeps just the order types, enough to see whether a turn was asked for;
        // ultima keeps the whole last order for tests that check its destination and final angle.
        ordenes.push_back(o.tipo);
        ultima = o;
        return 0;
    }
    OrdenMovimiento ultima;
    int32_t GetEstado() const override { return dado; }
    std::vector<int32_t> ordenes;
    int32_t dado = EN_CURSO;
};

// Plays any animation until the test ends it; none (-1) is finished at once.
class ReproductorLanzarDoble : public ReproductorAnim {
public:
    int32_t Start(int32_t a) override {
        // Requests are logged even when negative, so a test can tell "asked for no animation" (-1
        // in the list) from "never asked" (an empty list).
        empezadas.push_back(a);
        framesRestantes = 1000;
        // With a real animation the state stays REPRODUCIENDO until the test writes TERMINADA,
        // which makes the release happen on a chosen tick. A negative id is finished at once, so
        // the next tick can release.
        return estado = a < 0 ? TERMINADA : REPRODUCIENDO;
    }
    void Stop() override { estado = PARADA; }
    // Kept apart from empezadas and without touching estado: a base pose set when a throw is cut
    // short must not look like a newly started animation.
    void SetAnimacionBase(int32_t a) override { bases.push_back(a); }
    std::vector<int32_t> empezadas, bases;
};

// Builds one square floor, one character with a backpack and a real ComporUsuario whose movement
// and animation are the two recording classes above. Tests send orders through the unit's message
// entry, advance time with Tick and then read the action, the backpack and the world list.
class AULanzarGranadaPrueba : public PruebaMacrosObjetos {
protected:
    void SetUp() override {
        PruebaMacrosObjetos::SetUp();
        // Runs before the lookup at the end of SetUp, which searches this registry by class name.
        RegistroAU::InitIdentidades();
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        // The outline goes 0, 1, 3, 2, that is (0,0), (300,0), (300,300), (0,300): a square walked
        // round its edge. The order 0 1 2 3 would cross itself.
        tabla = CargaFuenteSector("ZONA A\nV 0 0\nV 300 0\nV 0 300\nV 300 300\n"
                                  "POLIGONO 0 1 3 2 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        suelo = tabla->GetSector(0)->GetPoligono(0);
        bicho = std::make_unique<Bicho>("COMANDO");
        bicho->vida = bicho->vidaMaxima = 100;
        // The character holds a pointer to the fixture's member, so a test changes the posture by
        // writing postura.actual before giving the order.
        bicho->estadoLogico = &postura;
        // At (100, 100) looking east.
        bicho->pos[0] = bicho->pos[1] = 100;
        bicho->poligono = suelo;
        RegistraBichos(mundo, {bicho.get()});
        bicho->contenido = CreaObjeto<ContenidoBicho>();
        ASSERT_EQ(bicho->contenido->Init(bicho.get()), 0);
        documento = parser.ParseTexto("[ ]", nullptr);
        ASSERT_NE(documento, nullptr);
        unidad = std::make_unique<ComporUsuario>();
        ASSERT_EQ(unidad->Init(documento->GetRaiz()), 0);
        ASSERT_EQ(unidad->SetBicho(bicho.get()), 0);
        unidad->estado = 2;
        // The unit is given this object and the animation player below; the fixture keeps bare
        // pointers to read them and does not delete them itself.
        gestor = new GestorLanzarDoble;
        unidad->SetGestorMovimiento(gestor);
        anim = new ReproductorLanzarDoble;
        anim->Init();
        anim->SetBicho(bicho.get());
        unidad->SetReproductorAnim(anim);
        // The class index depends on the registry, so the action is found by name. The static_cast
        // is unchecked and relies on that name match; without a match accion stays null and the
        // assertion below stops the test.
        for (uint32_t i = 0; i < RegistroAU::GetNumClases(); i++)
            if (!std::strcmp(RegistroAU::GetNombre(i), "AULanzarGranada"))
                accion = static_cast<AULanzarGranada*>(unidad->CreaAccionIndice(i));
        ASSERT_NE(accion, nullptr);
    }
    void TearDown() override {
        // The order matters: the unit lets go of the character and is destroyed first, then the
        // backpack contents and the document go, and the character itself is destroyed last of
        // these because the earlier steps still use it.
        unidad->QuitaBicho();
        unidad.reset();
        DestruyeObjeto(bicho->contenido);
        if (documento) parser.FreeDocumento(documento);
        // The removal is only queued here. AplicaColas must run before bicho.reset(), or the
        // world's list would keep a pointer to a destroyed character.
        Mundo::EncolaBaja(bicho.get(), mundo.bichos);
        mundo.AplicaColas();
        bicho.reset();
        PathTool::LiberaTabla();
        PruebaMacrosObjetos::TearDown();
    }
    // A held stack of that many.
    Bicho* Pila(Bicho* (*crea)(bool), int32_t cuantas) {
        Bicho* p = crea(true);
        if (!p || !p->datosTipo) return nullptr;
        // Grenades, molotovs and smoke pots keep their count in word 0. Cigarettes use word 1, so
        // their test fills in the pack itself instead of calling this helper.
        p->datosTipo->palabras[0] = cuantas;
        // Null means the item could not be created, has no type data or was not accepted by the
        // backpack; callers assert on it before giving orders.
        return bicho->contenido->Add(p) == 0 ? p : nullptr;
    }
    void OrdenaPunto(int32_t tipo, float x, float y, PoligonoSuelo* p) {
        Orden o;
        o.tipo = tipo;
        // Layout of a point order: x at byte 0, y at byte 4 and the floor polygon reference at
        // byte 12. Orders aimed at a door or window carry a reference at byte 0 instead.
        o.SetFloat(0, x);
        o.SetFloat(4, y);
        o.SetRef(12, p);
        // The message carries the address of a local, so the order exists just for the duration of
        // this call.
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    void Tick() { unidad->Update(); }
    std::vector<Bicho*> Todos() {
        // Pending additions and removals are applied first, otherwise an item created during the
        // last tick would be missing. Calling this therefore changes the world as well as reading
        // it.
        mundo.AplicaColas();
        std::vector<Bicho*> v;
        for (NodoLista* n = mundo.bichos.miembros.GetPrimerNodo(); n; n = mundo.bichos.miembros.GetSiguiente(n))
            v.push_back(ListaEnlazada<Bicho*>::GetElemento(n));
        return v;
    }
    int32_t Registrados() {
        mundo.AplicaColas();
        return mundo.bichos.miembros.GetNumElementos();
    }
    // The thrower the item's behaviour was told, if it took a throw.
    static Bicho* LanzadorDe(Bicho* b) {
        // Null covers three cases: no item, a behaviour that is not a ComporLanzable, and a
        // throwable nobody has thrown.
        auto* c = b ? dynamic_cast<ComporLanzable*>(b->compor) : nullptr;
        return c ? c->GetLanzador() : nullptr;
    }
    // gestoRetrato may still hold an older value, so it counts only while gestoPendiente is set; 0
    // means no gesture is waiting.
    int32_t Gesto() const { return accion->gestoPendiente ? accion->gestoRetrato : 0; }
    // Returns null for an unregistered name. The cast is unchecked, so the name must be that of
    // class T.
    template <class T> T* CreaAccion(const char* nombre) {
        for (uint32_t i = 0; i < RegistroAU::GetNumClases(); i++)
            if (!std::strcmp(RegistroAU::GetNombre(i), nombre)) return static_cast<T*>(unidad->CreaAccionIndice(i));
        return nullptr;
    }
    // A held item of that type, the world's to free.
    Bicho* Objeto(const char* nombre, uint32_t tipo) {
        auto* b = new Bicho(nombre);
        b->tipo = tipo;
        // Registered before it enters the backpack, so it is already in the world's list when a
        // throw takes it out again.
        RegistraBichos(mundo, {b});
        return bicho->contenido->Add(b) == 0 ? b : nullptr;
    }

    std::unique_ptr<TablaSectores> tabla;
    // Points into tabla, which is destroyed with the fixture and so outlives every use in the
    // tests and in TearDown.
    PoligonoSuelo* suelo = nullptr;
    // Declared before bicho so that it is destroyed after the character that points to it.
    EstadoLogico postura;
    std::unique_ptr<Bicho> bicho;
    DocumentoMsb* documento = nullptr;
    std::unique_ptr<ComporUsuario> unidad;
    GestorLanzarDoble* gestor = nullptr;
    ReproductorLanzarDoble* anim = nullptr;
    AULanzarGranada* accion = nullptr;
};

std::vector<uint8_t> GrabaLanzar(AccionUsuario& a) {
    StreamGrabacionEscritura w(16, 16);
    // A first argument of 1 writes the block and 0 reads it. EXPECT is used because the fatal
    // ASSERT macros need a function returning void.
    EXPECT_EQ(a.SerializaDatos(1, &w), 0);
    return BytesEscritos(w);
}

} // namespace

TEST_F(AULanzarGranadaPrueba, DeTresQuedanDosYVuelaUnaNuevaOculta) {
    Bicho* pila = Pila(CreaGranada, 3);
    ASSERT_NE(pila, nullptr);
    // Counted once the stack exists, so any increase comes from the throw.
    const int32_t antes = Registrados();
    OrdenaPunto(116, 200, 100, suelo);
    EXPECT_EQ(accion->estado, AULanzarGranada::LANZANDO);
    EXPECT_EQ(Gesto(), 2);
    // Straight ahead: no turn.
    EXPECT_TRUE(gestor->ordenes.empty());
    // A tick while the animation is still playing must leave the stack at 3: the split belongs to
    // the release, not to the order.
    Tick();
    EXPECT_EQ(pila->datosTipo->palabras[0], 3);
    // Ending the animation by hand makes the next tick the release: the stack goes from 3 to 2 and
    // a separate grenade is created.
    anim->estado = ReproductorAnim::TERMINADA;
    Tick();
    EXPECT_EQ(accion->estado, AULanzarGranada::SOLTADO);
    EXPECT_EQ(pila->datosTipo->palabras[0], 2);
    EXPECT_TRUE(bicho->contenido->FindEntrada(pila));
    // The thrower is recorded on the new grenade; the stack left in the backpack must not believe
    // it was thrown.
    EXPECT_EQ(LanzadorDe(pila), nullptr);
    // The stack stays reserved between the release and the end of the action, and is given back by
    // the following tick.
    EXPECT_TRUE(bicho->contenido->IsEnUso(pila));
    ASSERT_EQ(Registrados(), antes + 1);
    Bicho* nueva = nullptr;
    // The stack has the same type, so it is excluded by pointer. With exactly one more registered
    // object, the match is the grenade that was split off.
    for (Bicho* b : Todos())
        if (b->tipo == TPB_GRANADA && b != pila) nueva = b;
    ASSERT_NE(nueva, nullptr);
    EXPECT_EQ(nueva->visible, 0);
    EXPECT_EQ(LanzadorDe(nueva), bicho.get());
    // A second tick is needed because the action passes through SOLTADO before it ends.
    Tick();
    EXPECT_FALSE(accion->IsActiva());
    // The two left may be set down again.
    EXPECT_FALSE(bicho->contenido->IsEnUso(pila));
}

// With a count of 1 nothing is split: the held object itself leaves the backpack, is hidden and is
// told its thrower. The number of registered objects therefore stays the same.
TEST_F(AULanzarGranadaPrueba, LaUltimaVuelaElla) {
    Bicho* pila = Pila(CreaMolotov, 1);
    ASSERT_NE(pila, nullptr);
    const int32_t antes = Registrados();
    OrdenaPunto(219, 200, 100, suelo);
    anim->estado = ReproductorAnim::TERMINADA;
    Tick();
    EXPECT_FALSE(bicho->HasContenidoTipo(TPB_MOLOTOV));
    EXPECT_EQ(pila->visible, 0);
    EXPECT_EQ(LanzadorDe(pila), bicho.get());
    EXPECT_EQ(Registrados(), antes);
}

TEST_F(AULanzarGranadaPrueba, GiraSoloFueraDeCincoGrados) {
    // Five grenades for four cases: even if each case used one up, the next order would still find
    // one and would not be refused.
    ASSERT_NE(Pila(CreaGranada, 5), nullptr);
    struct Caso {
        const char* nombre;
        float x, y;
        bool gira;
    };
    // Angles from (100,100) facing east: (200,107) lies at atan(7/100), about 4.0 degrees, inside
    // the limit of five. (10,100) is 180 degrees away and (100,250) is 90 degrees, so both need a
    // turn.
    const Caso casos[] = {
        {"ahead", 200, 100, false},
        {"4 degrees left", 200, 107, false},
        {"behind", 10, 100, true},
        {"aside", 100, 250, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The previous throw has to end first, because a throw order that arrives during a throw
        // is ignored and would show no turn at all.
        accion->Terminar(TERMINA_PROPIA);
        gestor->ordenes.clear();
        OrdenaPunto(116, c.x, c.y, suelo);
        // An empty list counts as no turn; testing for it first also keeps front() from being
        // called on an empty vector.
        EXPECT_EQ(!gestor->ordenes.empty() && gestor->ordenes.front() == GestorMovimiento::GIRA_POS, c.gira);
    }
}

TEST_F(AULanzarGranadaPrueba, PorUnaPuertaYLuegoAUnPuntoSinObjetivo) {
    Bicho* pila = Pila(CreaGranada, 3);
    ASSERT_NE(pila, nullptr);
    // A door behind the character, its use point on the floor beside it.
    Bicho puerta("PU_LANZAR");
    DatosPuerta datos;
    // The use point (40,100) differs from the door's own position (50,100), so the target check
    // below shows which of the two the action aims at.
    datos.pos[0] = 40, datos.pos[1] = 100;
    datos.poligono = suelo;
    puerta.tipo = TPB_PUERTA;
    puerta.datosTipo = &datos;
    puerta.pos[0] = 50, puerta.pos[1] = 100;
    Orden o;
    // Order 117 names a passage by reference, where 116 gives coordinates.
    o.tipo = 117;
    o.SetRef(0, &puerta);
    unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    EXPECT_EQ(accion->estado, AULanzarGranada::LANZANDO);
    EXPECT_EQ(accion->objetivoBicho, &puerta);
    // 40 is the use point, not the door's 50. It lies west of a character looking east, hence the
    // turn order checked below.
    EXPECT_EQ(accion->posObjetivo.x, 40);
    // Set by the order and cleared at the release, so the camera request is pending just while the
    // throw is being played.
    EXPECT_EQ(accion->camaraPendiente, 1);
    EXPECT_EQ(gestor->ordenes, std::vector<int32_t>{GestorMovimiento::GIRA_POS});
    anim->estado = ReproductorAnim::TERMINADA;
    Tick();
    EXPECT_EQ(pila->datosTipo->palabras[0], 2);
    EXPECT_EQ(accion->camaraPendiente, 0);
    Tick();
    ASSERT_FALSE(accion->IsActiva());
    OrdenaPunto(116, 200, 100, suelo);
    // The same action object serves both throws, so the door of the first one must be forgotten
    // when the second aims at a bare point.
    EXPECT_EQ(accion->objetivoBicho, nullptr);
    // datos is a local declared after puerta and is destroyed before it, so the door must let go
    // of it here or it would be destroyed holding a dangling pointer.
    puerta.datosTipo = nullptr;
}

TEST_F(AULanzarGranadaPrueba, PosturaSinAnimacionSueltaEnElPrimerTick) {
    Bicho* pila = Pila(CreaGranada, 2);
    ASSERT_NE(pila, nullptr);
    // The posture has to be set before the order, since the animation is chosen when the throw
    // starts.
    postura.actual = EL_TUMBADO;
    OrdenaPunto(116, 200, 100, suelo);
    // The request for -1 is logged and reported as finished, so the single tick below releases the
    // item, 2 to 1, without the test ending any animation.
    EXPECT_EQ(anim->empezadas, std::vector<int32_t>{-1});
    Tick();
    EXPECT_EQ(pila->datosTipo->palabras[0], 1);
}

TEST_F(AULanzarGranadaPrueba, OtraOrdenDeLanzarNoCambiaNadaYAndarLaLanzaYa) {
    Bicho* granadas = Pila(CreaGranada, 2);
    Bicho* molotovs = Pila(CreaMolotov, 2);
    ASSERT_TRUE(granadas && molotovs);
    OrdenaPunto(116, 200, 100, suelo);
    // Both kinds are held, so this order would be valid by itself; it is ignored because a grenade
    // throw is already running. Item kind, target and state all keep the first order's values.
    OrdenaPunto(219, 100, 250, suelo);
    EXPECT_EQ(accion->tipoObjeto, uint32_t(TPB_GRANADA));
    EXPECT_EQ(accion->posObjetivo.x, 200);
    EXPECT_EQ(accion->estado, AULanzarGranada::LANZANDO);
    // A walk order ends it: the grenade flies at once, the throw's pose set on the model.
    const int32_t lanzamiento = anim->empezadas.back();
    accion->Terminar(TERMINA_ORDEN);
    // The release happens inside Terminar, with no tick in between: the grenades drop from 2 to 1
    // and the molotovs stay at 2.
    EXPECT_EQ(granadas->datosTipo->palabras[0], 1);
    EXPECT_EQ(molotovs->datosTipo->palabras[0], 2);
    EXPECT_FALSE(accion->IsActiva());
    ASSERT_EQ(anim->bases.size(), 1u);
    // The pose set must be that of the throwing animation last started, not some other one.
    EXPECT_EQ(anim->bases[0], lanzamiento);
    // Ended after the release: no second throw, no pose.
    OrdenaPunto(116, 200, 100, suelo);
    anim->estado = ReproductorAnim::TERMINADA;
    Tick();
    ASSERT_EQ(accion->estado, AULanzarGranada::SOLTADO);
    accion->Terminar(TERMINA_ORDEN);
    // Still 1, for a different reason than before: this was the last grenade, which flies itself
    // instead of being split, so its count is not lowered. A second release on ending would show
    // up here or as another base pose.
    EXPECT_EQ(granadas->datosTipo->palabras[0], 1);
    EXPECT_EQ(anim->bases.size(), 1u);
}

TEST_F(AULanzarGranadaPrueba, RechazosConGesto5) {
    ASSERT_NE(Pila(CreaGranada, 1), nullptr);
    struct Caso {
        const char* nombre;
        int32_t tipo;
        PoligonoSuelo* poligono;
    };
    // Only one grenade is held. The first two orders fail for want of their item; the third has
    // its item but no polygon to land on.
    const Caso casos[] = {
        {"no gas bomb held", 336, suelo},
        {"no smoke pot held", 331, suelo},
        {"no floor polygon", 116, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Cleared for each case so that the gesture read afterwards comes from this refusal and
        // not from the one before.
        accion->gestoPendiente = 0;
        OrdenaPunto(c.tipo, 200, 100, c.poligono);
        EXPECT_EQ(Gesto(), 5);
        EXPECT_FALSE(accion->IsActiva());
        // The list is not cleared between cases, so this proves that none of the refusals so far
        // started an animation.
        EXPECT_TRUE(anim->empezadas.empty());
    }
    // Through something that is no passage: refused too.
    Orden o;
    o.tipo = 117;
    o.SetRef(0, bicho.get());
    accion->gestoPendiente = 0;
    unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    EXPECT_EQ(Gesto(), 5);
    EXPECT_FALSE(accion->IsActiva());
}

TEST_F(AULanzarGranadaPrueba, BoteDeHumoALosPiesMirandoAlPunto) {
    Bicho* botes = Pila(CreaBombaHumo, 2);
    ASSERT_NE(botes, nullptr);
    // A snapshot of pointers rather than a count: the held pots have the same type as the dropped
    // one, so the new pot is found as the object missing from this list.
    const std::vector<Bicho*> antes = Todos();
    OrdenaPunto(331, 100, 250, suelo);
    anim->estado = ReproductorAnim::TERMINADA;
    Tick();
    EXPECT_EQ(botes->datosTipo->palabras[0], 1);
    const std::vector<Bicho*> despues = Todos();
    ASSERT_EQ(despues.size(), antes.size() + 1);
    Bicho* bote = nullptr;
    for (Bicho* b : despues)
        if (std::find(antes.begin(), antes.end(), b) == antes.end()) bote = b;
    ASSERT_NE(bote, nullptr);
    // The order's point (100,250) gives the direction alone. The pot lands at the thrower's own
    // position, (100,100).
    EXPECT_EQ(bote->pos[0], 100);
    EXPECT_EQ(bote->pos[1], 100);
    // Angles use the full 32-bit range for one turn, so 0x40000000 is a quarter turn: from east to
    // the direction of growing y, where the point lies.
    EXPECT_EQ(bote->angulo, 0x40000000u); // north, toward the point
    EXPECT_FALSE(botes->marcasMundo & FL_BICHO_A_BORRAR);
    // The last pot: the held item leaves the backpack hidden and the world disposes of it.
    for (int i = 0; i < 3 && accion->IsActiva(); i++) Tick();
    ASSERT_FALSE(accion->IsActiva());
    // The stack is down to 1. Unlike the last grenade, the held pot does not become the thrown
    // object: another pot is created and the held one is marked for deletion.
    OrdenaPunto(331, 100, 250, suelo);
    anim->estado = ReproductorAnim::TERMINADA;
    Tick();
    EXPECT_FALSE(bicho->HasContenidoTipo(TPB_BOMBA_HUMO));
    EXPECT_EQ(botes->visible, 0);
    EXPECT_TRUE(botes->marcasMundo & FL_BICHO_A_BORRAR);
    // One more than after the first throw: the second dropped pot was added, while the used-up
    // held pot is marked but still listed.
    EXPECT_EQ(Todos().size(), despues.size() + 1);
}

TEST_F(AULanzarGranadaPrueba, CuentasDelInterfaz) {
    ASSERT_NE(Pila(CreaGranada, 3), nullptr);
    ASSERT_NE(Pila(CreaBombaHumo, 2), nullptr);
    ASSERT_NE(Pila(CreaBombaHumo, 4), nullptr);
    EstadoInterfazUnidad e;
    // The counts are taken from the backpack; no order has been given and no throw is running.
    accion->AplicaRepresentacion(e);
    EXPECT_EQ(e.p.granadas, 3);
    EXPECT_EQ(e.p.botesHumo, 2); // the first stack only
    EXPECT_EQ(e.p.molotovs, 0);
    EXPECT_EQ(e.p.flagsObjetos & 0x800000u, 0x800000u);
    // Both bits are in the mask, so this checks that one is on and also that 0x2, the molotov bit,
    // stays off with no molotov held.
    EXPECT_EQ(e.p.flagsObjetos2 & (0x4000000u | 0x2u), 0x4000000u);
}

TEST_F(AULanzarGranadaPrueba, BloqueGuardadoYDanado) {
    ASSERT_NE(Pila(CreaGranada, 3), nullptr);
    OrdenaPunto(116, 200, 100, suelo);
    // Both references are set by hand: no polygon, and a target registered in the world, so that
    // loading has to lead back to the very same object.
    accion->posObjetivo.poligono = nullptr;
    accion->objetivoBicho = bicho.get();
    const auto bytes = GrabaLanzar(*accion);
    {
        AULanzarGranada otra;
        auto r = Lector(bytes);
        ASSERT_EQ(otra.SerializaDatos(0, r.get()), 0);
        EXPECT_EQ(otra.estado, AULanzarGranada::LANZANDO);
        EXPECT_EQ(otra.objetivoBicho, bicho.get());
        EXPECT_EQ(otra.posObjetivo.x, 200);
        // Saving the loaded copy must give identical bytes, which also covers the fields not
        // compared one by one.
        EXPECT_EQ(GrabaLanzar(otra), bytes);
    }
    // The offset of the state is found, not assumed: a second save differs only in the state, so
    // the first differing byte marks where that word begins.
    accion->estado = AULanzarGranada::PARANDO;
    const auto otroEstado = GrabaLanzar(*accion);
    size_t estado = 0;
    while (estado < bytes.size() && bytes[estado] == otroEstado[estado]) estado++;
    // Eight bytes: the state word and the item kind word right after it, which one of the cases
    // overwrites.
    ASSERT_LE(estado + 8, bytes.size());
    // Each call damages a fresh copy, so the cases do not affect one another. memcpy is used
    // because the word need not be aligned inside the block.
    auto con = [&](size_t donde, int32_t v) {
        auto b = bytes;
        std::memcpy(&b[donde], &v, 4);
        return b;
    };
    auto corto = bytes;
    corto.pop_back();
    struct Caso {
        const char* nombre;
        std::vector<uint8_t> datos;
    };
    const Caso casos[] = {
        {"state 8", con(estado, 8)},
        {"state -1", con(estado, -1)},
        {"item kind 1", con(estado + 4, 1)},
        {"cut short", corto},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        AULanzarGranada otra;
        auto r = Lector(c.datos);
        EXPECT_EQ(otra.SerializaDatos(0, r.get()), 1);
        // A failed load must leave the action empty, not half filled: not loaded, without a
        // character and inactive.
        EXPECT_EQ(otra.cargada, 0);
        EXPECT_EQ(otra.bicho, nullptr);
        EXPECT_FALSE(otra.IsActiva());
    }
}

// Cigarettes: of three packs one is split off, put down hidden at the point and told of the throw,
// two stay held; the last pack is thrown itself. Without cigarettes the order is refused.
TEST_F(AULanzarGranadaPrueba, TabacoDeTresLanzaUnoYElUltimoVaEl) {
    AULanzarTabaco* tabaco = nullptr;
    for (uint32_t i = 0; i < RegistroAU::GetNumClases(); i++)
        if (!std::strcmp(RegistroAU::GetNombre(i), "AULanzarTabaco"))
            tabaco = static_cast<AULanzarTabaco*>(unidad->CreaAccionIndice(i));
    ASSERT_NE(tabaco, nullptr);
    // Given before any cigarettes are held, to check the refusal on an empty backpack.
    OrdenaPunto(AULanzarTabaco::kOrdenLanzar, 200, 100, suelo);
    EXPECT_FALSE(tabaco->IsActiva());
    EXPECT_EQ(tabaco->gestoRetrato, 5);

    Bicho* pila = CreaTabaco();
    ASSERT_TRUE(pila && pila->datosTipo);
    // The number of packs is in word 1 of the type data.
    pila->datosTipo->palabras[1] = 3;
    ASSERT_EQ(bicho->contenido->Add(pila), 0);
    const int32_t antes = Registrados();
    // Two throws take the stack from 3 to 2 and then to 1. Each one registers a separate pack,
    // which accounts for the total of antes + 2 after the loop.
    for (int32_t quedan : {2, 1}) {
        SCOPED_TRACE(quedan);
        OrdenaPunto(AULanzarTabaco::kOrdenLanzar, 200, 100, suelo);
        ASSERT_EQ(tabaco->estado, AULanzarTabaco::LANZANDO);
        EXPECT_FALSE(tabaco->IsInterrumpible());
        Tick();
        EXPECT_EQ(tabaco->soltado, 1);
        EXPECT_EQ(pila->datosTipo->palabras[1], quedan);
        EXPECT_TRUE(bicho->contenido->FindEntrada(pila));
        // The held stack must not be told of the throw while it still has packs left in the
        // backpack.
        EXPECT_EQ(LanzadorDe(pila), nullptr);
        Tick();
        EXPECT_FALSE(tabaco->IsActiva());
        // Cleared by hand so that the next order starts with no current action left over from this
        // pass.
        unidad->accionActual = nullptr;
    }
    std::vector<Bicho*> lanzados;
    for (Bicho* b : Todos())
        if (b->tipo == TPB_TABACO && b != pila) lanzados.push_back(b);
    ASSERT_EQ(Registrados(), antes + 2);
    ASSERT_EQ(lanzados.size(), 2u);
    for (Bicho* b : lanzados) {
        EXPECT_EQ(b->visible, 0);
        EXPECT_FALSE(bicho->contenido->FindEntrada(b));
    }
    // The last pack goes itself.
    OrdenaPunto(AULanzarTabaco::kOrdenLanzar, 200, 100, suelo);
    Tick();
    EXPECT_FALSE(bicho->HasContenidoTipo(TPB_TABACO));
    EXPECT_EQ(pila->visible, 0);
}

// The block saves and loads whole; a state out of range or a cut block fails the load.
TEST_F(AULanzarGranadaPrueba, TabacoBloqueGuardadoYDanado) {
    // Created directly instead of through the unit, so the test itself must attach the character,
    // mark it as loaded and call Release at the end.
    AULanzarTabaco a;
    ASSERT_EQ(a.SetBicho(bicho.get(), unidad.get()), 0);
    a.cargada = 1;
    a.estado = AULanzarTabaco::LANZANDO;
    a.posObjetivo = PosMundo{200, 100, 0, nullptr};
    const auto bytes = GrabaLanzar(a);
    {
        AULanzarTabaco b;
        auto r = Lector(bytes);
        ASSERT_EQ(b.SerializaDatos(0, r.get()), 0);
        EXPECT_EQ(b.estado, AULanzarTabaco::LANZANDO);
        EXPECT_FLOAT_EQ(b.posObjetivo.x, 200);
        EXPECT_EQ(GrabaLanzar(b), bytes);
    }
    // Only the state changes between the two saves, so their first difference gives its position
    // in the block.
    a.estado = AULanzarTabaco::MIRANDO;
    const auto otros = GrabaLanzar(a);
    size_t estado = 0;
    while (estado < bytes.size() && bytes[estado] == otros[estado]) estado++;
    ASSERT_LE(estado + 4, bytes.size());
    for (int32_t malo : {1, 4, -1}) {
        SCOPED_TRACE(malo);
        auto d = bytes;
        std::memcpy(&d[estado], &malo, 4);
        AULanzarTabaco b;
        auto r = Lector(d);
        EXPECT_EQ(b.SerializaDatos(0, r.get()), 1);
        EXPECT_EQ(b.cargada, 0);
        EXPECT_FALSE(b.IsActiva());
    }
    auto corto = bytes;
    corto.pop_back();
    AULanzarTabaco b;
    auto r = Lector(corto);
    EXPECT_EQ(b.SerializaDatos(0, r.get()), 1);
    EXPECT_FALSE(b.IsActiva());
    a.Release();
}

// Dog food: a drugged-food order during a plain throw is ignored and the plain food lands, itself
// and visible, at the point in the thrower's scenario; without food the order is refused.
TEST_F(AULanzarGranadaPrueba, ComidaNarcotizadaDuranteUnaNormalSeIgnora) {
    auto* comida = CreaAccion<AUComidaPerro>("AUComidaPerro");
    ASSERT_NE(comida, nullptr);
    OrdenaPunto(AUComidaPerro::V_LANZARCOMIDAPERRO, 200, 100, suelo);
    EXPECT_FALSE(comida->IsActiva());
    EXPECT_EQ(comida->gestoRetrato, 5);
    Bicho* normal = Objeto("COMIDA1", TPB_COMIDA_PERRO);
    Bicho* drogada = Objeto("COMIDA2", TPB_COMIDA_PERRO_NARCOTIZADA);
    ASSERT_TRUE(normal && drogada);
    // A value other than the default, so the check on the landed food shows that it took the
    // thrower's scenario.
    bicho->escenario = 3;
    OrdenaPunto(AUComidaPerro::V_LANZARCOMIDAPERRO, 200, 100, suelo);
    ASSERT_EQ(comida->estado, AUComidaPerro::LANZANDO);
    EXPECT_TRUE(comida->IsInterrumpible());
    // Set on the food while it is being thrown and back to 0 once it has landed.
    EXPECT_EQ(normal->sigueContenedor, 1);
    // The order is passed straight to the action, and the lambda fills in its fields first. Its x
    // is 50, so posObjetivo.x staying at 200 shows that neither the target nor the kind was
    // replaced.
    comida->OnEvento([&] {
        Orden o;
        o.tipo = AUComidaPerro::V_LANZARCOMIDAPERRO_NARCOTIZADA;
        o.SetFloat(0, 50), o.SetRef(12, suelo);
        return o;
    }());
    EXPECT_EQ(comida->narcotizada, 0);
    EXPECT_FLOAT_EQ(comida->posObjetivo.x, 200);
    Tick();
    EXPECT_FALSE(bicho->HasContenidoTipo(TPB_COMIDA_PERRO));
    EXPECT_TRUE(bicho->HasContenidoTipo(TPB_COMIDA_PERRO_NARCOTIZADA));
    EXPECT_FLOAT_EQ(normal->pos[0], 200);
    EXPECT_EQ(normal->escenario, 3);
    // Food stays in sight where it lands, unlike the grenades and bottles, which are hidden at the
    // release.
    EXPECT_NE(normal->visible, 0);
    EXPECT_EQ(normal->sigueContenedor, 0);
    Tick();
    EXPECT_FALSE(comida->IsActiva());
    unidad->accionActual = nullptr;
    // The drugged order on its own throws the drugged food.
    OrdenaPunto(AUComidaPerro::V_LANZARCOMIDAPERRO_NARCOTIZADA, 150, 100, suelo);
    ASSERT_EQ(comida->objetoNarcotizado, drogada);
    Tick();
    EXPECT_FLOAT_EQ(drogada->pos[0], 150);
    EXPECT_FALSE(bicho->HasContenidoTipo(TPB_COMIDA_PERRO_NARCOTIZADA));
}

// A bottle: a walk order during its animation puts it down hidden at the point at once; a new order
// restarts the throw with its own kind and leaves the first bottle held; 21 ends the throw.
TEST_F(AULanzarGranadaPrueba, BotellaInterrumpidaVaYaAlPunto) {
    auto* botella = CreaAccion<AUUsarBotella>("AUUsarBotella");
    ASSERT_NE(botella, nullptr);
    Bicho* normal = Objeto("BOTELLA1", TPB_BOTELLA);
    Bicho* drogada = Objeto("BOTELLA2", TPB_BOTELLA_NARCOTIZADA);
    ASSERT_TRUE(normal && drogada);
    // No target polygon: nothing starts.
    OrdenaPunto(AUUsarBotella::V_PON_BOTELLA_EN_POSICION, 200, 100, nullptr);
    EXPECT_FALSE(botella->IsActiva());
    OrdenaPunto(AUUsarBotella::V_PON_BOTELLA_EN_POSICION, 200, 100, suelo);
    ASSERT_EQ(botella->estado, AUUsarBotella::LANZANDO);
    EXPECT_EQ(botella->objeto, normal);
    // In contrast with the dog food, a second order during the throw is accepted: kind, object and
    // target are replaced, and the first bottle stops following the backpack.
    botella->OnEvento([&] {
        Orden o;
        o.tipo = AUUsarBotella::V_PON_BOTELLA_NARCOTIZADA_EN_POSICION;
        o.SetFloat(0, 250), o.SetFloat(4, 120), o.SetRef(12, suelo);
        return o;
    }());
    EXPECT_EQ(botella->objeto, drogada);
    EXPECT_EQ(botella->narcotizada, 1);
    EXPECT_EQ(normal->sigueContenedor, 0);
    const int32_t lanzamiento = anim->empezadas.back();
    botella->Terminar(TERMINA_ORDEN);
    EXPECT_FALSE(botella->IsActiva());
    EXPECT_TRUE(bicho->HasContenidoTipo(TPB_BOTELLA));
    EXPECT_FALSE(bicho->HasContenidoTipo(TPB_BOTELLA_NARCOTIZADA));
    // 250 comes from the second order; the first one aimed at 200.
    EXPECT_FLOAT_EQ(drogada->pos[0], 250);
    EXPECT_EQ(drogada->visible, 0);
    ASSERT_FALSE(anim->bases.empty());
    EXPECT_EQ(anim->bases.back(), lanzamiento);

    // This works because the plain bottle was left in the backpack when the drugged one replaced
    // it.
    OrdenaPunto(AUUsarBotella::V_PON_BOTELLA_EN_POSICION, 200, 100, suelo);
    ASSERT_TRUE(botella->OnEvento(Orden{AUUsarBotella::V_DEJA_DE_IR}));
    EXPECT_FALSE(botella->IsActiva());
    // Ending the throw with the stop order still gives up the bottle, just as the walk order did.
    EXPECT_FALSE(bicho->HasContenidoTipo(TPB_BOTELLA));
}

// A character whose model has no throwing animation plays no frame of it: the bottle goes on the
// first step, hidden at the point, and the action ends when the throw is over.
TEST_F(AULanzarGranadaPrueba, BotellaSinAnimacionSaleAlPrimerPaso) {
    auto* botella = CreaAccion<AUUsarBotella>("AUUsarBotella");
    ASSERT_NE(botella, nullptr);
    Bicho* normal = Objeto("BOTELLA1", TPB_BOTELLA);
    ASSERT_NE(normal, nullptr);
    OrdenaPunto(AUUsarBotella::V_PON_BOTELLA_EN_POSICION, 200, 100, suelo);
    ASSERT_EQ(botella->estado, AUUsarBotella::LANZANDO);
    // The bottle is released on this first step although the test has not marked any animation as
    // finished.
    Tick();
    EXPECT_FALSE(bicho->HasContenidoTipo(TPB_BOTELLA));
    EXPECT_FLOAT_EQ(normal->pos[0], 200);
    EXPECT_EQ(normal->visible, 0);
    // The release does not end the action by itself; it ends on the step after the animation is
    // reported finished.
    anim->estado = ReproductorAnim::TERMINADA;
    Tick();
    EXPECT_FALSE(botella->IsActiva());
}

// The interface: food bits, bottle bits and counts, and the molotov button while none is thrown.
TEST_F(AULanzarGranadaPrueba, BitsDeLosLanzables) {
    auto* comida = CreaAccion<AUComidaPerro>("AUComidaPerro");
    auto* botella = CreaAccion<AUUsarBotella>("AUUsarBotella");
    auto* molotov = CreaAccion<AULanzarMolotov>("AULanzarMolotov");
    ASSERT_TRUE(comida && botella && molotov);
    EstadoInterfazUnidad vacio;
    // All three actions write into the same empty state, so the zero checks below show that none
    // of them sets its bits with nothing held.
    for (AccionUsuario* a : {static_cast<AccionUsuario*>(comida), static_cast<AccionUsuario*>(botella),
                             static_cast<AccionUsuario*>(molotov)})
        a->AplicaRepresentacion(vacio);
    EXPECT_EQ(vacio.p.flagsObjetos2 & 0xeu, 0u);
    EXPECT_EQ(vacio.p.flagsObjetos & 0x6000u, 0u);
    Objeto("COMIDA2", TPB_COMIDA_PERRO_NARCOTIZADA);
    Objeto("BOTELLA1", TPB_BOTELLA);
    Objeto("BOTELLA2", TPB_BOTELLA);
    Objeto("BOTELLA3", TPB_BOTELLA_NARCOTIZADA);
    ASSERT_NE(Pila(CreaMolotov, 1), nullptr);
    EstadoInterfazUnidad e;
    comida->AplicaRepresentacion(e);
    botella->AplicaRepresentacion(e);
    molotov->AplicaRepresentacion(e);
    // Of the three bits in 0xe, 0x8 and 0x2 must be on and 0x4 must stay off.
    EXPECT_EQ(e.p.flagsObjetos2 & 0xeu, 0x8u | 0x2u);
    EXPECT_EQ(e.p.flagsObjetos & 0x6000u, 0x6000u);
    // Bottles are counted as separate objects, two plain and one drugged, not read from a count in
    // a stack.
    EXPECT_EQ(e.p.botellas, 2);
    EXPECT_EQ(e.p.botellasDrogadas, 1);
    // The state is written directly, without an order. The molotov is still in the backpack, so
    // the bit goes off because of the throw and not for lack of the item.
    molotov->estado = AULanzarMolotov::kEstadoLanzando;
    EstadoInterfazUnidad f;
    molotov->AplicaRepresentacion(f);
    EXPECT_EQ(f.p.flagsObjetos2 & 0x2u, 0u);
    // Put back to idle so that TearDown does not destroy the unit in the middle of a throw nobody
    // ordered.
    molotov->estado = 0;
}

namespace {

// Saves the action, loads it back, then loads it with the first word after the base (the state)
// set to each bad value and with one byte short: every damaged load fails and frees the action.
template <class T> void CompruebaBloque(T& a, std::initializer_list<int32_t> malos, size_t estado) {
    const auto bytes = GrabaLanzar(a);
    {
        T b;
        auto r = Lector(bytes);
        ASSERT_EQ(b.SerializaDatos(0, r.get()), 0);
        EXPECT_EQ(b.estado, a.estado);
        EXPECT_EQ(GrabaLanzar(b), bytes);
        // The loaded copy must be released; the damaged copies below are not, because a failed
        // load has already left them inactive.
        b.Release();
    }
    // A fatal failure here leaves just this helper; the calling test goes on with its next block.
    ASSERT_LE(estado + 4, bytes.size());
    for (int32_t malo : malos) {
        SCOPED_TRACE(malo);
        auto d = bytes;
        std::memcpy(&d[estado], &malo, 4);
        T b;
        auto r = Lector(d);
        EXPECT_EQ(b.SerializaDatos(0, r.get()), 1);
        EXPECT_EQ(b.cargada, 0);
        EXPECT_FALSE(b.IsActiva());
    }
    auto corto = bytes;
    corto.pop_back();
    T b;
    auto r = Lector(corto);
    EXPECT_EQ(b.SerializaDatos(0, r.get()), 1);
    EXPECT_FALSE(b.IsActiva());
}

// Where the state lies: the first byte in which two saves differing only in it differ.
template <class T> size_t PosicionEstado(T& a, int32_t otro) {
    // otro must differ from the current state: with equal values the saves would match to the end,
    // and the returned size would fail the bounds check in CompruebaBloque.
    const auto uno = GrabaLanzar(a);
    const int32_t antes = a.estado;
    a.estado = otro;
    const auto dos = GrabaLanzar(a);
    // Restored before returning, so the caller can pass this function's result as an argument and
    // still save the action with its real state.
    a.estado = antes;
    size_t k = 0;
    while (k < uno.size() && k < dos.size() && uno[k] == dos[k]) k++;
    return k;
}

} // namespace

// The three blocks round-trip; a state out of range or a cut block fails the load; a drugged item
// or bottle whose name finds nothing fails it too.
TEST_F(AULanzarGranadaPrueba, BloquesDeComidaBotellaYMolotov) {
    // Registered under these names so that loading can find them again; the damaged blocks further
    // down rely on a name that matches nothing.
    Bicho* drogada = Objeto("COMIDA2", TPB_COMIDA_PERRO_NARCOTIZADA);
    Bicho* vidrio = Objeto("BOTELLA1", TPB_BOTELLA);
    ASSERT_TRUE(drogada && vidrio);
    AUComidaPerro comida;
    ASSERT_EQ(comida.SetBicho(bicho.get(), unidad.get()), 0);
    comida.cargada = 1;
    comida.estado = AUComidaPerro::LANZANDO;
    comida.narcotizada = 1;
    comida.objetoNarcotizado = drogada;
    comida.posObjetivo = PosMundo{200, 100, 0, nullptr};
    CompruebaBloque(comida, {1, 3, -1}, PosicionEstado(comida, 0));
    AUUsarBotella botella;
    ASSERT_EQ(botella.SetBicho(bicho.get(), unidad.get()), 0);
    botella.cargada = 1;
    botella.estado = AUUsarBotella::MIRANDO;
    botella.objeto = vidrio;
    CompruebaBloque(botella, {2, 6, -1}, PosicionEstado(botella, AUUsarBotella::LANZANDO));
    AULanzarMolotov molotov;
    ASSERT_EQ(molotov.SetBicho(bicho.get(), unidad.get()), 0);
    molotov.cargada = 1;
    molotov.estado = AULanzarMolotov::kEstadoLanzando;
    // Not zero, so that the round trip would show the counter being lost.
    molotov.contador = 4;
    CompruebaBloque(molotov, {1, -3}, PosicionEstado(molotov, 0));

    for (AccionUsuario* a : {static_cast<AccionUsuario*>(&comida), static_cast<AccionUsuario*>(&botella)}) {
        auto bytes = GrabaLanzar(*a);
        // The block holds the item's name as text, so the bytes are searched as a string: first
        // for the food, then for the bottle.
        std::string texto(bytes.begin(), bytes.end());
        size_t n = texto.find("COMIDA2");
        if (n == std::string::npos) n = texto.find("BOTELLA1");
        ASSERT_NE(n, std::string::npos);
        // COMIDA2 becomes XOMIDA2. The length stays the same and the rest of the block is intact,
        // so the load can fail only because no object has that name.
        bytes[n] = 'X';
        auto r = Lector(bytes);
        AUUsarBotella b;
        AUComidaPerro c;
        // The target has to be of the same class as the saved action; the address of a tells which
        // of the two it is.
        AccionUsuario& destino = a == &comida ? static_cast<AccionUsuario&>(c) : static_cast<AccionUsuario&>(b);
        EXPECT_EQ(destino.SerializaDatos(0, r.get()), 1);
        EXPECT_FALSE(destino.IsActiva());
    }
    comida.Release();
    botella.Release();
    molotov.Release();
}

namespace {

// The game screen as the landing point's camera shot sees it: the main viewer's angles and zoom,
// whether the landing scenario is an interior, and the shots asked for.
struct ServiciosCaida : ServiciosPartida {
    void PideManual(const char*) override {}
    void PideImagenEspecial(const char*) override {}
    void NotificaEvento(const char*) override {}
    void GrabaPerfil() override {}
    void Progreso(int32_t, int32_t, int32_t) override {}
    bool IsEscenarioInterior(int32_t) override { return interior; }
    bool GetAngulosCamara(uint32_t& inclinacion, uint32_t& giro) override {
        // Angles sit in the top byte, so a full turn is 256 units; these are 40 and 10 of them.
        inclinacion = 40u << 24, giro = 10u << 24;
        return true;
    }
    float GetZoomCamara() override { return 2.0f; }
    void AjustaAngulosVista(const PosMundo&, uint32_t& giro, uint32_t&) override {
        ++ajustes;
        // One unit is added to the turn, which makes an adjusted shot tell itself apart from an
        // untouched one: 11 instead of 10.
        giro += 1u << 24;
    }
    int32_t AddEventoCamaraPlano(Bicho*, const InfoCompPos& camara, int32_t tipo) override {
        planos.push_back(camara);
        tipos.push_back(tipo);
        return 7;
    }
    bool interior = false;
    int32_t ajustes = 0;
    std::vector<InfoCompPos> planos;
    std::vector<int32_t> tipos;
};

} // namespace

// A throw through a door asks at its release for a camera shot of the landing point, turned as the
// door's far side looks when it lands indoors, by the scenario's placements outdoors.
TEST_F(AULanzarGranadaPrueba, CamaraDeLaCaidaTrasUnaPuerta) {
    ServiciosCaida servicios;
    // servicios is a local, so the previous services are put back at the end; otherwise the global
    // pointer would outlive the object.
    ServiciosPartida* anteriores = GetServiciosPartida();
    SetServiciosPartida(&servicios);
    Bicho gemela("PU_GEMELA");
    gemela.angulo = 30u << 24;
    DatosPuerta datos;
    datos.pos[0] = 40, datos.pos[1] = 100;
    datos.poligono = suelo;
    // The twin is the door's far side. Its angle (30) and the door's own (50) both enter the
    // expected indoor turn.
    datos.gemela = &gemela;
    Bicho puerta("PU_LANZAR");
    puerta.tipo = TPB_PUERTA;
    puerta.datosTipo = &datos;
    puerta.angulo = 50u << 24;
    puerta.pos[0] = 50, puerta.pos[1] = 100;
    // Indoors 10 + 30 - 50 - 128 = -138; the shift keeps just the low byte, so the turn is 118
    // units, with no scenario adjustment. Outdoors the door angles play no part: 10 plus the one
    // unit added by AjustaAngulosVista gives 11, with one call counted.
    const struct {
        bool interior;
        uint32_t giro;
        int32_t ajustes;
    } casos[] = {
        // 10 + 30 - 50 - half a turn (128 in these units).
        {true, uint32_t(10 + 30 - 50 - 128) << 24, 0},
        {false, 11u << 24, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.interior ? "interior" : "outdoors");
        servicios.interior = c.interior;
        servicios.ajustes = 0;
        servicios.planos.clear();
        // Each case brings its own stack, so no throw depends on what the previous case left.
        ASSERT_NE(Pila(CreaGranada, 2), nullptr);
        Orden o;
        o.tipo = 117;
        o.SetRef(0, &puerta);
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
        EXPECT_TRUE(servicios.planos.empty()) << "no shot before the release";
        anim->estado = ReproductorAnim::TERMINADA;
        Tick();
        ASSERT_EQ(servicios.planos.size(), 1u);
        const InfoCompPos& p = servicios.planos[0];
        EXPECT_EQ(servicios.tipos[0], 8);
        EXPECT_EQ(p.pos.x, 40);
        EXPECT_EQ(p.pos.y, 100);
        EXPECT_EQ(p.pos.z, 0);
        EXPECT_EQ(p.pos.poligono, suelo);
        EXPECT_EQ(p.escenario, 0);
        // The tilt and the zoom come unchanged from the main viewer; the turn is the part that
        // differs between the two cases.
        EXPECT_EQ(p.inclinacion, 40u << 24);
        EXPECT_EQ(p.giro, c.giro);
        EXPECT_EQ(p.zoom, 2.0f);
        EXPECT_EQ(servicios.ajustes, c.ajustes);
        Tick();
        ASSERT_FALSE(accion->IsActiva());
        anim->estado = ReproductorAnim::REPRODUCIENDO;
    }
    // A throw at a point asks for none.
    servicios.planos.clear();
    OrdenaPunto(116, 200, 100, suelo);
    anim->estado = ReproductorAnim::TERMINADA;
    Tick();
    // The list was cleared after the door throws, so any entry here would come from this plain
    // throw.
    EXPECT_TRUE(servicios.planos.empty());
    SetServiciosPartida(anteriores);
    puerta.datosTipo = nullptr;
}

// The walk to set a smoke pot in a window ends facing the window.
TEST_F(AULanzarGranadaPrueba, HaciaLaVentanaDelHumoMirandolaDeFrente) {
    ASSERT_NE(Pila(CreaBombaHumo, 2), nullptr);
    Bicho ventana("VE_HUMO");
    ventana.tipo = TPB_VENTANA;
    ventana.pos[0] = 150, ventana.pos[1] = 200;
    ventana.poligono = suelo;
    // The window looks along a quarter turn. Facing it means looking the opposite way: 0x40000000
    // plus half a turn, 0x80000000, gives the 0xC0000000 expected below.
    ventana.angulo = 0x40000000u;
    Orden o;
    o.tipo = 332;
    o.SetRef(0, &ventana);
    unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    EXPECT_EQ(accion->estado, AULanzarGranada::HACIA_VENTANA);
    EXPECT_EQ(gestor->ultima.destino.x, 150);
    EXPECT_EQ(gestor->ultima.destino.y, 200);
    // The final angle counts only together with this flag, so both are checked.
    EXPECT_EQ(gestor->ultima.encara, 1);
    EXPECT_EQ(gestor->ultima.angulo, 0xC0000000u);
}
