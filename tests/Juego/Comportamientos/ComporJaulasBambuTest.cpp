// Bamboo cages: the hanging cage's fall, sinking and pushing, drowning and letting its prisoners
// out; the water cage's prisoner; both saved blocks.
#include "Juego/Comportamientos/ComporJaulasBambu.h"

#include "Juego/Geometria/SectoresFuente.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/RejillaBichos.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Vehiculos/ReceptorImpactos.h"
#include "utils/Memoria.h"
#include "utils/UtilesMotor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// A quay and the basin, whose water lies 10 up; below it the diving scenario's bed at -200.
const char* const kSuperficieJaula = "NOMBRE SUPERFICIE\n"
                                     "V 0 0\nV 300 0\nV 600 0\nV 0 300\nV 300 300\nV 600 300\n"
                                     "POLIGONO 0 1 4 3 ALTURA 0 FLAGS TRANSITABLE\n"
                                     "POLIGONO 1 2 5 4 ALTURA 10 SUELO 2 FLAGS TRANSITABLE\n";
// A single polygon spans the same 600 by 300 as the surface sector, so a cage sinking at x 450, y
// 150 finds polygon 0 under that same x and y, with its floor at -200.
const char* const kFondoJaula = "NOMBRE FONDO\n"
                                "V 0 0\nV 600 0\nV 0 300\nV 600 300\n"
                                "POLIGONO 0 1 3 2 ALTURA -200 SUELO 2 FLAGS TRANSITABLE\n";
// One number serves as the scenario's index in the manager and as the sector's index in the table,
// which lets Coloca take a single value for both. The two loads below must keep this order.
constexpr int32_t kEscSuperficieJaula = 0;
constexpr int32_t kEscFondoJaula = 1;

// Builds the table from text turned into sector bytes in memory. A step that fails returns null,
// which SetUp's assertion turns into a stopped test. Finaliza runs while the loader still holds
// the table; SacaTabla then hands its ownership to the caller.
std::unique_ptr<TablaSectores> CargaSectoresJaula() {
    CargadorSectores cargador;
    if (cargador.Init(2) != 0) return nullptr;
    const std::vector<uint8_t> a = BytesSector(kSuperficieJaula), b = BytesSector(kFondoJaula);
    if (a.empty() || b.empty()) return nullptr;
    if (cargador.LoadSECDatos("DATA\\SUPERFICIE.SEC", a.data(), a.size(), 0) != 0) return nullptr;
    if (cargador.LoadSECDatos("DATA\\FONDO.SEC", b.data(), b.size(), 1) != 0) return nullptr;
    cargador.Finaliza(cargador.GetTabla());
    return cargador.SacaTabla();
}

// Keeps the mission events (their ids) and impacts it is told, in order.
class PrisioneroJaula : public Bicho {
public:
    explicit PrisioneroJaula(const char* n) : Bicho(n) {}
    // Replaces the creature's own handling without calling it, so a message leaves no trace but
    // these records. A mission event is stored by its id, which travels in the parameter; another
    // message is stored by its own number.
    void NotifyEvento(int32_t evento, intptr_t parametro) override {
        recibidos.push_back(evento == MSG_EVENTO_MISION ? int32_t(parametro) : evento);
        if (evento == MSG_IMPACTO && orden) {
            const auto* m = reinterpret_cast<const MensajeImpacto*>(parametro);
            // A drowned prisoner is hit in its own name: the shooter is the victim itself, and the
            // hit comes with no polygon.
            EXPECT_EQ(m->tirador, this);
            EXPECT_EQ(m->poligono, nullptr);
            orden->push_back(this);
        }
    }
    std::vector<int32_t> recibidos;
    // Not owned. The fixture points the three prisoners at one shared list, so that hits on
    // different prisoners can be put in order. The listener leaves it null and keeps impacts in
    // recibidos alone.
    std::vector<Bicho*>* orden = nullptr;
};

