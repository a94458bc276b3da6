// The hiding-place behaviour: capacity and small-only entry, getting out, the free place search,
// the update lists and the saved form with its occupant list.
#include "Juego/Geometria/SectoresFuente.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporEscondite.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/ColisionCilindro.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// A bush in the middle of a 200 by 200 floor, with two characters at (50, 50). Only uno is put in
// the world's lists, so the checks on leaving them and coming back are made with it.
class Escondites : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        tabla = CargaFuenteSector("V 0 0\nV 200 0\nV 200 200\nV 0 200\nPOLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        mundo.tablaSectores = tabla.get();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        arbusto.pos[0] = arbusto.pos[1] = 100;
        arbusto.volumen = &cilindro;
        cilindro.Set(20, 10);
        for (Bicho* b : {&uno, &dos})
            b->pos[0] = 50, b->pos[1] = 50, b->poligono = tabla->GetSector(0)->FindPoligono(50, 50);
        RegistraBichos(mundo, {&arbusto, &uno, &dos});
        mundo.AddBichoAListas(&uno, LISTA_SELE | LISTA_VISI);
        mundo.AplicaColas();
    }
    void TearDown() override {
        if (c) c->QuitaBicho();
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    void Crea(const char* texto) {
        c = std::make_unique<ComporEscondite>();
        ASSERT_EQ(c->Init(Nodo(texto)), 0);
        ASSERT_EQ(c->SetBicho(&arbusto), 0);
        c->PostInit();
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    std::unique_ptr<TablaSectores> tabla;
    ColisionCilindro cilindro;
    Bicho arbusto{"ARBUSTO"}, uno{"UNO"}, dos{"DOS"};
    std::unique_ptr<ComporEscondite> c;
};

// Uses EXPECT because gtest's ASSERT macros need a function that returns void; after a failed save
// the bytes written so far are still returned.
std::vector<uint8_t> Graba(Compor& c) {
    StreamGrabacionEscritura w(64, 64);
    EXPECT_EQ(c.Serializa(1, &w), 0);
    return BytesEscritos(w);
}

} // namespace

