// The options file: defaults written on a first run, read back, coding of TIPOCPU, clamps,
// presets, mission positions and writes that never lose the old file.
#include "MsbPrueba.h"

#include "utils/EscrituraSegura.h"
#include "utils/Opciones.h"
#include "utils/TablaCadenas.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Starts options objects over OUTPUT/KSTV2.CFG in a temporary folder and checks what they load,
// hold and write back. The file is either prepared by hand or written by a first Init; a second
// object then stands for a restart of the program, since it knows only what reached the disk.
// Nothing hands the folder to Opciones: it gets there through the global file manager, so the base
// set-up must run before any Init. Damaged files and failed writes are checked for what is left on
// disk and what is told to the player.
class OpcionesTest : public PruebaMsb {
protected:
    // The folder is made beforehand so that a first Init has somewhere to write its file.
    void SetUp() override {
        PruebaMsb::SetUp();
        std::filesystem::create_directories(dir / "OUTPUT");
    }
    // The file is read from disk at each call, so a text kept earlier can be compared with what is
    // there now.
    std::string Fichero() const { return LeeFichero(dir / "OUTPUT/KSTV2.CFG"); }
    void EscribeOpciones(const std::string& t) { Escribe("OUTPUT/KSTV2.CFG", t); }
};

// The keys of a written file, in order, with their depth.
std::vector<std::string> Claves(const std::string& texto) {
    std::vector<std::string> v;
    size_t i = 0;
    while (i < texto.size()) {
        size_t fin = texto.find("\r\n", i);
        std::string l = texto.substr(i, fin - i);
        size_t p = l.find('.');
        // The key runs from the first dot to the next blank. In "    .VOLGENERAL 1.000000" the dot
        // is at 4 and the blank at 15, which leaves the 10 letters between; the dot inside the
        // number comes later and does not matter. A line that opens a record has no blank after
        // its key, so the length is huge and substr stops at the end of the line.
        if (p != std::string::npos) v.push_back(l.substr(p + 1, l.find(' ', p) - p - 1));
        i = fin + 2;
    }
    return v;
}

} // namespace

