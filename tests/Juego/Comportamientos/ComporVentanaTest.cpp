// The window behaviour: what the reference point allows, the clone and its twin links, the landing
// search's limit, the update lists, opening and the saved form.
#include "ConstructorDatos/EscritorGrl.h"
#include "EngineGrafico/GEEfectosParticulas.h"
#include "EngineGrafico/GEEfectosSuelo.h"
#include "EngineGrafico/GEEscena.h"
#include "Juego/Geometria/Cable.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "comun/FicheroMemoria.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "Juego/Volumenes/LinExtru.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Scenario "CALLE": a walkable strip west of x 20, unwalkable floor from 20 to "fin", then walkable
// floor to 200, where the window stands.
std::string Fuente(int fin) {
    // The eight vertices form two rows, 0 to 3 at y 0 and 4 to 7 at y 100, so each polygon takes
    // two neighbours from the first row and the two facing them in the second.
    std::string f = "V 0 0\nV 20 0\nV " + std::to_string(fin) + " 0\nV 200 0\nV 0 100\nV 20 100\nV " +
                    std::to_string(fin) + " 100\nV 200 100\n";
    // The middle polygon has no TRANSITABLE flag. Moving "fin" therefore changes how much
    // unwalkable floor lies east of x 20.
    f += "POLIGONO 0 1 5 4 ALTURA 0 FLAGS TRANSITABLE\nPOLIGONO 1 2 6 5 ALTURA 0\n";
    f += "POLIGONO 2 3 7 6 ALTURA 0 FLAGS TRANSITABLE\n";
    return f;
}

// Fixture with a window at (150, 50) and a Bicho that approaches it. A test builds the behaviour
// from script text with Crea and may first change the floor with Mapa. The world, the Bichos and
// the cylinder are members here, while the clones belong to the world and are deleted through its
// queue.
class Ventana : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        // The scenario name has to be known before any script text is read, since .ESC CALLE is
        // resolved by name.
        mundo.nombresEscenarios = {"CALLE"};
        Mapa(70);
        ventana.pos[0] = 150, ventana.pos[1] = 50;
        ventana.volumen = &cilindro;
        // Height 30, then radius 8.
        cilindro.Set(30, 8);
        RegistraBichos(mundo, {&ventana, &comando});
    }
    // The behaviour is detached while the window, its twin and the floor still exist. The clones
    // go next, and the sector table is unhooked only after them, as they hold polygons from it.
    void TearDown() override {
        if (compor) compor->QuitaBicho();
        ventana.compor = nullptr;
        ventana.volumen = nullptr;
        compor.reset();
        // The clones made, even those a test has since unlinked from their window.
        for (Bicho* c : clones) mundo.AddBichoABorrar(c);
        mundo.BorraBichosPendientes();
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // The world's pointer is cleared first because assigning to tabla destroys the old table. The
    // window's polygon belonged to that table, so it must be looked up again in the new one.
    void Mapa(int fin) {
        mundo.tablaSectores = nullptr;
        tabla = CargaFuenteSector(Fuente(fin));
        ASSERT_TRUE(tabla);
        mundo.tablaSectores = tabla.get();
        ventana.poligono = tabla->GetSector(0)->FindPoligono(150, 50);
    }
    // Runs the stages in the order the behaviour needs: read the script, attach, PostInit, then
    // apply the world's queues. The clone, if there is one, is noted for TearDown. Replacing
    // compor destroys the previous behaviour, so a test that calls this twice detaches the old one
    // first. A failed ASSERT here leaves only this helper, not the test.
    void Crea(const std::string& texto) {
        compor = std::make_unique<ComporVentana>();
        ASSERT_EQ(compor->Init(Nodo(texto.c_str())), 0);
        ASSERT_EQ(ventana.SetComportamiento(compor.get()), 0);
        compor->PostInit();
        mundo.AplicaColas();
        if (Bicho* c = Clon()) clones.push_back(c);
    }
    // Null before Crea and for a window without a twin.
    Bicho* Clon() const { return compor ? compor->GetBichoPareja() : nullptr; }

    Mundo mundo;
    Mundo* anterior = nullptr;
    std::unique_ptr<TablaSectores> tabla;
    ColisionCilindro cilindro;
    Bicho ventana{"VE_CALLE_01"}, comando{"COMANDO"};
    std::unique_ptr<ComporVentana> compor;
    // Raw pointers that this list does not own; they let TearDown reach a clone even when its
    // window no longer points to it.
    std::vector<Bicho*> clones;
};

