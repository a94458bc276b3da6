// The balloon: its required keys, rising, flying, landing, activation, hits and the saved form.
#include "Juego/Geometria/SectoresFuente.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Comportamientos/ComporGloboAerostatico.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Drives a ComporGloboAerostatico through its life in a small test world and checks its state, its
// answers and the entity it moves. The fixture lays a floor, gives the entity an animator and a
// compartment, and makes its own world the global one; Crea then runs Init, SetBicho and PostInit
// in that order. Tests send events through Mensaje, call Update until the state changes, and let
// AplicaColas run before they read the list masks. The save tests load a block into a fresh object
// and compare the bytes of a second save.
const char* const kGlobo = "[ .NOMBRE_AN2_GLOBO GLOBO.AN2 .VEL [ .NORMAL 2 .RAPIDA 4 .SUPER_RAPIDA 6 .GIRO 10 ] "
                           ".TIPO_RECEPCION_IMPACTO ENERGIA .RECEPTOR_IMPACTOS [ .VIDA 100 ] "
                           ".GESTOR_PASAJEROS [ .PLAZAS 2 ] %s ]";

// The %s in kGlobo takes the extra keys, so they land inside the outer brackets. The buffer holds
// 511 characters and the terminator; snprintf would cut a longer text and with it the closing
// bracket.
std::string Texto(const char* extra) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, kGlobo, extra);
    return buffer;
}

// The members own what the world and the entity point to, and TearDown takes those pointers back
// before the members die. Crea is left to each test, because the scenario and the entity's parts
// have to be ready before it.
class Globos : public PruebaNodosMsb {
protected:
    // Prepares the floor and the entity but no behaviour. The two floors meet at x = 3000, and the
    // balloon starts at 1500, 1500, the middle of the left one.
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        // A good floor on the left; the right one is marked forbidden.
        tabla = CargaFuenteSector("V 0 0\nV 3000 0\nV 3000 3000\nV 0 3000\nV 6000 0\nV 6000 3000\n"
                                  "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n"
                                  "POLIGONO 1 4 5 2 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        // The point 4500, 1500 lies in the right polygon, which runs from 3000 to 6000. The bit is
        // added to the flags from the text, so both floors stay TRANSITABLE and this bit alone
        // tells them apart.
        tabla->GetSector(0)->FindPoligono(4500, 1500)->flags |= 0x40000000u;
        mundo.tablaSectores = tabla.get();
        // Kept for TearDown to put back; a later test would otherwise find g_Mundo pointing to a
        // world that has died.
        anterior = g_Mundo;
        g_Mundo = &mundo;
        globo.pos[0] = globo.pos[1] = 1500;
        globo.poligono = tabla->GetSector(0)->FindPoligono(1500, 1500);
        // The passenger manager takes only a balloon with an animator and a compartment.
        globo.animador = &animador;
        globo.habitaculo = &cesta;
        RegistraBichos(mundo, {&globo});
    }
    // The behaviour lets go of the entity first, while the animator, the compartment and the world
    // are still in place. The animator is released next, while the world still has its scenarios.
    void TearDown() override {
        // Null in a test that builds its own behaviour or has already reset this one.
        if (c) c->QuitaBicho();
        globo.animador = nullptr;
        globo.habitaculo = nullptr;
        animador.Libera();
        mundo.gestorEscenarios = nullptr;
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // A failed ASSERT leaves only this method, so the calling test goes on. A second call needs
    // QuitaBicho before it, since the same entity is attached again. The final AplicaColas makes
    // the queued list changes show in listasMundo.
    void Crea(const char* extra = "", const char* an2 = nullptr) {
        std::string t = Texto(extra);
        // The key's own _GLOBO is followed by a space, so the search stops at the value; 9 is the
        // length of GLOBO.AN2.
        if (an2) t.replace(t.find("GLOBO.AN2"), 9, an2);
        c = std::make_unique<ComporGloboAerostatico>();
        ASSERT_EQ(c->Init(Nodo(t.c_str())), 0);
        ASSERT_EQ(c->SetBicho(&globo), 0);
        c->PostInit();
        mundo.AplicaColas();
    }
    // Rises to the flying height; the ticks it took.
    int Sube() {
        // Some tests call this with the balloon already rising; the repeated order must not keep
        // the climb from ending.
        c->Mensaje(ComporGloboAerostatico::EV_DESPEGA, 0);
        int ticks = 0;
        // The limit of 1000 ticks turns a climb that never ends into a failed check instead of a
        // hang.
        while (c->estado == ComporGloboAerostatico::SUBIENDO && ticks < 1000) {
            c->Update();
            ticks++;
        }
        return ticks;
    }

    // The balloon's scenario: zone 5 is its alternative shadow zone.
    Escenario& ConEscenario() {
        // Each call replaces the array, so a reference returned by an earlier call is no longer
        // valid.
        escenarios.escenarios = std::make_unique<Escenario[]>(1);
        escenarios.numEscenarios = 1;
        Escenario& e = escenarios.escenarios[0];
        e.numZonasSombra = 1;
        // Matched against bit 5 of a polygon's zone mask, the 1 << 5 that the shadow test sets and
        // clears.
        e.zonasSombra[0] = 5;
        mundo.gestorEscenarios = &escenarios;
        return e;
    }

    // Members are destroyed from the last to the first: the behaviour, the entity, the world, and
    // only then the compartment, the animator, the scenarios and the floor. A new member belongs
    // below whatever it points to.
    std::unique_ptr<TablaSectores> tabla;
    GestorEscenarios escenarios;
    Animador animador;
    Habitaculo cesta;
    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho globo;
    std::unique_ptr<ComporGloboAerostatico> c;
};

} // namespace

