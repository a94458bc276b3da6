// Ground effects, named sprite effects, the explosion and the burst, over a small effects library.
#include "ConstructorDatos/EscritorGrl.h"
#include "EngineGrafico/AzarEfectos.h"
#include "EngineGrafico/GEEfectoNombrado.h"
#include "EngineGrafico/GEEfectosParticulas.h"
#include "EngineGrafico/GEEfectosSuelo.h"
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEObjetoEfecto.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "comun/FicherosTemporales.h"
#include "ConstructorDatos/Ordenes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Tests short-lived scene effects by creating them, stepping them one tick at a time and checking
// the scene's object lists and the image each sprite shows. Each test first builds a
// LibreriaEfectos with just the image names it wants, which writes a small GRL file, loads it and
// installs it as the effects library. That pointer is shared, so the library must be in place
// before an effect is created, and only one should be live at a time. Creation returns 0 on
// success and 1 when a needed image is missing.
ImagenGrl Cuadro(const std::string& nombre) {
    ImagenGrl im;
    im.nombre = nombre;
    im.paleta = 0;
    im.ancho = im.alto = 4;
    im.puntoX = im.puntoY = 2;
    im.indices.assign(16, 5);
    return im;
}

// A library of the named images, set as the effects library while it lives.
class LibreriaEfectos {
public:
    // The images go through a real file: EscribeGrl builds the bytes with one 768-byte palette,
    // they are written to the temporary directory, and Carga reads them back by bare name.
    explicit LibreriaEfectos(const std::vector<std::string>& nombres) {
        std::vector<ImagenGrl> imgs;
        for (const std::string& n : nombres) imgs.push_back(Cuadro(n));
        std::vector<uint8_t> b = EscribeGrl({{"p", std::vector<uint8_t>(768, 100)}}, imgs);
        EXPECT_TRUE(EscribeFicheroDatos(tmp_.Dir() / "FX.GRL", b.data(), b.size()));
        EXPECT_EQ(lib.Carga("FX.GRL"), 0);
        SetLibreriaEfectos(&lib);
    }
    // Clears the shared pointer while lib still exists, since members are destroyed after this
    // body. It does so unconditionally, so a library that outlived a newer one would unset the
    // newer one too.
    ~LibreriaEfectos() { SetLibreriaEfectos(nullptr); }
    GELibreriaGrafica lib;

private:
    FicherosTemporales tmp_;
};

// Eleven names: the bare Smoke, then Smoke01 to Smoke10. Numbers below 10 get a leading zero, so i
// = 9 gives Smoke09.
std::vector<std::string> Humo() {
    std::vector<std::string> v = {"Smoke"};
    for (int i = 1; i <= 10; i++) v.push_back(i < 10 ? "Smoke0" + std::to_string(i) : "Smoke10");
    return v;
}

std::vector<std::string> Con(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

int32_t Objetos(GEEscena& e, int lista) { return e.GetLista(lista).GetNumElementos(); }

// Adds up only the two lists an explosion can go to, TIPO0 when additive and TIPO1 otherwise; an
// object in another list would not be seen here.
int32_t TodosLosObjetos(GEEscena& e) { return Objetos(e, GEEscena::LISTA_TIPO0) + Objetos(e, GEEscena::LISTA_TIPO1); }

// What an explosion needs besides the smoke: two ground images and three frames, matching the base
// name Boom and the count 3 given to Crea.
const std::vector<std::string> kExplosion = {"GrndEllip160", "GrndFlash160", "Boom01", "Boom02", "Boom03"};

} // namespace

TEST(GEEfectosSuelo, NombradoDeCincoImagenes) {
    LibreriaEfectos l({"Chof01", "Chof02", "Chof03", "Chof04", "Chof05", "Otro"});
    GEEscena e;
    GEEfectoSueloNombrado s;
    EXPECT_EQ(s.Crea(&e, Vec3{}, "Nada", 10.0f, DIBUJO_SUMA), 1);
    ASSERT_EQ(s.Crea(&e, Vec3{}, "Chof", 10.0f, DIBUJO_SUMA), 0);
    ASSERT_NE(s.objeto, nullptr);
    auto* sprite = dynamic_cast<GEObjetoEfecto*>(s.objeto->GetObjeto(0));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->imagen, nullptr) << "nothing before the first update";
    // The first image lasts one update and each of the other four lasts two: 1 + 4 * 2 = 9
    // entries. The tenth update ends the effect and takes its object out of the scene.
    const char* esperadas[] = {"Chof01", "Chof02", "Chof02", "Chof03", "Chof03",
                               "Chof04", "Chof04", "Chof05", "Chof05"};
    for (const char* n : esperadas) {
        SCOPED_TRACE(n);
        s.Update();
        ASSERT_TRUE(s.IsActivo());
        EXPECT_EQ(sprite->imagen, l.lib.GetBitmap(n));
    }
    s.Update();
    EXPECT_FALSE(s.IsActivo());
    EXPECT_EQ(Objetos(e, GEEscena::LISTA_TIPO0), 0);
}

