// The sea mine over a harbour basin and the diving scenario below it: its dummy on the surface,
// who sets it off, the impact test, disarming and the tow, and the saved block.
#include "Juego/Comportamientos/ComporMinaSubmarina.h"

#include "Juego/Geometria/SectoresFuente.h"
#include "comun/MundoPrueba.h"
#include "comun/MundoPuerto.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Efectos/EfectoEscenario.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Interacciones/ReglasUso.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The surface: a quay and the basin, whose water lies 10 up. Below it, the diving scenario's bed.
const char* const kSuperficie = "NOMBRE SUPERFICIE\n"
                                "V 0 0\nV 300 0\nV 600 0\nV 0 300\nV 300 300\nV 600 300\n"
                                "POLIGONO 0 1 4 3 ALTURA 0 FLAGS TRANSITABLE\n"
                                "POLIGONO 1 2 5 4 ALTURA 10 SUELO 2 FLAGS TRANSITABLE\n";
// One polygon spans the same 600 by 300 as the quay and basin together, so a point over the bed
// has surface above it: x below 300 falls under the quay, x above 300 under the basin.
const char* const kFondo = "NOMBRE FONDO\n"
                           "V 0 0\nV 600 0\nV 0 300\nV 600 300\n"
                           "POLIGONO 0 1 3 2 ALTURA -200 SUELO 2 FLAGS TRANSITABLE\n";
// These double as the sector number passed to LoadSECDatos and the index into the Escenario array,
// so the three must stay in step.
constexpr int32_t kEscSuperficie = 0;
constexpr int32_t kEscFondo = 1;

// Builds both sectors from the texts above and gives up with null at the first step that fails,
// which SetUp turns into a failed assertion. Finaliza runs on the complete table before SacaTabla
// hands it to the caller.
std::unique_ptr<TablaSectores> CargaSectores() {
    CargadorSectores cargador;
    if (cargador.Init(2) != 0) return nullptr;
    const std::vector<uint8_t> a = BytesSector(kSuperficie), b = BytesSector(kFondo);
    if (a.empty() || b.empty()) return nullptr;
    if (cargador.LoadSECDatos("DATA\\SUPERFICIE.SEC", a.data(), a.size(), 0) != 0) return nullptr;
    if (cargador.LoadSECDatos("DATA\\FONDO.SEC", b.data(), b.size(), 1) != 0) return nullptr;
    cargador.Finaliza(cargador.GetTabla());
    return cargador.SacaTabla();
}

// Takes its tow order and reports what the test sets.
class MotorRemolque : public Motor {
public:
    // Copies the three coordinates, so destino stays empty until an order arrives and a test can
    // tell "not towed" from "towed". The motor moves nothing by itself: tests place the mine by
    // hand and set estado to report arrival.
    void IrAPuntoConVelocidad(const float* p, float v) override {
        destino.assign(p, p + 3);
        velocidad = v;
        estado = ESTADO_EN_CURSO;
    }
    std::vector<float> destino;
    float velocidad = 0;
};

// Keeps the events it is told.
class Oyente : public Bicho {
public:
    explicit Oyente(const char* n) : Bicho(n) {}
    // Records the code without calling the base and drops the parameter, so the tests can check
    // which events came and how many, not what came with them.
    void NotifyEvento(int32_t evento, intptr_t) override { recibidos.push_back(evento); }
    std::vector<int32_t> recibidos;
};