// Each text breaks one requirement: no picture name, no speeds, an unknown reception kind, no
// impact receiver, no passenger manager. Init has to answer 1 and leave the object inactive and
// not alive. The full text loads at the end as the counterpart.
TEST_F(Globos, SinClavesObligatoriasNoCarga) {
    const char* const textos[] = {
        "[ .VEL [ .NORMAL 2 ] .TIPO_RECEPCION_IMPACTO ENERGIA .RECEPTOR_IMPACTOS [ .VIDA 1 ] .GESTOR_PASAJEROS [ .P 1 "
        "] ]",
        "[ .NOMBRE_AN2_GLOBO G.AN2 .TIPO_RECEPCION_IMPACTO ENERGIA .RECEPTOR_IMPACTOS [ .VIDA 1 ] "
        ".GESTOR_PASAJEROS [ .P 1 ] ]",
        "[ .NOMBRE_AN2_GLOBO G.AN2 .VEL [ .NORMAL 2 ] .TIPO_RECEPCION_IMPACTO OTRO .RECEPTOR_IMPACTOS [ .VIDA 1 ] "
        ".GESTOR_PASAJEROS [ .P 1 ] ]",
        "[ .NOMBRE_AN2_GLOBO G.AN2 .VEL [ .NORMAL 2 ] .TIPO_RECEPCION_IMPACTO EXACTO .GESTOR_PASAJEROS [ .P 1 ] ]",
        "[ .NOMBRE_AN2_GLOBO G.AN2 .VEL [ .NORMAL 2 ] .TIPO_RECEPCION_IMPACTO EXACTO .RECEPTOR_IMPACTOS [ .VIDA 1 ] ]",
    };
    for (const char* t : textos) {
        SCOPED_TRACE(t);
        ComporGloboAerostatico g;
        EXPECT_EQ(g.Init(Nodo(t)), 1);
        EXPECT_FALSE(g.IsActivo());
        EXPECT_EQ(g.vivo, 0);
    }
    ComporGloboAerostatico g;
    EXPECT_EQ(g.Init(Nodo(Texto("").c_str())), 0);
    EXPECT_EQ(g.tipoReceptor, ComporGloboAerostatico::RECEPTOR_ENERGIA);
    // Index 2 is the .SUPER_RAPIDA speed, 6 in the text.
    EXPECT_FLOAT_EQ(g.velocidades[2], 6.0f);
}

TEST_F(Globos, SubeEnPasosDeUnCuartoHastaDiezYFrenaAntesDeQuinientos) {
    Crea();
    EXPECT_EQ(globo.tipo, ComporGloboAerostatico::kTipo);
    c->Mensaje(ComporGloboAerostatico::EV_DESPEGA, 0);
    EXPECT_EQ(c->resultado, ComporGloboAerostatico::ACEPTADO);
    float previa = 0, maxima = 0;
    bool frenado = false;
    int ticks = 0;
    while (c->estado == ComporGloboAerostatico::SUBIENDO && ticks++ < 1000) {
        const float z = globo.pos[2];
        c->Update();
        // The arriving tick is left out of the checks: it puts the balloon exactly at 500, so its
        // move need not match the speed.
        if (c->estado != ComporGloboAerostatico::SUBIENDO) break;
        // Steps of a quarter; none only at the limits.
        const float paso = std::fabs(c->velocidad - previa);
        EXPECT_TRUE(paso == 0.25f || (paso == 0.0f && (c->velocidad == 10.0f || c->velocidad == 0.25f))) << ticks;
        EXPECT_NEAR(globo.pos[2] - z, c->velocidad, 1e-3f);
        frenado = frenado || c->velocidad < previa;
        previa = c->velocidad;
        maxima = std::fmax(maxima, c->velocidad);
    }
    EXPECT_FLOAT_EQ(maxima, 10.0f);
    EXPECT_TRUE(frenado);
    EXPECT_LT(previa, 5.0f); // slow on arrival
    EXPECT_EQ(c->estado, ComporGloboAerostatico::EN_ALTURA);
    EXPECT_FLOAT_EQ(globo.pos[2], 500.0f);
    // The ACEPTADO answer lasts for the climb only; on arrival the record reads SIN_CAMBIO beside
    // the new state.
    EXPECT_EQ(c->datos.resultado, ComporGloboAerostatico::SIN_CAMBIO);
    EXPECT_EQ(c->datos.estado, ComporGloboAerostatico::EN_ALTURA);
}

