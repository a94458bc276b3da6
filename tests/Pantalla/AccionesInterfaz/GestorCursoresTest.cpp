// The cursor table and manager: the table's shape, looping animations, the NOVIOLETAS
// substitution, missing images and libraries, the magnifier cursors; and the quartermaster's
// library.
#include "comun/Proceso.h"
#include "ConstructorDatos/EscritorGrl.h"
#include "ConstructorDatos/Ordenes.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "Pantalla/AccionesInterfaz/GestorCursores.h"
#include "Pantalla/Interfaz/GestorIntendencia.h"
#include "utils/GestorFicheros.h"
#include "utils/Opciones.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// These tests write small GRL libraries into a temporary directory, load them through the managers
// and check what comes back. The animation position and the loaded images live in the global table
// g_TablaCursores, so the fixture rewinds the records before and after each test and swaps in its
// own file manager and options. A cursor test writes a library, calls Load, then steps cursors
// with UpdateAnimacion and compares names or image pointers with the table. Images are 4x4 blocks
// of a single colour index, because only their names and identity matter here.
ImagenGrl ImagenCursor(const std::string& nombre) {
    ImagenGrl im;
    im.nombre = nombre;
    im.ancho = im.alto = 4;
    im.indices.assign(16, 1);
    return im;
}

// The palette is 6 bytes, two RGB entries, so the colour index 1 used by the images is its last
// valid one. ASSERT_TRUE returns from this helper only: after a failed write the calling test goes
// on and fails later at its load.
void EscribeLibreria(const std::string& ruta, const std::vector<std::string>& nombres) {
    std::vector<ImagenGrl> imagenes;
    for (const std::string& n : nombres) imagenes.push_back(ImagenCursor(n));
    PaletaGrl p{"P", std::vector<uint8_t>(6, 100)};
    const std::vector<uint8_t> datos = EscribeGrl({p}, imagenes);
    ASSERT_TRUE(EscribeFicheroDatos(ruta, datos.data(), datos.size()));
}

// Reads the table directly instead of going through the manager, so it shows a record's own
// position even when another cursor is displayed in its place. There is no range check; i must be
// a valid table index.
const char* NombreActual(int32_t i) {
    const FotogramaCursor* f = g_TablaCursores[i].actual;
    return f ? f->nombre : nullptr;
}

// Gives each test an empty data directory and private options. The previous global pointers are
// kept so that TearDown can put them back.
struct CursoresPrueba : ::testing::Test {
    DirTemporal dir;
    GestorFicheros ficheros;
    GestorFicheros* ficherosAnterior = nullptr;
    Opciones opciones;
    Opciones* opcionesAnterior = nullptr;
    GestorCursores gestor;

    void SetUp() override {
        ficheros.SetDirectorio((dir.Ruta() + "/").c_str());
        ficherosAnterior = g_GestorFicheros;
        g_GestorFicheros = &ficheros;
        opcionesAnterior = g_Opciones;
        g_Opciones = &opciones;
        // The table outlives the fixture, so positions left by earlier code would shift the step
        // counts expected below.
        for (int32_t i = 0; i < kNumCursores; i++) gestor.ResetAnimacion(i);
    }
    void TearDown() override {
        // Releasing and rewinding come first, while the globals still point at the fixture's
        // objects; the old pointers return before those members are destroyed.
        gestor.Release();
        for (int32_t i = 0; i < kNumCursores; i++) gestor.ResetAnimacion(i);
        g_Opciones = opcionesAnterior;
        g_GestorFicheros = ficherosAnterior;
    }
    // A library holding the names, as the ordinary or the console one.
    void Libreria(const std::vector<std::string>& nombres, bool consola = false) {
        EscribeLibreria(dir / (consola ? "DATA/INTERFAZ/CURSORESCONSOLA.GRL" : "DATA/INTERFAZ/CURSORES.GRL"), nombres);
    }
    // The name is taken after the step, so the starting frame's first showing is not in the list.
    // A null name is stored as an empty string, since std::string cannot be built from null.
    std::vector<std::string> Pasos(int32_t i, int32_t n) {
        std::vector<std::string> v;
        for (int32_t k = 0; k < n; k++) {
            gestor.UpdateAnimacion(i);
            v.push_back(NombreActual(i) ? NombreActual(i) : "");
        }
        return v;
    }
};

} // namespace

