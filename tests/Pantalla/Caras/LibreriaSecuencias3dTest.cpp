// The face library: 2D faces, variants from the head's animations, the render cache, adaptive
// framing, blends between variants and the saved aspects.
#include "Pantalla/Caras/LibreriaSecuencias3d.h"

#include "ConstructorDatos/DibujoGrl.h"
#include "ConstructorDatos/EscritorGrlAnimaciones.h"
#include "ConstructorDatos/Ordenes.h"
#include "Pantalla/Caras/AspectosRetrato.h"
#include "LibreriaGrafica/GestorLibreriasGraficas.h"
#include "comun/FicherosTemporales.h"
#include "comun/StreamsGrabacion.h"
#include "utils/Opciones.h"
#include "utils/ParserMsb.h"

#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

// Ids that the library gives the faces CARACOMANDO and CARAESPIA. They are not positions in the
// face list: the demo list has three entries, yet its ids are 1, 5 and 11.
constexpr int32_t kComando = 1, kEspia = 5;

// Points the globals g_ParserMsb and g_Opciones at its own members and fills a temporary data tree
// with the demo animations and two 2D faces. Each test builds its own library afterwards, so
// options and replacement files have to be in place before it calls Load.
class Secuencias3d : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(parser.Init(), 0);
        parserAnterior = g_ParserMsb;
        g_ParserMsb = &parser;
        opcionesAnteriores = g_Opciones;
        g_Opciones = &opciones;
        opciones.caras3D = true;
        opciones.frameadoAdaptativo = false;
        ASSERT_EQ(EscribeGrlAnimacionesDemo(Ruta()), 0);
        const std::vector<uint8_t> caras =
            EscribeGrl({PaletaGrl{"Caras", std::vector<uint8_t>(768, 50)}},
                       {MarcoGrl("COMANDO", 8, 8, 1, 2, 1), MarcoGrl("ESPIA", 8, 8, 1, 2, 1)});
        ASSERT_TRUE(EscribeFicheroDatos(Ruta() + "/DATA/INTERFAZ/CARASSELECC.GRL", caras.data(), caras.size()));
        ASSERT_EQ(graficos.Activa(), 0);
        // Asking for the library by path makes its pictures available by name, which the 2D test
        // relies on when it calls FindGrafico("COMANDO").
        ASSERT_NE(graficos.GetLibreria("DATA\\INTERFAZ\\CARASSELECC.GRL"), nullptr);
    }
    // The globals go back to their old values before the parser is freed, so g_ParserMsb never
    // points at a released parser.
    void TearDown() override {
        g_Opciones = opcionesAnteriores;
        g_ParserMsb = parserAnterior;
        parser.Free();
    }
    std::string Ruta() const { return ficheros.Dir().Ruta(); }
    // A face list of one face, CARACOMANDO, over a head of four animations of 3, 5, 2 and 7 frames.
    void EscribeCuatroAnimaciones() {
        DescripcionFigura d;
        d.huesos = {"Cabeza"};
        // The four lengths all differ, so a variant that picked up the wrong animation shows at
        // once in its frame count.
        d.animaciones = {{"A", 3}, {"B", 5}, {"C", 2}, {"D", 7}};
        const std::vector<uint8_t> abi = EscribeModelo(ModeloFigura(d));
        ASSERT_TRUE(EscribeFicheroDatos(Ruta() + "/DATA/ANIMS/ABI/CUATRO.ABI", abi.data(), abi.size()));
        // Replaces the face list at the path Load reads, so this helper has to run before Load.
        ASSERT_TRUE(
            EscribeFicheroDatos(Ruta() + "/DATA/ANIMS/SECUENCIAS3D.MSB",
                                "[ .SECUENCIAS ( [ .ID \"CARACOMANDO\" .GRL \"COMANDO\" .ABI \"CUATRO\" ] ) ]"));
    }

    // Members are destroyed in reverse order: the graphics manager goes first and the temporary
    // files last.
    FicherosTemporales ficheros;
    ParserMsb parser;
    ParserMsb* parserAnterior = nullptr;
    Opciones opciones;
    Opciones* opcionesAnteriores = nullptr;
    GestorLibreriasGraficas graficos;
};

} // namespace