// The flight order is refused on the ground, during the climb and, once at height, for a point off
// the floor. Only then is a good point given, so the acceptance can be put down to the state and
// the target.
TEST_F(Globos, VuelaSoloDesdeLaAltura) {
    Crea();
    float punto[3] = {2000, 1500, 0};
    // The parameter is the address of three floats passed as an integer, so the array must live at
    // least until Mensaje returns.
    c->Mensaje(ComporGloboAerostatico::EV_VUELA_A, intptr_t(punto));
    EXPECT_EQ(c->resultado, ComporGloboAerostatico::RECHAZADO);
    EXPECT_EQ(c->estado, ComporGloboAerostatico::EN_SUELO);
    c->Mensaje(ComporGloboAerostatico::EV_DESPEGA, 0);
    c->Mensaje(ComporGloboAerostatico::EV_VUELA_A, intptr_t(punto));
    EXPECT_EQ(c->resultado, ComporGloboAerostatico::RECHAZADO);
    Sube();
    ASSERT_EQ(c->estado, ComporGloboAerostatico::EN_ALTURA);
    // x = 9000 is past the right edge of the floor at 6000, so no polygon holds the point.
    float fuera[3] = {9000, 1500, 0};
    c->Mensaje(ComporGloboAerostatico::EV_VUELA_A, intptr_t(fuera));
    EXPECT_EQ(c->resultado, ComporGloboAerostatico::RECHAZADO);
    c->Mensaje(ComporGloboAerostatico::EV_VUELA_A, intptr_t(punto));
    EXPECT_EQ(c->resultado, ComporGloboAerostatico::ACEPTADO);
    EXPECT_EQ(c->estado, ComporGloboAerostatico::VOLANDO);
    for (int i = 0; i < 1000 && c->estado == ComporGloboAerostatico::VOLANDO; i++) c->Update();
    // A flight ends in the state it began from, with the answer cleared, so another order can
    // follow.
    EXPECT_EQ(c->estado, ComporGloboAerostatico::EN_ALTURA);
    EXPECT_EQ(c->resultado, ComporGloboAerostatico::SIN_CAMBIO);
    EXPECT_FLOAT_EQ(globo.pos[0], 2000.0f);
    EXPECT_TRUE(globo.flagsEstado & ComporGloboAerostatico::kFlagMovido);
}

// The question whether it can land is put in two ways: by event for the balloon's present place,
// and directly to PuedeAterrizar for a given point.
TEST_F(Globos, AterrizaSoloSobreSueloBueno) {
    Crea();
    Sube();
    // The event writes its answer through this pointer. The starting 9 is neither yes nor no, so a
    // query that writes nothing is noticed.
    uint8_t puede = 9;
    c->Mensaje(ComporGloboAerostatico::EV_PUEDE_ATERRIZAR, intptr_t(&puede));
    EXPECT_EQ(puede, 1);
    c->Mensaje(ComporGloboAerostatico::EV_ATERRIZA, 0);
    EXPECT_EQ(c->resultado, ComporGloboAerostatico::ACEPTADO);
    EXPECT_EQ(c->estado, ComporGloboAerostatico::BAJANDO);
    for (int i = 0; i < 1000 && c->estado == ComporGloboAerostatico::BAJANDO; i++) c->Update();
    EXPECT_EQ(c->estado, ComporGloboAerostatico::EN_SUELO);
    EXPECT_EQ(c->resultado, ComporGloboAerostatico::SIN_CAMBIO);
    EXPECT_FLOAT_EQ(globo.pos[2], 0.0f);
    // The list change made on landing is queued and shows in listasMundo only after this call.
    mundo.AplicaColas();
    EXPECT_TRUE(globo.listasMundo & LISTA_ESQU);
    // On the ground a landing is refused.
    c->Mensaje(ComporGloboAerostatico::EV_ATERRIZA, 0);
    EXPECT_EQ(c->resultado, ComporGloboAerostatico::RECHAZADO);

    // Where the cylinder reaches the forbidden floor it cannot come down.
    float borde[3] = {2900, 1500, 0};
    // The radius is 300: at x = 2900 the cylinder reaches 3200, past the border at 3000, while at
    // x = 1000 it ends at 1300.
    EXPECT_FALSE(c->PuedeAterrizar(borde));
    float lejos[3] = {1000, 1500, 0};
    EXPECT_TRUE(c->PuedeAterrizar(lejos));
}

