// Alarm beacons: the pulse after the alarm turns them on, the world's per-tick list and the saved
// block.
#include "comun/FicherosTemporales.h"
#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"
#include "ConstructorDatos/EscritorGrl.h"
#include "ConstructorDatos/Ordenes.h"
#include "EngineGrafico/EntornoEscena.h"
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEObjetoEfecto.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporLuzAlarma.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "LibreriaGrafica/GEPaleta.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Drives an alarm beacon by hand in a small world of its own and checks its pulse, the data it
// puts on its owner, its saved form and its sprite. The fixture installs that world as g_Mundo and
// binds the component c to one registered owner; a test then sends MSG_ENCENDER or MSG_APAGAR and
// calls Update itself, one call per tick. Tests that look at the sprite must call
// ConEscenaYLibreria first, because without it there is no scenario, scene or image library.
class LucesAlarma : public ::testing::Test {
protected:
    void SetUp() override {
        anterior = g_Mundo;
        g_Mundo = &mundo;
        RegistraBichos(mundo, {&dueno});
        ASSERT_EQ(c.Init(nullptr), 0);
        ASSERT_EQ(c.SetBicho(&dueno), 0);
        c.PostInit();
    }
    void TearDown() override {
        // Released first, while g_Mundo and the scene still exist: a lit beacon can have an object
        // in that scene and its owner points at its data, and Libera has to undo both.
        c.Libera();
        VaciaBichos(mundo);
        mundo.AplicaColas();
        mundo.gestorEscenarios = nullptr;
        g_Mundo = anterior;
    }
    std::vector<int32_t> Niveles(int32_t ticks) {
        std::vector<int32_t> r;
        for (int32_t i = 0; i < ticks; i++) {
            c.Update();
            r.push_back(c.nivel);
        }
        return r;
    }

    // Scenario 0 with a scene, and a LUZALARMA.GRL of one palette row whose colour 1 is (220, 110, 0).
    void ConEscenaYLibreria() {
        escenarios.escenarios = std::make_unique<Escenario[]>(1);
        escenarios.numEscenarios = 1;
        escenarios.escenarios[0].escena = std::make_unique<GEEscena>();
        // A failed ASSERT in this helper returns from the helper alone; the calling test runs on.
        ASSERT_EQ(escenarios.escenarios[0].escena->CreaVacia(1, 1), 0);
        escenarios.escenarios[0].tipo = Escenario::TIPO_3D;
        mundo.gestorEscenarios = &escenarios;
        ImagenGrl im;
        im.nombre = ComporLuzAlarma::kImagen;
        im.ancho = im.alto = 2;
        im.indices = {1, 1, 1, 1};
        std::vector<uint8_t> rgb(768, 0);
        // Three bytes per colour, so colour 1 starts at byte 3: red 220, green 110, blue left at
        // 0.
        rgb[3] = 220, rgb[4] = 110;
        const std::vector<uint8_t> grl = EscribeGrl({{"p", rgb}}, {im});
        ASSERT_TRUE(EscribeFicheroDatos(tmp.Dir() / ComporLuzAlarma::kLibreria, grl.data(), grl.size()));
        ASSERT_EQ(lib.Carga(ComporLuzAlarma::kLibreria), 0);
        servicios.libreria = &lib;
        dueno.escenario = 0;
        dueno.pos[0] = 30, dueno.pos[1] = 40, dueno.pos[2] = 5;
        dueno.angulo = 0x40000000u;
    }
    int32_t ObjetosEscena() { return escenarios.escenarios[0].escena->GetListaTipo(0)->GetNumElementos(); }

    // Members are destroyed from the last up, so the component goes before its owner, and the
    // world before the scenarios it points at.
    FicherosTemporales tmp;
    ServiciosEscenaPrueba servicios;
    GELibreriaGrafica lib;
    GestorEscenarios escenarios;
    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho dueno{"BALIZA"};
    ComporLuzAlarma c;
};

} // namespace

TEST_F(LucesAlarma, ElPulsoEmpiezaArribaYVuelveCadaVeintiUnTicks) {
    EXPECT_EQ(dueno.tipo, ComporLuzAlarma::kTipoLuzAlarma);
    ASSERT_EQ(dueno.datosTipo, &c.datos);
    // Off: no pulse.
    EXPECT_EQ(Niveles(3), (std::vector<int32_t>{0, 0, 0}));
    c.Mensaje(MSG_ENCENDER, 0);
    EXPECT_TRUE(dueno.listasMundo & ComporLuzAlarma::kListaTick);
    EXPECT_EQ(dueno.datosTipo->palabras[0], 1);
    // The levels are the absolute value of a counter running from -10 to 10, which takes 21 ticks.
    // It then jumps back to -10, so 10 appears twice in a row, on ticks 21 and 22.
    EXPECT_EQ(Niveles(23),
              (std::vector<int32_t>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 9}));
    // On again: from the top.
    c.Mensaje(MSG_ENCENDER, 0);
    EXPECT_EQ(Niveles(2), (std::vector<int32_t>{10, 9}));
    c.Mensaje(MSG_APAGAR, 0);
    EXPECT_FALSE(dueno.listasMundo & ComporLuzAlarma::kListaTick);
    EXPECT_EQ(dueno.datosTipo->palabras[0], 0);
    EXPECT_EQ(Niveles(2), (std::vector<int32_t>{0, 0}));
    // Released, it leaves no item data behind on its owner.
    c.Libera();
    EXPECT_EQ(dueno.datosTipo, nullptr);
}