// The reference point (10, 50) lies on the walkable western strip. The text is a fragment: each
// test adds the brackets and further keys around it.
constexpr const char* kPos = ".POS [ .XYZ ( 10 50 0 ) .ESC CALLE ] ";

// Serializa takes 1 to write and 0 to read.
std::vector<uint8_t> Graba(ComporVentana& c) {
    StreamGrabacionEscritura w(64, 64);
    EXPECT_EQ(c.Serializa(1, &w), 0);
    return BytesEscritos(w);
}

} // namespace

// Each case changes one condition from the first one, which allows both. Looking needs a reference
// point on some polygon, walkable or not; sneaking in also needs that polygon to be walkable, and
// .PASA. For example, x 30 lies between 20 and 70 on the unwalkable floor, so .MIRA holds and
// .COLARSE is dropped.
TEST_F(Ventana, ElPuntoDeReferenciaDecideMirarYColarse) {
    struct Caso {
        const char* nombre;
        std::string texto;
        bool mira, colarse;
    };
    const Caso casos[] = {
        {"sobre suelo transitable", std::string("[ ") + kPos + ".MIRA 1 .PASA 1 .COLARSE 1 ]", true, true},
        {"sin POS", "[ .MIRA 1 .PASA 1 .COLARSE 1 ]", false, false},
        {"sobre suelo no transitable", "[ .POS [ .XYZ ( 30 50 0 ) .ESC CALLE ] .MIRA 1 .PASA 1 .COLARSE 1 ]", true,
         false},
        {"fuera de todo poligono", "[ .POS [ .XYZ ( 10 50 0 ) .ESC NINGUNO ] .MIRA 1 .PASA 1 .COLARSE 1 ]", false,
         false},
        {"colarse sin pasar", std::string("[ ") + kPos + ".COLARSE 1 ]", false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Crea(c.texto);
        EXPECT_EQ((compor->GetDatos().flags & DatosVentana::MIRA) != 0, c.mira);
        // The looking option is mirrored as a bit on the window's Bicho, so the data and the Bicho
        // must agree.
        EXPECT_EQ((ventana.flagsB & 0x8) != 0, c.mira);
        EXPECT_EQ(compor->GetDatos().colarse != 0, c.colarse);
        EXPECT_EQ(ventana.tipo, 1u);
        // The Bicho points straight into the behaviour's own data. That is why detaching must
        // clear the pointer, as checked below.
        EXPECT_EQ(ventana.datosTipo, &compor->GetDatos());
        // Others' senses know it for a window by its kind mask.
        EXPECT_EQ(ventana.flagsVisibilidad & 0x40, 0x40u);
        compor->QuitaBicho();
        EXPECT_EQ(ventana.datosTipo, nullptr);
        EXPECT_EQ(ventana.flagsVisibilidad & 0x40, 0u);
    }
}

// With .SALTA and no target in the script, the jump takes the reference point and its polygon. The
// polygons can be compared by address because both come from the same table.
TEST_F(Ventana, SaltoSinDestinoCaeEnElPuntoDeReferencia) {
    Crea(std::string("[ ") + kPos + ".SALTA 1 ]");
    const DatosVentana& d = compor->GetDatos();
    EXPECT_EQ(d.salto.x, 10.0f);
    EXPECT_EQ(d.salto.y, 50.0f);
    EXPECT_EQ(d.salto.poligono, tabla->GetSector(0)->FindPoligono(10, 50));
    EXPECT_EQ(compor->GetTipoSalida(), 1);
}

TEST_F(Ventana, BusquedaDeAterrizajeNoPasaDeCuarentaUnidades) {
    // The search starts 38.5 units out, at x 48.5, and walks east over the unwalkable floor.
    struct Caso {
        int fin;
        bool encuentra;
        float xMin, xMax;
    };
    // The range for x allows for the search's step: starting at 48.5 with the edge at 70, it may
    // stop up to 1.5 units past that edge.
    const Caso casos[] = {
        {30, true, 48.5f, 48.6f}, // already on walkable floor
        {70, true, 70.0f, 71.5f}, // 21.5 units of unwalkable floor
        {88, true, 88.0f, 89.5f}, // 39.5: just inside the limit
        {120, false, 0, 0},       // 71.5: too far
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fin);
        // The floor must be in place before Crea, since the landing is looked for while the
        // behaviour is built. The previous behaviour is already detached, so nothing in use keeps
        // a polygon of the old table.
        Mapa(c.fin);
        Crea(std::string("[ ") + kPos + ".SALTA 1 ]");
        const DatosVentana& d = compor->GetDatos();
        EXPECT_EQ((d.flags & DatosVentana::ATERRIZAJE) != 0, c.encuentra);
        if (c.encuentra) {
            EXPECT_GE(d.aterrizaje.x, c.xMin);
            EXPECT_LE(d.aterrizaje.x, c.xMax);
            ASSERT_NE(d.aterrizaje.poligono, nullptr);
            EXPECT_TRUE(d.aterrizaje.poligono->IsTransitable());
        }
        compor->QuitaBicho();
    }
}

