// The track: its point lists, which characters it keeps and for how long, and its saved block.
#include "Juego/Comportamientos/ComporPista.h"

#include "Juego/Geometria/SectoresFuente.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Mundo/Mundo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Front points only unless the test asks for back points too.
constexpr const char* kPistaDelante = "[ .PUNTO_INICIAL ( 0 0 5 ) .PUNTO_FINAL ( 100 0 5 ) "
                                      ".PUNTOS_DELANTE ( ( 10 10 0 ) ( 20 10 0 PISTAS ) ) ]";
// Back points are listed as 90 then 80 so that the block test can tell index 1 from index 0. That
// test also searches for the ends 0 0 and 100 0 and the counts 1 and 2 as raw bytes, so a change
// here must be repeated there.
constexpr const char* kPistaAmbas = "[ .PUNTO_INICIAL ( 0 0 ) .PUNTO_FINAL ( 100 0 ) "
                                    ".PUNTOS_DELANTE ( ( 10 10 0 ) ) .PUNTOS_DETRAS ( ( 90 10 0 ) ( 80 10 0 ) ) ]";

// Headings are unsigned 32-bit values with 2^32 to the whole turn, so this is half a turn and sums
// past either end wrap round.
constexpr uint32_t kMedioGiroPista = 0x80000000u;

class PistaPrueba : public PruebaNodosMsb {
protected:
    // The world is wired before any track exists. One floor square from 0 to 1000 serves every
    // test, so a point at 20 10 lands on it and one at x 5000 does not.
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        tabla =
            CargaFuenteSector("V 0 0\nV 1000 0\nV 1000 1000\nV 0 1000\nPOLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        mundo.tablaSectores = tabla.get();
        mundo.nombresEscenarios = {"PISTAS"};
        anterior = g_Mundo;
        g_Mundo = &mundo;
        suelo = tabla->GetSector(0)->FindPoligono(50, 50);
        pista.poligono = suelo;
        aliado.bando = BANDO_ALIADO;
        enemigo.bando = BANDO_ALEMAN;
        RegistraBichos(mundo, {&pista, &aliado, &enemigo});
    }
    // The track lets go of its owner while the world and the global pointer are still in place; c
    // is empty when a test has already freed it.
    void TearDown() override {
        if (c) c->QuitaBicho();
        VaciaBichos(mundo);
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // Keeps the component's order: read the description, join the owner, then finish. A failed
    // ASSERT leaves just this helper, and the test body goes on.
    void Crea(const char* texto) {
        c = std::make_unique<ComporPista>();
        ASSERT_EQ(c->Init(Nodo(texto)), 0);
        ASSERT_EQ(c->SetBicho(&pista), 0);
        c->PostInit();
    }
    // The heading is set before the message, since the track sorts the character into front or
    // back by it. The character keeps that heading afterwards.
    void Toca(Bicho& b, uint32_t rumbo) {
        b.angulo = rumbo;
        c->Mensaje(MSG_TOCADO, reinterpret_cast<intptr_t>(&b));
    }
    bool EnListas() const { return (pista.listasMundo & ComporPista::kListas) == ComporPista::kListas; }

    std::unique_ptr<TablaSectores> tabla;
    Mundo mundo;
    Mundo* anterior = nullptr;
    PoligonoSuelo* suelo = nullptr;
    Bicho pista{"PISTA1"}, aliado{"ALIADO1"}, enemigo{"ENEMIGO1"};
    std::unique_ptr<ComporPista> c;
};

} // namespace