TEST_F(OpcionesTest, PrimeraVezEscribeLosDefectosEnSuOrden) {
    Opciones o;
    ASSERT_EQ(o.Init(), 0);
    std::string f = Fichero();
    ASSERT_FALSE(f.empty());
    EXPECT_EQ(f.substr(0, 3), "[\r\n");
    EXPECT_EQ(f.substr(f.size() - 3), "]\r\n");
    EXPECT_EQ(f.find('\n', 0), 2u);
    // A record's brackets stand under its key at the same indentation, and its members go two
    // blanks deeper.
    EXPECT_NE(f.find("\r\n  .QUARN\r\n  [\r\n    .CARAS3D 1\r\n"), std::string::npos) << f;
    EXPECT_NE(f.find("\r\n    .VOLGENERAL 1.000000\r\n"), std::string::npos);
    // These two keys are left out of a file of defaults, so they must not appear in the list below
    // either.
    EXPECT_EQ(f.find("ESPECIAL"), std::string::npos);
    EXPECT_EQ(f.find("AVISA_LIMITE_MASCARAS_SOBREPASADO"), std::string::npos);
    // The order is part of the format being checked. VOLCADO comes twice because a record of that
    // name has a member of the same name.
    const std::vector<std::string> esperadas = {"QUARN",
                                                "CARAS3D",
                                                "EFECTOS_ATMOSFERICOS",
                                                "ZOOM_GUAI",
                                                "FRAMEADO_ADAPTATIVO",
                                                "NIVEL",
                                                "QUITA_PINTADO_BICHOS_ADAPTATIVO",
                                                "INFORED",
                                                "VOLCADO",
                                                "VOLCADO",
                                                "BICHOS_DESPIERTOS",
                                                "ALIADOS_CONTROLADOS",
                                                "RESUMEN_BICHOS",
                                                "TODO_EN_CARGA_PARTIDA",
                                                "LIMITAR_ITEM_DEBUG",
                                                "LIMITAR_A_ITEM",
                                                "BICHOS_ADICIONALES",
                                                "DEBUG",
                                                "PROBANDO_RED_EN_UN_SOLO_ORDENATA",
                                                "USAR_COMPROBACION_CRC",
                                                "COMPROBAR_VERSION_DATOS",
                                                "DEVERDAD",
                                                "SONIDOS",
                                                "MUSICAJUEGO",
                                                "QUALITYSOUND",
                                                "SONIDODESACTIVADO",
                                                "VOLMUSICAJUEGO",
                                                "VOLEFECTOSJUEGO",
                                                "VOLGENERAL",
                                                "VOLALLIED",
                                                "VOLBRIEFING",
                                                "VERSION_DEMO",
                                                "ROLLING_EN_VENTANA",
                                                "INFOVUELTAPROGRAMAENROLLING",
                                                "ELIMINA_MATERIALES_REDUNDANTES",
                                                "COMPRESION_ANIMACIONES",
                                                "MEGACACHE",
                                                "NUMENTRADASCACHE",
                                                "CACHE",
                                                "INICIAR_EN_FULL_SCREEN",
                                                "YUVDESCOMPRIMIDO",
                                                "TOOLTIP",
                                                "MENSAJE_MOMENTANEO",
                                                "PINTARSONIDOS",
                                                "MODOVIDEO",
                                                "CIRCULOSSELECCION",
                                                "INVULNERABLEINVISIBLE",
                                                "TIPOCPU",
                                                "CARGADINAMICA",
                                                "CARGADINAMICA_ESCENARIOS3D",
                                                "BICHOS_FIJA_ESCENARIOS3D_ENMEM",
                                                "GESTION_DINAMICA_VOLSCOMP",
                                                "GENERAR_TODOS_VOLSCOMP_CAMARA",
                                                "CARGADINAMICA_MASKSVOL",
                                                "CAMARAVISOR",
                                                "NOVIOLETAS",
                                                "PERMITEVISTASALEMANES",
                                                "NUM_ROLLING_INICIAL_EN_DEMO",
                                                "MARGENES_UNLOCK",
                                                "ZOOMOUT_ATAJOESCENARIOS",
                                                "ULTIMAS_POS_POR_MISION"};
    EXPECT_EQ(Claves(f), esperadas);
    // A second start reads the same values and, with nothing changed, writes nothing new.
    Opciones otra;
    ASSERT_EQ(otra.Init(), 0);
    // Comparing the whole text covers each written value at once: one that did not read back as it
    // was written would change it.
    EXPECT_EQ(otra.Texto(), f);
    // The default is on, while a file without this key reads as off, so this shows that the key
    // was written and read.
    EXPECT_TRUE(otra.rollingEnVentana);
    EXPECT_EQ(otra.megaCache, 1250);
    EXPECT_FALSE(otra.IsModificado());
}

TEST_F(OpcionesTest, CambioSobreviveAlReinicio) {
    {
        Opciones o;
        ASSERT_EQ(o.Init(), 0);
        // Level 1 keeps the 3D faces and switches off the atmospheric effects, the zoom and the
        // adaptive frame rate, as the second object confirms below.
        o.SetCalidad(1);
        o.volGeneral = 0.25f;
        // The blank tests the writing of texts: unquoted, this value would read back as two words.
        o.limitarAItem = "dos palabras";
        // The empty name in the middle must keep its place, or the list would come back with two
        // entries.
        o.bichosAdicionales = {"Guardia 1", "", "Perro"};
        o.SetValorNombrado("Mision Uno", 4);
        EXPECT_TRUE(o.IsModificado());
        o.Free(); // saved because it changed
    }
    // A new object has none of the values set above, so all it shows came from the file that Free
    // saved.
    Opciones o;
    ASSERT_EQ(o.Init(), 0);
    EXPECT_EQ(o.nivel, 1);
    EXPECT_TRUE(o.caras3D);
    EXPECT_FALSE(o.efectosAtmosfericos);
    EXPECT_FALSE(o.zoomGuai);
    EXPECT_FALSE(o.frameadoAdaptativo);
    EXPECT_FLOAT_EQ(o.volGeneral, 0.25f);
    EXPECT_EQ(o.limitarAItem, "dos palabras");
    EXPECT_EQ(o.bichosAdicionales, (std::vector<std::string>{"Guardia 1", "", "Perro"}));
    // Names are matched without regard to case.
    EXPECT_EQ(o.FindIntNombrado("MISION UNO"), 4);
    EXPECT_FALSE(o.FindValorNombrado("otra"));
    EXPECT_EQ(o.FindCadenaNombrada("Mision Uno"), nullptr); // no position yet
}