TEST_F(Secuencias3d, SinCarasTresDCadaCaraEsSuImagen) {
    // The option is switched off before Load. The list still yields its three sequences, but no 3D
    // face is built for them, so GetCara gives null.
    opciones.caras3D = false;
    opciones.frameadoAdaptativo = true;
    LibreriaSecuencias3d lib(&graficos);
    ASSERT_EQ(lib.Load(true), 0);
    ASSERT_EQ(lib.GetNumSecuencias(), 3);
    GEBitmap* comando = graficos.FindGrafico("COMANDO");
    ASSERT_NE(comando, nullptr);
    // GetImagen takes the wanted image and the one being left. Both are in-out: it moves their
    // frame and step counters on. With no transition steps set, the second one plays no part in
    // these results.
    PeticionSecuencia3d p, anterior;
    p.id = kComando;
    p.variante = 3; // ignored without 3D faces
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lib.GetImagen(p, anterior, 1.0f), comando);
        EXPECT_EQ(p.frame, 0u);
    }
    // Without 3D faces a known id has a single variant 0 of one frame, so a variant name resolves
    // to 0. An unknown id still gives -1.
    EXPECT_EQ(lib.Find(kComando, "HABLAR"), 0);
    EXPECT_EQ(lib.Find(99, "HABLAR"), -1);
    EXPECT_EQ(lib.Get(kEspia, 0), 1);
    EXPECT_EQ(lib.GetDesplazamientoX(kComando), 0);
    EXPECT_EQ(lib.GetCara(kComando), nullptr);
    p.id = 99;
    EXPECT_EQ(lib.GetImagen(p, anterior, 1.0f), nullptr);
}

