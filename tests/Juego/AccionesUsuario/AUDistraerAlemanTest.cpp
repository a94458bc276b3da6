// Distracting a soldier: talking at once, turning or walking first, the refusals, the stop order,
// the look and go orders, the walk while distracting for either character, the ending messages and
// the saved block with its damaged forms.
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesUsuario/AUDistraerAleman.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"

#include "Juego/Geometria/SectoresFuente.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Exercises the action in which a character distracts a soldier, using a real unit and action
// whose movement, animation, soldier and mission services are replaced by doubles that record what
// they are asked. The fixture stands both characters on a small yard, and a test sends orders
// through the unit's message 4. Tick then fixes what the movement manager reports and runs one
// unit update. Results are read from the action's state, the pending gesture, the events the
// soldier heard and the unit's soldadoDistraido. Setup and teardown also touch process-wide state
// (g_Mundo, the allies table, the path table), so the order in TearDown matters.
class GestorDistraerDoble : public GestorMovimiento {
public:
    int Ordena(const OrdenMovimiento& o) override {
        // Recorded before the answer is given, so refused orders are in the list too.
        ordenes.push_back(o.tipo);
        return respuesta;
    }
    int32_t GetEstado() const override { return dado; }
    void AbortaOrden() override { abortos++; }
    std::vector<int32_t> ordenes;
    // Returned for the next orders: 0 accepts, and the refusal test sets 1 to have the walk turned
    // down.
    int respuesta = 0;
    // Reported until a test changes it. Nothing here moves or turns the character, so arrival
    // exists only as the value a test puts in this field.
    int32_t dado = EN_CURSO;
    int32_t abortos = 0;
};

class ReproductorDistraerDoble : public ReproductorAnim {
public:
    int32_t Start(int32_t a) override {
        empezadas.push_back(a);
        // Far more frames than the few ticks a test runs, so the animation ends when the test
        // writes TERMINADA and not by itself.
        framesRestantes = 1000;
        return estado = REPRODUCIENDO;
    }
    void Stop() override { estado = PARADA; }
    std::vector<int32_t> empezadas;
};

// The soldier's behaviour: the events it hears and a copy of the point it was handed.
class SoldadoDistraer : public Compor {
public:
    // The meaning of p depends on the event: the distraction event carries the character, the go
    // and look events carry the address of a point. The point is copied during the call, so later
    // checks do not depend on the sender's storage.
    void Mensaje(int32_t e, intptr_t p) override {
        eventos.push_back(e);
        if (e == AUDistraerAleman::kEventoDistrae) quien = reinterpret_cast<Bicho*>(p);
        if (e == AUDistraerAleman::kEventoIr || e == AUDistraerAleman::kEventoMirar)
            punto = *reinterpret_cast<const PosMundo*>(p);
    }
    // What it heard but the unit's reminder (85 each tick while distracted).
    std::vector<int32_t> Ordenes() const {
        std::vector<int32_t> v;
        for (int32_t e : eventos)
            if (e != AUDistraerAleman::kEventoDistrae) v.push_back(e);
        return v;
    }
    std::vector<int32_t> eventos;
    Bicho* quien = nullptr;
    PosMundo punto;
};

class ServiciosDistraer : public ServiciosPartida {
public:
    void PideManual(const char*) override {}
    void PideImagenEspecial(const char*) override {}
    void NotificaEvento(const char*) override {}
    void GrabaPerfil() override {}
    void Progreso(int32_t, int32_t, int32_t) override {}
    // Keeps the event number and drops the character, so the tests check which events were raised
    // but not for whom.
    void NotificaEventoBicho(Bicho*, int32_t e) override { eventos.push_back(e); }
    std::vector<int32_t> eventos;
};