TEST(TablaCursores, FormaDeLaTabla) {
    int32_t animados = 0, sencillos = 0, sinFotogramas = 0, sustituibles = 0;
    // The bound is inclusive: the table has one record past the last cursor, which carries its own
    // index and a null frame pointer as the end mark.
    for (int32_t i = 0; i <= kNumCursores; i++) {
        const Cursor& c = g_TablaCursores[i];
        EXPECT_EQ(c.indice, i);
        if (i == kNumCursores) {
            EXPECT_EQ(c.primero, nullptr);
            break;
        }
        // This must be an ASSERT, as the loop below dereferences the pointer.
        ASSERT_NE(c.primero, nullptr) << i;
        int32_t n = 0;
        while (c.primero[n].nombre) n++;
        // After the count, n is the position of the terminator, a frame with a null name that
        // still has one tick.
        EXPECT_EQ(c.primero[n].ticks, 1);
        (n == 0 ? sinFotogramas : n == 1 ? sencillos : animados)++;
        sustituibles += c.sustituible;
        EXPECT_EQ(c.lupa, i == 28 || i == 29) << i;
        EXPECT_EQ(c.tipoLupa, i == 28 ? 1 : i == 29 ? 2 : 0) << i;
        EXPECT_EQ(c.nombreContorno != nullptr, c.lupa) << i;
    }
    // The three groups add up to the number of cursors: 65 + 135 + 2 = 202, so 201 below is the
    // last valid index.
    EXPECT_EQ(animados, 65);
    EXPECT_EQ(sencillos, 135);
    EXPECT_EQ(sinFotogramas, 2);
    EXPECT_EQ(sustituibles, 18);
    EXPECT_TRUE(g_TablaCursores[75].sustituible);
    EXPECT_STREQ(g_TablaCursores[28].nombreContorno, "CONTORNOLUPA");

    struct Caso {
        int32_t indice;
        const char* nombre;
        const char* primero;
        int32_t ticks;
    };
    // Expected record name, first frame name and first frame ticks. The record name need not match
    // the frame: cursor 1 is FlechaB but shows Flecha, and cursor 6 is Cuchillo but starts at
    // Cuchillo1.
    const Caso casos[] = {{0, "Flecha", "Flecha", 3},       {1, "FlechaB", "Flecha", 1},
                          {2, "Enganche", "Enganche", 3},   {42, "UsarInv", "UsarInv", 2},
                          {72, "ApVenB", "ApVen", 1},       {6, "Cuchillo", "Cuchillo1", 2},
                          {158, "CableT21", "CableT21", 2}, {201, "Paraca", "Paraca", 1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.indice);
        EXPECT_STREQ(GetNombreCursor(c.indice), c.nombre);
        EXPECT_STREQ(g_TablaCursores[c.indice].primero->nombre, c.primero);
        EXPECT_EQ(g_TablaCursores[c.indice].primero->ticks, c.ticks);
    }
    EXPECT_STREQ(g_TablaCursores[158].primero[9].nombre, "CableT210");
    EXPECT_STREQ(g_TablaCursores[16].primero[9].nombre, "Coger0"); // ends on the image of cursor 15
    EXPECT_EQ(GetNombreCursor(-1), nullptr);
    EXPECT_EQ(GetNombreCursor(kNumCursores), nullptr);
}