TEST_F(LucesAlarma, GrabaCargaYGrabaIgualYRechazaEstadosImposibles) {
    c.Mensaje(MSG_ENCENDER, 0);
    // The four ticks use counter values -10 to -7, so -6 is saved and the copy's next tick must
    // show 6.
    for (int i = 0; i < 4; i++) c.Update();
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(c.Serializa(1, &w), 0);
    const auto bytes = BytesEscritos(w);
    ComporLuzAlarma copia;
    auto r = Lector(bytes);
    // There is no SetBicho here: loading finds the registered owner itself and points its
    // datosTipo at the copy's data, although c is still bound to that owner.
    ASSERT_EQ(copia.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(copia.GetBicho(), &dueno);
    EXPECT_EQ(copia.encendida, 1);
    EXPECT_EQ(copia.contador, -6);
    ASSERT_EQ(dueno.datosTipo, &copia.datos);
    EXPECT_EQ(copia.datos.palabras[0], 1);
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(copia.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), bytes);
    copia.Update();
    EXPECT_EQ(copia.nivel, 6);
    copia.Libera();

    // The block ends with two 32-bit values: the on flag, 0 or 1, starts 8 bytes from the end, and
    // the counter, -10 to 10, starts 4 bytes from it. Each case spoils one and leaves the other
    // valid.
    struct Caso {
        size_t desdeElFinal;
        int32_t valor;
    } casos[] = {{8, 2}, {8, -1}, {4, 11}, {4, -11}};
    for (const Caso& k : casos) {
        auto v = bytes;
        std::memcpy(v.data() + v.size() - k.desdeElFinal, &k.valor, 4);
        ComporLuzAlarma x;
        auto rr = Lector(v);
        EXPECT_EQ(x.Serializa(0, rr.get()), 1) << k.valor;
        EXPECT_FALSE(x.IsActivo());
    }
    for (size_t largo = 1; largo < bytes.size(); largo++) {
        ComporLuzAlarma x;
        auto rr = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(largo)));
        EXPECT_EQ(x.Serializa(0, rr.get()), 1) << largo;
    }
}

TEST_F(LucesAlarma, EncendidaMuestraSuImagenConElNivelComoFilaYApagadaLaQuita) {
    ConEscenaYLibreria();
    GEBitmap* imagen = lib.GetBitmap(ComporLuzAlarma::kImagen);
    ASSERT_TRUE(imagen && imagen->paleta);
    const int32_t antes = ObjetosEscena();
    c.Mensaje(MSG_ENCENDER, 0);
    ASSERT_TRUE(c.objeto && c.sprite);
    EXPECT_EQ(ObjetosEscena(), antes + 1);
    EXPECT_EQ(c.objeto->GetObjeto(0), c.sprite);
    EXPECT_EQ(c.sprite->imagen, imagen);
    EXPECT_EQ(c.objeto->posicion.x, 30.0f);
    EXPECT_EQ(c.objeto->posicion.y, 40.0f);
    EXPECT_EQ(c.objeto->posicion.z, 5.0f);
    EXPECT_EQ(c.objeto->angulo, 0x40000000u);
    // Eleven rows, each darker than the one before, row 0 the colour itself.
    GEPaleta* p = imagen->paleta;
    ASSERT_EQ(p->numFilas, 11);
    // The top five bits of the 16-bit entry for colour 1 hold red, so 220 becomes 27.
    auto rojo = [&](int32_t fila) { return int(p->GetFila(fila)[1] >> 11); };
    EXPECT_EQ(rojo(0), 220 >> 3);
    for (int32_t i = 1; i <= 10; i++) EXPECT_LT(rojo(i), rojo(i - 1)) << i;
    EXPECT_LE(rojo(10), 3);
    // The sprite shows the level as its row.
    for (int32_t esperado : {10, 9, 8}) {
        // Level 10 selects the darkest row and 0 the full colour, so the light starts dark and
        // brightens over ten ticks.
        c.Update();
        EXPECT_EQ(c.sprite->nivel, esperado);
    }
    // On again: the same sprite, not a second one; the rows are not made again.
    GEObjeto3D* primero = c.objeto;
    c.Mensaje(MSG_ENCENDER, 0);
    EXPECT_EQ(c.objeto, primero);
    EXPECT_EQ(ObjetosEscena(), antes + 1);
    EXPECT_EQ(p->numFilas, 11);
    c.Mensaje(MSG_APAGAR, 0);
    EXPECT_EQ(c.objeto, nullptr);
    EXPECT_EQ(c.sprite, nullptr);
    EXPECT_EQ(ObjetosEscena(), antes);
    // A saved on beacon shows its sprite again when loaded.
    c.Mensaje(MSG_ENCENDER, 0);
    c.Update();
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(c.Serializa(1, &w), 0);
    // c is released before the load, so the extra object counted below can only be the copy's. The
    // save was made after one tick, so the copy resumes at 9.
    c.Libera();
    EXPECT_EQ(ObjetosEscena(), antes);
    ComporLuzAlarma copia;
    auto r = Lector(BytesEscritos(w));
    ASSERT_EQ(copia.Serializa(0, r.get()), 0) << r->GetError();
    ASSERT_TRUE(copia.sprite);
    EXPECT_EQ(ObjetosEscena(), antes + 1);
    copia.Update();
    EXPECT_EQ(copia.sprite->nivel, 9);
    copia.Libera();
    EXPECT_EQ(ObjetosEscena(), antes);
}

TEST_F(LucesAlarma, SinImagenEnLaLibreriaElPulsoSigueSinSprite) {
    ConEscenaYLibreria();
    // The scene stays in place, so the missing library is the only reason no object is made.
    servicios.libreria = nullptr;
    c.Mensaje(MSG_ENCENDER, 0);
    EXPECT_EQ(c.objeto, nullptr);
    c.Update();
    EXPECT_EQ(c.nivel, 10);
}