// Hangs one cage creature in a world of two linked scenarios, with three possible prisoners, a
// listener for mission events and a bystander. A test fills the cage if it needs prisoners,
// attaches one of the two behaviours, then drives it through NotifyEvento and Update.
class ComporJaulasBambuPrueba : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        tabla = CargaSectoresJaula();
        ASSERT_NE(tabla, nullptr);
        escenarios.escenarios = std::make_unique<Escenario[]>(2);
        escenarios.numEscenarios = 2;
        escenarios.escenarios[kEscSuperficieJaula].nombre = "SUPERFICIE";
        escenarios.escenarios[kEscFondoJaula].nombre = "FONDO";
        // The pair of links joins the two scenarios in both directions. The sinking test relies on
        // the first one: the cage leaves the surface for the scenario set here as its diving
        // destination.
        escenarios.escenarios[kEscSuperficieJaula].destinoBuceo = kEscFondoJaula;
        escenarios.escenarios[kEscFondoJaula].destinoSalidaBuceo = kEscSuperficieJaula;
        mundo.tablaSectores = tabla.get();
        mundo.gestorEscenarios = &escenarios;
        anterior = g_Mundo;
        g_Mundo = &mundo;
        ASSERT_EQ(mision.Load(nullptr), 0);
        mundo.mision = &mision;
        // The listener is signed up for the three ids the node texts use, since Eventos can count
        // only what the mission passes on to it.
        for (const char* e : {"CUER", "ABRE", "LIBR"})
            ASSERT_EQ(mision.AddReceptorEvento(IdCuatroLetras(e), &oyente), 0);
        RegistraBichos(mundo, {&jaula, &oyente, &presos[0], &presos[1], &presos[2], &vecino});
        jaula.contenido = CreaObjeto<ContenidoBicho>();
        ASSERT_EQ(jaula.contenido->Init(&jaula), 0);
        // The cage hangs 300 above the water.
        Coloca(jaula, 450, 150, 310, kEscSuperficieJaula, 1);
        for (PrisioneroJaula& p : presos) {
            p.vida = 100;
            p.orden = &impactos;
        }
    }
    // The behaviours are detached while the cage and the world still stand. The tests that reload
    // a saved block have already called QuitaBicho on theirs, so for those it runs a second time
    // here.
    void TearDown() override {
        for (auto* c : {static_cast<Compor*>(carcel.get()), static_cast<Compor*>(acuatica.get())})
            if (c) c->QuitaBicho();
        jaula.compor = nullptr;
        DestruyeObjeto(jaula.contenido);
        VaciaBichos(mundo);
        mundo.mision = nullptr;
        mundo.gestorEscenarios = nullptr;
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    PoligonoSuelo* Poligono(int32_t esc, int32_t i) const { return tabla->GetSector(esc)->GetPoligono(i); }
    // Sets the polygon and the scenario together, because a creature whose two fields named
    // different scenarios would be standing in two places at once.
    void Coloca(Bicho& b, float x, float y, float z, int32_t esc, int32_t poligono) {
        const float p[3] = {x, y, z};
        b.SetPosicionPoligono(p, Poligono(esc, poligono), 0);
        b.escenario = esc;
    }
    // Creates the behaviour in the order it needs: read the node, take the owner, hook it to the
    // cage, then PostInit. The cage must already be in place, because its height becomes
    // alturaInicio. The result stays owned by the fixture. The checks are EXPECT because an ASSERT
    // cannot be used in a function that returns a value.
    ComporCarcelBambu& Carcel(const char* texto = "[ .POS_SAL [ .XYZ ( 400 100 10 ) ] .POS_SOM [ .XYZ ( 450 150 10 ) ]"
                                                  " .FLI_SE_CORTA_CUERDA CUER .FLI_SE_ABRE_CARCEL ABRE"
                                                  " .FLI_MATAR_OCUPANTES AHOG ]") {
        carcel = std::make_unique<ComporCarcelBambu>();
        EXPECT_EQ(carcel->Init(Nodo(texto)), 0);
        EXPECT_EQ(carcel->SetBicho(&jaula), 0);
        jaula.compor = carcel.get();
        carcel->PostInit();
        return *carcel;
    }
    // Adds the first n prisoners in index order. That order is what the release and drowning tests
    // observe, the first by exit place and the second by the sequence of hits.
    void Encierra(int n) {
        for (int i = 0; i < n; i++) ASSERT_EQ(jaula.contenido->Add(&presos[i]), 0);
    }
    // Ticks until the cage leaves the state; the count of ticks taken.
    int HastaSalirDe(int32_t estado, int limite = 1000) {
        // The limit keeps a cage that is stuck in its state from hanging the test: the count then
        // comes back as the limit and the checks that follow fail. The tick that changes the state
        // is included in the count.
        int n = 0;
        while (carcel->estado == estado && n < limite) carcel->Update(), n++;
        return n;
    }
    // Counts over the whole test so far, since the listener's list is not emptied between steps. A
    // check for 1 after a second message therefore proves that the second one fired nothing.
    int32_t Eventos(const char* e) const {
        int32_t n = 0;
        for (int32_t r : oyente.recibidos) n += r == IdCuatroLetras(e);
        return n;
    }

    std::unique_ptr<TablaSectores> tabla;
    GestorEscenarios escenarios;
    Mundo mundo;
    Mundo* anterior = nullptr;
    Mision mision;
    Bicho jaula{"JAULA"};
    PrisioneroJaula oyente{"OYENTE"};
    PrisioneroJaula presos[3] = {PrisioneroJaula{"PRESO0"}, PrisioneroJaula{"PRESO1"}, PrisioneroJaula{"PRESO2"}};
    Bicho vecino{"VECINO"};
    std::vector<Bicho*> impactos;
    std::unique_ptr<ComporCarcelBambu> carcel;
    // Both behaviours are declared after the cage, so they are destroyed before the creature they
    // point to.
    std::unique_ptr<ComporJaulaBambuAcuatica> acuatica;
};

} // namespace