TEST_F(Ventana, ElClonEsGemeloYLlevaLasOpcionesDeClon) {
    // Angles are 32-bit fractions of a turn: 0x40000000 is 90 degrees and 0x80000000 is 180. The
    // .ANGULO 180 of the script thus becomes the clone's heading.
    ventana.angulo = 0x40000000u;
    Crea(std::string("[ ") + kPos +
         ".ANGULO 180 .MARCO_VENTANA [ .MARCO_P1 ( 5 40 0 ) .MARCO_P2 ( 5 60 0 ) .ALTURA_MARCO 20 ] "
         ".MIRA 1 .PASA 1 .COLARSE 1 .CLONAR 1 .SE_PUEDE_MIRAR_DESDE_CLON 1 "
         ".CLON_PUEDE_COLGAR_GANCHO 1 .MEJOR_ANGULO_CLON 90 ]");
    Bicho* c = Clon();
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->GetNombreToken(), "C_VE_CALLE_01");
    ASSERT_NE(c->GetComportamiento(), nullptr);
    // The link runs both ways: the window's twin is the clone and the clone's twin is the window.
    EXPECT_EQ(c->GetComportamiento()->GetBichoPareja(), &ventana);
    auto* v = dynamic_cast<ComporVentana*>(c->GetComportamiento());
    ASSERT_NE(v, nullptr);
    const DatosVentana& d = v->GetDatos();
    // The clone stands at the reference point and looks back at the window.
    EXPECT_EQ(c->pos[0], 10.0f);
    EXPECT_EQ(c->poligono, tabla->GetSector(0)->FindPoligono(10, 50));
    EXPECT_EQ(c->angulo, 0x80000000u);
    // The roles are swapped in the clone's data: its reference point and angle are the window's
    // own place and heading.
    EXPECT_EQ(d.pos[0], 150.0f);
    EXPECT_EQ(d.angulo, 0x40000000u);
    EXPECT_EQ(d.descrita, 0);
    // The window itself has .COLARSE 1. The clone does not inherit it, because its permissions
    // come from the keys that name the clone.
    EXPECT_EQ(d.colarse, 0); // PUEDEN_COLARSE_DESDE_CLON absent
    EXPECT_NE(d.flags & DatosVentana::MIRA, 0);
    EXPECT_EQ(d.mejorAngulo, 0x40000000u);
    EXPECT_TRUE(v->HasClon());
    EXPECT_EQ(c->tipo, 1u);
    EXPECT_NE(c->listasMundo & LISTA_SELE, 0);
    // Opening one opens both; closing likewise.
    compor->Abre();
    // Opened through the window and closed through the clone, so the state is shown to pass in
    // both directions.
    EXPECT_TRUE(v->IsAbierta());
    EXPECT_EQ(d.abierta, 1);
    v->Cierra();
    EXPECT_FALSE(compor->IsAbierta());
}

