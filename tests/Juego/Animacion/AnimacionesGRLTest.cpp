// The GRL library cache, the GRL animations and their sequences over the demo's beacon files.
#include "Juego/Animacion/AnimacionGRL.h"
#include "Juego/Animacion/GestorAnimacionesGRL.h"
#include "Juego/Animacion/GestorLibreriasGRL.h"

#include "ConstructorDatos/DibujoGrl.h"
#include "ConstructorDatos/EscritorGrlAnimaciones.h"
#include "ConstructorDatos/Ordenes.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "LibreriaGrafica/GETransformacionColor.h"
#include "comun/FicherosTemporales.h"
#include "comun/StreamsGrabacion.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Fixture that writes the demo's animation files into a temporary folder, makes its own parser the
// global one and puts a library cache and an animation manager over those files. The parser is
// ready before the managers start, and the animation manager takes its libraries from the cache,
// so tests can compare pointers between the two. A test adds its own animation text with
// EscribeAnimacion and then asks for it by its bare name.
class AnimacionesGRL : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(parser.Init(), 0);
        // The previous global parser is kept so that TearDown can put it back for whatever runs
        // next in the same process.
        anterior = g_ParserMsb;
        g_ParserMsb = &parser;
        ASSERT_EQ(EscribeGrlAnimacionesDemo(ficheros.Dir().Ruta()), 0);
        ASSERT_EQ(librerias.Init(), 0);
        ASSERT_EQ(animaciones.Init(), 0);
    }
    void TearDown() override {
        // Animations go before libraries because they hold pointers to libraries that the cache
        // shares out.
        animaciones.Libera();
        librerias.Libera();
        // The global pointer is restored before the parser is freed, so it does not point to a
        // freed parser.
        g_ParserMsb = anterior;
        parser.Free();
    }
    // A failed ASSERT_TRUE here leaves just this helper; the calling test goes on and fails later,
    // when the animation does not load.
    void EscribeAnimacion(const std::string& nombre, const std::string& texto) {
        ASSERT_TRUE(EscribeFicheroDatos(ficheros.Dir().Ruta() + "/DATA/ANIMS/" + nombre, texto));
    }

    // Members are destroyed in reverse order, so the temporary files outlive the parser and both
    // managers.
    FicherosTemporales ficheros;
    ParserMsb parser;
    ParserMsb* anterior = nullptr;
    GestorLibreriasGRL librerias;
    // Must stay declared after librerias, which it receives in its constructor.
    GestorAnimacionesGRL animaciones{librerias};
};

} // namespace

TEST_F(AnimacionesGRL, UnaLibreriaSeCargaUnaVezPorRutaConSuCaso) {
    GELibreriaGrafica* a = librerias.GetLibreria("FARO.GRL");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(librerias.GetLibreria("FARO.GRL"), a);
    EXPECT_EQ(librerias.GetNumEntradas(), 1);
    // The library lookup compares names with their case: another spelling of the same name makes a
    // second entry with its own library.
    GELibreriaGrafica* b = librerias.GetLibreria("faro.grl");
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, a);
    EXPECT_EQ(librerias.GetNumEntradas(), 2);
    // An entry keeps the whole path with the folder in front, in the spelling the caller used.
    EXPECT_STREQ(librerias.GetRuta(0), "DATA\\ANIMS\\GRL\\FARO.GRL");
}

TEST_F(AnimacionesGRL, NombresQueNoCabenOSalenDeLaCarpetaNoSeCargan) {
    // 300 letters do not fit the 256-byte path field that the cache saves.
    const std::string largo(300, 'A');
    // Besides a missing file, these climb out with "..", start at the root, carry a drive letter,
    // are empty or are too long.
    const char* nombres[] = {
        "NOEXISTE.GRL", "..\\..\\INTERFAZ\\CURMUNDO.GRL", "\\DATA\\INTERFAZ\\CURMUNDO.GRL", "C:CURMUNDO.GRL", "",
        largo.c_str()};
    for (const char* n : nombres) {
        SCOPED_TRACE(n);
        EXPECT_EQ(librerias.GetLibreria(n), nullptr);
        EXPECT_EQ(animaciones.GetAnimacion(n), nullptr);
    }
    // Failed lookups must not leave entries behind, in the cache or in the manager.
    EXPECT_EQ(librerias.GetNumEntradas(), 0);
    EXPECT_EQ(animaciones.GetNumAnimaciones(), 0);
}

