// The motor base: the registry, neutral answers, direct control, contacts, the push pass and the
// saved form of every motor class.
#include "utils/MsbPrueba.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Motores/MotorMina.h"
#include "Juego/Motores/MotorObjeto.h"
#include "Juego/Motores/MotorRebote.h"
#include "Juego/Motores/ZonaAvisoAtropello.h"
#include "Juego/Mundo/Explosion.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The warning zones as a vehicle's MOTOR entry writes them.
const char* const kZonas = "[ .ZONA_AVISO_ATROPELLO_DELANTE ( ( 40 -40 ) ( 140 -40 ) ( 140 40 ) ( 40 40 ) )\n"
                           "  .ZONA_AVISO_ATROPELLO_DETRAS ( ( -40 -40 ) ( -40 40 ) ( -120 40 ) ( -120 -40 ) )\n"
                           "  .ARISTAS_ESCAPE_DELANTE ( ( 0 1 ) ( 3 2 ) ) .ARISTAS_ESCAPE_DETRAS ( ( 0 3 ) ( 1 2 ) ) ]";

// Motors made by RegistroMotores::Create must go back through RegistroMotores::Destruye, not a
// plain delete. MotorPtr ties that to scope, so a test that leaves early on a failed ASSERT still
// gives its motor back.
struct Destruye {
    void operator()(Motor* m) const { RegistroMotores::Destruye(m); }
};
using MotorPtr = std::unique_ptr<Motor, Destruye>;

// Records the events it is sent.
class ComporOyente : public Compor {
public:
    // The datum is read as a pointer for event 5 alone; for other events it is kept as an opaque
    // number. The template type is copied out at once, so nothing here depends on the order
    // outliving the call.
    void Mensaje(int32_t evento, intptr_t dato) override {
        eventos.push_back(evento);
        if (evento == 5) plantilla = reinterpret_cast<const PlantillaOrden*>(dato)->datos.tipo;
    }
    std::vector<int32_t> eventos;
    // Stays at -1 until an event 5 arrives, so a missing order can't pass for a template type.
    int32_t plantilla = -1;
};

// A motor that counts the direction orders it is given.
class MotorOrdenes : public Motor {
public:
    // Each order appends one character to the same string, so a single comparison checks which
    // orders came, how many and in what sequence.
    void OrdenAvanzar() override { ordenes += "A"; }
    void OrdenRetroceder() override { ordenes += "R"; }
    void OrdenGiroPositivo() override { ordenes += "+"; }
    void OrdenGiroNegativo() override { ordenes += "-"; }
    void OrdenModoA() override { ordenes += "a"; }
    void OrdenModoB() override { ordenes += "b"; }
    bool SetVelocidadVehiculo(uint32_t giro, float v1, float v2, float v3, float v5) override {
        // The turn goes first in the list and is converted to float, which is exact for the small
        // values used here (1000) but would round large angles.
        recibido = {float(giro), v1, v2, v3, v5};
        return true;
    }
    std::string ordenes;
    std::vector<float> recibido;
};

// Puts a private world behind g_Mundo for the length of one test. The world points at the sound
// manager next to it, so both live in the fixture and the pointer is cut before either is
// destroyed.
class MotorBase : public PruebaMsb {
protected:
    void SetUp() override {
        PruebaMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        // The pedestrian motor preloads its sounds through the world's sound manager.
        mundo.gestorSndFis = &sonidos;
    }
    void TearDown() override {
        mundo.gestorSndFis = nullptr;
        // Bodies put in this category are locals of the test, already destroyed when TearDown
        // runs. The list is emptied so that the world's own destruction can't meet their stale
        // pointers.
        mundo.categorias[3].miembros.Vacia();
        VaciaBichos(mundo);
        // Restored after the world has been emptied, so that the clean-up still runs with this
        // world as the current one.
        g_Mundo = anterior;
        PruebaMsb::TearDown();
    }
    NodoMsb* Nodo(const char* texto) {
        DocumentoMsb* d = Parse(texto);
        return d ? d->GetRaiz() : nullptr;
    }

    Mundo mundo;
    GestorSndFis sonidos;
    Mundo* anterior = nullptr;
};

} // namespace