TEST(GEEfectosSuelo, SueloRecorreSusImagenes) {
    LibreriaEfectos l({"a", "b", "c", "d", "e", "f", "g", "h"});
    GEEscena e;
    GEEfectoSuelo s;
    // The eight images have indices 0 to 7, so 8 is just past the end.
    EXPECT_EQ(s.Crea(&e, Vec3{}, 5.0f, &l.lib, 8, 8, DIBUJO_SUMA, 1.0f), 1) << "first image outside";
    ASSERT_EQ(s.Crea(&e, Vec3{}, 5.0f, &l.lib, 0, 8, DIBUJO_SUMA, 1.0f), 0);
    auto* sprite = dynamic_cast<GEObjetoEfecto*>(s.objeto->GetObjeto(0));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->imagen, l.lib.GetBitmapIndice(0));
    // Crea already shows image 0 and the first update shows it again, so update i + 1 shows image
    // i. The seventh shows image 6 and the eighth ends the effect.
    for (int32_t i = 0; i < 7; i++) {
        s.Update();
        EXPECT_EQ(sprite->imagen, l.lib.GetBitmapIndice(i));
    }
    s.Update();
    EXPECT_EQ(s.escena, nullptr);
    EXPECT_EQ(Objetos(e, GEEscena::LISTA_TIPO0), 0);
}