TEST_F(AnimacionesGRL, LaAnimacionDemoLeeSusSecuencias) {
    AnimacionGRL* a = animaciones.GetAnimacion("FARO.MSB");
    ASSERT_NE(a, nullptr);
    // Unlike the library cache, the animation manager ignores case: the other spelling returns the
    // same object and the count stays at 1.
    EXPECT_EQ(animaciones.GetAnimacion("faro.msb"), a);
    EXPECT_EQ(animaciones.GetNumAnimaciones(), 1);
    EXPECT_EQ(a->cargada, 1);
    EXPECT_FLOAT_EQ(a->velAvance, 0.5f);
    EXPECT_EQ(a->modoDibujo, uint32_t(AnimacionGRL::DIBUJO_BLEND50));
    EXPECT_EQ(a->curvaAmbiente, 1);
    EXPECT_EQ(a->nombreLibreria, "FARO.GRL");
    ASSERT_EQ(a->GetNumSecuencias(), 2);
    SecuenciaGRL* gira = a->GetSecuencia(0);
    EXPECT_STREQ(gira->nombre, "GIRA");
    EXPECT_EQ(gira->loop, 1);
    ASSERT_EQ(gira->GetNumFrames(), 3);
    GEListaBitmaps* f1 = gira->GetFrame(1);
    ASSERT_NE(f1, nullptr);
    ASSERT_EQ(f1->n, 2);
    // Image names are resolved at load to the library's own bitmaps, in the order the frame lists
    // them.
    EXPECT_EQ(f1->imagenes[0], a->libreria->GetBitmap("Luz1"));
    EXPECT_EQ(f1->imagenes[1], a->libreria->GetBitmap("Haz"));
    // With three frames the valid indices are 0 to 2; one past the end and a negative index both
    // give null.
    EXPECT_EQ(gira->GetFrame(3), nullptr);
    EXPECT_EQ(gira->GetFrame(-1), nullptr);
    EXPECT_EQ(a->GetSecuencia(1)->loop, 0);
    // The animation shares the cached library.
    EXPECT_EQ(a->libreria, librerias.GetLibreria("FARO.GRL"));
    EXPECT_EQ(librerias.GetNumEntradas(), 1);
}

TEST_F(AnimacionesGRL, ClavesDelRegistroRaiz) {
    struct Caso {
        const char* claves;
        bool carga;
        uint32_t modo;
    };
    // Without keys the mode is 1. When .BLEND50 comes with .SUSTRACTIVO or .ADITIVO, the other key
    // wins. .BITMAPS_FONDO does not replace the mode but adds 0x400 to it: 2 becomes 0x402 and 1
    // becomes 0x401.
    const Caso casos[] = {
        {"", true, 1},
        {".BLEND50 1", true, 3},
        {".ADITIVO 1", true, 5},
        {".BLEND50 1 .SUSTRACTIVO 1", true, 2},
        {".BLEND50 1 .ADITIVO 1", true, 5},
        {".BLEND50 1 .SUSTRACTIVO 1 .BITMAPS_FONDO 1", true, 0x402},
        {".BITMAPS_FONDO 1", true, 0x401},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.claves);
        // Each case needs its own name, since asking again for a loaded one returns the animation
        // already held.
        const std::string nombre = "CASO" + std::to_string(n++) + ".MSB";
        EscribeAnimacion(nombre, std::string("[ .LIBRERIA \"FARO.GRL\" ") + c.claves +
                                     " .SECUENCIAS ( [ .FRAMES ( ( \"Luz0\" ) ) ] ) ]");
        AnimacionGRL* a = animaciones.GetAnimacion(nombre.c_str());
        ASSERT_EQ(a != nullptr, c.carga);
        EXPECT_EQ(a->modoDibujo, c.modo);
        // No case writes a speed or a height, so these are the defaults.
        EXPECT_FLOAT_EQ(a->velAvance, 1.0f);
        EXPECT_FLOAT_EQ(a->alturaPegotes, 0.0f);
    }
}