// Owns the world, the two scenarios, the entities and the mine under test. The world holds plain
// pointers to these members, so SetUp wires them in and TearDown unhooks them before they are
// destroyed.
class MinaSubmarina : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        tabla = CargaSectores();
        ASSERT_NE(tabla, nullptr);
        escenarios.escenarios = std::make_unique<Escenario[]>(2);
        escenarios.numEscenarios = 2;
        escenarios.escenarios[kEscSuperficie].nombre = "SUPERFICIE";
        escenarios.escenarios[kEscFondo].nombre = "FONDO";
        // Links the bed to the surface above it. The surface scenario gets no such link, and the
        // first test relies on that to see a mine refused there.
        escenarios.escenarios[kEscFondo].destinoSalidaBuceo = kEscSuperficie;
        mundo.tablaSectores = tabla.get();
        mundo.gestorEscenarios = &escenarios;
        // The global world is swapped for the fixture's own and put back in TearDown, so that no
        // later test sees a pointer to a dead fixture.
        anterior = g_Mundo;
        g_Mundo = &mundo;
        ASSERT_EQ(mision.Load(nullptr), 0);
        mundo.mision = &mision;
        // The listener hears the event under the code MINA, which Mina()'s default text reaches
        // with MINADA: the expected code is the one made from the first four letters.
        ASSERT_EQ(mision.AddReceptorEvento(IdCuatroLetras("MINA"), &oyente), 0);
        RegistraBichos(mundo, {&item, &oyente, &buzo, &aleman, &lancha});
        buzo.bando = BANDO_ALIADO;
        aleman.bando = BANDO_ALEMAN;
        lancha.tipo = TPB_VEHICULO;
        // The mine floats in the diving scenario under the basin.
        const float en[3] = {450.0f, 150.0f, -120.0f};
        // At x 450, y 150 the mine lies under the basin polygon (x 300 to 600), so its dummy
        // belongs on the water at height 10 and not on the quay at 0. The last argument is the
        // heading the dummy must copy.
        item.SetPosicionPoligono(en, tabla->GetSector(kEscFondo)->GetPoligono(0), 0x40000000u);
        item.escenario = kEscFondo;
        dummy = new Dummy;
        dummy->cargado = 1;
        dummy->bicho = &item;
        // Starts selectable so that the tests can see the flag go: joining clears it, and the end
        // of the tow must leave the dummy out of the pickable list.
        dummy->flags = Dummy::FL_DUMMY_SELECCIONABLE;
        item.dummy = dummy;
        ASSERT_EQ(mundo.AddDummy(dummy), 0);
        mundo.AplicaColas();
    }
    // The mine leaves first, while the world, the item and the dummy are still wired together. The
    // lists are emptied next, then the world's pointers are cleared and the previous global world
    // comes back.
    void TearDown() override {
        if (mina) mina->QuitaBicho();
        // Members are destroyed in reverse order of declaration, so mina goes before item, which
        // must not be left pointing at it.
        item.compor = nullptr;
        item.motor = nullptr;
        // The tow test leaves item in this removal queue, but item is a fixture member and not the
        // world's to delete.
        mundo.bichosABorrar.Vacia();
        VaciaBichos(mundo);
        mundo.BorraDummies();
        mundo.BorraExplosiones();
        mundo.ninos.clear();
        mundo.mision = nullptr;
        mundo.gestorEscenarios = nullptr;
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // Puts a fresh mine on item. An earlier one leaves first, so a loop over cases can call this
    // again and again; the reference returned by the previous call is then dead. Init has to come
    // before SetBicho because the parameters decide the event and the tow position.
    ComporMinaSubmarina& Mina(const char* parametros = "[ .EVENTO_AL_DESACTIVAR MINADA ]") {
        if (mina) mina->QuitaBicho();
        mina = std::make_unique<ComporMinaSubmarina>();
        EXPECT_EQ(mina->Init(Nodo(parametros)), 0);
        EXPECT_EQ(mina->SetBicho(&item), 0);
        item.compor = mina.get();
        return *mina;
    }
    // Adds the running and the newly queued explosions, so the count does not depend on whether
    // the world has already moved them from one list to the other.
    int32_t Explosiones() const {
        return mundo.explosiones.GetNumElementos() + mundo.explosionesNuevas.GetNumElementos();
    }
    int32_t Eventos() const { return int32_t(oyente.recibidos.size()); }

    std::unique_ptr<TablaSectores> tabla;
    GestorEscenarios escenarios;
    Mundo mundo;
    Mundo* anterior = nullptr;
    Mision mision;
    // The names matter as well as the objects: the saved block stores owner and handler by name,
    // and its size test counts their letters.
    Bicho item{"MINA_AGUA"}, buzo{"BUZO"}, aleman{"ALEMAN"}, lancha{"LANCHA"};
    Oyente oyente{"OYENTE"};
    Dummy* dummy = nullptr;
    std::unique_ptr<ComporMinaSubmarina> mina;
};

} // namespace