TEST(GEEfectosSuelo, ExplosionPideSusImagenes) {
    struct Caso {
        const char* nombre;
        std::vector<std::string> imagenes;
        int resultado;
    };
    // Each failing row lacks a different need: the smoke sequence, the last of the three Boom
    // frames, or the ground flash. The complete row has no Resto images and still succeeds, so
    // those are optional.
    const Caso casos[] = {
        {"completa", Con(Humo(), kExplosion), 0},
        {"sin Smoke10", Con({"Smoke", "Smoke01"}, kExplosion), 1},
        {"sin ultimo cuadro", Con(Humo(), {"GrndEllip160", "GrndFlash160", "Boom01", "Boom02"}), 1},
        {"sin destello", Con(Humo(), {"GrndEllip160", "Boom01", "Boom02", "Boom03"}), 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Declared in this order so that the effect is destroyed first, then the scene, then the
        // library that supplied the images.
        LibreriaEfectos l(c.imagenes);
        GEEscena e;
        GEEfectoExplosion x;
        EXPECT_EQ(x.Crea(&e, Vec3{}, 2, "Resto", 0, "Boom", 3, false), c.resultado);
        // A refused creation must leave nothing behind in the scene; a successful one adds a
        // single object, even with two pieces asked for.
        EXPECT_EQ(TodosLosObjetos(e), c.resultado ? 0 : 1);
        EXPECT_EQ(x.IsActivo(), c.resultado == 0);
    }
}

TEST(GEEfectosSuelo, ExplosionAditivaVaALaListaCero) {
    LibreriaEfectos l(Con(Humo(), kExplosion));
    for (bool aditiva : {true, false}) {
        SCOPED_TRACE(aditiva);
        GEEscena e;
        GEEfectoExplosion x;
        ASSERT_EQ(x.Crea(&e, Vec3{}, 0, "Resto", 0, "Boom", 3, aditiva), 0);
        EXPECT_EQ(Objetos(e, GEEscena::LISTA_TIPO0), aditiva ? 1 : 0);
        EXPECT_EQ(Objetos(e, GEEscena::LISTA_TIPO1), aditiva ? 0 : 1);
        auto* cuerpo = dynamic_cast<GEObjetoEfecto*>(x.objeto->GetObjeto(1));
        ASSERT_NE(cuerpo, nullptr);
        EXPECT_EQ(cuerpo->modoDibujo, aditiva ? DIBUJO_SUMA : DIBUJO_NORMAL);
    }
}

TEST(GEEfectosSuelo, RestosConYSinNombres) {
    SiembraAzarEfectos();
    {
        // The inner block ends this library before the next one is built; otherwise its destructor
        // would clear the pointer the second one had set.
        LibreriaEfectos l(Con(Humo(), kExplosion));
        GEEscena e;
        GEEfectoExplosion x;
        ASSERT_EQ(x.Crea(&e, Vec3{}, 3, "Resto", 0, "Boom", 3, true), 0);
        Vec3 antes = x.piezas[0].posicion;
        for (int t = 0; t < 5; t++) x.Update();
        EXPECT_NE(x.piezas[0].posicion.z, antes.z) << "the pieces fly";
        EXPECT_EQ(TodosLosObjetos(e), 0) << "main object gone after 3 frames, no puffs";
    }
    // The names read as base, kind, image: two kinds with two images each, which gives the two
    // counts checked below.
    LibreriaEfectos l(Con(Con(Humo(), kExplosion), {"Resto_1_1", "Resto_1_2", "Resto_2_1", "Resto_2_2"}));
    GEEscena e;
    GEEfectoExplosion x;
    ASSERT_EQ(x.Crea(&e, Vec3{}, 3, "Resto", 0, "Boom", 3, true), 0);
    EXPECT_EQ(x.tiposRestos, 2);
    EXPECT_EQ(x.imagenesPorTipo, 2);
    x.Update();
    EXPECT_EQ(TodosLosObjetos(e), 1 + 3) << "one puff per piece";
    // Even pieces show the last image of their kind, odd ones the first.
    auto* p0 = dynamic_cast<GEObjetoEfecto*>(x.rastros[0].objeto->GetObjeto(0));
    // rastros is one flat array with kPuffsPieza entries for each piece, so the trail of piece 1
    // begins at index kPuffsPieza.
    auto* p1 = dynamic_cast<GEObjetoEfecto*>(x.rastros[GEEfectoExplosion::kPuffsPieza].objeto->GetObjeto(0));
    EXPECT_EQ(p0->imagen, l.lib.GetBitmap("Resto_1_2"));
    EXPECT_EQ(p1->imagen, l.lib.GetBitmap("Resto_2_1"));
    // Starts at 1 for the update already made above. The limit of 100 stops the loop if the effect
    // does not end.
    int ticks = 1;
    while (x.IsActivo() && ticks < 100) {
        x.Update();
        ticks++;
    }
    EXPECT_EQ(ticks, GEEfectoExplosion::kTicks);
    EXPECT_EQ(TodosLosObjetos(e), 0);
}

TEST(GEEfectoNombrado, RafagaConYSinDestello) {
    for (bool destello : {true, false}) {
        SCOPED_TRACE(destello);
        LibreriaEfectos l(destello ? std::vector<std::string>{"Smoke", "RadRays95"}
                                   : std::vector<std::string>{"Smoke"});
        GEEscena e;
        GEEfectoNombrado r;
        ASSERT_EQ(r.Init(&e, Vec3{}, 0, 0), 0);
        EXPECT_EQ(r.puffs[0].objeto != nullptr, destello);
        // The flash takes slot 0 of puffs and the smoke adds 31 objects. Without the flash image
        // slot 0 stays empty and the total drops from 32 to 31.
        EXPECT_EQ(Objetos(e, GEEscena::LISTA_TIPO0), destello ? 32 : 31);
        r.Avanza();
        EXPECT_GT(r.puffs[20].objeto->posicion.x, 0.0f) << "puffs fly forward";
        // The 40th advance removes every puff.
        int ticks = 1;
        // The count is raised before each call, so the advance that returns 0 is counted too.
        do {
            ticks++;
        } while (r.Avanza() > 0);
        EXPECT_EQ(ticks, GEEfectoNombrado::kTicks);
        EXPECT_EQ(Objetos(e, GEEscena::LISTA_TIPO0), 0);
    }
    // Here the flash image is present and the smoke is not. The smoke is required, and a failed
    // Init adds no object, not even the flash.
    LibreriaEfectos sinHumo({"RadRays95"});
    GEEscena e;
    GEEfectoNombrado r;
    EXPECT_EQ(r.Init(&e, Vec3{}, 0, 0), 1);
    EXPECT_EQ(Objetos(e, GEEscena::LISTA_TIPO0), 0);
}