TEST_F(OpcionesTest, TipoCpuEnAmbosSentidos) {
    struct Caso {
        int fichero, cargado, escrito;
    };
    // The file and the program number the processors differently. Codes 0, 1 and 2 are the same in
    // both, but a held 3 is written as 4, and 4 reads back as 3. A 3 in the file reads as 0. Codes
    // such as 7 or -1 are not known, so the value already held, 2, stays and is written again.
    const Caso casos[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 0, 0}, {4, 3, 4}, {7, 2, 2}, {-1, 2, 2}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fichero);
        EscribeOpciones("[ .TIPOCPU " + std::to_string(c.fichero) + " ]");
        Opciones o;
        o.SetDefaults();
        o.tipoCpu = 2; // a value already held stays for codes the file cannot hold
        ASSERT_EQ(o.Load(), 0);
        EXPECT_EQ(o.tipoCpu, c.cargado);
        EXPECT_NE(o.Texto().find("  .TIPOCPU " + std::to_string(c.escrito) + "\r\n"), std::string::npos);
    }
    // A held value outside the known ones is written as 3, which by the table above loads as 0.
    EXPECT_EQ(CodificaTipoCpu(9), 3);
}

TEST_F(OpcionesTest, CalibracionGuardaPresetYTipoCpuEnElActo) {
    Opciones o;
    ASSERT_EQ(o.Init(), 0);
    // Neither Save nor Free is called after this, yet the second object finds the result: the call
    // itself writes the file, and so leaves nothing marked as modified.
    o.SetResultadoCalibracion(3);
    EXPECT_FALSE(o.IsModificado());
    Opciones leidas;
    ASSERT_EQ(leidas.Init(), 0);
    EXPECT_EQ(leidas.tipoCpu, 3);
    EXPECT_EQ(leidas.nivel, 2);
    // The held 3 appears in the file as 4, as in the table of the test above.
    EXPECT_NE(Fichero().find(".TIPOCPU 4\r\n"), std::string::npos);
}