// Three squares of 100 in a row; the middle one blocks sight between the other two.
std::unique_ptr<TablaSectores> Patio() {
    // Vertices 0 to 3 run along y = 0 and 4 to 7 along y = 100. The middle square covers x from
    // 100 to 200, so a sight line from (50, 50) to (250, 50) has to cross it. It also lacks
    // TRANSITABLE.
    return CargaFuenteSector("ZONA A\nV 0 0\nV 100 0\nV 200 0\nV 300 0\nV 0 100\nV 100 100\nV 200 100\nV 300 100\n"
                             "POLIGONO 0 1 5 4 ALTURA 0 FLAGS TRANSITABLE\n"
                             "POLIGONO 1 2 6 5 ALTURA 0 FLAGS OCLUSOR\n"
                             "POLIGONO 2 3 7 6 ALTURA 0 FLAGS TRANSITABLE\n");
}

class AUDistraerAlemanPrueba : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        RegistroAU::InitIdentidades();
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        tabla = Patio();
        ASSERT_TRUE(tabla);
        patio = tabla->GetSector(0)->GetPoligono(0);
        lejos = tabla->GetSector(0)->GetPoligono(2);
        // The global world is put back in TearDown; without that, later tests would be left with a
        // pointer to this fixture's destroyed member.
        anterior = g_Mundo;
        g_Mundo = &mundo;
        SetServiciosPartida(&servicios);
        bicho = std::make_unique<Bicho>("ESPIA");
        bicho->vida = bicho->vidaMaxima = 100;
        bicho->tipoMotor = 1;
        bicho->estadoLogico = &postura;
        // The character at (20, 50) looking east, the soldier 30 units ahead.
        Coloca(bicho.get(), 20, 50, patio);
        soldado = std::make_unique<Bicho>("SOLDADO");
        soldado->vida = 100;
        // Without this bit, here or in flagsA, the soldier is not talked to when the character
        // reaches him.
        soldado->flagsControl = AUDistraerAleman::kBitDistraible;
        soldado->compor = &oyente;
        Coloca(soldado.get(), 50, 50, patio);
        RegistraBichos(mundo, {bicho.get(), soldado.get()});
        // This table, and not the name given to the Bicho, tells the action which character is
        // distracting; the walking test swaps the entry to change the behaviour.
        RegistroAliados[AUDistraerAleman::kIndiceEspia].bicho = bicho.get();
        unidad = std::make_unique<ComporUsuario>();
        ASSERT_EQ(unidad->Init(Nodo("[ ]")), 0);
        ASSERT_EQ(unidad->SetBicho(bicho.get()), 0);
        // The state the unit returns to when a distraction is cleared; while distracting it is 3.
        unidad->estado = 2;
        // The raw pointer is kept for the checks and the fixture never deletes it, so it must not
        // be used once the unit is gone.
        gestor = new GestorDistraerDoble;
        unidad->SetGestorMovimiento(gestor);
        anim = new ReproductorDistraerDoble;
        anim->Init();
        anim->SetBicho(bicho.get());
        unidad->SetReproductorAnim(anim);
        // The action's index comes from the class registry, so it is found by name. If no name
        // matches, accion stays null and the assertion below stops the test.
        for (uint32_t i = 0; i < RegistroAU::GetNumClases(); i++)
            if (!std::strcmp(RegistroAU::GetNombre(i), "AUDistraerAleman"))
                accion = static_cast<AUDistraerAleman*>(unidad->CreaAccionIndice(i));
        ASSERT_NE(accion, nullptr);
    }
    // The unit lets go of its character and is destroyed while both characters still exist. The
    // soldier's behaviour is a member of the fixture, so the link to it is cut before he is freed,
    // and the world's list is emptied before its characters are deleted.
    void TearDown() override {
        RegistroAliados[AUDistraerAleman::kIndiceEspia].bicho = nullptr;
        RegistroAliados[AUDistraerAleman::kIndiceRavevur].bicho = nullptr;
        unidad->QuitaBicho();
        unidad.reset();
        soldado->compor = nullptr;
        VaciaBichos(mundo);
        bicho.reset();
        soldado.reset();
        SetServiciosPartida(nullptr);
        g_Mundo = anterior;
        PathTool::LiberaTabla();
        PruebaNodosMsb::TearDown();
    }
    // Height is taken from the polygon, so p must not be null. The facing is left as it was, which
    // is why tests that need a given facing set angulo themselves.
    static void Coloca(Bicho* b, float x, float y, PoligonoSuelo* p) {
        b->pos[0] = x;
        b->pos[1] = y;
        b->pos[2] = p->GetAlturaEn(x, y);
        b->poligono = p;
    }
    // The target travels as a reference at offset 0. The order lives on this stack frame, so the
    // unit must be done with its address when Mensaje returns.
    void Ordena(int32_t tipo, Bicho* objetivo = nullptr, int32_t valor = 0) {
        Orden o;
        o.tipo = tipo;
        o.valor = valor;
        o.SetRef(0, objetivo);
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    // The point is laid out by byte offset: x at 0, y at 4, z at 8 and the polygon reference at
    // 12. A null polygon is allowed here and is how the refusals are provoked.
    void OrdenaPunto(int32_t tipo, float x, float y, PoligonoSuelo* p) {
        Orden o;
        o.tipo = tipo;
        o.SetFloat(0, x);
        o.SetFloat(4, y);
        o.SetFloat(8, 0);
        o.SetRef(12, p);
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    // The report is set before the update, so the action sees it in this same tick.
    void Tick(int32_t estadoMovimiento) {
        gestor->dado = estadoMovimiento;
        unidad->Update();
    }
    // Distracted already, as after a distraction order.
    void Distraido() {
        // Sets the distraction directly, without order 78, so the action itself stays idle. Events
        // heard so far are dropped and later checks count from here.
        unidad->SetDistrayendo(soldado.get());
        oyente.eventos.clear();
    }
    // gestoRetrato can keep an old number after its gesture is no longer pending, so it counts
    // only while the pending flag is set.
    int32_t Gesto() const { return accion->gestoPendiente ? accion->gestoRetrato : 0; }

    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* patio = nullptr;
    PoligonoSuelo* lejos = nullptr;
    Mundo mundo;
    Mundo* anterior = nullptr;
    ServiciosDistraer servicios;
    EstadoLogico postura;
    SoldadoDistraer oyente;
    std::unique_ptr<Bicho> bicho, soldado;
    std::unique_ptr<ComporUsuario> unidad;
    GestorDistraerDoble* gestor = nullptr;
    ReproductorDistraerDoble* anim = nullptr;
    AUDistraerAleman* accion = nullptr;
};

// A quarter turn is 90 * 11930465 = 1073741850, 26 units above the exact 2^30. That error is far
// below one degree and does not affect the facing checks.
constexpr uint32_t kGradoDistraer = 11930465; // 2^32 / 360, rounded up

// A first argument of 1 writes the block, 0 reads it.
std::vector<uint8_t> GrabaDistraer(AccionUsuario& a) {
    StreamGrabacionEscritura w(16, 16);
    EXPECT_EQ(a.SerializaDatos(1, &w), 0);
    return BytesEscritos(w);
}

} // namespace