TEST_F(MinaSubmarina, AlUnirseSuDummyFlotaEnLaSuperficie) {
    ComporMinaSubmarina& m = Mina();
    EXPECT_EQ(item.tipo, uint32_t(TPB_MINA_SUBMARINA));
    // The item points straight into the behaviour's own data, so the pointer has to be cleared
    // when the mine leaves, as checked further down.
    EXPECT_EQ(item.datosTipo, &m.datos);
    EXPECT_TRUE(item.flagsA & ComporMinaSubmarina::kBitObstaculo);
    EXPECT_TRUE(item.flagsB & ComporMinaSubmarina::kBitMinaAgua);
    EXPECT_TRUE(item.listasMundo & LISTA_SELE);
    EXPECT_EQ(item.visibleDeseado, 1);
    EXPECT_EQ(m.eventoDesactivar, IdCuatroLetras("MINA"));
    // The boatman may work on it.
    EXPECT_TRUE(TestMinaSubmarina(&item));
    // On the basin's water, at its height, with the mine's heading; active and not selectable.
    EXPECT_EQ(dummy->poligono, tabla->GetSector(kEscSuperficie)->GetPoligono(1));
    EXPECT_FLOAT_EQ(dummy->pos[0], 450.0f);
    EXPECT_FLOAT_EQ(dummy->pos[1], 150.0f);
    EXPECT_FLOAT_EQ(dummy->pos[2], 10.0f);
    EXPECT_EQ(dummy->angulo, 0x40000000u);
    EXPECT_TRUE(dummy->flags & Dummy::FL_DUMMY_ACTIVO);
    EXPECT_FALSE(dummy->flags & Dummy::FL_DUMMY_SELECCIONABLE);
    EXPECT_EQ(m.dummyRegistrado, 1);

    // Leaving: untyped, out of the list, the dummy inactive.
    m.QuitaBicho();
    EXPECT_EQ(item.tipo, uint32_t(TPB_NULO));
    EXPECT_EQ(item.datosTipo, nullptr);
    EXPECT_FALSE(item.flagsA & ComporMinaSubmarina::kBitObstaculo);
    EXPECT_FALSE(item.listasMundo & LISTA_SELE);
    EXPECT_FALSE(dummy->flags & Dummy::FL_DUMMY_ACTIVO);
    mina.reset();

    // A mine in a scenario with no surface above it is refused.
    item.escenario = kEscSuperficie;
    ComporMinaSubmarina n;
    ASSERT_EQ(n.Init(Nodo("[ ]")), 0);
    // The refusal comes from the scenario alone, since the parameters were accepted by Init just
    // before.
    EXPECT_EQ(n.SetBicho(&item), 1);
    // A refused mine must still leave: n is a local, and item may not go on pointing into it.
    n.QuitaBicho();
}