TEST_F(OpcionesTest, LecturaConLimitesYVolcado) {
    // Each entry breaks a rule or leaves something out: numbers outside their range, a demo with
    // no fields, a position with two coordinates instead of three, and a position without a
    // mission name.
    EscribeOpciones("[ .INFORED [ .VOLCADO [ .VOLCADO 1 ] .DEBUG [ .PROBANDO_RED_EN_UN_SOLO_ORDENATA 1 ] ]\n"
                    "  .NUMENTRADASCACHE 500 .MODOVIDEO -2 .MEGACACHE -5 .ESPECIAL 1\n"
                    "  .ESCRITORIO_FORMATO_LIBRE ( 1 2 3 4 )\n"
                    "  .ROLLINGDEMO ( [ .FILE demo1.rol .DRAWCURSOR 1 ] [ ] )\n"
                    "  .ULTIMAS_POS_POR_MISION ( [ .MIS M1 .ESC E1 .XYZ ( 1 2 ) .CAMARA 3 .ANGULO 90 ]\n"
                    "                            [ .LINEA 5 ] ) ]");
    Opciones o;
    ASSERT_EQ(o.Init(), 0);
    // The file says 1 for VOLCADO and for PROBANDO_RED_EN_UN_SOLO_ORDENATA, but both load as off.
    // The CRC check loads as on although its key is absent, unlike an ordinary missing key.
    EXPECT_FALSE(o.volcado);
    EXPECT_TRUE(o.usarComprobacionCrc);
    EXPECT_FALSE(o.probandoRedEnUnSoloOrdenata);
    // The number of cache entries is held to 200, so 500 comes down to it; the negative video mode
    // and cache size below go up to 0.
    EXPECT_EQ(o.numEntradasCache, 200);
    EXPECT_EQ(o.modoVideo, 0);
    EXPECT_EQ(o.megaCache, 0);
    EXPECT_TRUE(o.GetEspecial());
    EXPECT_FALSE(o.rollingEnVentana); // a missing key reads as off
    int32_t r[4];
    o.GetRectVisor(r);
    EXPECT_EQ(r[3], 4);
    // The empty record counts as a demo too; its missing file name is written as empty text
    // further down.
    ASSERT_EQ(o.rollingDemos.size(), 2u);
    EXPECT_EQ(o.rollingDemos[0].fichero, "demo1.rol");
    EXPECT_TRUE(o.rollingDemos[0].drawCursor);
    EXPECT_EQ(o.GetRollingInicial(), 0);
    ASSERT_EQ(o.posiciones.size(), 1u); // an entry without MIS is dropped
    // The coordinates start at 9 so that the zeros can only come from the call. XYZ has two
    // numbers where three are needed, so none of them is taken.
    float x = 9, y = 9, z = 9;
    o.GetVector3Nombrado("m1", x, y, z);
    EXPECT_EQ(x + y + z, 0.0f);
    EXPECT_STREQ(o.FindCadenaNombrada("m1"), "E1");
    // The integer kept under a mission's name is its camera, and the float is its angle in
    // degrees.
    EXPECT_EQ(o.GetIntNombrado("m1"), 3);
    EXPECT_FLOAT_EQ(o.GetFloatNombrado("m1"), 90.0f);
    std::string t = o.Texto();
    // The corrected values are what gets written: the 1 that the file gave for VOLCADO goes out as
    // 0.
    EXPECT_NE(t.find("      .VOLCADO 0\r\n"), std::string::npos);
    EXPECT_NE(t.find("      .USAR_COMPROBACION_CRC 1\r\n"), std::string::npos);
    EXPECT_NE(t.find("  .ESPECIAL 1\r\n"), std::string::npos);
    // This key is missing from a file of defaults; it is written here because the file gave a
    // rectangle.
    EXPECT_NE(t.find("  .ESCRITORIO_FORMATO_LIBRE\r\n"), std::string::npos);
    EXPECT_NE(t.find("      .FILE \"\"\r\n"), std::string::npos); // an empty text still reads back
}

TEST_F(OpcionesTest, PresetsVolumenesYModoVideo) {
    Opciones o;
    o.SetDefaults();
    o.SetCalidad(0);
    EXPECT_FALSE(o.caras3D);
    o.SetCalidad(7);
    // Levels go from 0 to 2. Asking for 7 changes nothing, so the level set just before stays.
    EXPECT_EQ(o.nivel, 0);
    EXPECT_EQ(GetIdTextoDificultad(0), IdCadena("PBAJ"));
    EXPECT_EQ(GetIdTextoDificultad(2), IdCadena("PALT"));
    // A level outside the three known ones has no text, which is told by the identifier 0.
    EXPECT_EQ(GetIdTextoDificultad(3), 0u);
    o.volBriefing = 0.1f;
    o.volAllied = 0.2f;
    EXPECT_FLOAT_EQ(o.GetValorNombrado("vol_briefing"), 0.1f);
    // The name vol_briefing gives the briefing volume in any case of letters; the unknown name
    // OTRO gives the allied volume instead.
    EXPECT_FLOAT_EQ(o.GetValorNombrado("OTRO"), 0.2f);
    const int modos[][3] = {{0, 640, 480}, {1, 800, 600}, {2, 1024, 768}};
    for (const auto& m : modos) {
        o.modoVideo = m[0];
        EXPECT_EQ(o.GetAnchoPantalla(), m[1]);
        EXPECT_EQ(o.GetAltoPantalla(), m[2]);
    }
}

