// Scene files through GEEscena::Carga: every version round-trips through the builder, record
// order, mask groups and their map, lazy viewpoints, progress, bad files and the demo scenario.
#include "ConstructorDatos/EscritorEscena.h"
#include "ConstructorDatos/EscritorGrl.h"
#include "ConstructorDatos/EscritorTiles.h"
#include "ConstructorDatos/Ordenes.h"
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEImagenFondo.h"
#include "EngineGrafico/GEMascaraGraficaDelta.h"
#include "EngineGrafico/GEPuntoVista.h"
#include "EngineGrafico/GEVolumenObjeto.h"
#include "EntornoEscena.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "comun/FicheroMemoria.h"
#include "comun/FicherosTemporales.h"
#include "comun/JuegoInstalado.h"
#include "utils/MensajePantalla.h"
#include "utils/OpcionesLinea.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Assembles the value byte by byte, lowest byte first, so it reads the same on any host and at any
// alignment. That matters because versions 2 and 3 keep their header offsets at odd positions such
// as 53. Nothing checks the range: o + 3 must lie inside the vector.
uint32_t LeeU32(const std::vector<uint8_t>& b, size_t o) {
    return uint32_t(b[o]) | uint32_t(b[o + 1]) << 8 | uint32_t(b[o + 2]) << 16 | uint32_t(b[o + 3]) << 24;
}
// Overwrites four bytes in place, lowest first, and never grows the vector, so the damaged files
// below keep every other byte and offset as the builder wrote them. The four positions must
// already exist.
void PonU32(std::vector<uint8_t>& b, size_t o, uint32_t v) {
    for (int k = 0; k < 4; k++) b[o + size_t(k)] = uint8_t(v >> (8 * k));
}
// Copies the bits with memcpy instead of casting the pointer, which keeps the conversion free of
// aliasing and alignment trouble.
float LeeF(const std::vector<uint8_t>& b, size_t o) {
    uint32_t u = LeeU32(b, o);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

// Where the header keeps N and its offsets, and how long a record is, per version.
struct Disposicion {
    // All are byte positions from the start of the file except registro, which is the length of
    // one record. Record k therefore starts at registros + k * registro. The positions objetos and
    // entradas hold offsets that must be read with LeeU32 before reaching the data itself.
    size_t n, objetos, entradas, mascaras, registros, registro;
};
// Version 0 has its own fixed layout. The others hang from the place of N: version 1 gives {28,
// 52, 56, 60, 72, 48}, while versions 2 and 3 sit one byte later and give {29, 53, 57, 61, 73,
// ...} with records of 48 and 52 bytes. Versions above 3 are not told apart here, so a new one
// needs its own case.
Disposicion DisposicionDe(uint32_t v) {
    if (v == 0) return {4, 28, 32, 40, 52, 52};
    size_t base = v == 1 ? 28 : 29;
    size_t offsets = base + 24;
    return {base, offsets, offsets + 4, offsets + 8, offsets + 20, size_t(v == 3 ? 52 : 48)};
}

// Each test gets a new temporary directory and new recorded services, so the progress steps and
// library requests seen in one test never include those of another.
class Escena : public testing::Test {
protected:
    // The tests write under the temporary directory and then load by bare name. A failed ASSERT
    // here leaves just this helper, not the calling test, which then goes on to its own check of
    // Carga.
    void Escribe(const char* nombre, const std::vector<uint8_t>& b) {
        ASSERT_TRUE(EscribeFicheroDatos(tmp.Dir() / nombre, b.data(), b.size()));
    }
    FicherosTemporales tmp;
    ServiciosEscenaPrueba servicios;
};

// A small scene: viewpoints with their turns, masks of the given objects on each.
EscenaEscrita Pequena(uint32_t version, std::vector<float> giros, std::vector<uint32_t> objetos) {
    // Each turn becomes a viewpoint with a picture of a single 8-pixel row, and each listed object
    // adds one 8 x 8 mask to it. An object may be repeated: {5, 5, 7} gives three masks, two of
    // them for object 5, which is how the grouping test gets a group of two.
    EscenaEscrita e;
    e.version = version;
    for (float g : giros) {
        PuntoVistaEscrito p;
        p.giro = g;
        p.ancho = 8;
        // The row encoding has to follow the version, since version 0 pictures carry palette rows
        // and the later ones RLE rows. The masks below change form at a different point, between
        // versions 1 and 2.
        p.filas = {version == 0 ? FilaFondoPaleta(8, 1) : FilaFondoRLE({{1, 8}})};
        for (uint32_t o : objetos)
            p.mascaras.push_back({o, 0, 0, 8, 8, version >= 2 ? MascaraBandasLlena(8, 8) : MascaraPlanaLlena(8, 8)});
        e.puntosVista.push_back(p);
    }
    return e;
}

} // namespace