// Two separate reasons keep the window in the visible and update lists: somebody approaching,
// which runs out by itself, and being interesting, which lasts until it is withdrawn.
TEST_F(Ventana, EntraEnListasMientrasAlguienSeAcercaOEsInteresante) {
    Crea(std::string("[ ") + kPos + "]");
    compor->Mensaje(ComporVentana::EV_APROXIMA, reinterpret_cast<intptr_t>(&comando));
    // A repeated approach by the same Bicho must not add a second entry.
    compor->Mensaje(ComporVentana::EV_APROXIMA, reinterpret_cast<intptr_t>(&comando));
    // Changes to the lists are queued, so the Bicho's list bits are read only after the queues
    // have been applied.
    mundo.AplicaColas();
    EXPECT_EQ(compor->GetNumAproximaciones(), 1);
    EXPECT_EQ(ventana.listasMundo & (LISTA_VISI | LISTA_EJEC), LISTA_VISI | LISTA_EJEC);
    int t = 0;
    // The cap of 100 ends the loop even if the window never leaves the lists; the comparison with
    // kTicksAproximacion then fails.
    while (compor->EnListas() && t < 100) {
        compor->Update();
        t++;
    }
    mundo.AplicaColas();
    EXPECT_EQ(t, ComporVentana::kTicksAproximacion);
    EXPECT_EQ(ventana.listasMundo & (LISTA_VISI | LISTA_EJEC), 0);
    EXPECT_TRUE(compor->GetDatos().aproximandose.empty());

    // Interesting: 20 ticks without a parameter table, then the bit goes; a withdrawal leaves.
    compor->Mensaje(ComporVentana::EV_INTERESANTE, 0);
    EXPECT_NE(ventana.flagsControl2 & 0x10, 0u);
    // One update short of the full time the bit must still be set, and the next one clears it.
    // This pins the countdown to the exact tick.
    for (int i = 0; i < ComporVentana::kTicksInteresantePorDefecto - 1; i++) compor->Update();
    EXPECT_NE(ventana.flagsControl2 & 0x10, 0u);
    compor->Update();
    EXPECT_EQ(ventana.flagsControl2 & 0x10, 0u);
    // Losing the bit does not take the window out of the lists. That needs the withdrawal message
    // and one more Update.
    EXPECT_TRUE(compor->EnListas());
    compor->Mensaje(ComporVentana::EV_NO_INTERESANTE, 0);
    compor->Update();
    EXPECT_FALSE(compor->EnListas());
}

TEST_F(Ventana, GuardaCargaYGuardaIgual) {
    Crea(std::string("[ ") + kPos + ".SALTA 1 .CABLE CUERDA_1 .MIRA 1 .PASA 1 .SOLO_CANIJOS 1 ]");
    compor->Mensaje(ComporVentana::EV_APROXIMA, reinterpret_cast<intptr_t>(&comando));
    compor->Mensaje(ComporVentana::EV_INTERESANTE, 0);
    // One update makes the countdown differ from its setting, so the two words checked below could
    // not be swapped unnoticed.
    compor->Update();
    auto bytes = Graba(*compor);
    // After the active byte and the owner: the cable name opens the 164-byte block, whose last
    // words are the countdown, its setting and the clone's angle.
    size_t o = 0;
    // The block is found by its opening name, so this test does not depend on how long the owner's
    // reference before it is.
    for (size_t i = 0; i + 8 < bytes.size(); i++)
        if (std::memcmp(&bytes[i], "CUERDA_1", 8) == 0) {
            o = i;
            break;
        }
    // Zero can stand for "not found" because the active byte comes first, so the name never starts
    // at offset 0.
    ASSERT_NE(o, 0u);
    int32_t v = 0;
    // The offset need not be a multiple of four, so the word is copied out instead of read through
    // a cast pointer. Offsets 152, 156 and 160 are the last three words of 164 bytes.
    std::memcpy(&v, &bytes[o + 152], 4);
    EXPECT_EQ(v, ComporVentana::kTicksInteresantePorDefecto - 1);
    std::memcpy(&v, &bytes[o + 156], 4);
    EXPECT_EQ(v, ComporVentana::kTicksInteresantePorDefecto);
    // The first word after the block is the number of approach entries.
    std::memcpy(&v, &bytes[o + ComporVentana::kBytesBloque], 4);
    EXPECT_EQ(v, 1); // one approach entry

    ComporVentana d;
    auto r = Lector(bytes);
    ASSERT_EQ(d.Serializa(0, r.get()), 0);
    EXPECT_EQ(d.GetBicho(), &ventana);
    EXPECT_EQ(d.GetNumAproximaciones(), 1);
    EXPECT_EQ(d.GetDatos().soloCanijos, 1);
    EXPECT_EQ(d.GetDatos().aterrizaje.poligono, compor->GetDatos().aterrizaje.poligono);
    // Saving the loaded copy must give the same bytes, which also covers fields that are not
    // compared one by one.
    EXPECT_EQ(Graba(d), bytes);
    // The loaded copy has the window as its owner too, so it is detached before it goes out of
    // scope.
    d.QuitaBicho();
}