TEST_F(AnimacionesGRL, AnimacionesQueNoCargan) {
    // In order: no library, a library file that does not exist, no sequences, an empty sequence
    // list, a sequence without frames, a missing image and a library outside the folder.
    const char* textos[] = {
        "[ .SECUENCIAS ( [ .FRAMES ( ( \"Luz0\" ) ) ] ) ]",
        "[ .LIBRERIA \"NOEXISTE.GRL\" .SECUENCIAS ( [ .FRAMES ( ( \"Luz0\" ) ) ] ) ]",
        "[ .LIBRERIA \"FARO.GRL\" ]",
        "[ .LIBRERIA \"FARO.GRL\" .SECUENCIAS ( ) ]",
        "[ .LIBRERIA \"FARO.GRL\" .SECUENCIAS ( [ .NOMBRE \"X\" ] ) ]",
        // The second frame names an image the library does not hold.
        "[ .LIBRERIA \"FARO.GRL\" .SECUENCIAS ( [ .FRAMES ( ( \"Luz0\" ) ( \"Luz1\" \"Falta\" ) ) ] ) ]",
        "[ .LIBRERIA \"..\\\\..\\\\INTERFAZ\\\\CURMUNDO.GRL\" .SECUENCIAS ( [ .FRAMES ( ( \"CurMundo00\" ) ) ] ) ]",
    };
    int n = 0;
    for (const char* t : textos) {
        SCOPED_TRACE(t);
        const std::string nombre = "MALA" + std::to_string(n++) + ".MSB";
        EscribeAnimacion(nombre, t);
        EXPECT_EQ(animaciones.GetAnimacion(nombre.c_str()), nullptr);
    }
    EXPECT_EQ(animaciones.GetAnimacion("NOEXISTE.MSB"), nullptr);
    // Eight failed requests, the seven texts and the missing file, leave no animation registered.
    EXPECT_EQ(animaciones.GetNumAnimaciones(), 0);
}

TEST_F(AnimacionesGRL, ConModoDeColorCadaImagenTieneDosFilasDePaleta) {
    ParserMsb p;
    ASSERT_EQ(p.Init(), 0);
    // The sequence is loaded straight from a parsed record, without an animation around it, so
    // that the colour transformation can be passed by hand.
    DocumentoMsb* doc = p.ParseTexto("[ .NOMBRE \"S\" .FRAMES ( ( \"Luz0\" \"Haz\" ) ) ]", nullptr);
    ASSERT_NE(doc, nullptr);
    GELibreriaGrafica* lib = librerias.GetLibreria("FARO.GRL");
    ASSERT_NE(lib, nullptr);
    GETransformacionColor sepia;
    ASSERT_TRUE(sepia.InitColor(112, 66, 20, GETransformacionColor::TIPO_TINTE));
    SecuenciaGRL s;
    ASSERT_EQ(s.Load(doc->GetRaiz(), lib, &sepia), 0);
    // The palette is read from the library's bitmap and not from the sequence, so whoever shares
    // the library sees both rows.
    GEPaleta* pal = lib->GetBitmap("Haz")->paleta;
    ASSERT_NE(pal, nullptr);
    EXPECT_EQ(pal->numFilas, 2);
    // Row 0 is the plain colour, row 1 the sepia one.
    EXPECT_NE(pal->GetFilaDirecta(0)[3], pal->GetFilaDirecta(1)[3]);
    // The document goes back to the parser that made it before that parser is freed.
    p.FreeDocumento(doc);
    p.Free();
}

TEST_F(AnimacionesGRL, LaCacheGuardaSusRutasYLasRecarga) {
    ASSERT_NE(librerias.GetLibreria("FARO.GRL"), nullptr);
    StreamGrabacionEscritura w(1024, 1024);
    ASSERT_EQ(librerias.Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    // One leading byte, a 4-byte count and one 256-byte path field per entry: 261 bytes for a
    // single library.
    ASSERT_EQ(bytes.size(), size_t(1 + 4 + 256));
    // The path's field is zero past its terminator, and so is a loaded field that was not.
    const size_t fin = 5 + strnlen(reinterpret_cast<const char*>(bytes.data() + 5), 256);
    ASSERT_LT(fin, bytes.size());
    EXPECT_TRUE(std::all_of(bytes.begin() + ptrdiff_t(fin), bytes.end(), [](uint8_t b) { return b == 0; }));
    std::vector<uint8_t> sucia = bytes;
    // Byte 205 lies inside the path field but far past the terminator. Loading accepts it, and
    // saving again must give the clean bytes.
    sucia[5 + 200] = 0x5A;
    GestorLibreriasGRL limpia;
    ASSERT_EQ(limpia.Serializa(0, Lector(sucia).get()), 0);
    StreamGrabacionEscritura w2(1024, 1024);
    ASSERT_EQ(limpia.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), bytes);

    GestorLibreriasGRL otra;
    ASSERT_EQ(otra.Serializa(0, Lector(bytes).get()), 0);
    ASSERT_EQ(otra.GetNumEntradas(), 1);
    // Recarga has to come before the lookup: an entry without a library matches nothing, and the
    // lookup would then add a second entry.
    otra.Recarga();
    GELibreriaGrafica* lib = otra.GetLibreria("FARO.GRL");
    ASSERT_NE(lib, nullptr);
    EXPECT_NE(lib->GetBitmap("Luz2"), nullptr);
    EXPECT_EQ(otra.GetNumEntradas(), 1);

    // A path outside the folder, or a count the stream cannot hold, fails the load.
    std::vector<uint8_t> fuera = bytes;
    // The 24 bytes are 23 characters and the terminator, the same length as the original path, so
    // the \"..\" is all that makes this field wrong.
    std::memcpy(fuera.data() + 5, "DATA\\ANIMS\\GRL\\..\\X.GRL", 24);
    std::vector<uint8_t> cuenta = bytes;
    // Byte 1 is the low byte of the count. Two entries would need 517 bytes and the stream has
    // 261.
    cuenta[1] = 2;
    for (const auto& b : {fuera, cuenta}) {
        GestorLibreriasGRL g;
        EXPECT_NE(g.Serializa(0, Lector(b).get()), 0);
        EXPECT_EQ(g.GetNumEntradas(), 0);
    }
}