// A viewer as the options see it.
class VisorPrueba : public VisorOpciones {
public:
    // The pointer leads into this object's own array, so it is good only while the viewer lives.
    const char* GetNombreEscenario() const override { return nombreEscenario; }
    void GetPuntoCentro(float& x, float& y, float& z) const override {
        x = centro[0];
        y = centro[1];
        z = centro[2];
    }
    int32_t GetCamara() const override { return camara; }
    // The angle is in binary units, with a full turn of 2^32, and not in the degrees that the
    // options file holds.
    void GetAngulo(uint32_t& a) const override { a = angulo; }
    float GetZoom() const override { return zoom; }

    char nombreEscenario[32] = {};
    float centro[3] = {};
    int32_t camara = 0;
    uint32_t angulo = 0;
    float zoom = 1.0f;
};

TEST_F(OpcionesTest, PosicionDelVisorSeGuardaEnEnteros) {
    Opciones o;
    ASSERT_EQ(o.Init(), 0);
    VisorPrueba v;
    std::strcpy(v.nombreEscenario, "PATIO");
    v.centro[0] = 10.9f;
    v.centro[1] = -3.5f;
    v.centro[2] = 7.0f;
    v.camara = 2;
    v.angulo = 0x40000000u; // 90 degrees
    v.zoom = 1.5f;
    o.SetValores("M2", v);
    // The position is so far only in memory; without this save the second object would find no
    // entry for M2.
    ASSERT_EQ(o.Save(), 0);
    Opciones leidas;
    ASSERT_EQ(leidas.Init(), 0);
    float x, y, z;
    leidas.GetVector3Nombrado("M2", x, y, z);
    // The fraction is cut toward zero on both sides: 10.9 comes back as 10 and -3.5 as -3, not -4.
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(y, -3.0f);
    // A quarter turn, 0x40000000 of 2^32, comes back as 90 degrees. The zoom is the second float
    // kept under the name, read with its own getter, and it keeps its fraction.
    EXPECT_FLOAT_EQ(leidas.GetFloatNombrado("M2"), 90.0f);
    EXPECT_FLOAT_EQ(leidas.GetFloatNombradoB("M2"), 1.5f);
    EXPECT_STREQ(leidas.FindCadenaNombrada("M2"), "PATIO");
}

TEST_F(OpcionesTest, FicheroIlegibleSeReescribeConDefectos) {
    // The record is never closed, so the text does not parse as a whole.
    EscribeOpciones("[ .NIVEL 1 .ROTO ");
    Opciones o;
    ASSERT_EQ(o.Init(), 0);
    // NIVEL 1 was readable before the damage but is not taken: a broken file gives the defaults, 2
    // here, and no mixture of both.
    EXPECT_EQ(o.nivel, 2);
    EXPECT_NE(Fichero().find(".NIVEL 2\r\n"), std::string::npos);
}