TEST_F(Escondites, CapacidadYSoloCanijos) {
    struct Caso {
        const char* nombre;
        const char* texto;
        // Set before the entry, which checks them: bit 0x400 is what lets dos past SOLO_CANIJOS,
        // while uno without it is refused although two would fit.
        uint32_t estadoUno, estadoDos;
        bool entraUno, entraDos;
    } casos[] = {
        {"cabe uno por defecto", "[ ]", 0, 0, true, false},
        {"caben dos", "[ .CUANTOS_CABEN 2 ]", 0, 0, true, true},
        {"solo canijos rechaza al normal", "[ .SOLO_CANIJOS 1 .CUANTOS_CABEN 2 ]", 0, 0x400, false, true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        Crea(k.texto);
        uno.flagsEstado = k.estadoUno, dos.flagsEstado = k.estadoDos;
        c->Mensaje(ComporEscondite::EV_ENTRA, reinterpret_cast<intptr_t>(&uno));
        c->Mensaje(ComporEscondite::EV_ENTRA, reinterpret_cast<intptr_t>(&dos));
        EXPECT_EQ(c->GetGestor().Contiene(&uno), k.entraUno);
        EXPECT_EQ(c->GetGestor().Contiene(&dos), k.entraDos);
        EXPECT_EQ(c->GetDatos().ocupantes, int32_t(k.entraUno) + int32_t(k.entraDos));
        // Both are told to leave, even one that was refused, and the count must end at 0, not
        // below.
        for (Bicho* b : {&uno, &dos}) {
            SalidaEscondite s{b, 0, PosMundo{50, 50, 0, b->poligono}};
            c->Mensaje(ComporEscondite::EV_SALE_EN, reinterpret_cast<intptr_t>(&s));
        }
        EXPECT_EQ(c->GetDatos().ocupantes, 0);
        c->QuitaBicho();
    }
}

TEST_F(Escondites, DentroSeOcultaYSaleConSusListas) {
    Crea("[ ]");
    c->Mensaje(ComporEscondite::EV_ENTRA, reinterpret_cast<intptr_t>(&uno));
    mundo.AplicaColas();
    EXPECT_EQ(uno.contenedor, &arbusto);
    EXPECT_EQ(uno.visible, 0);
    EXPECT_FALSE(uno.listasMundo & LISTA_SELE);
    EXPECT_TRUE(arbusto.listasMundo & LISTA_EJEC);
    uint32_t angulo = uno.angulo;
    SalidaEscondite s{&uno, 0, {}};
    c->Mensaje(ComporEscondite::EV_SALE, reinterpret_cast<intptr_t>(&s));
    mundo.AplicaColas();
    EXPECT_EQ(uno.contenedor, nullptr);
    EXPECT_EQ(uno.visible, 1);
    EXPECT_TRUE(uno.listasMundo & LISTA_SELE);
    EXPECT_EQ(uno.angulo, angulo - 0x80000000u); // out where it stood, turned round
    // No Update has run since the entry, so it is the exit, not the passing of time, that takes
    // the bush off the list.
    EXPECT_FALSE(arbusto.listasMundo & LISTA_EJEC);
}

TEST_F(Escondites, PendienteTreintaTicksLuegoSaleDeLasListas) {
    Crea("[ ]");
    c->Mensaje(ComporEscondite::EV_ENTRA, reinterpret_cast<intptr_t>(&uno));
    // One Update fewer than kTicksPendiente leaves the bush active and the next one ends it. uno
    // is still inside then, so the place goes quiet by time alone, with its occupant.
    for (int t = 1; t < ComporEscondite::kTicksPendiente; t++) {
        c->Update();
        ASSERT_TRUE(c->IsActiva()) << t;
    }
    c->Update();
    mundo.AplicaColas();
    EXPECT_FALSE(c->IsActiva());
    EXPECT_FALSE(arbusto.listasMundo & LISTA_VISI);
}

TEST_F(Escondites, BuscaSitioLibreJuntoAlEscondite) {
    Crea("[ ]");
    PosMundo sitio;
    // Angle 0 looks along +x: the place found is 10.1 from the bush's centre at 100.
    ASSERT_TRUE(c->BuscaSitioLibre(&uno, 0, sitio));
    EXPECT_NEAR(sitio.x, 110.1f, 0.01f);
    EXPECT_NEAR(sitio.y, 100.0f, 0.01f);
    // Facing the floor's edge the search turns until it finds floor.
    arbusto.pos[0] = 195;
    ASSERT_TRUE(c->BuscaSitioLibre(&uno, 0, sitio));
    EXPECT_LT(sitio.x, 200.0f);
    // Nowhere to stand: the search ends after a whole turn with no place.
    arbusto.pos[0] = 500;
    EXPECT_FALSE(c->BuscaSitioLibre(&uno, 0, sitio));
    c->Mensaje(ComporEscondite::EV_ENTRA, reinterpret_cast<intptr_t>(&uno));
    SalidaEscondite s{&uno, 0, {}};
    // When no place is found, EV_SALE_HACIA leaves the occupant in the list; EV_SALE, in contrast,
    // lets it out where it stood.
    c->Mensaje(ComporEscondite::EV_SALE_HACIA, reinterpret_cast<intptr_t>(&s));
    EXPECT_TRUE(c->GetGestor().Contiene(&uno)); // stays inside
}

TEST_F(Escondites, OcupanteAjeno) {
    Crea("[ .CUANTOS_CABEN 2 ]");
    uno.bando = BANDO_ALIADO;
    c->Mensaje(ComporEscondite::EV_ENTRA, reinterpret_cast<intptr_t>(&uno));
    EXPECT_TRUE(Escondite::HayOcupanteAjeno(&arbusto, BANDO_ALEMAN));
    EXPECT_FALSE(Escondite::HayOcupanteAjeno(&arbusto, BANDO_ALIADO));
    uno.flagsEstado |= 0x20; // out of action
    EXPECT_FALSE(Escondite::HayOcupanteAjeno(&arbusto, BANDO_ALEMAN));
    EXPECT_FALSE(Escondite::HayOcupanteAjeno(&uno, BANDO_ALEMAN));
}

TEST_F(Escondites, GuardaCargaYGuardaIgual) {
    Crea("[ .CUANTOS_CABEN 3 .AGACHARSE 1 ]");
    c->Mensaje(ComporEscondite::EV_ENTRA, reinterpret_cast<intptr_t>(&uno));
    c->Mensaje(ComporEscondite::EV_ENTRA, reinterpret_cast<intptr_t>(&dos));
    // One tick passes so that the saved count is kTicksPendiente - 1, which a load that merely
    // reset it would not give.
    c->Update();
    auto bytes = Graba(*c);
    ComporEscondite d;
    auto r = Lector(bytes);
    ASSERT_EQ(d.Serializa(0, r.get()), 0);
    EXPECT_EQ(d.GetDatos().capacidad, 3);
    EXPECT_EQ(d.GetDatos().ocupantes, 2);
    EXPECT_EQ(d.GetDatos().pendientes.size(), 2u);
    EXPECT_EQ(d.GetDatos().pendientes[0].ticks, ComporEscondite::kTicksPendiente - 1);
    EXPECT_TRUE(d.GetGestor().Contiene(&dos));
    // Loading also takes over the bush: its datosTipo now points into d. d is detached below and
    // the pointer set back to c's data, before d is destroyed and TearDown detaches c.
    EXPECT_EQ(arbusto.datosTipo, &d.GetDatos());
    EXPECT_EQ(Graba(d), bytes);
    d.QuitaBicho();
    arbusto.datosTipo = &c->GetDatos();
    // Prefixes of 1, 4, 7 and so on bytes must all fail, and a failed load leaves the behaviour
    // inactive.
    for (size_t n = 1; n < bytes.size(); n += 3) {
        SCOPED_TRACE(n);
        ComporEscondite e;
        auto corto = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(n)));
        EXPECT_EQ(e.Serializa(0, corto.get()), 1);
        EXPECT_FALSE(e.IsActivo());
    }
}