// Builds the demo scene in each version, loads it and compares what comes back with the
// description it was written from. The expected values are the same for all four versions, apart
// from the branches on v.
TEST_F(Escena, TodasLasVersionesVuelvenComoSeEscribieron) {
    for (uint32_t v = 0; v <= 3; v++) {
        SCOPED_TRACE(v);
        const EscenaEscrita escrita = EscenaDemo(v);
        Escribe("E.ESC", EscribeEscena(escrita));
        GEEscena e;
        // Fatal checks guard whatever is dereferenced or indexed afterwards, so a failed load
        // stops here instead of crashing further down.
        ASSERT_EQ(e.Carga("E.ESC", 1, "", "", "", nullptr, 1), 0);
        ASSERT_EQ(e.numPuntosVista, 2u);
        EXPECT_EQ(e.GetTipo(), GEEscena::TIPO_PUNTOS_VISTA);
        for (int i = 0; i < 2; i++) {
            SCOPED_TRACE(i);
            const PuntoVistaEscrito& w = escrita.puntosVista[size_t(i)];
            GEPuntoVista* p = e.GetPuntoVista(i);
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(p->IsListo());
            EXPECT_EQ(p->giro, i == 0 ? 0u : ANGULO_180);
            EXPECT_EQ(p->inclinacion, ANGULO_40);
            EXPECT_EQ(p->offsetX, 320.0f);
            // Version 0 leaves its picture in a different member from the later versions. Taking
            // either through the RLE type lets the size and row checks below serve both.
            GEImagenFondoRLE* img = v == 0 ? p->imagenPaleta : p->imagenRLE;
            ASSERT_NE(img, nullptr);
            ASSERT_EQ(img->alto, int32_t(kAltoMapaDemo));
            EXPECT_EQ(img->ancho, int32_t(kAnchoMapaDemo));
            // Compares as many bytes as were written for the row, so a loaded row that started at
            // a wrong offset would show up. Sampling rows far apart catches an error that builds
            // up from row to row.
            for (int32_t y : {0, 319, 320, 479}) {
                const auto& fila = w.filas[size_t(y)];
                ASSERT_EQ(std::memcmp(img->GetDatosFila(y), fila.data(), fila.size()), 0) << y;
            }
            if (v == 0) {
                // Three bytes per colour: 3 * 200 + 2 = 602 is the third component of colour 200.
                EXPECT_EQ(p->imagenPaleta->paletaPropia.rgb[3 * 200 + 2], 55);
            }
            ASSERT_TRUE(p->flags & GEPuntoVista::FLAG_MASCARAS);
            // The three masks written for a viewpoint come back as two groups, of one and two
            // masks.
            ASSERT_EQ(p->numGrupos, 2u);
            EXPECT_EQ(p->grupos[0].numMascaras, 1u);
            EXPECT_EQ(p->grupos[1].numMascaras, 2u);
            EXPECT_EQ(p->grupos[1].objeto, 1u);
            // Group 0 takes the first written mask, so position 1 of group 1 is the third one.
            // That is why the comparison below uses w.mascaras[2].
            GEMascaraDeltaRLE& m = p->grupos[1].mascaras[1];
            EXPECT_EQ(m.rect.x, 280);
            EXPECT_EQ(p->grupos[1].rect.ancho, 240) << "the union of the group's masks";
            // From version 2 on the mask is stored in the form used in memory, so its bytes can be
            // compared directly. For the older versions just the coverage can be.
            if (v >= 2) {
                ASSERT_EQ(m.tamano, w.mascaras[2].datos.size());
                EXPECT_EQ(std::memcmp(m.datos, w.mascaras[2].datos.data(), m.tamano), 0);
            }
            // Plain masks of versions 0 and 1 are converted on load: every form covers the same.
            ASSERT_TRUE(m.IsCreada());
            // The mask is prepared over its own rectangle before a row is asked for. The output
            // starts as zeros, so finding 2 in all 60 places proves that LlenaFila wrote each of
            // them.
            m.Prepara(0, m.rect);
            std::vector<uint8_t> fila(60);
            m.LlenaFila(0, 30, 0, 60, fila.data());
            EXPECT_EQ(fila, std::vector<uint8_t>(60, 2));
        }
        ASSERT_EQ(e.numVolumenes, 2u);
        EXPECT_EQ(e.volumenes[0].volumen.GetTipo(), GEVolumenObjeto::TIPO_CILINDRO);
        EXPECT_EQ(e.volumenes[0].volumen.radio, 12.0f);
        EXPECT_EQ(e.volumenes[0].posicion.y, 20.0f);
        EXPECT_EQ(e.volumenes[1].volumen.GetTipo(), GEVolumenObjeto::TIPO_POLIGONO);
        ASSERT_EQ(e.volumenes[1].volumen.numVertices, 4);
        EXPECT_EQ(e.volumenes[1].volumen.vertices[2].y, 33.0f);
        EXPECT_FLOAT_EQ(e.volumenes[1].volumen.GetAlturaEn(0, 0), 90.0f);
        EXPECT_EQ(e.volumenes[1].etiqueta, 0xFA1Fu);
        EXPECT_NE(e.volumenes[1].GetParte(1), nullptr) << "parts prepared at viewpoint load";
        // The value depends on the version alone: 1 for versions 0 and 1, 0 from version 2 on.
        EXPECT_EQ(e.valorFichero, v >= 2 ? 0 : 1);
    }
}