TEST_F(AUDistraerAlemanPrueba, DistraeAlLadoYDeFrenteEnElMismoTickSinGesto) {
    // The distance is 50 - 20 = 30 and the soldier lies straight ahead, so neither a walk nor a
    // turn is needed. No Tick is run: everything checked below must happen inside the order
    // itself.
    Ordena(78, soldado.get());
    EXPECT_EQ(oyente.eventos, std::vector<int32_t>{AUDistraerAleman::kEventoDistrae});
    EXPECT_EQ(oyente.quien, bicho.get());
    EXPECT_EQ(unidad->soldadoDistraido, soldado.get());
    EXPECT_EQ(unidad->estado, 3);
    EXPECT_EQ(servicios.eventos, std::vector<int32_t>{3});
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(Gesto(), 0);
    EXPECT_TRUE(gestor->ordenes.empty());
}

TEST_F(AUDistraerAlemanPrueba, GiraOAndaAntesDeHablar) {
    struct Caso {
        const char* nombre;
        float x;            // the soldier's x (the character stands at 20)
        uint32_t angulo;    // the character's facing
        int32_t estado;     // after the order
        int32_t primera;    // movement order given
        int32_t movimiento; // what the manager reports next
        int32_t despues;    // the state after that tick
        bool hablado;       // the soldier has heard event 85 by then
    };
    // At x = 50 the soldier is 30 away and only the facing matters; at x = 95 he is 75 away and a
    // walk comes first. In the last row the walk is reported done while the facing is still a
    // quarter turn off, so a turn follows before any talking.
    const Caso casos[] = {
        {"beside, turned away", 50, 90 * kGradoDistraer, AUDistraerAleman::GIRANDO, GestorMovimiento::GIRA_POS,
         GestorMovimiento::HECHO, AUDistraerAleman::REPOSO, true},
        {"beside, still turning", 50, 90 * kGradoDistraer, AUDistraerAleman::GIRANDO, GestorMovimiento::GIRA_POS,
         GestorMovimiento::EN_CURSO, AUDistraerAleman::GIRANDO, false},
        {"far, walk arrives facing", 95, 0, AUDistraerAleman::HACIA_SOLDADO, GestorMovimiento::GO_BICHO,
         GestorMovimiento::HECHO, AUDistraerAleman::REPOSO, true},
        {"far, walk fails", 95, 0, AUDistraerAleman::HACIA_SOLDADO, GestorMovimiento::GO_BICHO,
         GestorMovimiento::FALLIDO, AUDistraerAleman::REPOSO, false},
        {"far, arrives turned away", 95, 90 * kGradoDistraer, AUDistraerAleman::HACIA_SOLDADO,
         GestorMovimiento::GO_BICHO, GestorMovimiento::HECHO, AUDistraerAleman::GIRANDO, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each row needs an idle action and an undistracted soldier, or the result of the row
        // before would leak into it.
        accion->Terminar(TERMINA_ORDEN);
        unidad->SetDistrayendo(nullptr);
        oyente.eventos.clear();
        gestor->ordenes.clear();
        Coloca(soldado.get(), c.x, 50, patio);
        bicho->angulo = c.angulo;
        // The row before may have left HECHO here, which would make the new movement look finished
        // as soon as it was given.
        gestor->dado = GestorMovimiento::EN_CURSO;
        Ordena(78, soldado.get());
        EXPECT_EQ(accion->estado, c.estado);
        EXPECT_EQ(Gesto(), 2);
        ASSERT_FALSE(gestor->ordenes.empty());
        EXPECT_EQ(gestor->ordenes.front(), c.primera);
        // The character is still at x = 20 after a reported arrival, so the outcome rests on the
        // manager's report and not on a new distance check.
        Tick(c.movimiento);
        EXPECT_EQ(accion->estado, c.despues);
        EXPECT_EQ(!oyente.eventos.empty(), c.hablado);
        EXPECT_EQ(unidad->soldadoDistraido, c.hablado ? soldado.get() : nullptr);
    }
}

TEST_F(AUDistraerAlemanPrueba, RechazosConGesto5) {
    struct Caso {
        const char* nombre;
        int32_t tipo;
        bool conSoldado, distraido, caminoNegado;
    };
    const Caso casos[] = {
        {"distract without a soldier", 78, false, false, false},
        {"distract, walk refused", 78, true, false, true},
        {"look without a distracted soldier", 82, false, false, false},
        {"go without a distracted soldier", 81, false, false, false},
        {"look without a floor polygon", 82, false, true, false},
        {"walk without a floor polygon", 80, false, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        accion->Terminar(TERMINA_ORDEN);
        // Cleared so that the gesture found below comes from this row and not from an earlier
        // refusal.
        accion->gestoPendiente = 0;
        unidad->SetDistrayendo(c.distraido ? soldado.get() : nullptr);
        Coloca(soldado.get(), 95, 50, patio);
        gestor->respuesta = c.caminoNegado ? 1 : 0;
        // Each point row has one fault only. With no distracted soldier the polygon is valid, so
        // the missing soldier causes the refusal; with a distracted one the polygon is null, so
        // the point does.
        if (c.tipo == 78) {
            Ordena(78, c.conSoldado ? soldado.get() : nullptr);
        } else {
            // The point is given with no polygon.
            OrdenaPunto(c.tipo, 80, 80, c.distraido ? nullptr : patio);
        }
        EXPECT_EQ(Gesto(), 5);
        EXPECT_FALSE(accion->IsActiva());
        // The list is not cleared between rows, so this also requires that SetDistrayendo alone
        // sends the soldier nothing.
        EXPECT_TRUE(oyente.eventos.empty());
    }
}

TEST_F(AUDistraerAlemanPrueba, SoldadoMuertoOInsensibleTerminaSinEvento) {
    // 0x1 sets that bit in the soldier's flagsEstado during the walk; 0x0 instead takes away his
    // distractible bit.
    for (uint32_t cambio : {0x1u, 0x0u}) {
        SCOPED_TRACE(cambio);
        accion->Terminar(TERMINA_ORDEN);
        // Both flags are restored first, so the order is accepted and the walk starts in either
        // row. The change comes afterwards, which shows that the soldier is checked again on
        // arrival.
        soldado->flagsEstado = 0;
        soldado->flagsControl = AUDistraerAleman::kBitDistraible;
        Coloca(soldado.get(), 95, 50, patio);
        Ordena(78, soldado.get());
        ASSERT_EQ(accion->estado, AUDistraerAleman::HACIA_SOLDADO);
        if (cambio)
            soldado->flagsEstado |= cambio;
        else
            soldado->flagsControl = 0;
        // The character faces him, so with an unchanged soldier this same tick would have ended in
        // talking.
        Tick(GestorMovimiento::HECHO);
        EXPECT_FALSE(accion->IsActiva());
        EXPECT_TRUE(oyente.eventos.empty());
    }
}

TEST_F(AUDistraerAlemanPrueba, LaMascaraDeUsoDelSoldadoLoHaceDistraible) {
    // A soldier's behaviour keeps the bit in his use mask, not in flagsControl: on his round
    // (0x220E) he can be talked to, standing guard (0x2206) not.
    struct Caso {
        uint32_t mascara;
        bool hablado;
    };
    // The two masks differ only in 0x8 (0x220E against 0x2206), so that single bit decides the
    // result.
    for (const Caso& c : {Caso{0x220E, true}, Caso{0x2206, false}}) {
        SCOPED_TRACE(c.mascara);
        accion->Terminar(TERMINA_ORDEN);
        unidad->SetDistrayendo(nullptr);
        oyente.eventos.clear();
        // Emptied so that only flagsA can make him distractible.
        soldado->flagsControl = 0;
        soldado->flagsA = c.mascara;
        Coloca(soldado.get(), 95, 50, patio);
        bicho->angulo = 0;
        Ordena(78, soldado.get());
        // Both rows get this far: the mask does not block the order, it decides whether he is
        // spoken to on arrival.
        ASSERT_EQ(accion->estado, AUDistraerAleman::HACIA_SOLDADO);
        Tick(GestorMovimiento::HECHO);
        EXPECT_FALSE(accion->IsActiva());
        EXPECT_EQ(!oyente.eventos.empty(), c.hablado);
        EXPECT_EQ(unidad->soldadoDistraido, c.hablado ? soldado.get() : nullptr);
    }
}

TEST_F(AUDistraerAlemanPrueba, OrdenDeParar) {
    // Walking to him: the walk is aborted and the action ends once stopped.
    Coloca(soldado.get(), 95, 50, patio);
    Ordena(78, soldado.get());
    Ordena(21);
    EXPECT_EQ(accion->estado, AUDistraerAleman::PARANDO_HACIA_SOLDADO);
    EXPECT_EQ(gestor->abortos, 1);
    // In HACIA_SOLDADO this report would lead to talking; after the stop order the same report
    // only closes the action.
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_TRUE(oyente.eventos.empty());
    // Turning toward him, or pointing: nothing changes.
    Coloca(soldado.get(), 50, 50, patio);
    bicho->angulo = 90 * kGradoDistraer;
    Ordena(78, soldado.get());
    ASSERT_EQ(accion->estado, AUDistraerAleman::GIRANDO);
    Ordena(21);
    EXPECT_EQ(accion->estado, AUDistraerAleman::GIRANDO);
    // The state is forced to reach the pointing phase without playing through the turn.
    accion->estado = AUDistraerAleman::SENALANDO;
    Ordena(21);
    EXPECT_EQ(accion->estado, AUDistraerAleman::SENALANDO);
    // The count still includes the abort of the walk above, so 1 means the two later stop orders
    // aborted nothing.
    EXPECT_EQ(gestor->abortos, 1);
    // A character not standing ends at once.
    postura.actual = EL_AGACHADO;
    // The action is still in SENALANDO, where the same order was ignored a moment ago; only the
    // posture has changed.
    Ordena(21);
    EXPECT_FALSE(accion->IsActiva());
}

TEST_F(AUDistraerAlemanPrueba, OrdenesDeMirarEIr) {
    struct Caso {
        const char* nombre;
        int32_t tipo;
        float x, y;     // the point; the character looks east from (20, 50)
        int32_t evento; // what the soldier hears
        int32_t interfaz;
        bool senala;
    };
    // From (20, 50) facing east, (80, 50) is straight ahead and the order is passed on at once.
    // (20, 90) is a quarter turn to the side, so the character turns and points first.
    const Caso casos[] = {
        {"look ahead", 82, 80, 50, AUDistraerAleman::kEventoMirar, 4, false},
        {"go ahead", 81, 80, 50, AUDistraerAleman::kEventoIr, 5, false},
        {"look aside", 82, 20, 90, AUDistraerAleman::kEventoMirar, 4, true},
        {"go aside", 81, 20, 90, AUDistraerAleman::kEventoIr, 5, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Distraido();
        // Emptied after Distraido, so anything reported while setting up the distraction is not
        // counted.
        servicios.eventos.clear();
        anim->empezadas.clear();
        accion->gestoPendiente = 0;
        OrdenaPunto(c.tipo, c.x, c.y, patio);
        if (c.senala) {
            EXPECT_EQ(Gesto(), 2);
            EXPECT_EQ(anim->empezadas, std::vector<int32_t>{FindIdAnimacion("SENALAR")});
            EXPECT_EQ(accion->estado, AUDistraerAleman::GIRANDO);
            // Turn and pointing start together, and the soldier is told only when both are over.
            // The ticks below finish the turn first, then the animation, and one more tick in
            // SENALANDO delivers the order.
            Tick(GestorMovimiento::EN_CURSO);
            EXPECT_TRUE(oyente.Ordenes().empty());
            // Turned, the pointing still playing without an event point: wait for its end.
            Tick(GestorMovimiento::HECHO);
            EXPECT_TRUE(oyente.Ordenes().empty());
            anim->estado = ReproductorAnim::TERMINADA;
            Tick(GestorMovimiento::HECHO);
            EXPECT_EQ(accion->estado, AUDistraerAleman::SENALANDO);
            Tick(GestorMovimiento::HECHO);
        } else {
            EXPECT_EQ(Gesto(), 0);
            EXPECT_TRUE(anim->empezadas.empty());
        }
        EXPECT_FALSE(accion->IsActiva());
        // Compared without the repeated reminder, which would otherwise add one entry for each
        // tick spent turning.
        EXPECT_EQ(oyente.Ordenes(), std::vector<int32_t>{c.evento});
        EXPECT_EQ(servicios.eventos, std::vector<int32_t>{c.interfaz});
        EXPECT_EQ(oyente.punto.x, c.x);
        EXPECT_EQ(oyente.punto.y, c.y);
        EXPECT_EQ(oyente.punto.poligono, patio);
        // Sending him to look or go does not end the distraction.
        EXPECT_EQ(unidad->soldadoDistraido, soldado.get());
    }
}

TEST_F(AUDistraerAlemanPrueba, AndarDistrayendoSegunQuien) {
    // The spy's walk ends the distraction at its start.
    Distraido();
    OrdenaPunto(80, 80, 80, patio);
    EXPECT_EQ(accion->estado, AUDistraerAleman::ANDANDO_DISTRAYENDO);
    EXPECT_EQ(Gesto(), 2);
    // Cleared by the order itself, before any tick has run.
    EXPECT_EQ(unidad->soldadoDistraido, nullptr);
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(accion->IsActiva());

    // The other keeps it while the soldier sees her.
    RegistroAliados[AUDistraerAleman::kIndiceEspia].bicho = nullptr;
    // The same Bicho now takes the other entry, so the difference in behaviour comes from the
    // table alone.
    RegistroAliados[AUDistraerAleman::kIndiceRavevur].bicho = bicho.get();
    Distraido();
    OrdenaPunto(80, 250, 50, lejos);
    ASSERT_EQ(accion->estado, AUDistraerAleman::ANDANDO_DISTRAYENDO);
    // The character is still at (20, 50), in the soldier's own square, so nothing stands between
    // them.
    Tick(GestorMovimiento::EN_CURSO);
    EXPECT_EQ(unidad->soldadoDistraido, soldado.get());
    // Behind the wall: lost.
    Coloca(bicho.get(), 250, 50, lejos);
    Tick(GestorMovimiento::EN_CURSO);
    EXPECT_EQ(unidad->soldadoDistraido, nullptr);
    // Losing the soldier's attention does not stop the walk.
    EXPECT_TRUE(accion->IsActiva());
    // A stop order while walking waits for the walk to halt.
    Ordena(21);
    EXPECT_EQ(accion->estado, AUDistraerAleman::PARANDO_DISTRAYENDO);
    Tick(GestorMovimiento::PARADO);
    EXPECT_FALSE(accion->IsActiva());
}

TEST_F(AUDistraerAlemanPrueba, Mensajes87Y88TerminanEnCualquierEstado) {
    for (int32_t codigo : {87, 88}) {
        // Relies on the states from HACIA_SOLDADO to SENALANDO being consecutive values; a state
        // added outside that range would not be covered.
        for (int32_t estado = AUDistraerAleman::HACIA_SOLDADO; estado <= AUDistraerAleman::SENALANDO; estado++) {
            // Code and state share one number, so message 87 in state 3 shows as 8703.
            SCOPED_TRACE(codigo * 100 + estado);
            Distraido();
            accion->estado = estado;
            EXPECT_TRUE(accion->OnMensaje(codigo, 0));
            EXPECT_FALSE(accion->IsActiva());
            // Both messages end the action, but only 87 clears the distraction; 88 leaves the
            // soldier distracted.
            EXPECT_EQ(unidad->soldadoDistraido, codigo == 87 ? nullptr : soldado.get());
        }
    }
    // Order 79 clears the distraction too.
    Distraido();
    Ordena(79);
    EXPECT_EQ(unidad->soldadoDistraido, nullptr);
    EXPECT_EQ(unidad->estado, 2);
}

TEST_F(AUDistraerAlemanPrueba, LaUnidadAtiendeEl87SinAccionEnCurso) {
    // The distraction over, the soldier refuses later: the unit is no longer distracting.
    Distraido();
    ASSERT_FALSE(accion->IsActiva());
    // Sent to the unit and not to the action: with the action idle, the unit has to clear the
    // distraction and go back to state 2 by itself.
    unidad->Mensaje(87, 0);
    EXPECT_EQ(unidad->soldadoDistraido, nullptr);
    EXPECT_EQ(unidad->estado, 2);
    // Nor with no action at all.
    Distraido();
    // With no current action the unit must still handle the message, without relying on that
    // pointer.
    unidad->accionActual = nullptr;
    unidad->Mensaje(87, 0);
    EXPECT_EQ(unidad->soldadoDistraido, nullptr);
    EXPECT_EQ(unidad->estado, 2);
}

TEST_F(AUDistraerAlemanPrueba, BloqueGuardadoYDanado) {
    bicho->angulo = 90 * kGradoDistraer;
    Ordena(78, soldado.get());
    ASSERT_EQ(accion->estado, AUDistraerAleman::GIRANDO);
    // Three different coordinates, so a swapped or skipped field would show after loading.
    accion->posOrden = PosMundo{1, 2, 3, nullptr};
    const auto bytes = GrabaDistraer(*accion);
    {
        AUDistraerAleman otra;
        auto r = Lector(bytes);
        ASSERT_EQ(otra.SerializaDatos(0, r.get()), 0);
        EXPECT_EQ(otra.GetSoldado(), soldado.get());
        EXPECT_EQ(otra.estado, AUDistraerAleman::GIRANDO);
        EXPECT_EQ(otra.modo, AUDistraerAleman::MODO_DISTRAER);
        EXPECT_EQ(otra.posOrden.y, 2.0f);
        // Writing the loaded copy again must give the same bytes, which also covers fields not
        // compared one by one.
        EXPECT_EQ(GrabaDistraer(otra), bytes);
    }
    // estado and modo follow the shared part; find them where two saved forms differ.
    accion->estado = AUDistraerAleman::SENALANDO;
    const auto otroEstado = GrabaDistraer(*accion);
    // The two blocks differ only in estado. Its values are small and the low byte is stored first,
    // so the first differing byte is the start of the four-byte field.
    size_t estado = 0;
    while (estado < bytes.size() && bytes[estado] == otroEstado[estado]) estado++;
    // Room for estado and for modo, which sits four bytes after it.
    ASSERT_LE(estado + 8, bytes.size());
    // Returns a damaged copy with one 32-bit value replaced, leaving the good bytes intact for the
    // other rows.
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
    // 7 and -1 fall outside the valid states on either side. The last row uses undamaged bytes and
    // fails only because the soldier can no longer be found in the world.
    const Caso casos[] = {{"state 7", con(estado, 7)},
                          {"state -1", con(estado, -1)},
                          {"mode 4", con(estado + 4, 4)},
                          {"cut short", corto},
                          {"soldier gone", bytes}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The removal is not undone, so this row must stay last; after it even a good block would
        // fail to load.
        if (!std::strcmp(c.nombre, "soldier gone")) QuitaBicho(mundo, soldado.get());
        AUDistraerAleman otra;
        auto r = Lector(c.datos);
        // A failed load returns 1 and must leave the action empty and idle, with no character or
        // soldier half restored.
        EXPECT_EQ(otra.SerializaDatos(0, r.get()), 1);
        EXPECT_EQ(otra.cargada, 0);
        EXPECT_EQ(otra.bicho, nullptr);
        EXPECT_EQ(otra.GetSoldado(), nullptr);
        EXPECT_FALSE(otra.IsActiva());
    }
}