// Each case gets a new mine, an optional handler, one touch and one Update. The diver appears
// twice, so the last case shows that being the handler is what spares him.
TEST_F(MinaSubmarina, QuienLaHaceSaltarAlTocarla) {
    struct Caso {
        const char* nombre;
        Bicho* quien;
        bool manipulador;
        bool salta;
    };
    const Caso casos[] = {
        {"a diver", &buzo, false, true},
        {"a boat", &lancha, false, true},
        {"an enemy", &aleman, false, false},
        {"the handler", &buzo, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ComporMinaSubmarina& m = Mina();
        // Explosions and events pile up in the fixture, so both are emptied here; otherwise the
        // second case would count four explosions instead of two.
        mundo.BorraExplosiones();
        oyente.recibidos.clear();
        if (c.manipulador) m.Mensaje(MSG_PON_MANIPULADOR, reinterpret_cast<intptr_t>(c.quien));
        m.Mensaje(MSG_TOCA, reinterpret_cast<intptr_t>(c.quien));
        m.Update();
        // At the mine and at its dummy.
        EXPECT_EQ(Explosiones(), c.salta ? 2 : 0);
        EXPECT_EQ(m.IsExplotada(), c.salta);
        // Two explosions still make a single event.
        EXPECT_EQ(Eventos(), c.salta ? 1 : 0);
        if (!c.salta) continue;
        EXPECT_EQ(item.visibleDeseado, 0);
        EXPECT_FALSE(item.listasMundo & LISTA_SELE);
        EXPECT_FALSE(dummy->flags & Dummy::FL_DUMMY_ACTIVO);
        EXPECT_FALSE(TestMinaSubmarina(&item));
        // Once.
        m.Update();
        // Disarming a mine that has already gone off must not send the event a second time.
        m.Mensaje(MSG_DESARMAR, 0);
        EXPECT_EQ(Explosiones(), 2);
        EXPECT_EQ(Eventos(), 1);
    }
}

// The first handler keeps the mine until he releases it himself. The boat's attempt to take over
// and its attempt to release both leave the diver in place; the diver's own release sets the
// pointer to null.
TEST_F(MinaSubmarina, ElManipuladorSoloLoQuitaQuienLoPuso) {
    ComporMinaSubmarina& m = Mina();
    m.Mensaje(MSG_PON_MANIPULADOR, reinterpret_cast<intptr_t>(&buzo));
    m.Mensaje(MSG_PON_MANIPULADOR, reinterpret_cast<intptr_t>(&lancha));
    EXPECT_EQ(m.manipulador, &buzo);
    m.Mensaje(MSG_QUITA_MANIPULADOR, reinterpret_cast<intptr_t>(&lancha));
    EXPECT_EQ(m.manipulador, &buzo);
    m.Mensaje(MSG_QUITA_MANIPULADOR, reinterpret_cast<intptr_t>(&buzo));
    EXPECT_EQ(m.manipulador, nullptr);
}

TEST_F(MinaSubmarina, ElImpactoAlcanzaCienDesdeLaMina) {
    struct Caso {
        int32_t tipoImpacto;
        float distanciaCriatura; // < 0: none
        bool salta;
    };
    // The mine has no radius: a creature within 100 of it spares it.
    const Caso casos[] = {{1, -1, true}, {2, -1, false}, {1, 99, false}, {1, 101, true}, {1, 5000, true}};
    // One creature serves all the cases and is moved for each, which is why the list of creatures
    // is emptied at the top of the loop.
    Bicho criatura{"CRIATURA"};
    for (const Caso& c : casos) {
        // Folds both inputs into one number for the failure message: kind 1 at distance 99 prints
        // 10099, and kind 2 with no creature prints 19999.
        SCOPED_TRACE(c.tipoImpacto * 10000 + int(c.distanciaCriatura));
        // Nobody is registered for ZZZZ, so this test does not involve the listener.
        ComporMinaSubmarina& m = Mina("[ .EVENTO_AL_DESACTIVAR ZZZZ ]");
        mundo.ninos.clear();
        if (c.distanciaCriatura >= 0) {
            // Moving along x alone makes the offset the exact distance: with the mine at 450, a
            // creature at 549 is 99 away and spares it, one at 551 is 101 away and does not.
            criatura.pos[0] = item.pos[0] + c.distanciaCriatura;
            criatura.pos[1] = item.pos[1];
            criatura.pos[2] = item.pos[2];
            criatura.escenario = item.escenario;
            mundo.ninos.push_back(&criatura);
        }
        PlantillaOrden plantilla;
        plantilla.datos.tipo = c.tipoImpacto;
        MensajeImpacto impacto;
        impacto.plantilla = &plantilla;
        m.Mensaje(MSG_IMPACTO, reinterpret_cast<intptr_t>(&impacto));
        // Read without an Update, so the decision has to be taken while the message is handled.
        EXPECT_EQ(m.impactada, c.salta ? 1 : 0);
    }
    // The creature is a local, so the world must drop its pointer before the test ends.
    mundo.ninos.clear();
}

TEST_F(MinaSubmarina, DesactivadaSinPosicionSeQuedaDondeEsta) {
    MotorRemolque motor;
    // With a motor present, an empty destino means that no tow was ordered, not that nobody could
    // take the order.
    item.motor = &motor;
    ComporMinaSubmarina& m = Mina();
    m.Mensaje(MSG_DESARMAR, 0);
    EXPECT_TRUE(m.IsDesactivada());
    EXPECT_FALSE(TestMinaSubmarina(&item));
    EXPECT_EQ(Eventos(), 1);
    EXPECT_TRUE(motor.destino.empty());
    EXPECT_EQ(m.remolcando, 0);
    // Without its animation the cable is not kept.
    EXPECT_EQ(m.GetCable(), nullptr);
    // A second order changes nothing; a disarmed mine does not go off.
    m.Mensaje(MSG_DESARMAR, 0);
    m.Mensaje(MSG_TOCA, reinterpret_cast<intptr_t>(&lancha));
    // Several updates give a late explosion or removal the chance to show up before the checks.
    for (int i = 0; i < 3; i++) m.Update();
    EXPECT_EQ(Eventos(), 1);
    EXPECT_EQ(Explosiones(), 0);
    EXPECT_FALSE(mundo.bichosABorrar.Contiene(&item));
    EXPECT_EQ(item.visibleDeseado, 1);
}

// Follows the tow from start to end: the disarm message gives the motor its order at once, Update
// moves the dummy while the motor is busy, and the first Update after arrival takes the mine out
// of play.
TEST_F(MinaSubmarina, DesactivadaLaRemolcanYSeVa) {
    MotorRemolque motor;
    item.motor = &motor;
    ComporMinaSubmarina& m =
        Mina("[ .EVENTO_AL_DESACTIVAR MINA .POSIRTRASDESACTIVAR [ .ESC FONDO .XYZ ( 100 50 -150 ) ] ]");
    ASSERT_TRUE(m.TienePosRemolque());
    // The scenario name and the coordinates have been resolved to a floor polygon by Init, before
    // any tow begins.
    EXPECT_EQ(m.posRemolque.poligono, tabla->GetSector(kEscFondo)->GetPoligono(0));
    m.Mensaje(MSG_DESARMAR, 0);
    EXPECT_EQ(motor.destino, (std::vector<float>{100, 50, -150}));
    EXPECT_FLOAT_EQ(motor.velocidad, 2.0f);
    EXPECT_EQ(m.remolcando, 1);
    // While it moves its dummy follows on the surface.
    const float en[3] = {250.0f, 100.0f, -150.0f};
    // Stands in for the motor's movement. From x 450 to 250 the mine crosses the line at 300, so
    // its dummy must change from the basin polygon to the quay and not just slide along.
    item.SetPosicionPoligono(en, tabla->GetSector(kEscFondo)->GetPoligono(0), 0);
    m.Update();
    EXPECT_FLOAT_EQ(dummy->pos[0], 250.0f);
    EXPECT_EQ(dummy->poligono, tabla->GetSector(kEscSuperficie)->GetPoligono(0));
    EXPECT_FALSE(mundo.bichosABorrar.Contiene(&item));
    // Arrived: gone from both scenarios and queued for removal.
    motor.estado = Motor::ESTADO_HECHO;
    m.Update();
    EXPECT_EQ(m.remolcando, 0);
    EXPECT_EQ(item.visibleDeseado, 0);
    EXPECT_FALSE(dummy->flags & Dummy::FL_DUMMY_ACTIVO);
    EXPECT_FALSE(dummy->flags & Dummy::FL_DUMMY_PINTABLE);
    // Flagged selectable before its deactivation, it leaves the pickable dummies (the flag follows).
    EXPECT_FALSE(mundo.dummiesSeleccionables.Contiene(dummy));
    EXPECT_FALSE(dummy->flags & Dummy::FL_DUMMY_SELECCIONABLE);
    EXPECT_TRUE(mundo.bichosABorrar.Contiene(&item));
    EXPECT_EQ(Explosiones(), 0);
}

// Three ways to be unusable: an unknown scenario, a missing coordinate, and a point beyond the 600
// by 300 floor. In each, Init still succeeds, warns with the name of the key and leaves the mine
// without a tow position.
TEST_F(MinaSubmarina, UnaPosicionDeRemolqueSinSueloSeAvisaYSeIgnora) {
    for (const char* p :
         {"[ .ESC NINGUNO .XYZ ( 1 2 3 ) ]", "[ .ESC FONDO .XYZ ( 1 2 ) ]", "[ .ESC FONDO .XYZ ( 5000 5000 0 ) ]"}) {
        SCOPED_TRACE(p);
        ComporMinaSubmarina m;
        // The capture wraps Init alone, and GetCapturedStderr ends it, so each pass has to start
        // its own.
        testing::internal::CaptureStderr();
        EXPECT_EQ(m.Init(Nodo((std::string("[ .POSIRTRASDESACTIVAR ") + p + " ]").c_str())), 0);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("POSIRTRASDESACTIVAR"), std::string::npos);
        EXPECT_FALSE(m.TienePosRemolque());
    }
}