// Checks the record order twice, in the raw bytes and after loading, so a matching mistake in the
// builder and the loader could not cancel out.
TEST_F(Escena, Version1GuardaElUltimoPuntoDeVistaPrimero) {
    // Written as viewpoints 0, 1, 2 with turns 20, 30 and 10: the file holds 10, 20, 30.
    std::vector<uint8_t> b = EscribeEscena(Pequena(1, {20, 30, 10}, {}));
    Disposicion d = DisposicionDe(1);
    // The turn is the float at byte 8 of a record. With records of 48 bytes starting at 72, the
    // three turns are read at 80, 128 and 176.
    for (size_t k = 0; k < 3; k++) EXPECT_EQ(LeeF(b, d.registros + k * d.registro + 8), 10.0f * float(k + 1));
    Escribe("V1.ESC", b);
    GEEscena e;
    ASSERT_EQ(e.Carga("V1.ESC", 1, "", "", "", nullptr, 1), 0);
    // Loading undoes the rotation: the first record goes to index 2 and the other two move down to
    // 0 and 1.
    EXPECT_EQ(e.GetPuntoVista(0)->giro, GradosAAngulo(20));
    EXPECT_EQ(e.GetPuntoVista(1)->giro, GradosAAngulo(30));
    EXPECT_EQ(e.GetPuntoVista(2)->giro, GradosAAngulo(10));
    EXPECT_EQ(e.GetPuntoVista(2)->especial, 1) << "versions without the flag byte mark the last one";
}