TEST(RegistroMotores, CreaPorNombreSinMayusculas) {
    // A fixed count: registering or removing a motor class means changing this number as well.
    EXPECT_EQ(RegistroMotores::GetNumClases(), 14u);
    struct Caso {
        const char* nombre;
        const char* clase;
    };
    // The lookup ignores case but wants the whole name: "MotorRueda", one letter short, and the
    // empty name both give null. GetNombreDe must return the registered spelling whatever case was
    // used to create the motor.
    const Caso casos[] = {{"motorruedas", "MotorRuedas"},
                          {"MOTOROBJETO", "MotorObjeto"},
                          {"MotorMina", "MotorMina"},
                          {"motorRebote", "MotorRebote"},
                          {"MotorGlobo", "MotorGlobo"},
                          {"MotorRueda", nullptr},
                          {"", nullptr}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        MotorPtr m(RegistroMotores::Create(c.nombre));
        if (!c.clase) {
            EXPECT_EQ(m, nullptr);
            continue;
        }
        ASSERT_NE(m, nullptr);
        EXPECT_STREQ(RegistroMotores::GetNombreDe(m.get()), c.clase);
    }
}

TEST(MotorPareja, SeCambiaSeBorraYNoSobreviveAlCompanero) {
    Motor m;
    EXPECT_EQ(m.GetPareja(), nullptr);
    // Held by pointer so that it can be destroyed in the middle of the test while the motor is
    // still alive.
    auto a = std::make_unique<Bicho>("A");
    Bicho b("B");
    m.SetPareja(a.get());
    EXPECT_EQ(m.GetPareja(), a.get());
    m.SetPareja(&b);
    EXPECT_EQ(m.GetPareja(), &b);
    m.SetPareja(nullptr);
    EXPECT_EQ(m.GetPareja(), nullptr);
    // A partner that goes away leaves no dangling pointer behind.
    m.SetPareja(a.get());
    a.reset();
    EXPECT_EQ(m.GetPareja(), nullptr);
}

TEST_F(MotorBase, OperacionesAjenasSonNeutras) {
    Bicho tanque("GLOBO");
    MotorPtr m(RegistroMotores::Create("MotorGlobo"));
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->SetBicho(&tanque), 0);
    EXPECT_EQ(m->GetEstado(), 0);
    ArgsMotor escala;
    // The arguments travel as integers, so the body is passed as its address. The balloon has no
    // use for a ladder: it answers 0 and its state stays 0, as if no order had been given.
    escala.v[0] = reinterpret_cast<intptr_t>(&tanque);
    EXPECT_EQ(m->UsarEscala(escala), 0);
    EXPECT_EQ(m->GetEstado(), 0);
    EXPECT_EQ(m->GetEscala(), nullptr);
    EXPECT_EQ(m->SalirFachada({}), 1);
    EXPECT_TRUE(m->IsSeleccionable());
    EXPECT_EQ(m->GetValor288(), -1);
    EXPECT_FALSE(m->IsMovil());
    const float* v = m->GetVectorVelocidad();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v[0], 0.0f);
    EXPECT_EQ(v[1], 0.0f);
    // Starts at 7 so that the 0 expected below proves the call wrote its output rather than
    // leaving it alone.
    uint32_t rumbo = 7;
    m->GetRumboObjetivo(&rumbo);
    EXPECT_EQ(rumbo, 0u);
    // Stopping and disabling are the balloon's own: both report the order done.
    m->Stop();
    m->Desactivar();
    EXPECT_EQ(m->GetEstado(), Motor::ESTADO_HECHO);
}

TEST_F(MotorBase, ConversionesDeVelocidades) {
    MotorObjeto a, b;
    a.SetVelocidadGiroGrados(45.0f);
    // Angles are 32-bit fractions of a full turn, so 45 degrees is 2^32 / 8 = 536870912. Both
    // setters must store the same number.
    b.SetVelocidadGiro(536870912u);
    EXPECT_EQ(a.velGiro, b.velGiro);
    MotorOrdenes m;
    // This form takes the turn last and hands over to SetVelocidadVehiculo, where the turn comes
    // first; the two speeds it has no values for arrive as 0.
    EXPECT_TRUE(m.SetVelocidadVehiculoB(1.5f, 2.5f, 1000u));
    EXPECT_EQ(m.recibido, (std::vector<float>{1000.0f, 1.5f, 2.5f, 0.0f, 0.0f}));
    struct Caso {
        uint32_t a, b, dif;
    };
    // The difference is the short way round and does not depend on the order of the arguments:
    // from 0xFFFFFFFF to 1 it is 2, across the wrap. Exactly half a turn comes out as 0x7FFFFFFF,
    // the largest positive signed value, instead of 0x80000000.
    const Caso casos[] = {
        {0, 10, 10}, {10, 0, 10}, {0x80000000u, 0, 0x7FFFFFFFu}, {0, 0x80000000u, 0x7FFFFFFFu}, {0xFFFFFFFFu, 1, 2}};
    for (const Caso& c : casos) EXPECT_EQ(DifAngulo(c.a, c.b), c.dif) << c.a << " " << c.b;
}