// Saves a mine in mid-tow, loads it into a new behaviour, saves that one and compares the bytes.
// Damaged copies of the same block must then fail to load.
TEST_F(MinaSubmarina, BloqueGuardado) {
    MotorRemolque motor;
    item.motor = &motor;
    ComporMinaSubmarina& m =
        Mina("[ .EVENTO_AL_DESACTIVAR MINA .POSIRTRASDESACTIVAR [ .ESC FONDO .XYZ ( 100 50 -150 ) ] ]");
    m.Mensaje(MSG_PON_MANIPULADOR, reinterpret_cast<intptr_t>(&buzo));
    // An enemy does not set the mine off, so it is still whole when it is disarmed and saved.
    m.Mensaje(MSG_TOCA, reinterpret_cast<intptr_t>(&aleman));
    m.Mensaje(MSG_DESARMAR, 0);
    StreamGrabacionEscritura w(16, 16);
    ASSERT_EQ(m.Serializa(1, &w), 0);
    auto bytes = BytesEscritos(w);
    // Active byte and owner "MINA_AGUA"; handler "BUZO"; 4 bytes; event; 3 bytes; position; presence.
    const size_t sinPos = 1 + 14 + 9 + 4 + 4 + 3 + 12 + 4;
    ASSERT_GT(bytes.size(), sinPos);
    // The last word says whether a cable follows. There is none here, so it is zero and ends the
    // block.
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 4, bytes.end()), (std::vector<uint8_t>{0, 0, 0, 0}));
    // The first mine lets go and the item is wiped, so the type and data pointer seen after
    // loading can come only from the load.
    m.QuitaBicho();
    item.compor = nullptr;
    item.datosTipo = nullptr;
    item.tipo = 0;
    mina.reset();

    ComporMinaSubmarina b;
    auto r = Lector(bytes);
    ASSERT_EQ(b.Serializa(0, r.get()), 0);
    EXPECT_EQ(item.tipo, uint32_t(TPB_MINA_SUBMARINA));
    EXPECT_EQ(item.datosTipo, &b.datos);
    EXPECT_EQ(b.manipulador, &buzo);
    EXPECT_TRUE(b.IsDesactivada());
    EXPECT_FALSE(b.IsExplotada());
    EXPECT_EQ(b.remolcando, 1);
    EXPECT_EQ(b.eventoDesactivar, IdCuatroLetras("MINA"));
    EXPECT_EQ(b.posRemolque.poligono, tabla->GetSector(kEscFondo)->GetPoligono(0));
    StreamGrabacionEscritura w2(16, 16);
    ASSERT_EQ(b.Serializa(1, &w2), 0);
    // Equal bytes on the second save also cover the stored fields that have no check of their own
    // above.
    EXPECT_EQ(BytesEscritos(w2), bytes);
    b.QuitaBicho();
    item.datosTipo = nullptr;

    // A presence word other than 0 or 1, a cable block that is not there, a cut block: each fails
    // and leaves the behaviour released.
    std::vector<std::vector<uint8_t>> malos;
    // With the low byte first, this turns the closing word into 2, which is not a valid presence,
    // or 1, which promises a cable although the block ends there.
    for (uint8_t v : {2, 1}) {
        auto x = bytes;
        x[x.size() - 4] = v;
        malos.push_back(x);
    }
    malos.push_back(std::vector<uint8_t>(bytes.begin(), bytes.end() - 1));
    for (size_t i = 0; i < malos.size(); i++) {
        SCOPED_TRACE(i);
        ComporMinaSubmarina c;
        auto rm = Lector(malos[i]);
        EXPECT_EQ(c.Serializa(0, rm.get()), 1);
        EXPECT_FALSE(c.IsActivo());
        EXPECT_EQ(c.GetCable(), nullptr);
        // Each c is gone at the end of its pass, so the item must not carry a pointer into it to
        // the next one.
        item.datosTipo = nullptr;
    }
}