TEST_F(PistaPrueba, LeePuntosYLosCompletaConElSuelo) {
    // Five front points go in and two stay, those at 10 and 20. NINGUNO is no known scenario, x
    // 5000 is beyond the floor, and the last point has just two numbers.
    Crea("[ .PUNTO_INICIAL ( 1 2 3 ) .PUNTO_FINAL ( 4 5 ) .PUNTOS_DELANTE ( ( 10 10 0 ) ( 20 10 0 PISTAS ) "
         "( 30 10 0 NINGUNO ) ( 5000 10 0 PISTAS ) ( 1 2 ) ) .PUNTOS_DETRAS ( ( 40 10 0 ) ) ]");
    EXPECT_EQ(pista.tipo, ComporPista::kTipo);
    EXPECT_EQ(pista.datosTipo, &c->GetDatos());
    EXPECT_TRUE(pista.flagsB & ComporPista::kFlagPista);
    EXPECT_EQ(pista.puedeSalir, 0);
    EXPECT_FLOAT_EQ(c->GetDatos().inicio[1], 2.0f);
    EXPECT_FLOAT_EQ(c->GetDatos().fin[0], 4.0f);
    // A named scenario without floor under the point, or an unknown one, drops the point.
    ASSERT_EQ(c->GetPunto(ComporPista::DELANTE), 2);
    EXPECT_EQ(c->GetPunto(ComporPista::DETRAS), 1);
    EXPECT_EQ(c->GetPunto(2), 0);
    EXPECT_EQ(c->GetPunto(-1), 0);
    for (int32_t i = 0; i < 2; i++) {
        ASSERT_TRUE(c->GetPuntoCarril(ComporPista::DELANTE, i));
        EXPECT_EQ(c->GetPuntoCarril(ComporPista::DELANTE, i)->poligono, suelo) << i;
    }
    EXPECT_FLOAT_EQ(c->GetPuntoCarril(ComporPista::DELANTE, 1)->x, 20.0f);
    EXPECT_EQ(c->GetPuntoCarril(ComporPista::DETRAS, 0)->poligono, suelo);
    EXPECT_EQ(c->GetPuntoCarril(ComporPista::DELANTE, 2), nullptr);
    EXPECT_EQ(c->GetPuntoCarril(ComporPista::DETRAS, -1), nullptr);
    EXPECT_EQ(c->GetPuntoCarril(3, 0), nullptr);

    c->QuitaBicho();
    EXPECT_EQ(pista.tipo, 0u);
    EXPECT_EQ(pista.datosTipo, nullptr);
    EXPECT_FALSE(pista.flagsB & ComporPista::kFlagPista);
    c.reset();
}

TEST_F(PistaPrueba, ElEjeDeCeroACienEsMedioGiroYElMismoRumboVaDelante) {
    Crea(kPistaAmbas);
    EXPECT_EQ(c->GetAnguloEje(), kMedioGiroPista);
    // The axis heading itself counts as front. One unit below is still front and one unit above is
    // back, so the border lies between 0x80000000 and 0x80000001.
    EXPECT_EQ(c->GetDireccion(kMedioGiroPista), ComporPista::DELANTE);
    EXPECT_EQ(c->GetDireccion(kMedioGiroPista - 1), ComporPista::DELANTE);
    EXPECT_EQ(c->GetDireccion(kMedioGiroPista + 1), ComporPista::DETRAS);
    Toca(aliado, kMedioGiroPista + 0x100000);
    ASSERT_TRUE(c->FindEntrada(&aliado));
    EXPECT_EQ(c->FindEntrada(&aliado)->direccion, ComporPista::DETRAS);
    // Turned round: the track re-reads every heading.
    aliado.angulo = kMedioGiroPista - 0x100000;
    // No new touch is sent, so the stored direction has to change through this call.
    c->RecalculaDirecciones();
    EXPECT_EQ(c->FindEntrada(&aliado)->direccion, ComporPista::DELANTE);
}

TEST_F(PistaPrueba, SoloGuardaAliadosYLosOlvidaEnLaActualizacion76) {
    Crea(kPistaDelante);
    // The enemy touches with the axis heading, which suits the front points, so its side is what
    // keeps it out.
    Toca(enemigo, kMedioGiroPista);
    EXPECT_EQ(c->FindEntrada(&enemigo), nullptr);
    EXPECT_FALSE(EnListas());

    // Touched every tick it stays.
    for (int i = 0; i < 200; i++) {
        // 200 rounds go well past the 76 updates that end an untouched entry; each touch puts the
        // age back to 0.
        Toca(aliado, kMedioGiroPista);
        c->Update();
    }
    ASSERT_TRUE(c->FindEntrada(&aliado));
    EXPECT_TRUE(EnListas());
    Toca(aliado, kMedioGiroPista);
    EXPECT_EQ(c->FindEntrada(&aliado)->edad, 0);
    for (int i = 1; i <= 75; i++) {
        c->Update();
        ASSERT_TRUE(c->FindEntrada(&aliado)) << i;
        EXPECT_EQ(c->FindEntrada(&aliado)->edad, i);
    }
    // Ages 1 to 75 are kept. This 76th update without a touch removes the entry and, as it was the
    // last one, the track's list membership too.
    c->Update();
    EXPECT_EQ(c->FindEntrada(&aliado), nullptr);
    EXPECT_FALSE(EnListas());
}