TEST_F(MotorBase, GiroSostenidoTrasRetroceso) {
    Bicho v("V");
    MotorOrdenes m;
    ASSERT_EQ(m.SetBicho(&v), 0);
    struct Caso {
        uint32_t ticksDespues;
        bool sostenido;
    };
    // Reversing (flag 2) followed by a turn (flag 4) counts as held when the turn comes in the
    // same tick or the next one; at two ticks it is too late.
    const Caso casos[] = {{0, true}, {1, true}, {2, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ticksDespues);
        // Leaves the direct control entered by the previous case. Without it IniciaControlDirecto
        // would answer false, as it does on the second call below, and the ASSERT would fail.
        m.TestAndClearFlag10();
        mundo.tickJuego = 100;
        ASSERT_TRUE(m.IniciaControlDirecto());
        EXPECT_FALSE(m.IniciaControlDirecto());
        m.SetFlagsMovimiento(2);
        mundo.tickJuego += c.ticksDespues;
        m.SetFlagsMovimiento(4);
        EXPECT_EQ(m.IsGiroSostenido(), c.sostenido);
        EXPECT_TRUE(m.EsGiroPositivo());
        // The second set of flags holds no 2, yet the motor still remembers that it was reversing,
        // even in the case where the hold has expired.
        EXPECT_TRUE(m.EraRetroceder());
    }
    // Two ticks in direct control end the hold.
    mundo.tickJuego = 200;
    m.SetFlagsMovimiento(2);
    m.SetFlagsMovimiento(8);
    ASSERT_TRUE(m.IsGiroSostenido());
    // The game clock isn't moved between these calls, so the hold is ended by the number of Tick
    // calls and not by tickJuego.
    m.Tick();
    EXPECT_TRUE(m.IsGiroSostenido());
    m.Tick();
    EXPECT_FALSE(m.IsGiroSostenido());
    // Both turn flags, or none, clear it at once.
    for (int32_t ambos : {0xC, 0x1}) {
        m.SetFlagsMovimiento(2);
        m.SetFlagsMovimiento(8);
        ASSERT_TRUE(m.IsGiroSostenido());
        m.SetFlagsMovimiento(ambos);
        EXPECT_FALSE(m.IsGiroSostenido()) << ambos;
    }
    m.ordenes.clear();
    // Forward and back together cancel out and give neither "A" nor "R". The mode orders come out
    // before the turn, so the string is "ab+".
    m.SetFlagsMovimiento(0x1 | 0x2 | 0x4 | 0x40 | 0x80);
    EXPECT_EQ(m.ordenes, "ab+");
}