using MinaSubmarinaPuerto = MundoPuerto;

TEST_F(MinaSubmarinaPuerto, ElCableDelRemolqueSeGuardaConLaMina) {
    // The world deletes the entity at tear-down.
    auto* item = new Bicho("MINA_PUERTO");
    RegistraBichos(mundo, {item});
    item->escenario = 0;
    ComporMinaSubmarina m;
    ASSERT_EQ(m.Init(nullptr), 0);
    // The harbour has no surface scenario above it: refused, though typed.
    EXPECT_EQ(m.SetBicho(item), 1);
    // The refused mine still answers the disarm message. Unlike in the basin tests, the cable's
    // animation is available here, so the cable is kept and can be saved.
    m.Mensaje(MSG_DESARMAR, 0);
    ASSERT_NE(m.GetCable(), nullptr);
    EXPECT_GT(m.GetCable()->grafico.GetNumFrames(), 0);
    m.Update();
    StreamGrabacionEscritura w(16, 16);
    ASSERT_EQ(m.Serializa(1, &w), 0);
    const auto bytes = BytesEscritos(w);
    m.QuitaBicho();

    ComporMinaSubmarina c;
    auto r = Lector(bytes);
    ASSERT_EQ(c.Serializa(0, r.get()), 0);
    ASSERT_NE(c.GetCable(), nullptr);
    // Compared after m has left its item, so leaving must not release the cable.
    EXPECT_STREQ(c.GetCable()->grafico.nombre, m.GetCable()->grafico.nombre);
    StreamGrabacionEscritura w2(16, 16);
    ASSERT_EQ(c.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), bytes);
    // c is a local and is destroyed before tear-down, so it has to leave the item first.
    c.QuitaBicho();
}