TEST_F(Ventana, CargaCortadaOMentirosaFallaLimpia) {
    Crea(std::string("[ ") + kPos + ".SALTA 1 ]");
    compor->Mensaje(ComporVentana::EV_APROXIMA, reinterpret_cast<intptr_t>(&comando));
    auto bytes = Graba(*compor);
    // A step of 5 over 4-byte words moves the cut through the words: lengths 1, 6, 11 and 16 leave
    // remainders 1, 2, 3 and 0. Each cut block must be refused and leave the behaviour inactive.
    for (size_t n = 1; n < bytes.size(); n += 5) {
        SCOPED_TRACE(n);
        ComporVentana d;
        auto r = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(n)));
        EXPECT_EQ(d.Serializa(0, r.get()), 1);
        EXPECT_FALSE(d.IsActivo());
    }
    // Puts a huge value at each offset in turn, whether it hits a count, a length or a plain
    // number. The result is not checked, as a plain number may well be accepted. What is asked is
    // that the load returns and that detaching works after success or failure alike.
    for (size_t i = 0; i + 4 <= bytes.size(); i++) {
        std::vector<uint8_t> mala = bytes;
        int32_t enorme = 0x7fffffff;
        std::memcpy(&mala[i], &enorme, 4);
        ComporVentana d;
        auto r = Lector(mala);
        d.Serializa(0, r.get());
        d.QuitaBicho();
    }
}

TEST_F(Ventana, LaExplosionLanzaSusEfectosJuntoALaGemela) {
    // A scene and the effect images for the explosion effects.
    GestorEscenarios escenarios;
    escenarios.escenarios = std::make_unique<Escenario[]>(1);
    escenarios.numEscenarios = 1;
    escenarios.escenarios[0].escena = std::make_unique<GEEscena>();
    ASSERT_EQ(escenarios.escenarios[0].escena->CreaVacia(1, 1), 0);
    escenarios.escenarios[0].tipo = Escenario::TIPO_3D;
    GELibreriaGrafica libreria;
    FicheroMemoria fx(GrlEfectosDemo());
    ASSERT_EQ(libreria.CargaDeStream(&fx), 0);
    // The effects library is a global pointer to a local object here, so it has to be cleared
    // before the test ends.
    SetLibreriaEfectos(&libreria);
    // A height other than zero shows that the effect is raised from the twin's own z: beside the
    // window it is expected at 3 + 55 = 58.
    ventana.pos[2] = 3;
    Crea(std::string("[ ") + kPos + ".CLONAR 1 ]");
    // The scenes only now: the window finds its scenario by the world's names.
    mundo.gestorEscenarios = &escenarios;
    Bicho* clon = Clon();
    ASSERT_NE(clon, nullptr);
    auto* compClon = dynamic_cast<ComporVentana*>(clon->GetComportamiento());
    ASSERT_NE(compClon, nullptr);
    struct Caso {
        const char* nombre;
        bool desdeClon;
        int32_t tipo;
        const Bicho* junto; // null: no effect
        float altura;
    } casos[] = {
        {"la ventana: junto al clon", false, ComporVentana::kImpactoExplosion, clon, 10},
        {"el clon: junto a la ventana", true, ComporVentana::kImpactoExplosion, &ventana, 55},
        {"un disparo no", false, 1, nullptr, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The message only points to the template, so both are locals that live until Mensaje has
        // returned.
        PlantillaOrden plantilla;
        plantilla.Set(c.tipo);
        MensajeImpacto m;
        m.plantilla = &plantilla;
        (c.desdeClon ? compClon : compor.get())->Mensaje(ComporVentana::EV_IMPACTO, reinterpret_cast<intptr_t>(&m));
        if (!c.junto) {
            EXPECT_TRUE(mundo.efectos.IsVacia());
            continue;
        }
        // The scorched soil and its flash, the first at the point.
        ASSERT_EQ(mundo.efectos.GetNumElementos(), 2);
        // The cast checks both the kind of the first effect and the order in which the two were
        // added.
        auto* e = dynamic_cast<GEEfectoSueloNombrado*>(mundo.efectos.GetPrimero());
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->posicion.x, c.junto->pos[0]);
        EXPECT_EQ(e->posicion.z, c.junto->pos[2] + c.altura);
        // Emptied after each explosion, so that the next case counts from zero and the shot can
        // expect an empty list.
        mundo.BorraEfectos();
    }
    // Without a twin nothing happens.
    compor->GetDatos().gemela = nullptr;
    PlantillaOrden plantilla;
    plantilla.Set(ComporVentana::kImpactoExplosion);
    MensajeImpacto m;
    m.plantilla = &plantilla;
    compor->Mensaje(ComporVentana::EV_IMPACTO, reinterpret_cast<intptr_t>(&m));
    EXPECT_TRUE(mundo.efectos.IsVacia());
    // The link is put back so that TearDown detaches the window with its twin as before.
    compor->GetDatos().gemela = clon;
    mundo.BorraEfectos();
    // The world outlives this test's local scenes, so it must not keep pointing to them.
    mundo.gestorEscenarios = nullptr;
    SetLibreriaEfectos(nullptr);
}