TEST_F(CursoresPrueba, AnimacionesEnBucle) {
    Libreria({"Vista0", "Vista1", "Vista2", "Vista3", "Flecha", "Sensi1", "Coger0", "Coger1", "Coger2", "Coger3",
              "Coger4", "Coger5", "Coger6", "Coger7", "Coger8", "Coger9"});
    ASSERT_EQ(gestor.Load(false), 0);
    EXPECT_TRUE(gestor.IsCargado());

    std::vector<std::string> esperado;
    for (const char* n : {"Vista0", "Vista1", "Vista2", "Vista3", "Vista2", "Vista1", "Vista0"})
        for (int k = 0; k < 3; k++) esperado.push_back(n);
    // Seven names held three steps give 21 entries. Dropping one at the front and two at the back
    // leaves 18: two of Vista0, three of each of the five names in between, and one Vista0 as the
    // cycle restarts.
    esperado.erase(esperado.begin()); // the first frame's first step is the start
    esperado.erase(esperado.end() - 2, esperado.end());
    std::vector<std::string> vistos = Pasos(22, 18);
    EXPECT_EQ(vistos, esperado);
    EXPECT_EQ(gestor.GetImagen(22), g_TablaCursores[22].primero[0].imagen); // 18 steps: the start again

    // Changes are reported on the step that moves the frame, and never for one frame.
    gestor.ResetAnimacion(22);
    std::vector<bool> cambios;
    for (int k = 0; k < 6; k++) cambios.push_back(gestor.UpdateAnimacion(22));
    EXPECT_EQ(cambios, (std::vector<bool>{false, false, true, false, false, true}));
    // Cursor 0 has a single frame of 3 ticks, so even when those ticks run out there is no change
    // to report.
    for (int k = 0; k < 10; k++) EXPECT_FALSE(gestor.UpdateAnimacion(0));
    EXPECT_EQ(gestor.GetImagen(0), g_TablaCursores[0].primero->imagen);
    ASSERT_NE(gestor.GetImagen(0), nullptr);

    // Coger1 runs Coger1..Coger9 and ends on Coger0, one step each.
    std::vector<std::string> coger = Pasos(16, 10);
    // The start is Coger1 with one tick, so the first step already shows Coger2, the ninth Coger0
    // and the tenth wraps to Coger1.
    EXPECT_EQ(coger.front(), "Coger2");
    EXPECT_EQ(coger[8], "Coger0");
    EXPECT_EQ(coger[9], "Coger1");
}

TEST_F(CursoresPrueba, SinVioletasLosSustituiblesMuestranSensi) {
    Libreria({"Killer", "Sensi1", "Sensi2", "Sensi3", "Sensi4", "Sensi5", "Sensi6", "Pistola"});
    ASSERT_EQ(gestor.Load(false), 0);
    EXPECT_EQ(gestor.GetImagen(25), g_TablaCursores[25].primero->imagen);
    // Set after the load on purpose: the option is consulted on each call, so it takes effect
    // without reloading the library.
    opciones.noVioletas = true;
    EXPECT_EQ(gestor.GetImagen(25), g_TablaCursores[75].primero->imagen);
    EXPECT_EQ(gestor.GetImagen(3), g_TablaCursores[3].primero->imagen); // not replaceable
    // With the option on, stepping cursor 25 advances record 75 instead. Its first frame lasts two
    // ticks, so this call changes nothing and the next one moves to Sensi2, while record 25 stays
    // on Killer.
    gestor.UpdateAnimacion(25);
    EXPECT_TRUE(gestor.UpdateAnimacion(25)); // cursor 75's two-step frame moved
    EXPECT_STREQ(NombreActual(75), "Sensi2");
    EXPECT_STREQ(NombreActual(25), "Killer");
    EXPECT_EQ(gestor.GetImagen(25), g_TablaCursores[75].primero[1].imagen);
    gestor.ResetAnimacion(25); // restarts record 25, not 75
    EXPECT_STREQ(NombreActual(75), "Sensi2");
}