// Follows one cage through its whole course: hanging, falling from 310 to the water at 10, sinking
// under the surface, and sinking in the diving scenario until it rests at -200.
TEST_F(ComporJaulasBambuPrueba, LaCarcelCaeAlAguaEnSuTick37YSeHundeHastaElFondo) {
    ComporCarcelBambu& c = Carcel();
    EXPECT_EQ(jaula.tipo, ComporCarcelBambu::kTipo);
    EXPECT_FLOAT_EQ(c.alturaInicio, 310.0f);
    // Hanging, it stays put.
    c.Update();
    EXPECT_EQ(c.estado, ComporCarcelBambu::COLGADA);
    EXPECT_FLOAT_EQ(jaula.pos[2], 310.0f);
    jaula.NotifyEvento(ComporCarcelBambu::kCuerdaCortada, 0);
    EXPECT_EQ(c.estado, ComporCarcelBambu::CAYENDO);
    // The mission event goes out at the cut itself, before a single tick of the fall.
    EXPECT_EQ(Eventos("CUER"), 1);
    EXPECT_EQ(HastaSalirDe(ComporCarcelBambu::CAYENDO), 37);
    EXPECT_EQ(c.estado, ComporCarcelBambu::HUNDIENDOSE_ARRIBA);
    // The tick that reaches the water leaves the cage exactly on the surface, not below it by the
    // rest of that tick's step.
    EXPECT_FLOAT_EQ(jaula.pos[2], 10.0f);
    // A rope cut again, while it lies in the water, does nothing.
    jaula.NotifyEvento(ComporCarcelBambu::kCuerdaCortada, 0);
    EXPECT_EQ(c.estado, ComporCarcelBambu::HUNDIENDOSE_ARRIBA);
    EXPECT_EQ(Eventos("CUER"), 1);
    // 26 ticks under the surface, then into the diving scenario, down to its bed.
    EXPECT_EQ(HastaSalirDe(ComporCarcelBambu::HUNDIENDOSE_ARRIBA), 26);
    EXPECT_EQ(c.estado, ComporCarcelBambu::HUNDIENDOSE_ABAJO);
    EXPECT_EQ(jaula.escenario, kEscFondoJaula);
    EXPECT_EQ(jaula.poligono, Poligono(kEscFondoJaula, 0));
    // The floor belongs to the polygon the cage stands over, so the change of scenario must take
    // it anew; with the old value of 10 the cage would already be below its floor.
    EXPECT_FLOAT_EQ(c.alturaSuelo, -200.0f);
    HastaSalirDe(ComporCarcelBambu::HUNDIENDOSE_ABAJO);
    EXPECT_EQ(c.estado, ComporCarcelBambu::PARADA);
    EXPECT_FLOAT_EQ(jaula.pos[2], -200.0f);
    EXPECT_FLOAT_EQ(jaula.pos[0], 450.0f);
}