// The balloon's cylinder: wide and low, its size by the balloon's picture.
TEST_F(Globos, ElCilindroDelGraficoSegunSuAnimacion) {
    Crea();
    EXPECT_FLOAT_EQ(c->grafico.radio, 300.0f);
    EXPECT_FLOAT_EQ(c->grafico.altura, 148.0f);
    // The entity is freed before the second Crea attaches a new behaviour to it; that call also
    // destroys the first object.
    c->QuitaBicho();
    Crea("", "GloboAerostaticoZezidiv.an2");
    EXPECT_FLOAT_EQ(c->grafico.radio, 264.0f);
    EXPECT_FLOAT_EQ(c->grafico.altura, 115.0f);
}

// With .EVENTO_ACTIVACION the balloon starts hidden and in no list. A wrong code must change
// nothing; the right one sets the nine low list bits, 511 = 0x1FF, and makes it visible.
TEST_F(Globos, SoloSuEventoLoActiva) {
    Crea(".EVENTO_ACTIVACION GLOB");
    mundo.AplicaColas();
    EXPECT_EQ(globo.listasMundo, 0);
    EXPECT_EQ(globo.visiblePermitido, 0);
    const uint32_t codigo = uint32_t(IdCuatroLetras("GLOB")); // 'G' in the highest byte
    // Adding 1 changes the lowest byte only, which turns GLOB into GLOC, so a comparison of just
    // the first letters would be caught.
    c->Mensaje(ComporGloboAerostatico::EV_ACTIVACION, intptr_t(codigo + 1));
    mundo.AplicaColas();
    EXPECT_EQ(globo.listasMundo, 0);
    EXPECT_EQ(globo.visiblePermitido, 0);
    c->Mensaje(ComporGloboAerostatico::EV_ACTIVACION, intptr_t(codigo));
    mundo.AplicaColas();
    EXPECT_EQ(globo.listasMundo, 511);
    EXPECT_EQ(globo.visiblePermitido, 1);
    EXPECT_EQ(c->grafico.visible, 1);
}

// The balloon waiting for its event hears it from the mission, and no other.
TEST_F(Globos, LaMisionLeDaSuEventoDeActivacion) {
    Mision mision;
    ASSERT_EQ(mision.Load(nullptr), 0);
    mundo.mision = &mision;
    Crea(".EVENTO_ACTIVACION GLOB");
    // The event comes by way of the entity, so the entity needs its pointer to the behaviour.
    globo.compor = c.get();
    mundo.AplicaColas();
    mision.LanzaEvento(IdCuatroLetras("GLOA"));
    mundo.AplicaColas();
    EXPECT_EQ(globo.listasMundo, 0);
    mision.LanzaEvento(IdCuatroLetras("GLOB"));
    mundo.AplicaColas();
    EXPECT_EQ(globo.listasMundo, 511);
    EXPECT_EQ(c->grafico.visible, 1);
    // Both pointers are cleared here because mision dies with this test body, before TearDown
    // runs.
    globo.compor = nullptr;
    mundo.mision = nullptr;
}