TEST_F(MotorBase, InitLeeZonasYBytesDeChoque) {
    Bicho v("V");
    struct Caso {
        std::string texto;
        bool zonas, destruye, destruible;
    };
    const std::string sinDetras = "[ .ZONA_AVISO_ATROPELLO_DELANTE ( ( 0 0 ) ( 1 0 ) ( 1 1 ) ( 0 1 ) ) ]";
    // Cuts the 11 characters of the third corner, found first in the front zone, and leaves that
    // zone with three vertices.
    const std::string tresPuntos = std::string(kZonas).replace(std::string(kZonas).find("( 140 40 ) "), 11, "");
    // The zones are all or nothing: a missing rear zone or a front one with three corners leaves
    // no zones at all, and Init still succeeds. The collision keys count when they are exactly 1,
    // so a 2 reads as off.
    const Caso casos[] = {
        {kZonas, true, false, false},
        {"[ .DESTRUYE_POR_COLISION 1 .DESTRUIBLE_POR_COLISION 1 ]", false, true, true},
        {"[ .DESTRUYE_POR_COLISION 2 ]", false, false, false},
        {sinDetras, false, false, false},
        {tresPuntos, false, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        MotorPtr m(RegistroMotores::Create("MotorRuedas"));
        ASSERT_EQ(m->Init(Nodo(c.texto.c_str()), &v), 0);
        EXPECT_EQ((m->flags & Motor::kZonasAviso) != 0, c.zonas);
        EXPECT_EQ(m->zonasAviso != nullptr, c.zonas);
        EXPECT_EQ(m->destruye, c.destruye);
        EXPECT_EQ(m->destruible, c.destruible);
    }
    MotorPtr sinDueno(RegistroMotores::Create("MotorRuedas"));
    // Without an owner Init reports 1 and the motor stays unloaded, but the keys have been read by
    // then: destruye is already 1.
    EXPECT_EQ(sinDueno->Init(Nodo("[ .DESTRUYE_POR_COLISION 1 ]"), nullptr), 1);
    EXPECT_EQ(sinDueno->cargado, 0);
    EXPECT_EQ(sinDueno->destruye, 1);
}

TEST_F(MotorBase, ContactosSoloDeCuerposAlMenosTanPesados) {
    Bicho camion("CAMION"), peaton("PEATON"), muro("MURO");
    // A lower tipoColision means a heavier body. For the truck at 3, the pedestrian at 4 is
    // dropped, while the wall at 0 and a body of its own 3 are kept.
    camion.tipoColision = 3, peaton.tipoColision = 4, muro.tipoColision = 0;
    Motor m;
    ASSERT_EQ(m.SetBicho(&camion), 0);
    m.AddContactoA(&peaton);
    m.AddContactoA(&muro);
    m.AddContactoB(&camion);
    EXPECT_EQ(m.contactosA, (std::vector<Bicho*>{&muro}));
    EXPECT_EQ(m.contactosB, (std::vector<Bicho*>{&camion}));
    Explosion e;
    e.radio = 30;
    e.pos[0] = 1;
    // Both calls add to the one list, impactos; the type tells them apart, the B form being stored
    // as 1.
    m.AddPuntoA(e);
    m.AddPuntoB(e);
    ASSERT_EQ(m.impactos.size(), 2u);
    EXPECT_EQ(m.impactos[1].tipo, 1);
    EXPECT_EQ(m.impactos[1].radio, 30.0f);
    m.Tick();
    // Contacts and impacts last one tick: Tick empties the three lists, so they have to be
    // reported again for the next one.
    EXPECT_TRUE(m.contactosA.empty() && m.contactosB.empty() && m.impactos.empty());
}

namespace {

// A moving body for the push pass: a point collision test against a circle around its step, and
// a step that a push moves along the push vector.
class MotorCuerpo : public Motor {
public:
    bool TestColisionBicho(PasoMotor* p, Bicho* e, const float* pos, uint32_t) override {
        const float dx = pos[0] - p->pos[0], dy = pos[1] - p->pos[1];
        // Squared distances avoid a root: 100 is a radius of 10 units. The owner is left out
        // because it is listed in the world beside the others and would otherwise hit itself.
        return dx * dx + dy * dy < 100.0f && e != dueno;
    }
    bool TestColisionCon(PasoMotor* p, Bicho* e) override { return TestColisionBicho(p, e, e->pos, e->angulo); }
    PasoMotor* GetPaso() override { return &paso; }
    void RecibeEmpuje(const EmpujeMotor& e) override {
        empujes++;
        // Writes a proposed step and moves nothing yet; ValidaPaso may still refuse it and
        // AplicaPaso makes it real. The factor of 10 gets a body out of the circle in one push:
        // from x 5, a vector of (1, 0) proposes x 15.
        paso.pos[0] = dueno->pos[0] + e.vector[0] * 10;
        paso.pos[1] = dueno->pos[1] + e.vector[1] * 10;
    }
    bool ValidaPaso(PasoMotor*) override { return valida; }
    void AplicaPaso(PasoMotor* p) override { std::memcpy(dueno->pos, p->pos, sizeof dueno->pos); }
    // Says whether the body moves, not how fast or which way; the direction comes from
    // GetVectorVelocidad.
    float GetVelocidad() override { return velocidad[0] != 0 || velocidad[1] != 0 ? 1.0f : 0.0f; }
    const float* GetVectorVelocidad() override { return velocidad; }
    PasoMotor paso;
    float velocidad[3] = {};
    bool valida = true;
    int empujes = 0;
};

} // namespace

TEST_F(MotorBase, TestChoqueBichosEmpujaDestruyeYBloquea) {
    ColisionCilindro vol;
    vol.Set(10, 5);
    PoligonoSuelo suelo;
    Bicho camion("CAMION"), coche("COCHE");
    ComporOyente oyeCamion, oyeCoche;
    MotorCuerpo mc, mo;
    // Both bodies share one volume and one floor polygon, and are listed in the category whose
    // members the pass finds.
    for (Bicho* b : {&camion, &coche}) {
        b->volumen = &vol;
        b->poligono = &suelo;
        mundo.categorias[3].miembros.Add(b);
    }
    camion.compor = &oyeCamion, coche.compor = &oyeCoche;
    camion.motor = &mc, coche.motor = &mo;
    ASSERT_EQ(mc.SetBicho(&camion), 0);
    ASSERT_EQ(mo.SetBicho(&coche), 0);
    mc.tipoMotor = mo.tipoMotor = 2;
    camion.tipoColision = 3, coche.tipoColision = 3;
    coche.pos[0] = 5;
    PasoMotor paso;
    paso.dx = 1;
    mc.velocidad[0] = 1;
    mc.destruye = 1, mo.destruible = 1;
    // The pass compares this stamp with the motor's ultimoEmpuje. Each scenario below that needs a
    // fresh pass sets a new number first.
    mundo.estampaColision = 10;
    // Moving toward it: destroyed (event 5, order template 10), pushed out of the way.
    EXPECT_FALSE(mc.TestChoqueBichos(&paso));
    EXPECT_EQ(oyeCoche.eventos, (std::vector<int32_t>{5}));
    EXPECT_EQ(oyeCoche.plantilla, 10);
    EXPECT_EQ(mo.empujes, 1);
    EXPECT_EQ(mc.ultimoEmpuje, 10);
    // One push pass per stamp: the same stamp blocks without pushing.
    coche.pos[0] = 5;
    EXPECT_TRUE(mc.TestChoqueBichos(&paso));
    EXPECT_EQ(mo.empujes, 1);
    // Moving away from it: not destroyed.
    mundo.estampaColision = 11;
    oyeCoche.eventos.clear();
    mc.velocidad[0] = -1;
    coche.pos[0] = 5;
    // A new stamp allows a second push, so the way is clear again; only the destruction depends on
    // the direction of travel.
    EXPECT_FALSE(mc.TestChoqueBichos(&paso));
    EXPECT_TRUE(oyeCoche.eventos.empty());
    // A heavier body is never pushed: it blocks.
    mundo.estampaColision = 12;
    // 2 against the truck's 3 makes the car the heavier one. The push count below stays at 2, the
    // two from the earlier passes.
    coche.tipoColision = 2;
    coche.pos[0] = 5;
    EXPECT_TRUE(mc.TestChoqueBichos(&paso));
    EXPECT_EQ(mo.empujes, 2);
    EXPECT_EQ(coche.pos[0], 5.0f);
    // A push the other body cannot take blocks.
    coche.tipoColision = 3;
    mo.valida = false;
    mundo.estampaColision = 13;
    EXPECT_TRUE(mc.TestChoqueBichos(&paso));
    // Walkers are passed over.
    mo.tipoMotor = 0;
    mundo.estampaColision = 14;
    EXPECT_FALSE(mc.TestChoqueBichos(&paso));
    // The motors and listeners are declared after the bodies and so die before them. Detaching
    // everything keeps the bodies from being destroyed with pointers to dead or stack-owned
    // objects.
    for (Bicho* b : {&camion, &coche}) b->volumen = nullptr, b->motor = nullptr, b->compor = nullptr;
}

namespace {

// Saves, loads into a fresh motor of the same class, saves again.
std::vector<uint8_t> Guarda(Motor& m) {
    StreamGrabacionEscritura w(64, 64);
    // 1 as the first argument writes and 0 reads; a result of 0 is success. Only the bytes are
    // returned, and the callers do the loading.
    EXPECT_EQ(m.Serializa(1, &w), 0);
    return BytesEscritos(w);
}

} // namespace

TEST_F(MotorBase, CadaClaseGuardaCargaYGuardaIgual) {
    Bicho v("VEHICULO");
    // The owner has to be registered in the world for the load to find it again: GetBicho must
    // give back this same body.
    RegistraBichos(mundo, {&v});
    // Walks the registry itself, so a newly registered class is put through this test without
    // being added here.
    for (uint32_t i = 0; i < RegistroMotores::GetNumClases(); i++) {
        const char* nombre = RegistroMotores::GetNombre(i);
        SCOPED_TRACE(nombre);
        MotorPtr m(RegistroMotores::Create(nombre));
        ASSERT_NE(m, nullptr);
        // Never attached: one byte, and loads back unattached.
        std::vector<uint8_t> vacio = Guarda(*m);
        EXPECT_EQ(vacio, std::vector<uint8_t>{0});
        MotorPtr sinCargar(RegistroMotores::Create(nombre));
        EXPECT_EQ(sinCargar->Serializa(0, Lector(vacio).get()), 0);
        EXPECT_EQ(sinCargar->cargado, 0);
        // The point motor needs its point list (its own tests save it).
        if (std::string(nombre) == "MotorPuntos") continue;

        ASSERT_EQ(m->Init(Nodo(kZonas), &v), 0);
        m->contactosA.push_back(&v);
        Explosion e;
        e.radio = 12;
        m->AddPuntoB(e);
        // Values other than the defaults are set before saving. A field that is written but not
        // read back then shows up as different bytes in the second save, which a default value
        // would hide.
        m->ultimoEmpuje = 5;
        m->SetFlagsMovimiento(6);
        if (auto* o = dynamic_cast<MotorObjeto*>(m.get())) o->rumboObjetivo = 1234;
        if (auto* r = dynamic_cast<MotorRebote*>(m.get())) r->velocidad[2] = -3;
        std::vector<uint8_t> a = Guarda(*m);
        MotorPtr otro(RegistroMotores::Create(nombre));
        ASSERT_EQ(otro->Serializa(0, Lector(a).get()), 0);
        EXPECT_EQ(otro->cargado, 1);
        EXPECT_EQ(otro->GetBicho(), &v);
        // The stamp was 5 when saved and is 69 after loading, yet saving again gives identical
        // bytes. The two forms have to be compared as bytes, not field by field.
        EXPECT_EQ(otro->ultimoEmpuje, 69);
        ASSERT_NE(otro->zonasAviso, nullptr);
        EXPECT_EQ(otro->zonasAviso->delante.GetNumVertices(), 4);
        EXPECT_EQ(Guarda(*otro), a);
        // A block cut short leaves the motor unloaded.
        for (size_t corte : {size_t(1), a.size() / 2, a.size() - 1}) {
            MotorPtr roto(RegistroMotores::Create(nombre));
            std::vector<uint8_t> parte(a.begin(), a.begin() + std::ptrdiff_t(corte));
            EXPECT_NE(roto->Serializa(0, Lector(parte).get()), 0) << corte;
            EXPECT_EQ(roto->cargado, 0);
        }
    }
    // The body is a local that dies before TearDown, so the world has to let go of it here.
    VaciaBichos(mundo);
}

TEST(ZonaAvisoAtropello, PuntoDeEscapeEnLasAristas) {
    ZonaAvisoAtropello z;
    z.delante.SetNumVertices(4);
    z.delanteColocada.SetNumVertices(4);
    const Vertice2D vs[4] = {{40, -40}, {140, -40}, {140, 40}, {40, 40}};
    for (int i = 0; i < 4; i++) z.delante.GetVertices()[i] = vs[i];
    // The two escape edges are the long sides, y -40 and y 40. The second is given as 3 to 2 so
    // that both run from x 40 to x 140.
    z.aristasDelante[0][0] = 0, z.aristasDelante[0][1] = 1;
    z.aristasDelante[1][0] = 3, z.aristasDelante[1][1] = 2;
    // Places the zone at the origin with no turn, so the placed corners equal the ones above and
    // the expected points can be read off them. It has to come before EscapeDelante.
    z.TestDelante(std::vector<float>{0, 0, 0}.data(), 0);
    struct Caso {
        float x, y, ex, ey;
    };
    // Nearer the first edge: its foot; past an end: 10% or 90% of the edge.
    const Caso casos[] = {{90, -30, 90, -40}, {90, 30, 90, 40}, {0, -30, 50, -40}, {200, 30, 130, 40}};
    for (const Caso& c : casos) {
        Bicho w("W");
        w.pos[0] = c.x, w.pos[1] = c.y;
        float p[3] = {1, 1, 1};
        z.EscapeDelante(&w, p);
        EXPECT_FLOAT_EQ(p[0], c.ex) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(p[1], c.ey);
        EXPECT_EQ(p[2], 0.0f) << "no floor to test the way on";
    }
    // Indices outside the zone name no edge.
    z.aristasDelante[0][1] = 9;
    z.aristasDelante[1][0] = -1;
    Bicho w("W");
    float p[3] = {7, 7, 7};
    z.EscapeDelante(&w, p);
    EXPECT_EQ(p[0], 7.0f);
}