TEST_F(PistaPrueba, SinPuntosDetrasQuienVaAtrasNoEntraYQuienSeVuelveSale) {
    Crea(kPistaDelante);
    Toca(aliado, kMedioGiroPista + 0x1000);
    EXPECT_EQ(c->FindEntrada(&aliado), nullptr);
    EXPECT_FALSE(EnListas());
    Toca(aliado, kMedioGiroPista);
    ASSERT_TRUE(c->FindEntrada(&aliado));
    // An entry already held goes at once when a touch finds it turned round, without waiting for
    // its age.
    Toca(aliado, kMedioGiroPista + 0x1000);
    EXPECT_EQ(c->FindEntrada(&aliado), nullptr);
    EXPECT_FALSE(EnListas());

    // A track with no points at all never keeps anyone.
    c->QuitaBicho();
    Crea("[ .PUNTO_INICIAL ( 0 0 ) .PUNTO_FINAL ( 100 0 ) ]");
    // The axis heading asks for the front list and one unit past it for the back list; both are
    // empty here.
    for (uint32_t rumbo : {0u, kMedioGiroPista, kMedioGiroPista + 1}) Toca(aliado, rumbo);
    EXPECT_EQ(c->FindEntrada(&aliado), nullptr);
}

TEST_F(PistaPrueba, ElBloqueGuardaUsuariosYPuntosYRechazaCuentasFalsas) {
    Crea(kPistaAmbas);
    // A back direction and, after two updates, an age of 2 make a lost field show up in the loaded
    // copy.
    Toca(aliado, kMedioGiroPista + 0x1000);
    c->Update();
    c->Update();
    const std::vector<uint8_t> bytes = GrabaBloque(*c);

    ComporPista cargada;
    auto r = Lector(bytes);
    ASSERT_EQ(cargada.Serializa(0, r.get()), 0);
    EXPECT_EQ(cargada.GetBicho(), &pista);
    EXPECT_EQ(pista.datosTipo, &cargada.GetDatos());
    EXPECT_EQ(cargada.GetPunto(ComporPista::DELANTE), 1);
    ASSERT_EQ(cargada.GetPunto(ComporPista::DETRAS), 2);
    EXPECT_FLOAT_EQ(cargada.GetPuntoCarril(ComporPista::DETRAS, 1)->x, 80.0f);
    EXPECT_EQ(cargada.GetPuntoCarril(ComporPista::DETRAS, 1)->poligono, suelo);
    ASSERT_TRUE(cargada.FindEntrada(&aliado));
    EXPECT_EQ(cargada.FindEntrada(&aliado)->edad, 2);
    EXPECT_EQ(cargada.FindEntrada(&aliado)->direccion, ComporPista::DETRAS);
    EXPECT_EQ(GrabaBloque(cargada), bytes);
    cargada.QuitaBicho();

    // The record's first 24 bytes as they lie: start 0 0, end 100 0, counts 1 and 2.
    std::vector<uint8_t> cabecera(24);
    const float extremos[4] = {0, 0, 100, 0};
    const int32_t cuentas[2] = {1, 2};
    std::memcpy(cabecera.data(), extremos, 16);
    std::memcpy(cabecera.data() + 16, cuentas, 8);
    // Finding the record by its content spares the test from knowing the length of the frame
    // before it.
    const auto pos = std::search(bytes.begin(), bytes.end(), cabecera.begin(), cabecera.end());
    ASSERT_NE(pos, bytes.end());
    const size_t inicio = size_t(pos - bytes.begin());
    struct Caso {
        const char* nombre;
        size_t desde; // from the record's start
        int32_t valor;
    };
    const Caso casos[] = {
        {"front count negative", 16, -1},
        {"back count huge", 20, 1 << 30},
        {"user count beyond the block", 24, 100000},
        {"user count negative", 24, -3},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        std::vector<uint8_t> malo = bytes;
        std::memcpy(&malo[inicio + k.desde], &k.valor, 4);
        ComporPista x;
        auto lr = Lector(malo);
        EXPECT_EQ(x.Serializa(0, lr.get()), 1);
        EXPECT_FALSE(x.IsActivo());
        // With a bad user count the point counts before it were sound, yet no back points may
        // remain: a refused load leaves nothing half read.
        EXPECT_EQ(x.GetPunto(ComporPista::DETRAS), 0);
    }
}