// Saves in mid flight, with passengers on the way in and out and a data word of its own, so that
// the block has something to lose in each part. Comparing the second save byte by byte also covers
// fields that no check names.
TEST_F(Globos, GrabaCargaYGrabaIgual) {
    Crea(".EVENTO_ACTIVACION GLOB");
    Sube();
    float punto[3] = {2000, 1800, 0};
    c->Mensaje(ComporGloboAerostatico::EV_VUELA_A, intptr_t(punto));
    c->Update();
    // Four different numbers, so that two of them swapped on loading would change the second save.
    c->pasajeros->entrando.push_back({nullptr, nullptr, 1, 2, 3, 4});
    c->pasajeros->saliendo.push_back({});
    c->datos.valores[1] = 77;
    StreamGrabacionEscritura w(256, 256);
    // The first argument picks the direction, 1 to write and 0 to read; the result is 0 on success
    // and 1 on failure.
    ASSERT_EQ(c->Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);

    ComporGloboAerostatico g;
    auto r = Lector(bytes);
    ASSERT_EQ(g.Serializa(0, r.get()), 0);
    EXPECT_EQ(g.estado, ComporGloboAerostatico::VOLANDO);
    EXPECT_EQ(g.datos.valores[1], 77);
    ASSERT_NE(g.pasajeros, nullptr);
    EXPECT_EQ(g.pasajeros->entrando.size(), 1u);
    EXPECT_STREQ(g.eventoActivacion, "GLOB");
    StreamGrabacionEscritura w2(256, 256);
    ASSERT_EQ(g.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), bytes);

    // A cut block fails cleanly wherever it ends.
    for (size_t n : {size_t(3), size_t(40), bytes.size() / 2, bytes.size() - 5}) {
        SCOPED_TRACE(n);
        ComporGloboAerostatico h;
        // The cuts fall near the start, in the middle and five bytes before the end. A fresh
        // object is used each time, so nothing left from an earlier load can help it.
        auto corto = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + ptrdiff_t(n)));
        EXPECT_EQ(h.Serializa(0, corto.get()), 1);
        EXPECT_FALSE(h.IsActivo());
    }
}

// The balloon is attached only to an entity its passenger manager takes, one with an animator and
// a compartment; a refusal fails the attachment, and so the entity's load.
TEST_F(Globos, SinAnimadorOHabitaculoNoSeEngancha) {
    const struct {
        bool animador, habitaculo;
        int resultado;
    } casos[] = {{true, true, 0}, {false, true, 1}, {true, false, 1}, {false, false, 1}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(::testing::Message() << caso.animador << caso.habitaculo);
        globo.animador = caso.animador ? &animador : nullptr;
        globo.habitaculo = caso.habitaculo ? &cesta : nullptr;
        ComporGloboAerostatico g;
        ASSERT_EQ(g.Init(Nodo(Texto("").c_str())), 0);
        EXPECT_EQ(g.SetBicho(&globo), caso.resultado);
        // A refused entity must not stay behind in the passenger manager as its vehicle.
        EXPECT_EQ(g.pasajeros->vehiculo, caso.resultado ? nullptr : &globo);
        // Done after the refused cases too, since the same entity goes into the next round.
        g.QuitaBicho();
    }

    // Makes PUERTO a known scenario name, which .ESC refers to in the entity text.
    mundo.nombresEscenarios = {"PUERTO"};
    const std::string sinCesta = "[ .TOKEN GLOBO1 .POS [ .ESC PUERTO .XYZ ( 1500 1500 0 ) ] .COMPORTAMIENTO ( "
                                 "ComporGloboAerostatico " +
                                 Texto("") + " ) ]";
    Bicho b;
    // The text has neither .ANIMADOR nor .HABITACULO. The balloon's own keys are complete, so it
    // is the attachment that fails, and with it the whole Load.
    EXPECT_EQ(b.Load(Nodo(sinCesta.c_str())), 1);
    EXPECT_EQ(b.GetComportamiento(), nullptr);
    b.ReleaseSiCargado();
}