TEST_F(OpcionesTest, FicheroIlegibleSeConservaAntesDeReescribirse) {
    Opciones buenas;
    ASSERT_EQ(buenas.Init(), 0);
    // The text of the defaults serves twice: half of it makes the file that is cut short, and the
    // whole is what must replace each damaged file.
    const std::string completo = buenas.Texto();
    buenas.Free();
    struct Caso {
        const char* que;
        std::string bytes;
        const char* copia;
    };
    // Each damaged file goes to its own copy; earlier copies are never replaced.
    const Caso casos[] = {
        {"cut short", completo.substr(0, completo.size() / 2), "OUTPUT/KSTV2.CFG.bad"},
        {"garbage", std::string("] \x01\xff basura [", 13), "OUTPUT/KSTV2.CFG.bad2"},
    };
    // The order of the cases matters: the copy made by the first is still there when the second
    // damaged file is met, which pushes the new copy on to the name ending in bad2.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        EscribeOpciones(c.bytes);
        testing::internal::CaptureStderr();
        Opciones o;
        ASSERT_EQ(o.Init(), 0);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("KSTV2.CFG.bad"), std::string::npos) << err;
        // The copy must match byte for byte, control characters included, so that nothing the
        // player had is lost.
        EXPECT_EQ(LeeFichero(dir / c.copia), c.bytes);
        EXPECT_EQ(Fichero(), completo) << "the defaults take its place";
    }
    // A readable file stays where it is.
    Opciones o;
    ASSERT_EQ(o.Init(), 0);
    // A third copy would mean that the good file written by the last case had been taken for a
    // damaged one.
    EXPECT_FALSE(std::filesystem::exists(dir / "OUTPUT/KSTV2.CFG.bad3"));
}

TEST_F(OpcionesTest, FicheroEnormeSeTrataComoDanado) {
    // A sparse file past the limit: taken as damaged without being read into memory.
    EscribeOpciones("[ .NIVEL 0 ]\r\n");
    // One byte over the limit is enough to be refused. The conversion to uintmax_t comes before
    // the addition so that the sum is made in the type file sizes use.
    std::filesystem::resize_file(dir / "OUTPUT/KSTV2.CFG", uintmax_t(kTamanoMaximoFicheroJugador) + 1);
    Opciones o;
    ASSERT_EQ(o.Init(), 0);
    // The text at the start is valid and says 0, so the default 2 shows that it was not used.
    EXPECT_EQ(o.nivel, 2);
    // The copy keeps its full size: the file is set aside as it was, not shortened to the limit.
    EXPECT_EQ(std::filesystem::file_size(dir / "OUTPUT/KSTV2.CFG.bad"), uintmax_t(kTamanoMaximoFicheroJugador) + 1);
    EXPECT_LT(Fichero().size(), 100000u);
}

TEST_F(OpcionesTest, EscrituraFallidaNoPierdeElFichero) {
    Opciones o;
    ASSERT_EQ(o.Init(), 0);
    o.SetCalidad(0);
    // A good save first, so that there is a known file for the failed ones to leave untouched.
    ASSERT_EQ(o.Save(), 0);
    std::string antes = Fichero();
    // A folder where the temporary file goes: the write cannot happen.
    std::filesystem::create_directories(dir / "OUTPUT/KSTV2.CFG.TMP");
    // Whether the player has been told is remembered outside the options object, so it is cleared
    // here; a notice given earlier would silence the one expected below.
    OlvidaAvisoSinGrabar();
    testing::internal::CaptureStderr();
    o.SetCalidad(2);
    EXPECT_NE(o.Save(), 0);
    EXPECT_NE(o.Save(), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    // The new text goes to the temporary name first, so a failure there never reaches the real
    // file.
    EXPECT_EQ(Fichero(), antes);
    // The player hears of it once, not at every save.
    const size_t primero = err.find("will not be kept");
    EXPECT_NE(primero, std::string::npos) << err;
    EXPECT_EQ(err.find("will not be kept", primero + 1), std::string::npos) << err;
    EXPECT_TRUE(IsAvisadoSinGrabar());
    // Cleared again so that the tests that follow do not start with the notice already given.
    OlvidaAvisoSinGrabar();
    std::filesystem::remove(dir / "OUTPUT/KSTV2.CFG.TMP");
    // With the obstacle gone the same object saves normally: the change to level 2 was still held
    // after both failures, and the file now differs from the one for level 0.
    EXPECT_EQ(o.Save(), 0);
    EXPECT_NE(Fichero(), antes);
}