// Checks how mask positions in a description are rewritten once masks are grouped by object. The
// packed form is the group in the high 16 bits and the position inside the group in the low 16.
TEST_F(Escena, GruposDeMascarasYSuMapa) {
    EscenaEscrita escrita = Pequena(2, {0, 90}, {5, 5, 7});
    // Makes the last viewpoint, here number 1, the special one, whose list must escape the
    // rewriting.
    escrita.flag = 1;
    Escribe("M.ESC", EscribeEscena(escrita));
    DescripcionEscrita d;
    d.numPuntosVista = 2;
    // Viewpoint 0 lists its three masks by plain position, and viewpoint 1 lists only mask 2.
    // Using position 2 in both lets the end of the test tell a rewritten list from an untouched
    // one.
    d.listasPuntoVista = {{0, 1, 2}, {2}};
    std::vector<uint8_t> desc = EscribeDescripcion(d);
    Escribe("M.DES", desc);
    GEEscena e;
    ASSERT_EQ(e.Carga("M.ESC", 1, "", "", "M.DES", nullptr, 1), 0);
    RegistroPuntoVista* r = e.lector.GetRegistro(0);
    ASSERT_NE(r, nullptr);
    // Masks 0 and 1 share object 5 and become group 0, positions 0 and 1. Mask 2 belongs to object
    // 7 and becomes group 1, position 0, which packs to 0x10000.
    EXPECT_EQ(GEFicheroEscena::CalculaMapa(*r), (std::vector<uint32_t>{0x00000, 0x00001, 0x10000}));
    GEPuntoVista* p = e.GetPuntoVista(0);
    ASSERT_EQ(p->numGrupos, 2u);
    EXPECT_EQ(p->grupos[0].objeto, 5u);
    EXPECT_EQ(p->grupos[0].numMascaras, 2u);
    EXPECT_EQ(p->grupos[1].objeto, 7u);
    const CArrayDin<int32_t>& l0 = e.bloques.listasPuntoVista[0];
    ASSERT_EQ(l0.GetNumElementos(), 3);
    EXPECT_EQ(l0[2], 0x10000) << "mask positions become group and position";
    EXPECT_EQ(l0[1], 1);
    EXPECT_EQ(e.bloques.listasPuntoVista[1][0], 2) << "the special last viewpoint is left as stored";
}

// Follows one scene through loading without pictures, activating a viewpoint, losing the file and
// releasing the viewpoint. The steps depend on one another, so their order matters.
TEST_F(Escena, PuntosDeVistaSeCarganYSeSueltanAlVueloSinReleer) {
    Escribe("L.ESC", EscribeEscena(Pequena(2, {0, 90, 180}, {1})));
    OpcionesLinea opciones;
    opciones.AddOpcion("NOPRELOADCAM", "");
    OpcionesLinea* antes = g_OpcionesLinea;
    // The global points at a local object, so it is put back straight after Carga and before the
    // first ASSERT, which could otherwise leave the test with the global still pointing at it.
    g_OpcionesLinea = &opciones;
    GEEscena e;
    int r = e.Carga("L.ESC", 1, "MAPA.DAT", "", "", nullptr, 1);
    g_OpcionesLinea = antes;
    ASSERT_EQ(r, 0);
    EXPECT_EQ(servicios.progresos, std::vector<int>{25}) << "only the first step without preloading";
    EXPECT_FALSE(e.GetPuntoVista(1)->IsListo());

    // The first argument is a bit mask of viewpoints: 0b010 selects viewpoint 1 and leaves
    // viewpoint 0 unloaded.
    EXPECT_EQ(e.SetPuntosVistaActivos(0b010, true, true, true), 3);
    EXPECT_TRUE(e.GetPuntoVista(1)->IsListo());
    EXPECT_NE(e.GetPuntoVista(1)->imagenRLE, nullptr);
    EXPECT_FALSE(e.GetPuntoVista(0)->IsListo());

    // Loaded already: nothing is read, so a file gone from disk does not matter.
    std::remove((tmp.Dir() / "L.ESC").c_str());
    // With the file gone, 0 shows that viewpoint 1 needed no reading, while viewpoint 2 was never
    // loaded and its activation fails with 1.
    EXPECT_EQ(e.ActivaPuntoVista(1, 1), 0);
    EXPECT_EQ(e.ActivaPuntoVista(2, 1), 1);

    // Viewpoint 0 cannot be read any more, so the result is not looked at. What counts is that
    // viewpoint 1, now outside the mask, is released.
    e.SetPuntosVistaActivos(0b001, true, true, true);
    EXPECT_FALSE(e.GetPuntoVista(1)->IsListo());
    EXPECT_EQ(e.GetPuntoVista(1)->imagenRLE, nullptr) << "an inactive viewpoint lets its picture go";

    // The water file name is derived from the map name given to Carga: MAPA.DAT loses its
    // extension and gains _SUST.H2O.
    e.CargaAgua(true);
    EXPECT_EQ(e.agua.nombre, "MAPA_SUST.H2O");
}