TEST_F(Secuencias3d, LaDemoTieneDosCarasConTresVariantes) {
    LibreriaSecuencias3d lib(&graficos);
    ASSERT_EQ(lib.Load(true), 0);
    // One aspect per sequence, in list order and starting at 0.
    EXPECT_EQ(lib.GetAspectos(), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(lib.GetNumVariantes(kComando), 3);
    EXPECT_EQ(lib.GetNumVariantes(kEspia), 3);
    // The shared skull face rests on its one sequence.
    EXPECT_EQ(lib.GetNumVariantes(11), 1);
    EXPECT_EQ(lib.Find(11, "QUIETO"), 0);
    EXPECT_EQ(lib.Get(kComando, 0), 6);
    EXPECT_EQ(lib.Get(kComando, 1), 4);
    EXPECT_EQ(lib.Find(kEspia, "parpadear"), 1);
    // The resting face the face windows ask for first.
    EXPECT_EQ(lib.Find(kComando, "QUIETO"), 2);
    EXPECT_EQ(lib.Get(kComando, 2), 8);
    EXPECT_EQ(lib.Find(kEspia, "NADA"), -1);
    EXPECT_EQ(lib.GetDesplazamientoX(kComando), 2);
    EXPECT_EQ(lib.GetDesplazamientoY(kComando), -3);
    EXPECT_EQ(lib.GetDesplazamientoY(kEspia), 0);
}

TEST_F(Secuencias3d, CuatroAnimacionesDanCuatroVariantes) {
    EscribeCuatroAnimaciones();
    LibreriaSecuencias3d lib(&graficos);
    ASSERT_EQ(lib.Load(true), 0);
    ASSERT_EQ(lib.GetNumVariantes(kComando), 4);
    const int32_t frames[] = {3, 5, 2, 7};
    // Variant v is the model's animation v, and Get returns its number of frames; one past the
    // last gives -1.
    for (int32_t v = 0; v < 4; ++v) EXPECT_EQ(lib.Get(kComando, v), frames[v]);
    EXPECT_EQ(lib.Get(kComando, 4), -1);
    PeticionSecuencia3d p, anterior;
    p.id = kComando;
    p.variante = 4;
    // A variant out of range yields no image and leaves the request alone: frame stays 2. The same
    // request with variant 3, which has 7 frames, is then served and moves on to frame 3.
    p.frame = 2;
    EXPECT_EQ(lib.GetImagen(p, anterior, 1.0f), nullptr);
    EXPECT_EQ(p.frame, 2u);
    p.variante = 3;
    EXPECT_NE(lib.GetImagen(p, anterior, 1.0f), nullptr);
    EXPECT_EQ(p.frame, 3u);
}

TEST_F(Secuencias3d, CadaFrameSeDibujaUnaVezYSeReutilizaHastaQueCambiaElAspecto) {
    LibreriaSecuencias3d lib(&graficos);
    ASSERT_EQ(lib.Load(true), 0);
    AspectosRetrato* cara = lib.GetCara(kComando);
    ASSERT_NE(cara, nullptr);
    PeticionSecuencia3d p, anterior;
    p.id = kComando;
    p.variante = 1; // 4 frames
    std::vector<GEBitmap*> vuelta1, vuelta2;
    // Each call returns the image of p.frame and then advances it: 0, 1, 2, 3 and back to 0. The
    // second round must hand out the same four bitmaps while numDibujos stays at 4.
    for (int i = 0; i < 4; ++i) vuelta1.push_back(lib.GetImagen(p, anterior, 1.0f));
    // Past the last frame it starts again from frame 0.
    EXPECT_EQ(p.frame, 0u);
    EXPECT_EQ(cara->numDibujos, 4);
    EXPECT_EQ(lib.GetNumCacheados(kComando, 1, false), 4);
    for (int i = 0; i < 4; ++i) vuelta2.push_back(lib.GetImagen(p, anterior, 1.0f));
    EXPECT_EQ(vuelta2, vuelta1);
    EXPECT_EQ(cara->numDibujos, 4);
    // Another render value has its own cache.
    EXPECT_NE(lib.GetImagen(p, anterior, 0.5f), nullptr);
    EXPECT_EQ(lib.GetNumCacheados(kComando, 1, true), 1);
    EXPECT_EQ(cara->numDibujos, 5);

    // A new aspect makes the old images stale, so both caches are emptied. The value is stored at
    // the face's place in the list, entry 0, not at its id 1.
    EXPECT_EQ(lib.SetNivelVida(kComando, 3), 1);
    EXPECT_EQ(cara->aspecto, 3);
    EXPECT_EQ(lib.GetAspectos(), (std::vector<int32_t>{3, 0, 0}));
    EXPECT_EQ(lib.GetNumCacheados(kComando, 1, false), 0);
    EXPECT_EQ(lib.GetNumCacheados(kComando, 1, true), 0);
    // Needed because the 0.5 request left the frame at 1. An emptied cache accepts frame 0 first,
    // so frame 1 would be drawn but not kept, and the count of 1 below would fail.
    p.frame = 0;
    lib.GetImagen(p, anterior, 1.0f);
    EXPECT_EQ(cara->numDibujos, 6);
    // The same aspect again keeps the cache.
    lib.SetNivelVida(kComando, 3);
    EXPECT_EQ(lib.GetNumCacheados(kComando, 1, false), 1);
}

TEST_F(Secuencias3d, UnFrameFueraDeOrdenSeDibujaSinGuardarse) {
    LibreriaSecuencias3d lib(&graficos);
    ASSERT_EQ(lib.Load(true), 0);
    PeticionSecuencia3d p, anterior;
    p.id = kComando;
    // The cache grows in frame order from 0. With nothing stored yet, frame 3 has no place in it,
    // so the image is drawn and handed out directly from the face.
    p.frame = 3;
    GEBitmap* a = lib.GetImagen(p, anterior, 1.0f);
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(a, lib.GetCara(kComando)->TomaImagen(true));
    EXPECT_EQ(lib.GetNumCacheados(kComando, 0, false), 0);
}

TEST_F(Secuencias3d, UnaTransicionDeCincoPasosMezclaYLuegoMuestraLaVariante) {
    EscribeCuatroAnimaciones();
    LibreriaSecuencias3d lib(&graficos);
    ASSERT_EQ(lib.Load(true), 0);
    AspectosRetrato* cara = lib.GetCara(kComando);
    ASSERT_NE(cara, nullptr);
    PeticionSecuencia3d anterior, p;
    anterior.id = kComando;
    anterior.variante = 1; // 5 frames
    anterior.frame = 2;
    p.id = kComando;
    p.variante = 2;
    p.pasosTransicion = 5;
    // The steps left over the five asked for: 4/5, 3/5, 2/5, 1/5. The count is lowered before the
    // weight is taken, so the first blend is already at 0.8.
    const float pesos[] = {0.8f, 0.6f, 0.4f, 0.2f};
    // The frame of the variant being left after each call. It starts at 2, goes to 3 and then
    // wraps to 0, skipping frame 4 of its five.
    const uint32_t framesAnterior[] = {3, 0, 1, 2}; // never its last frame
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(lib.GetImagen(p, anterior, 1.0f), nullptr);
        EXPECT_EQ(cara->reproductor.modo, uint32_t(GEAnimacion3d::MODO_MEZCLA));
        EXPECT_NEAR(cara->reproductor.pesoMezcla, pesos[i], 1e-6);
        EXPECT_EQ(anterior.frame, framesAnterior[i]);
    }
    // The fifth call uses up the last step: the player leaves blend mode and its first channel
    // holds animation 2, the requested variant.
    EXPECT_NE(lib.GetImagen(p, anterior, 1.0f), nullptr);
    EXPECT_EQ(p.pasosTransicion, 0);
    EXPECT_EQ(cara->reproductor.modo, 0u);
    EXPECT_EQ(cara->reproductor.canal1.entrada, cara->reproductor.modelo->GetAnimaciones()->GetEntrada(2));
    // Blended images are never cached.
    EXPECT_EQ(lib.GetNumCacheados(kComando, 2, false), 0);
}