TEST_F(ComporJaulasBambuPrueba, UnCorteDuranteLaCaidaNoHaceNada) {
    ComporCarcelBambu& c = Carcel();
    jaula.NotifyEvento(ComporCarcelBambu::kCuerdaCortada, 0);
    c.Update();
    // Taken after one tick, when the cage has already moved. The later comparisons are exact
    // because an ignored message does no arithmetic; a cut that restarted the fall would show in
    // the speed or in the event count.
    const float z = jaula.pos[2];
    const float v = c.velocidad;
    jaula.NotifyEvento(ComporCarcelBambu::kCuerdaCortada, 0);
    EXPECT_EQ(c.estado, ComporCarcelBambu::CAYENDO);
    EXPECT_EQ(jaula.pos[2], z);
    EXPECT_EQ(c.velocidad, v);
    EXPECT_EQ(Eventos("CUER"), 1);
}

TEST_F(ComporJaulasBambuPrueba, TresPrisionerosSalenAlAbrirlaEnElAgua) {
    Encierra(3);
    ComporCarcelBambu& c = Carcel();
    // Hanging or falling, opening does nothing.
    jaula.NotifyEvento(MSG_USADO, 0);
    jaula.NotifyEvento(ComporCarcelBambu::kCuerdaCortada, 0);
    c.Update();
    jaula.NotifyEvento(MSG_USADO, 0);
    EXPECT_EQ(jaula.contenido->GetNum(), 3);
    EXPECT_EQ(Eventos("ABRE"), 0);
    HastaSalirDe(ComporCarcelBambu::CAYENDO);
    ASSERT_EQ(c.estado, ComporCarcelBambu::HUNDIENDOSE_ARRIBA);
    jaula.NotifyEvento(MSG_USADO, 0);
    EXPECT_EQ(Eventos("ABRE"), 1);
    EXPECT_EQ(jaula.contenido->GetNum(), 0);
    // The expected height is worked out from the cage, not from the exit point, whose node gives
    // only the x and y used in the table below.
    const float z = jaula.pos[2] + ComporCarcelBambu::kAlturaSalida;
    // Places around the exit point (400, 100), by order in the cage: the first stands 17 further
    // along x, the second 28 further along y, the third on the point itself. The first two are
    // given their own angle, the last one 0.
    const struct {
        float x, y;
        uint32_t angulo;
    } esperados[] = {{417, 100, AnguloDeGrados(195)}, {400, 128, AnguloDeGrados(75)}, {400, 100, 0}};
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(presos[i].pos[0], esperados[i].x);
        EXPECT_FLOAT_EQ(presos[i].pos[1], esperados[i].y);
        EXPECT_FLOAT_EQ(presos[i].pos[2], z);
        EXPECT_EQ(presos[i].angulo, esperados[i].angulo);
        EXPECT_EQ(presos[i].poligono, Poligono(kEscSuperficieJaula, 1));
        EXPECT_EQ(presos[i].contenedor, nullptr);
    }
    // Empty now: opening again fires nothing.
    jaula.NotifyEvento(MSG_USADO, 0);
    EXPECT_EQ(Eventos("ABRE"), 1);
}

// Keeps where it was told to stand its owner.
class MotorSueloJaula : public Motor {
public:
    void ColocaEnSuelo(const float* p, int32_t e, int32_t f) override {
        veces++;
        pos[0] = p[0], pos[1] = p[1], pos[2] = p[2];
        escenario = e;
        flag = f;
    }
    int veces = 0;
    float pos[3] = {};
    // Starting at -1 tells a motor that was not called from one that was told scenario 0 and flag
    // 0, the very values the test expects.
    int32_t escenario = -1, flag = -1;
};