// Loads the same scene with three palette names: a full palette, a short one and one the library
// lacks. None of them makes the load itself fail.
TEST_F(Escena, LaPaletaNocturnaDelAguaSeCopiaDeSuLibreria) {
    std::vector<PaletaGrl> paletas(3);
    paletas[0].nombre = "DIA";
    paletas[0].rgb.assign(768, 0);
    paletas[1].nombre = "NOCHE1";
    paletas[1].rgb.assign(768, 0);
    // Three bytes per colour, so byte 15 is the first component of colour 5.
    paletas[1].rgb[15] = 255; // colour 5: pure red
    paletas[2].nombre = "CORTA";
    paletas[2].rgb.assign(12, 255); // four white colours
    FicheroMemoria grl(EscribeGrl(paletas, {}));
    GELibreriaGrafica libreria;
    ASSERT_EQ(libreria.CargaDeStream(&grl), 0);
    servicios.libreria = &libreria;
    Escribe("N.ESC", EscribeEscena(Pequena(2, {0}, {})));
    GEEscena e;
    // The name is given in lower case while the library holds NOCHE1, so the search must ignore
    // case.
    ASSERT_EQ(e.Carga("N.ESC", 1, "", "noche1", "", nullptr, 1), 0);
    EXPECT_EQ(servicios.pedidas, std::vector<std::string>{"PALETASNOCHEAGUA.GRL"});
    ASSERT_NE(e.paletaAguaNoche, nullptr);
    // Pure red in 565 is 0xF800, and the black neighbour shows that the colour was not shifted by
    // one place.
    EXPECT_EQ(e.paletaAguaNoche[5], 0xF800);
    EXPECT_EQ(e.paletaAguaNoche[4], 0);

    // The water reads any of 256 colours: those a short palette lacks are black.
    GEEscena corta;
    ASSERT_EQ(corta.Carga("N.ESC", 3, "", "CORTA", "", nullptr, 1), 0);
    ASSERT_NE(corta.paletaAguaNoche, nullptr);
    // Twelve bytes are four colours, so 3 is the last one present, 4 the first one missing and 255
    // the end of the table.
    EXPECT_EQ(corta.paletaAguaNoche[3], 0xFFFF);
    EXPECT_EQ(corta.paletaAguaNoche[4], 0);
    EXPECT_EQ(corta.paletaAguaNoche[255], 0);

    GEEscena sinPaleta;
    ASSERT_EQ(sinPaleta.Carga("N.ESC", 2, "", "OTRA", "", nullptr, 1), 0);
    EXPECT_EQ(sinPaleta.paletaAguaNoche, nullptr) << "a palette the library does not have";
}

// The first step reports 25 and the remaining 75 is shared among the viewpoints: with three of
// them, each adds 25.
TEST_F(Escena, CargaInformaDelProgresoHastaCien) {
    Escribe("P.ESC", EscribeEscena(Pequena(3, {0, 90, 180}, {})));
    GEEscena e;
    ASSERT_EQ(e.Carga("P.ESC", 1, "", "", "", nullptr, 1), 0);
    EXPECT_EQ(servicios.progresos, (std::vector<int>{25, 50, 75, 100}));
}

// The name is 104 characters long. It has to survive whole, because the reader keeps it to open
// the file again for pictures loaded later.
TEST_F(Escena, ElNombreDelFicheroNoSeCorta) {
    std::string nombre(100, 'X');
    nombre += ".ESC";
    Escribe(nombre.c_str(), EscribeEscena(Pequena(2, {0}, {})));
    GEEscena e;
    ASSERT_EQ(e.Carga(nombre.c_str(), 1, "", "", "", nullptr, 1), 0);
    EXPECT_EQ(e.lector.nombre, nombre);
    EXPECT_TRUE(e.GetPuntoVista(0)->IsListo());
}