TEST_F(Secuencias3d, ElFrameadoAdaptativoSaltaLosFramesImpares) {
    opciones.frameadoAdaptativo = true;
    EscribeCuatroAnimaciones();
    LibreriaSecuencias3d lib(&graficos);
    ASSERT_EQ(lib.Load(true), 0);
    AspectosRetrato* cara = lib.GetCara(kComando);
    ASSERT_NE(cara, nullptr);
    PeticionSecuencia3d p, anterior;
    p.id = kComando; // variant 0, 3 frames: frames 0 and 2 shown, cached as images 0 and 1
    // Three frames make a cycle of shown, skipped, shown. A null result here only means that there
    // is nothing to show for an odd frame; the frame number advances all the same. Five of the
    // eight calls return an image, but only two drawings are made.
    const bool muestra[] = {true, false, true, true, false, true, true, false};
    const uint32_t siguiente[] = {1, 2, 0, 1, 2, 0, 1, 2};
    for (size_t i = 0; i < std::size(muestra); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lib.GetImagen(p, anterior, 1.0f) != nullptr, muestra[i]);
        EXPECT_EQ(p.frame, siguiente[i]);
    }
    EXPECT_EQ(cara->numDibujos, 2);
    EXPECT_EQ(lib.GetNumCacheados(kComando, 0, false), 2);
}