TEST(ListaPasajeros, InactivaEsUnByteYCuentaMentirosaFalla) {
    ListaPasajeros l;
    StreamGrabacionEscritura w(16, 16);
    ASSERT_EQ(l.Serializa(1, &w), 0);
    EXPECT_EQ(BytesEscritos(w), std::vector<uint8_t>{0});
    // Active, no owner (an empty name), then a count far beyond the bytes left.
    std::vector<uint8_t> mala = {1, 1, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0x7f};
    auto r = Lector(mala);
    EXPECT_EQ(l.Serializa(0, r.get()), 1);
    EXPECT_EQ(l.activo, 0);
    EXPECT_TRUE(l.pasajeros.empty());
}

TEST(AnguloPantalla, ApuntaAlPuntoDelMundoBajoElCursor) {
    // A turned and tilted view: the screen point of a world point at the position's height gives
    // back the direction towards it, whatever the view's turn.
    GEProyeccion proyeccion;
    proyeccion.Init(GradosAAngulo(30), GradosAAngulo(40), Vec3{320, 240, 0});
    const float pos[3] = {10, 20, 30};
    struct Caso {
        double grados;
        uint32_t esperado;
    } casos[] = {{0, 0u}, {90, 0x40000000u}, {180, 0x80000000u}, {-90, 0xC0000000u}, {-45, 0xE0000000u}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.grados);
        double r = c.grados * 3.14159265358979323846 / 180.0;
        Vec3 mundo{float(pos[0] + 100 * std::cos(r)), float(pos[1] + 100 * std::sin(r)), pos[2]};
        Vec2 pantalla;
        proyeccion.Proyecta(pantalla, mundo);
        uint32_t a = AnguloHaciaPuntoPantalla(proyeccion, pantalla, pos);
        // Within a hundredth of a degree.
        EXPECT_LE(uint32_t(a - c.esperado) < 0x80000000u ? a - c.esperado : c.esperado - a, 120000u);
    }
}