// Here the whole entity is saved and not the behaviour alone. The text gives it the animator and
// the compartment that the attachment demands, and the copy is built from the bytes only.
TEST_F(Globos, UnaEntidadGloboGrabaCargaYGrabaIgual) {
    mundo.nombresEscenarios = {"PUERTO"};
    const std::string texto = "[ .TOKEN GLOBO1 .POS [ .ESC PUERTO .XYZ ( 1500 1500 0 ) ] "
                              ".ANIMADOR ( AnimadorSimple [ .ANIM GLOBO.ANI ] ) "
                              ".HABITACULO [ .TIPO GLOBO .DATOS ( [ ] [ ] ) ] .COMPORTAMIENTO ( "
                              "ComporGloboAerostatico " +
                              Texto("") + " ) ]";
    Bicho b;
    ASSERT_EQ(b.Load(Nodo(texto.c_str())), 0);
    ASSERT_NE(b.animador, nullptr);
    ASSERT_NE(b.habitaculo, nullptr);
    RegistraBichos(mundo, {&b});
    ASSERT_NE(b.GetComportamiento(), nullptr);
    EXPECT_EQ(b.tipo, ComporGloboAerostatico::kTipo);
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(b.Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    Bicho copia;
    auto r = Lector(bytes);
    ASSERT_EQ(copia.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(copia.tipo, ComporGloboAerostatico::kTipo);
    StreamGrabacionEscritura w2(256, 256);
    ASSERT_EQ(copia.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), bytes);
    copia.ReleaseSiCargado();
    // Only b was registered, so only b has to leave the world, and it does so before it is
    // released.
    QuitaBicho(mundo, &b);
    b.ReleaseSiCargado();
}

// Hits go to the receiver of its kind; an allied balloon with nobody to carry shrugs them off while
// the player's units are invulnerable; once destroyed it is left, neutral and out of the lists.
TEST_F(Globos, LosImpactosVanAlReceptorSalvoInvulnerable) {
    Crea();
    // Removed only after Crea, because SetBicho refuses an entity without a compartment. Without
    // one there is nobody to carry, which Ignora asks for.
    globo.habitaculo = nullptr;
    globo.vida = 100;
    globo.SetBando(BANDO_ALIADO);
    PlantillaOrden golpe;
    golpe.datos.modoDano = DANO_RESTA;
    // Each hit takes 60: the first leaves 100 - 60 = 40, and the second takes more than is left
    // and destroys the balloon.
    golpe.datos.cantidad = 60;
    AvisoImpacto aviso;
    aviso.plantilla = &golpe;
    auto Golpea = [&] { c->Mensaje(ComporGloboAerostatico::EV_IMPACTO, intptr_t(&aviso)); };

    EXPECT_NE(globo.listasMundo & LISTA_SELE, 0u);
    // This is global state, so it is set back to false below and does not reach later tests.
    GetEstadoPartida().invulnerable = true;
    EXPECT_TRUE(ReceptorImpactosGlobo::Ignora(&globo));
    Golpea();
    EXPECT_EQ(globo.vida, 100);
    // With invulnerability still on, the change of side alone is enough for the balloon to take
    // hits again.
    globo.SetBando(BANDO_ALEMAN);
    EXPECT_FALSE(ReceptorImpactosGlobo::Ignora(&globo));
    globo.SetBando(BANDO_ALIADO);
    GetEstadoPartida().invulnerable = false;

    Golpea();
    EXPECT_EQ(globo.vida, 40);
    EXPECT_EQ(c->vivo, 1);
    Golpea();
    EXPECT_EQ(c->vivo, 0);
    EXPECT_EQ(globo.bando, BANDO_NEUTRAL);
    mundo.AplicaColas();
    EXPECT_EQ(globo.listasMundo & LISTA_SELE, 0u);
    // A dead balloon takes no more hits.
    globo.vida = 100;
    // The life is back at 100, so what stops this hit is the balloon being dead and not its life.
    Golpea();
    EXPECT_EQ(globo.vida, 100);
}

// Two sequence names are kept, [0] for outside the shadow zone and [1] for inside, and a light
// turns a name from SOMBRA into SOMBRAHL. In these rows lights 0 and 2 act on the outside name, 3
// and 4 on the inside one. sombraElegida is the index in use: 1 when the polygon's mask has the
// zone.
TEST_F(Globos, LaSombraSeIluminaSegunLasLucesDelEscenarioYSuZona) {
    struct Caso {
        uint8_t luces[6];
        bool enZona;
        const char* fuera;
        const char* dentro;
    };
    const Caso casos[] = {
        {{0, 0, 0, 0, 0, 0}, false, "SOMBRA", "SOMBRA"},
        {{0, 0, 1, 0, 0, 0}, false, "SOMBRAHL", "SOMBRA"},
        {{0, 0, 0, 1, 0, 0}, true, "SOMBRA", "SOMBRAHL"},
        {{1, 0, 0, 0, 1, 0}, true, "SOMBRAHL", "SOMBRAHL"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.fuera + std::string("/") + k.dentro);
        // Comes before Crea, which already chooses the names from the scenario's lights.
        Escenario& e = ConEscenario();
        std::memcpy(e.lucesSombra, k.luces, sizeof e.lucesSombra);
        globo.poligono->zonas[0] = k.enZona ? 1u << 5 : 0u;
        Crea();
        EXPECT_STREQ(c->secuenciasSombra[0], k.fuera);
        EXPECT_STREQ(c->secuenciasSombra[1], k.dentro);
        EXPECT_EQ(c->sombraElegida, k.enZona ? 1 : 0);
        // The behaviour goes away before the next round replaces the scenario array.
        c->QuitaBicho();
        c.reset();
    }
    // The zone is looked at every tick, and a load chooses the names and the sequence again.
    Escenario& e = ConEscenario();
    e.lucesSombra[4] = 1;
    globo.poligono->zonas[0] = 0;
    Crea();
    EXPECT_EQ(c->sombraElegida, 0);
    globo.poligono->zonas[0] = 1u << 5;
    c->Update();
    EXPECT_EQ(c->sombraElegida, 1);
    globo.poligono->zonas[0] = 0;
    c->Update();
    EXPECT_EQ(c->sombraElegida, 0);
    // Light 0 joins light 4, so after the load step both names are the lit ones; the inside one
    // already was.
    e.lucesSombra[0] = 1;
    c->PostCargaPartida();
    EXPECT_STREQ(c->secuenciasSombra[0], "SOMBRAHL");
    EXPECT_STREQ(c->secuenciasSombra[1], "SOMBRAHL");

    // Without scenario records: the plain shadow.
    c->QuitaBicho();
    c.reset();
    mundo.gestorEscenarios = nullptr;
    Crea();
    EXPECT_STREQ(c->secuenciasSombra[0], "SOMBRA");
    EXPECT_STREQ(c->secuenciasSombra[1], "SOMBRA");
    EXPECT_EQ(c->sombraElegida, 0);
}

// The scene object's tipo shows its drawing order: 1 for the preferred one, 0 for the normal one.
// The climb keeps 1 and the arrival brings back 0, which must also empty the scene's list for type
// 1.
TEST_F(Globos, AlLlegarArribaDevuelveElOrdenNormalYAlBajarAplicaElPendiente) {
    Escenario& e = ConEscenario();
    // The scene comes before the animator's object, which is created to be drawn in it.
    e.escena = std::make_unique<GEEscena>();
    ASSERT_EQ(e.escena->CreaVacia(1, 1), 0);
    ASSERT_EQ(animador.CreaObjetoEscena(), 0);
    globo.animador = &animador;
    Crea();
    // Drawn over the scene while on the ground, fixed there.
    animador.SetOrdenPreferente(true);
    ASSERT_EQ(animador.GetObjetoEscena()->tipo, 1);
    c->Mensaje(ComporGloboAerostatico::EV_DESPEGA, 0);
    c->Update();
    EXPECT_EQ(animador.GetObjetoEscena()->tipo, 1) << "rising keeps the order";
    Sube();
    ASSERT_EQ(c->estado, ComporGloboAerostatico::EN_ALTURA);
    EXPECT_EQ(animador.GetObjetoEscena()->tipo, 0);
    EXPECT_EQ(e.escena->GetListaTipo(1)->GetNumElementos(), 0);

    // A pending preferred order is taken back when the descent starts.
    animador.SetOrdenLista3(false);
    c->Mensaje(ComporGloboAerostatico::EV_ATERRIZA, 0);
    ASSERT_EQ(c->estado, ComporGloboAerostatico::BAJANDO);
    EXPECT_EQ(animador.GetObjetoEscena()->tipo, 0);
}

namespace {

// Keeps the impacts it receives: their kind and whether they name the receiver itself.
class Victima : public Compor {
public:
    void Mensaje(int32_t e, intptr_t p) override {
        // Other events are dropped, and so is an impact without a record, so the list holds real
        // hits only.
        if (e != 5 || !p) return;
        const auto* r = reinterpret_cast<const MensajeImpacto*>(p);
        // A hit without a template is kept as -1, which cannot pass for the expected kind 10.
        impactos.push_back({r->plantilla ? r->plantilla->datos.tipo : -1, r->tirador == yo});
    }
    // Filled in by the test; it is compared by address with the impact's tirador.
    Bicho* yo = nullptr;
    std::vector<std::pair<int32_t, bool>> impactos;
};

} // namespace

// Coming down, the balloon crushes whoever stands under its cylinder, naming the victim itself;
// one standing beyond the cylinder's radius is left alone, and so is everyone once it has landed.
TEST_F(Globos, AlBajarAplastaLoQueAlcanzaSuCilindro) {
    Crea();
    Sube();
    PoligonoSuelo* suelo = tabla->GetSector(0)->FindPoligono(1500, 1500);
    globo.escenario = 0;
    Bicho debajo("DEBAJO"), lejos("LEJOS");
    Victima vDebajo, vLejos;
    // The radius is 300. The first entity stands 200 away and is under the cylinder; the second
    // stands 300 away, exactly on the edge, and must already be spared.
    struct Sitio {
        Bicho* b;
        Victima* v;
        float x;
    } sitios[] = {{&debajo, &vDebajo, 1500 + 200}, {&lejos, &vLejos, 1500 + 300}};
    for (const Sitio& s : sitios) {
        s.b->pos[0] = s.x, s.b->pos[1] = 1500;
        s.b->poligono = suelo;
        s.b->escenario = 0;
        s.b->compor = s.v;
        s.v->yo = s.b;
        RegistraBichos(mundo, {s.b});
        mundo.AddBichoAListas(s.b, LISTA_VISI);
    }
    mundo.AplicaColas();
    c->Mensaje(ComporGloboAerostatico::EV_ATERRIZA, 0);
    ASSERT_EQ(c->estado, ComporGloboAerostatico::BAJANDO);
    // The grids are filled before each tick, so that the search for victims finds the entities
    // where they stand.
    mundo.RellenaRejillasBichos();
    c->Update();
    EXPECT_EQ(vDebajo.impactos.size(), 1u) << "from the first step down";
    for (int i = 0; i < 1000 && c->estado == ComporGloboAerostatico::BAJANDO; i++) {
        mundo.RellenaRejillasBichos();
        c->Update();
    }
    EXPECT_EQ(c->estado, ComporGloboAerostatico::EN_SUELO);
    ASSERT_FALSE(vDebajo.impactos.empty());
    for (const auto& i : vDebajo.impactos) EXPECT_EQ(i, std::make_pair(int32_t(10), true));
    EXPECT_TRUE(vLejos.impactos.empty());
    // The victim is still under the balloon for one more tick, with fresh grids, so an unchanged
    // count shows that the crushing ends with the descent.
    const size_t aplastado = vDebajo.impactos.size();
    mundo.RellenaRejillasBichos();
    c->Update();
    EXPECT_EQ(vDebajo.impactos.size(), aplastado);
    for (const Sitio& s : sitios) {
        // These entities live on the stack and have to leave the lists and the world before the
        // test ends. Their behaviours were declared later and so die first, hence the cleared
        // compor.
        mundo.QuitaBichoDeListas(s.b, LISTA_VISI);
        QuitaBicho(mundo, s.b);
        s.b->compor = nullptr;
    }
}

// The compartment's boarding record (event 32) reaches the passenger manager, which carries the
// rider along from then on; the leaving record (event 35) lets him off where he is. The record's
// first word, which riders read, follows the state.
TEST_F(Globos, SusRegistrosDeSubidaYBajadaLlevanAlPasajero) {
    // Stands in for the fixture's compartment, with one seat and its rider set up by hand.
    Habitaculo hab;
    hab.cargado = 1;
    hab.numPlazas = 1;
    hab.plazas.resize(1);
    globo.animador = &animador;
    globo.habitaculo = &hab;
    Bicho jinete{"JINETE"};
    Crea();
    auto o = std::make_unique<OcupanteHabitaculo>();
    o->bicho = &jinete, o->numPlaza = 0, o->plaza = &hab.plazas[0];
    hab.plazas[0].ocupada = 1;
    // The seat keeps the plain address while the list below takes ownership. Moving the unique_ptr
    // does not move the occupant, so the address stays good.
    hab.plazas[0].ocupante = o.get();
    jinete.dentroDe = &globo;
    hab.ocupantes.push_back(std::move(o));
    AvisoSubida sube{hab.ocupantes.back().get(), 0, 0};
    c->Mensaje(ComporGloboAerostatico::EV_SUBE, intptr_t(&sube));
    EXPECT_EQ(globo.datosTipo->GetTipo(), ComporGloboAerostatico::EN_SUELO);
    Sube();
    EXPECT_EQ(globo.datosTipo->GetTipo(), ComporGloboAerostatico::EN_ALTURA);
    // The rider takes the balloon's own position: 1500 across and the height it has reached.
    EXPECT_FLOAT_EQ(jinete.pos[0], 1500.0f);
    EXPECT_FLOAT_EQ(jinete.pos[2], globo.pos[2]);
    EXPECT_GE(jinete.pos[2], 500.0f);

    AvisoBajada baja{};
    // The record names the rider and the seat itself, because the occupant is destroyed before the
    // event is sent.
    baja.bicho = &jinete, baja.numPlaza = 0;
    // Cleared before the list destroys the occupant, or the seat would point to a dead object.
    hab.plazas[0].ocupante = nullptr;
    hab.ocupantes.clear();
    jinete.dentroDe = nullptr;
    c->Mensaje(ComporGloboAerostatico::EV_BAJA, intptr_t(&baja));
    const float z = jinete.pos[2];
    for (int i = 0; i < 10; i++) c->Update();
    EXPECT_FLOAT_EQ(jinete.pos[2], z);
    EXPECT_TRUE(c->pasajeros->IsVacio());
    // hab and jinete die with this body, so the behaviour is detached and destroyed while they
    // still exist; TearDown then finds c empty.
    c->QuitaBicho();
    c.reset();
    globo.habitaculo = nullptr;
}