TEST_F(AnimacionesGRL, UnaRecargaFallidaDejaLaEntradaSinLibreria) {
    ASSERT_NE(librerias.GetLibreria("FARO.GRL"), nullptr);
    // With the file gone from disk, Recarga has nothing to load for this entry.
    std::remove((ficheros.Dir().Ruta() + "/DATA/ANIMS/GRL/FARO.GRL").c_str());
    librerias.Recarga();
    EXPECT_EQ(librerias.GetNumEntradas(), 1);
    // The entry matches nothing and the file is tried again.
    EXPECT_EQ(librerias.GetLibreria("FARO.GRL"), nullptr);
    const std::vector<uint8_t> faro = GrlFaro();
    ASSERT_TRUE(EscribeFicheroDatos(ficheros.Dir().Ruta() + "/DATA/ANIMS/GRL/FARO.GRL", faro.data(), faro.size()));
    EXPECT_NE(librerias.GetLibreria("FARO.GRL"), nullptr);
    // The entry without a library keeps its place and the successful lookup adds a new one, hence
    // 2.
    EXPECT_EQ(librerias.GetNumEntradas(), 2);
}

// A loaded game takes the saved cache's paths over the one its mission filled: a library the
// mission already loaded stays where it is (what the mission made holds it), the saved order is
// taken, and only the paths without a library are loaded.
TEST_F(AnimacionesGRL, TomarLasRutasGuardadasConservaLasLibreriasCargadas) {
    GestorLibreriasGRL guardada;
    ASSERT_NE(guardada.GetLibreria("GARAJE.GRL"), nullptr);
    ASSERT_NE(guardada.GetLibreria("FARO.GRL"), nullptr);
    GestorLibreriasGRL rutas;
    rutas.CopiaRutas(guardada);
    ASSERT_EQ(rutas.GetNumEntradas(), 2);

    GELibreriaGrafica* faro = librerias.GetLibreria("FARO.GRL");
    GELibreriaGrafica* baliza = librerias.GetLibreria("LUZALARMA.GRL");
    ASSERT_NE(faro, nullptr);
    ASSERT_NE(baliza, nullptr);
    // The saved order is GARAJE, FARO and the mission's is FARO, LUZALARMA. The result takes the
    // saved paths first and puts LUZALARMA, which the saved list lacks, at the end.
    librerias.CopiaRutas(rutas);
    librerias.CargaFaltantes();
    ASSERT_EQ(librerias.GetNumEntradas(), 3);
    EXPECT_STREQ(librerias.GetRuta(0), "DATA\\ANIMS\\GRL\\GARAJE.GRL");
    EXPECT_STREQ(librerias.GetRuta(1), "DATA\\ANIMS\\GRL\\FARO.GRL");
    EXPECT_STREQ(librerias.GetRuta(2), "DATA\\ANIMS\\GRL\\LUZALARMA.GRL");
    // Equal pointers show that the libraries were moved to their new places and not loaded again.
    EXPECT_EQ(librerias.GetLibreria("FARO.GRL"), faro);
    EXPECT_EQ(librerias.GetLibreria("LUZALARMA.GRL"), baliza);
    EXPECT_NE(faro->GetBitmap("Luz2"), nullptr);
    EXPECT_NE(librerias.GetLibreria("GARAJE.GRL"), nullptr);
    // The GARAJE lookup found the library that CargaFaltantes had loaded; otherwise it would have
    // added a fourth entry.
    EXPECT_EQ(librerias.GetNumEntradas(), 3);
    guardada.Libera();
}