// Each case takes a valid file and spoils one thing, so the refusal can be put down to that
// change. A refused load must leave the scene empty, not half filled.
TEST_F(Escena, FicherosMalosNoDejanNadaHecho) {
    struct Caso {
        const char* que;
        uint32_t version;
        // A plain function pointer is enough because the lambdas capture nothing. All they need
        // comes from the bytes and the layout of the case's version.
        void (*estropea)(std::vector<uint8_t>&, const Disposicion&);
    };
    const Caso casos[] = {
        {"unknown version", 2, [](std::vector<uint8_t>& b, const Disposicion&) { PonU32(b, 0, 4); }},
        {"nine viewpoints", 2, [](std::vector<uint8_t>& b, const Disposicion& d) { PonU32(b, d.n, 9); }},
        {"cut in the records", 2, [](std::vector<uint8_t>& b, const Disposicion& d) { b.resize(d.registros + 30); }},
        {"mask past its data", 2,
         [](std::vector<uint8_t>& b, const Disposicion& d) {
             // Mask entries take 32 bytes, so this reaches the third one. Going past the first
             // shows that the check covers later entries too.
             size_t entrada = LeeU32(b, d.entradas) + 2 * 32;
             PonU32(b, entrada + 24, 0x00FFFFFF);
         }},
        {"mask under 16 bytes", 2,
         [](std::vector<uint8_t>& b, const Disposicion& d) { PonU32(b, LeeU32(b, d.entradas) + 28, 15); }},
        {"plain mask shorter than its rows", 1,
         [](std::vector<uint8_t>& b, const Disposicion& d) { PonU32(b, LeeU32(b, d.entradas) + 28, 16 + 4 * 40 - 1); }},
        {"mask entries past the end", 2,
         [](std::vector<uint8_t>& b, const Disposicion& d) { PonU32(b, d.registros + 16, 0x01000000); }},
        {"embedded picture under 784 bytes", 0,
         [](std::vector<uint8_t>& b, const Disposicion& d) { PonU32(b, d.registros + 32, 783); }},
        {"objects past the end", 2,
         [](std::vector<uint8_t>& b, const Disposicion&) { PonU32(b, DisposicionDe(2).n + 4, 0x10000000); }},
        {"polygon past its shape", 3,
         [](std::vector<uint8_t>& b, const Disposicion& d) { PonU32(b, LeeU32(b, d.objetos) + 28, 1000000); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        std::vector<uint8_t> b = EscribeEscena(EscenaDemo(c.version));
        c.estropea(b, DisposicionDe(c.version));
        Escribe("MALO.ESC", b);
        GEEscena e;
        // The reason also reaches the notice line.
        MensajePantalla aviso;
        // The notice is local to the iteration, so the previous one is restored right after the
        // load, before any check and before this object is destroyed.
        aviso.Init();
        MensajePantalla* const anterior = g_MensajePantalla;
        g_MensajePantalla = &aviso;
        EXPECT_NE(e.Carga("MALO.ESC", 1, "", "", "", nullptr, 1), 0);
        g_MensajePantalla = anterior;
        // GetTexto may give null when nothing was announced, and a std::string must not be built
        // from null. An empty text then fails the two checks below in the ordinary way.
        const std::string texto = aviso.GetTexto() ? aviso.GetTexto() : "";
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(texto.rfind("Fichero de escena ", 0), 0u) << texto;
        EXPECT_NE(texto.find("MALO.ESC: "), std::string::npos) << texto;
        EXPECT_FALSE(e.IsLista());
        EXPECT_EQ(e.puntosVista, nullptr);
        EXPECT_EQ(e.volumenes, nullptr);
        EXPECT_EQ(e.lector.registros.GetNumElementos(), 0);
    }
}

// Unlike the files refused above, damage inside a picture does not fail the scene: Carga returns 0
// and just that viewpoint stays without its image.
TEST_F(Escena, FilasDeImagenFueraDelFicheroDejanElPuntoDeVistaSinCargar) {
    std::vector<uint8_t> b = EscribeEscena(Pequena(2, {0}, {}));
    Disposicion d = DisposicionDe(2);
    // Byte 28 of the record holds the offset of the picture, whose row sizes begin at its byte 8.
    uint32_t imagen = LeeU32(b, d.registros + 28);
    PonU32(b, imagen + 8, 0x7FFFFFF0); // the first row's size
    Escribe("F.ESC", b);
    GEEscena e;
    ASSERT_EQ(e.Carga("F.ESC", 1, "", "", "", nullptr, 1), 0);
    EXPECT_FALSE(e.GetPuntoVista(0)->IsListo());
    EXPECT_EQ(e.GetPuntoVista(0)->imagenRLE, nullptr);
    // Asking for the viewpoint again tries the same bytes and reports failure with 1 once more.
    EXPECT_EQ(e.ActivaPuntoVista(0, 1), 1);
}

// Runs on the installed demo, not on built files. Without it the test fails at Ok() and does not
// skip.
TEST(EscenaDemo, ElPrimerEscenarioDelPuertoCargaConSusDosPuntosDeVista) {
    JuegoInstalado juego;
    ASSERT_TRUE(juego.Ok());
    ServiciosEscenaPrueba servicios;
    GEEscena e;
    ASSERT_EQ(
        e.Carga("DATA\\MISIONES\\PUERTO\\PUERTO1.ESC", 1, "", "", "DATA\\MISIONES\\PUERTO\\PUERTO1.DES", nullptr, 1),
        0);
    ASSERT_EQ(e.numPuntosVista, 2u);
    for (int i = 0; i < 2; i++) {
        GEPuntoVista* p = e.GetPuntoVista(i);
        EXPECT_TRUE(p->IsListo());
        EXPECT_TRUE(p->flags & GEPuntoVista::FLAG_MASCARAS);
        EXPECT_EQ(p->inclinacion, ANGULO_40);
        ASSERT_NE(p->imagenRLE, nullptr);
        EXPECT_GE(p->imagenRLE->ancho, 640);
        EXPECT_GE(p->imagenRLE->alto, 480);
    }
    int32_t muro = e.bloques.FindItem("MURO1");
    ASSERT_GE(muro, 0);
    // In the packed form, 0x10001 is group 1, position 1: the mask that the next test sees
    // switched off.
    EXPECT_EQ(e.bloques.items[muro].puntosVista[0].listas[2][0], 0x10001);
    EXPECT_EQ(e.bloques.items[muro].puntosVista[0].listas[1][0], 1);
    EXPECT_TRUE(e.superbitmaps.valida);
    EXPECT_EQ(e.superbitmaps.libreria.GetNumImagenes(), 3);
    EXPECT_EQ(e.numVolumenes, 2u);
}

// Registering MURO1 breaks the wall in the first viewpoint: the wall's second mask goes off and
// the breach of the overlay layer shows; removing it puts both back.
TEST(EscenaDemo, MuroUnoAbreLaBrechaEnElPrimerPuntoDeVista) {
    JuegoInstalado juego;
    ASSERT_TRUE(juego.Ok());
    ServiciosEscenaPrueba servicios;
    GEEscena e;
    ASSERT_EQ(
        e.Carga("DATA\\MISIONES\\PUERTO\\PUERTO1.ESC", 1, "", "", "DATA\\MISIONES\\PUERTO\\PUERTO1.DES", nullptr, 1),
        0);
    GEPuntoVista* v = e.GetPuntoVista(0);
    // The null check comes first so that IsListo is never called on a missing viewpoint. The next
    // two checks make the later uses of group 1 valid.
    ASSERT_TRUE(v && v->IsListo());
    ASSERT_GE(v->numGrupos, 2u);
    ASSERT_NE(v->grupos[1].GetMascara(1), nullptr);
    // Looks for overlay item 1 in the list of a viewpoint and reads the list afresh on each call,
    // so the same lambda serves before and after the change. An empty list gives false.
    auto Brecha = [&](int32_t puntoVista) {
        const CArrayDin<EntradaCapa>& lista = e.superbitmaps.listas[puntoVista];
        for (int32_t k = 0; k < lista.GetNumElementos(); k++)
            if (lista[k].item == e.superbitmaps.GetItem(1)) return true;
        return false;
    };
    const int32_t muro = e.bloques.FindItem("MURO1");
    ASSERT_GE(muro, 0);
    // The starting state is checked first; otherwise a mask that was already off would make the
    // next step pass without proving anything.
    EXPECT_EQ(v->grupos[1].GetMascara(1)->activa, 1);
    EXPECT_FALSE(Brecha(0));

    ASSERT_TRUE(e.bloques.AddUsuario(muro));
    EXPECT_EQ(v->grupos[1].GetMascara(1)->activa, 0);
    // The neighbouring mask of the same group stays on, so the change reaches one mask and not the
    // whole group. The second viewpoint gets no breach either.
    EXPECT_EQ(v->grupos[1].GetMascara(0)->activa, 1);
    EXPECT_TRUE(Brecha(0));
    EXPECT_FALSE(Brecha(1));

    e.bloques.QuitaUsuario(muro);
    EXPECT_EQ(v->grupos[1].GetMascara(1)->activa, 1);
    EXPECT_FALSE(Brecha(0));
}