// The same exit places as in the test above, seen this time through the motor: a released prisoner
// that has one is also stood on the ground by it, once.
TEST_F(ComporJaulasBambuPrueba, CadaPrisioneroSueltoLoColocaSuMotorDondeSale) {
    Encierra(2);
    MotorSueloJaula motores[2];
    for (int i = 0; i < 2; i++) presos[i].motor = &motores[i];
    ComporCarcelBambu& c = Carcel();
    jaula.NotifyEvento(ComporCarcelBambu::kCuerdaCortada, 0);
    HastaSalirDe(ComporCarcelBambu::CAYENDO);
    ASSERT_EQ(c.estado, ComporCarcelBambu::HUNDIENDOSE_ARRIBA);
    jaula.NotifyEvento(MSG_USADO, 0);
    const float z = jaula.pos[2] + ComporCarcelBambu::kAlturaSalida;
    const float esperados[2][2] = {{417, 100}, {400, 128}};
    for (int i = 0; i < 2; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(motores[i].veces, 1);
        EXPECT_FLOAT_EQ(motores[i].pos[0], esperados[i][0]);
        EXPECT_FLOAT_EQ(motores[i].pos[1], esperados[i][1]);
        EXPECT_FLOAT_EQ(motores[i].pos[2], z);
        EXPECT_EQ(motores[i].escenario, kEscSuperficieJaula);
        EXPECT_EQ(motores[i].flag, 0);
        // The motors are local to this test while the prisoners belong to the fixture, so the
        // pointers must go before the motors do.
        presos[i].motor = nullptr;
    }
}

TEST_F(ComporJaulasBambuPrueba, AhogarGolpeaALosVivosDelUltimoAlPrimero) {
    ComporCarcelBambu& c = Carcel();
    // Empty: the order only clears the flag.
    jaula.NotifyEvento(MSG_EVENTO_MISION, IdCuatroLetras("AHOG"));
    // The order is only noted on arrival. The hits wait for the next Update, which also clears the
    // flag, so one order drowns once.
    EXPECT_EQ(c.ahogar, 1);
    c.Update();
    EXPECT_EQ(c.ahogar, 0);
    EXPECT_TRUE(impactos.empty());
    // Another event is not the drowning order.
    jaula.NotifyEvento(MSG_EVENTO_MISION, IdCuatroLetras("OTRO"));
    EXPECT_EQ(c.ahogar, 0);
    Encierra(3);
    presos[1].vida = 0;
    jaula.NotifyEvento(MSG_EVENTO_MISION, IdCuatroLetras("AHOG"));
    c.Update();
    // The list runs from the last prisoner to the first and leaves out presos[1], whose life is 0.
    // The cage is still hanging here, so drowning does not depend on its having reached the water.
    EXPECT_EQ(impactos, (std::vector<Bicho*>{&presos[2], &presos[0]}));
    EXPECT_EQ(c.ahogar, 0);
}

TEST_F(ComporJaulasBambuPrueba, LaJaulaEmpujaLoQueTieneDebajoYLoQueNoTieneSueloSeQueda) {
    ComporCarcelBambu& c = Carcel();
    Sector* s = tabla->GetSector(kEscSuperficieJaula);
    // The push is tested on creatures that the test itself puts in this grid, after emptying it.
    // It is built here, over the whole 600 by 300, if loading the sector has not done so.
    RejillaBichos& r = s->rejillasBichos[1];
    if (!r.IsConstruida()) {
        ASSERT_EQ(r.Init(0, 0, 600, 300, 64), 0);
    }
    // A creature just beside the sinking cage goes 5 away from it; one at the edge of the map has
    // nowhere to go and stays.
    Coloca(jaula, 450, 150, 10, kEscSuperficieJaula, 1);
    // Set directly to skip the fall, with the cage placed by hand at the water's height.
    c.estado = ComporCarcelBambu::HUNDIENDOSE_ARRIBA;
    Coloca(vecino, 460, 150, 10, kEscSuperficieJaula, 1);
    Coloca(presos[0], 450, 120, 200, kEscSuperficieJaula, 1);
    r.Vacia();
    r.AddBicho(&vecino);
    r.AddBicho(&presos[0]);
    c.Update();
    // The neighbour stood 10 away along x and goes 5 further the same way: 460 becomes 465, and y
    // does not change.
    EXPECT_FLOAT_EQ(vecino.pos[0], 465.0f);
    EXPECT_FLOAT_EQ(vecino.pos[1], 150.0f);
    EXPECT_EQ(vecino.poligono, Poligono(kEscSuperficieJaula, 1));
    // Above the reach of the cage: left alone.
    EXPECT_FLOAT_EQ(presos[0].pos[1], 120.0f);
    // From 598 the push of 5 would end at 603, past the last polygon's edge at 600.
    Coloca(jaula, 590, 150, 10, kEscSuperficieJaula, 1);
    Coloca(vecino, 598, 150, 10, kEscSuperficieJaula, 1);
    r.Vacia();
    r.AddBicho(&vecino);
    c.Update();
    EXPECT_FLOAT_EQ(vecino.pos[0], 598.0f);
    EXPECT_FLOAT_EQ(vecino.pos[2], 10.0f);
    EXPECT_EQ(vecino.poligono, Poligono(kEscSuperficieJaula, 1));
    // The grid belongs to the sector table, which outlives the creatures, so it is left holding no
    // pointer to them.
    r.Vacia();
}