TEST_F(Secuencias3d, LosAspectosGuardadosSeAplicanAlPrimerPedido) {
    LibreriaSecuencias3d lib(&graficos);
    ASSERT_EQ(lib.Load(true), 0);
    lib.SetNivelVida(kEspia, 2);
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(lib.Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    // A count of 3 followed by one 32-bit aspect per sequence, low byte first: 0, 2, 0. CARAESPIA
    // is the second in the list. Serializa writes when its first argument is 1 and reads when it
    // is 0.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{3, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0}));

    // A longer saved list stores only the entries that exist.
    const std::vector<uint8_t> largo = {4, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0};
    LibreriaSecuencias3d cargada(&graficos);
    ASSERT_EQ(cargada.Load(false), 0);
    ASSERT_EQ(cargada.Serializa(0, Lector(largo).get()), 0);
    EXPECT_EQ(cargada.GetAspectos(), (std::vector<int32_t>{4, 2, 1}));
    PeticionSecuencia3d p, anterior;
    p.id = kComando;
    // A single request for one face applies the whole loaded list: the other face, not asked for,
    // has its aspect 2 as well.
    cargada.GetImagen(p, anterior, 1.0f);
    EXPECT_EQ(cargada.GetCara(kComando)->aspecto, 4);
    EXPECT_EQ(cargada.GetCara(kEspia)->aspecto, 2);

    // A shorter one leaves the later sequences' aspects unstored.
    LibreriaSecuencias3d corta(&graficos);
    ASSERT_EQ(corta.Load(false), 0);
    // One entry, with value 1. The aspect list then has length 1, so SetNivelVida for the second
    // sequence finds no entry to write and the list stays as loaded.
    ASSERT_EQ(corta.Serializa(0, Lector({1, 0, 0, 0, 1, 0, 0, 0}).get()), 0);
    corta.SetNivelVida(kEspia, 3);
    EXPECT_EQ(corta.GetAspectos(), (std::vector<int32_t>{1}));

    // The count claims 65535 entries but only one follows, so reading has to report an error.
    const std::vector<uint8_t> mentira = {0xFF, 0xFF, 0, 0, 1, 0, 0, 0};
    LibreriaSecuencias3d mala(&graficos);
    EXPECT_NE(mala.Serializa(0, Lector(mentira).get()), 0);
}

TEST_F(Secuencias3d, FicherosQueFaltanONombresMalos) {
    struct Caso {
        const char* texto;
        int32_t secuencias;
        int32_t id;
        int32_t variantes;
    };
    // A missing list, or one without .SECUENCIAS, loads as an empty library. An unknown name gets
    // id 12, a missing one id 0, and both still have their model's three variants. A model that is
    // absent or named with a folder path leaves the sequence in the list with no variants.
    const Caso casos[] = {
        {nullptr, 0, 0, 0},
        {"[ .OTRA 1 ]", 0, 0, 0},
        {"[ .SECUENCIAS ( [ .ID \"NADIE\" .ABI \"CARA\" ] ) ]", 1, 12, 3},
        {"[ .SECUENCIAS ( [ .ABI \"CARA\" ] ) ]", 1, 0, 3},
        {"[ .SECUENCIAS ( [ .ID \"CARAESPIA\" .ABI \"..\\\\ABI\\\\CARA\" ] ) ]", 1, kEspia, 0},
        {"[ .SECUENCIAS ( [ .ID \"CARAESPIA\" .ABI \"FALTA\" ] ) ]", 1, kEspia, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto ? c.texto : "(none)");
        const std::string ruta = Ruta() + "/DATA/ANIMS/SECUENCIAS3D.MSB";
        if (c.texto)
            ASSERT_TRUE(EscribeFicheroDatos(ruta, c.texto));
        else
            std::remove(ruta.c_str());
        LibreriaSecuencias3d lib(&graficos);
        ASSERT_EQ(lib.Load(true), 0);
        EXPECT_TRUE(lib.IsCargada());
        EXPECT_EQ(lib.GetNumSecuencias(), c.secuencias);
        if (c.secuencias) {
            EXPECT_EQ(lib.GetNumVariantes(c.id), c.variantes);
        }
        PeticionSecuencia3d p, anterior;
        p.id = c.id;
        // An image comes back exactly when the face has variants; the cases without a sequence
        // also have 0 here.
        EXPECT_EQ(lib.GetImagen(p, anterior, 1.0f) != nullptr, c.variantes > 0);
    }
}