// The frame's centre is at y 50, and a level cable is taken right there. The foot equals the
// hanging point unless the cable lies a little under the floor: at z -10 the foot is raised to 0,
// while at -50 it is left where it is. The sloping cable is taken at y 60.05, with its foot lower
// down the same slope.
TEST_F(Ventana, ElCableSeTomaBajoElCentroDelMarcoYSuPieNoQuedaBajoElSuelo) {
    struct Caso {
        const char* nombre;
        const char* nodos;
        float colgado[3];
        float pie[3];
    } casos[] = {
        {"horizontal", "[ .POS ( 5 0 30 ) ] [ .POS ( 5 100 30 ) ]", {5, 50, 30}, {5, 50, 30}},
        {"en pendiente", "[ .POS ( 5 0 0 ) ] [ .POS ( 5 100 100 ) ]", {5, 60.05f, 60.05f}, {5, 52.855f, 52.855f}},
        {"bajo el suelo, cerca", "[ .POS ( 5 0 -10 ) ] [ .POS ( 5 100 -10 ) ]", {5, 50, -10}, {5, 50, 0}},
        {"bajo el suelo, lejos", "[ .POS ( 5 0 -50 ) ] [ .POS ( 5 100 -50 ) ]", {5, 50, -50}, {5, 50, -50}},
    };
    Crea(std::string("[ ") + kPos +
         ".MARCO_VENTANA [ .MARCO_P1 ( 5 40 100 ) .MARCO_P2 ( 5 60 100 ) .ALTURA_MARCO 20 ] ]");
    EXPECT_EQ(compor->GetDatos().idCable, -1);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto cable = std::make_unique<Cable>();
        ASSERT_EQ(cable->Load(Nodo((std::string("[ .ESC CALLE .TOKEN CB .NODOS ( ") + c.nodos + " ) ]").c_str())), 0);
        ASSERT_TRUE(cable->IsCargado());
        // The empty first slot puts the cable at index 1, so the stored index cannot be mistaken
        // for a zero left by default.
        mundo.cables.push_back(nullptr);
        mundo.cables.push_back(cable.get());
        compor->AsignaCable(cable.get());
        // The cable dies at the end of this round, so the world must forget it. Emptying the list
        // also makes the next cable land at index 1 again.
        mundo.cables.clear();
        const DatosVentana& d = compor->GetDatos();
        EXPECT_EQ(d.idCable, 1);
        for (int i = 0; i < 3; i++) {
            EXPECT_NEAR(d.puntoCable[i], c.colgado[i], 0.01) << i;
            EXPECT_NEAR(d.pieCable[i], c.pie[i], 0.01) << i;
        }
    }
}