// Saves a cage in mid-fall, loads it into a second object that must finish the fall, then damages
// single bytes of the block to see the load refuse them.
TEST_F(ComporJaulasBambuPrueba, BloqueDeLaCarcelYValoresFueraDeRango) {
    ComporCarcelBambu& c = Carcel("[ .POS_SAL [ .XYZ ( 400 100 10 ) ] .RECEPTOR_IMPACTOS [ .BLINDAJE 3 ]"
                                  " .FLI_MATAR_OCUPANTES AHOG ]");
    ASSERT_NE(c.receptor, nullptr);
    jaula.NotifyEvento(ComporCarcelBambu::kCuerdaCortada, 0);
    for (int i = 0; i < 10; i++) c.Update();
    const std::vector<uint8_t> bytes = GrabaBloque(c);
    // The frame (active byte, owner reference), the 64-byte block, the presence word, the receiver.
    ComporCarcelBambu sinReceptor;
    // The second cage has no receiver and belongs to the neighbour, so the real cage keeps its
    // behaviour. Its saved size gives the length of the frame, once the 64-byte block and the
    // presence word are taken away.
    ASSERT_EQ(sinReceptor.Init(Nodo("[ .POS_SAL [ .XYZ ( 1 2 3 ) ] ]")), 0);
    ASSERT_EQ(sinReceptor.SetBicho(&vecino), 0);
    const std::vector<uint8_t> corto = GrabaBloque(sinReceptor);
    sinReceptor.QuitaBicho();
    ASSERT_GT(bytes.size(), corto.size());
    const size_t marco = corto.size() - 64 - 4;
    // The owner is found again from the reference in the block, so the old behaviour lets go of
    // the cage before the loaded one takes it.
    c.QuitaBicho();
    ComporCarcelBambu q;
    auto lector = Lector(bytes);
    ASSERT_EQ(q.Serializa(0, lector.get()), 0);
    EXPECT_EQ(q.estado, ComporCarcelBambu::CAYENDO);
    EXPECT_EQ(q.eventoAhogar, IdCuatroLetras("AHOG"));
    EXPECT_FLOAT_EQ(q.posSalida[0], 400.0f);
    ASSERT_NE(q.receptor, nullptr);
    EXPECT_EQ(q.receptor->blindaje, 3);
    // Compared before q runs a tick: saving what was just loaded must give the same bytes.
    EXPECT_EQ(GrabaBloque(q), bytes);
    // After the load the floor is taken again from the cage's polygon: the fall goes on to the water.
    const int n = [&] {
        int k = 0;
        while (q.estado == ComporCarcelBambu::CAYENDO && k < 100) q.Update(), k++;
        return k;
    }();
    // The 10 ticks before the save and these 27 make up the 37 of an unbroken fall, so neither
    // speed nor height was lost.
    EXPECT_EQ(n, 27);
    EXPECT_FLOAT_EQ(jaula.pos[2], 10.0f);
    q.QuitaBicho();
    struct Malo {
        size_t desde;
        uint8_t valor;
    } malos[] = {{4, 9}, {60, 0}, {64, 2}};
    for (const Malo& m : malos) {
        SCOPED_TRACE(m.desde);
        std::vector<uint8_t> b = bytes;
        b[marco + m.desde] = m.valor;
        // The start height (last float of the block) made a NaN.
        if (m.desde == 60) b[marco + 63] = 0x7f, b[marco + 62] = 0xc0;
        ComporCarcelBambu x;
        auto rm = Lector(b);
        EXPECT_EQ(x.Serializa(0, rm.get()), 1);
        EXPECT_FALSE(x.IsActivo());
        EXPECT_EQ(x.receptor, nullptr);
    }
    // A node without its point fails.
    ComporCarcelBambu sinPunto;
    EXPECT_EQ(sinPunto.Init(Nodo("[ .POS_SOM [ .OTRO 1 ] ]")), 1);
}