TEST_F(CursoresPrueba, ImagenesQueFaltanDanLaDeSensi) {
    // Cursor 50 holds its frames for three steps. Step 3 enters Cable1; step 6 would enter the
    // absent Cable2 and returns to Cable0; step 9 enters Cable1 again. Cable3 is in the library
    // but is never reached.
    Libreria({"Sensi1", "Sensi2", "Cable0", "Cable1", "Cable3", "CONTORNOLUPA"});
    ASSERT_EQ(gestor.Load(false), 0);
    GEBitmap* sensi = g_TablaCursores[75].primero->imagen;
    ASSERT_NE(sensi, nullptr);
    // A cursor without its image and indices outside the table get the same fallback, the image of
    // cursor 75.
    for (int32_t i : {3, -1, kNumCursores, 1000}) EXPECT_EQ(gestor.GetImagen(i), sensi) << i;
    EXPECT_FALSE(gestor.UpdateAnimacion(3));
    // Cable0..Cable4 without Cable2: the loop goes back to the start instead of entering it.
    EXPECT_EQ(Pasos(50, 9), (std::vector<std::string>{"Cable0", "Cable0", "Cable1", "Cable1", "Cable1", "Cable0",
                                                      "Cable0", "Cable0", "Cable1"}));
    // Replaceable cursors, out-of-range indices and missing images leave cursor 75 where it was.
    for (int32_t i : {-1, kNumCursores}) {
        EXPECT_FALSE(gestor.UpdateAnimacion(i));
        gestor.ResetAnimacion(i);
    }

    // The magnifiers: no pointer image, only the outline.
    for (int32_t i : {28, 29}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(gestor.GetImagen(i), nullptr);
        EXPECT_FALSE(gestor.UpdateAnimacion(i));
        // GetCursor returns something only for the two magnifiers, and both are served from a
        // library whose only outline is CONTORNOLUPA.
        ASSERT_NE(gestor.GetCursor(i), nullptr);
        EXPECT_TRUE(GestorCursores::IsLupa(i));
        // Index 28 gives type 1 and index 29 gives type 2, matching tipoLupa in the table; 0 means
        // no magnifier.
        EXPECT_EQ(GestorCursores::GetTipoLupa(i), i - 27);
    }
    for (int32_t i : {0, -1, kNumCursores}) {
        EXPECT_EQ(gestor.GetCursor(i), nullptr);
        EXPECT_FALSE(GestorCursores::IsLupa(i));
        EXPECT_EQ(GestorCursores::GetTipoLupa(i), 0);
    }

    // A release leaves no image behind in the table.
    gestor.Release();
    EXPECT_FALSE(gestor.IsCargado());
    EXPECT_EQ(g_TablaCursores[75].primero->imagen, nullptr);
    EXPECT_EQ(gestor.GetCursor(28), nullptr);
    // Even the fallback is gone after a release, so callers must accept a null image.
    EXPECT_EQ(gestor.GetImagen(0), nullptr);
}

TEST_F(CursoresPrueba, LaConsolaLeeSuLibreriaYLaQueFaltaSeNombra) {
    Libreria({"Flecha"}, true);
    testing::internal::CaptureStderr();
    // Only the console library exists, so the ordinary load returns 1 and does not fall back to
    // the other file.
    EXPECT_EQ(gestor.Load(false), 1);
    const std::string aviso = testing::internal::GetCapturedStderr();
    EXPECT_NE(aviso.find("DATA\\INTERFAZ\\CURSORES.GRL"), std::string::npos) << aviso;
    // The first newline must be the last character. An empty text would also pass, as both sides
    // become npos, but the path check above rules that out.
    EXPECT_EQ(aviso.find('\n'), aviso.size() - 1); // one line
    EXPECT_FALSE(gestor.IsCargado());
    EXPECT_EQ(gestor.GetImagen(0), nullptr);

    ASSERT_EQ(gestor.Load(true), 0);
    EXPECT_NE(gestor.GetImagen(0), nullptr);
    EXPECT_EQ(gestor.Load(true), 0); // a second load replaces the first
}

TEST_F(CursoresPrueba, LibreriaDeIntendencia) {
    GestorIntendencia intendencia;
    // No library has been written yet: the load returns non-zero and lookups give null. The same
    // object can then load successfully once the file exists.
    EXPECT_NE(intendencia.LoadGraficos(), 0);
    EXPECT_FALSE(intendencia.IsCargado());
    EXPECT_EQ(intendencia.GetImagen("INTENDENCIA"), nullptr);
    EscribeLibreria(dir / "DATA/INTENDENCIA/INTENDENCIA.GRL", {"INTENDENCIA"});
    ASSERT_EQ(intendencia.LoadGraficos(), 0);
    EXPECT_TRUE(intendencia.IsCargado());
    EXPECT_NE(intendencia.GetImagen("INTENDENCIA"), nullptr);
    // Lookup here is by image name, and an unknown name gives null, with no substitute image as
    // cursors have.
    EXPECT_EQ(intendencia.GetImagen("OTRA"), nullptr);
    intendencia.Release();
    EXPECT_EQ(intendencia.GetImagen("INTENDENCIA"), nullptr);
}