TEST_F(Ventana, PuntoDelanteDelSaltoPideSaltador) {
    Crea(std::string("[ ") + kPos + ".SALTA 1 .XYZ_EMPIEZA_SALTO ( 60 50 0 ) ]");
    PosMundo p, salto;
    uint32_t angulo = 0, anguloSalto = 0;
    EXPECT_FALSE(compor->GetPuntoDelante(nullptr, p, angulo));
    ASSERT_TRUE(compor->GetPuntoDelante(&comando, p, angulo));
    // Gives the jump start and its heading, against which the point in front is compared.
    ASSERT_TRUE(compor->GetPuntoSalto(salto, anguloSalto));
    // Without animation points the jumper reaches no farther than the jump start.
    EXPECT_EQ(angulo, ventana.angulo + 0x80000000u);
    // Both headings are the window's plus half a turn. Unsigned addition wraps at a full turn, so
    // this holds for any window angle.
    EXPECT_EQ(angulo, anguloSalto);
    EXPECT_EQ(p.x, salto.x);
    EXPECT_EQ(p.poligono, salto.poligono);
}

// The clone takes the window's cylinder; a window without a volume leaves nothing in the way of
// those who walk to the clone's own place, the foot of a hook's rope hung from it.
TEST_F(Ventana, ElClonTomaElVolumenDeLaVentana) {
    const std::string texto = std::string("[ ") + kPos + ".CLONAR 1 .CLON_PUEDE_COLGAR_GANCHO 1 ]";
    Crea(texto);
    Bicho* c = Clon();
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->volumen, nullptr);
    EXPECT_EQ(c->volumen->GetTipo(), VolColision::kCilindro);
    EXPECT_FLOAT_EQ(c->volumen->GetRadio(), 8.0f);
    EXPECT_FLOAT_EQ(c->volumen->GetAltura(), 30.0f);
    compor->QuitaBicho();
    ventana.compor = nullptr;
    // The second window is built without a volume. The first clone stays in the list for TearDown,
    // and the new one is added to it.
    ventana.volumen = nullptr;
    Crea(texto);
    c = Clon();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->volumen, nullptr);
}

// The selection zone is worked out from the clone at (10, 50). Half the 20-unit frame gives 10 on
// each side, and dz is the frame's height above the clone. Facing the frame, the distance is 10 -
// 5 = 5. In the second case the nearest point is the end (5, 60), so it is the root of 5 * 5 + 10
// * 10, or 11.1803; it is negative because the frame's points run the other way and leave the
// clone on the other side of their line.
TEST_F(Ventana, ZonaDelClonEsElMarcoVistoDesdeElClon) {
    struct Caso {
        const char* nombre;
        const char* marco;
        float ancho, dz, atras;
    } casos[] = {
        {"frente al marco", ".MARCO_P1 ( 5 40 30 ) .MARCO_P2 ( 5 60 30 )", 10, 30, 5},
        {"fuera del tramo, al otro lado", ".MARCO_P1 ( 5 80 0 ) .MARCO_P2 ( 5 60 0 )", 10, 0, -11.1803f},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Crea(std::string("[ ") + kPos + ".MARCO_VENTANA [ " + c.marco + " .ALTURA_MARCO 25 ] .CLONAR 1 ]");
        Bicho* clon = Clon();
        ASSERT_NE(clon, nullptr);
        auto* z = dynamic_cast<LinExtru*>(clon->zonaSeleccion);
        ASSERT_NE(z, nullptr);
        EXPECT_EQ(z->alto, 25.0f);
        EXPECT_NEAR(z->anchoDer, c.ancho, 1e-4);
        EXPECT_NEAR(z->anchoIzq, c.ancho, 1e-4);
        EXPECT_NEAR(z->desplZ, c.dz, 1e-4);
        EXPECT_NEAR(z->desplAtras, c.atras, 1e-3);
        EXPECT_EQ(z->angulo, clon->angulo);
        EXPECT_EQ(z->ocultarInvertido, 1);
        EXPECT_EQ(z->pos[0], clon->pos[0]);
        compor->QuitaBicho();
        ventana.compor = nullptr;
        compor.reset();
        // The clone is deleted here, before the next round, so it must leave the list first or
        // TearDown would queue a dead pointer.
        std::erase(clones, clon);
        mundo.AddBichoABorrar(clon);
        mundo.BorraBichosPendientes();
    }
}