TEST_F(ComporJaulasBambuPrueba, LaJaulaAcuaticaMuestraASuPrisioneroYLoSueltaAlCortarla) {
    // The prisoner must be inside before PostInit, which is the step that stands it at the exit
    // point.
    Encierra(1);
    acuatica = std::make_unique<ComporJaulaBambuAcuatica>();
    ASSERT_EQ(acuatica->Init(Nodo("[ .POSSALIDA ( 420 150 10 ) .FLI_PRISIONERO_LIBERADO LIBR ]")), 0);
    ASSERT_EQ(acuatica->SetBicho(&jaula), 0);
    jaula.compor = acuatica.get();
    EXPECT_EQ(jaula.tipo, ComporJaulaBambuAcuatica::kTipo);
    ASSERT_NE(jaula.datosTipo, nullptr);
    EXPECT_FLOAT_EQ(jaula.datosTipo->GetPosicion()[0], 420.0f);
    acuatica->PostInit();
    // Drawn standing inside, though still held.
    EXPECT_FLOAT_EQ(presos[0].pos[0], 420.0f);
    EXPECT_EQ(presos[0].poligono, Poligono(kEscSuperficieJaula, 1));
    EXPECT_NE(presos[0].listasMundo & 0x40, 0);
    EXPECT_EQ(jaula.contenido->GetNum(), 1);
    jaula.NotifyEvento(ComporJaulaBambuAcuatica::kCortada, 0);
    EXPECT_TRUE(acuatica->IsAbierta());
    EXPECT_EQ(jaula.contenido->GetNum(), 0);
    EXPECT_EQ(presos[0].contenedor, nullptr);
    EXPECT_EQ(Eventos("LIBR"), 1);
    // Nobody left: cutting again fires nothing.
    jaula.NotifyEvento(MSG_USADO, 0);
    EXPECT_EQ(Eventos("LIBR"), 1);
    // Saved open, loaded open; the prisoner is not placed back.
    const std::vector<uint8_t> bytes = GrabaBloque(*acuatica);
    // The cage's type data points into the behaviour attached to it, so the old one is detached
    // before q takes its place.
    acuatica->QuitaBicho();
    ComporJaulaBambuAcuatica q;
    auto r = Lector(bytes);
    ASSERT_EQ(q.Serializa(0, r.get()), 0);
    EXPECT_TRUE(q.IsAbierta());
    EXPECT_EQ(q.eventoLiberado, IdCuatroLetras("LIBR"));
    EXPECT_EQ(jaula.datosTipo, &q.datosJaula);
    EXPECT_EQ(GrabaBloque(q), bytes);
    q.QuitaBicho();
    // "NADITA" means no event; an opened word other than 0 or 1 is a damaged save.
    ComporJaulaBambuAcuatica nadita;
    ASSERT_EQ(nadita.Init(Nodo("[ .FLI_PRISIONERO_LIBERADO NADITA ]")), 0);
    EXPECT_EQ(nadita.eventoLiberado, 0);
    std::vector<uint8_t> malos = bytes;
    // The opened word starts 24 bytes before the end. Writing 5 over its low byte turns the saved
    // 1 into 5.
    malos[bytes.size() - 4 - 12 - 4 - 4] = 5;
    ComporJaulaBambuAcuatica m;
    auto rm = Lector(malos);
    EXPECT_EQ(m.Serializa(0, rm.get()), 1);
    EXPECT_FALSE(m.IsActivo());
}
