// "FDES" description files: the block description and the overlay layer read from one head, and
// what cut or lying files give.
#include "ConstructorDatos/EscritorEscena.h"
#include "ConstructorDatos/EscritorGrl.h"
#include "EngineGrafico/GECapaSuperposicion.h"
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/LectorStream.h"
#include "comun/FicheroMemoria.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Writes a small description file in memory and reads it back through the two readers under test,
// the block description and the overlay layer, where 0 means success. The same fixture is then
// given another version, cut at chosen lengths or patched in its head, and each kind of damage
// must give its own error code. The checks after a failure matter as much as the code: no scene
// bound, nothing reserved for a false count, and a layer that is not marked valid.
DescripcionEscrita Fixtura() {
    DescripcionEscrita d;
    d.numPuntosVista = 2;
    ItemBloquesEscrito a, b;
    a.nombre = "MURO1";
    a.puntosVista.resize(2);
    // Four lists for one viewpoint, two of them empty. 0x10001 needs more than 16 bits: a reader
    // that kept only the low half would return 1.
    a.puntosVista[0] = {{{1}, {}, {0x10001, 3}, {}}};
    a.puntosVista[1] = {{{}, {2}, {}, {7}}};
    b.nombre = "Puerta";
    b.puntosVista.resize(2);
    d.items = {a, b};
    d.comun = {1, 0};
    d.listasPuntoVista = {{4, 5, 6}, {}};
    std::vector<PaletaGrl> paletas(1);
    paletas[0].nombre = "P";
    paletas[0].rgb.assign(768, 9);
    std::vector<ImagenGrl> imagenes(2);
    for (int k = 0; k < 2; k++) {
        imagenes[size_t(k)].nombre = k ? "B" : "A";
        imagenes[size_t(k)].ancho = 4;
        imagenes[size_t(k)].alto = 2;
        imagenes[size_t(k)].indices.assign(8, 3);
    }
    d.grl = EscribeGrl(paletas, imagenes);
    // The first number is the image index, and 5 is outside the library of two images. In the
    // lists below, item 1 comes twice and 99 names none of the three items.
    d.itemsCapa = {{0, 1.5f, 2.5f, 9, 3, 4}, {1, -1, -2, 0, 0, 0}, {5, 0, 0, 0, 0, 0}};
    d.listasCapa = {{1, 0, 1}, {2, 99}};
    return d;
}

int LeeBloques(const std::vector<uint8_t>& bytes, GEGestorBloques& b, GEEscena* e) {
    // The stream lasts only for this call, so what the tests look at afterwards has to be held in
    // b itself.
    FicheroMemoria f(bytes);
    LectorDescripcion l{&f, &b};
    return GEEscena::LeeDescripcion(l, e);
}

} // namespace

TEST(DescripcionEscena, LeeItemsListasYUsuarios) {
    GEEscena e;
    GEGestorBloques b;
    ASSERT_EQ(LeeBloques(EscribeDescripcion(Fixtura()), b, &e), 0);
    EXPECT_EQ(b.escena, &e);
    ASSERT_EQ(b.GetNumItems(), 2);
    ASSERT_EQ(b.GetNumPuntosVista(), 2);
    EXPECT_EQ(b.FindItem("muro1"), 0);
    EXPECT_EQ(b.FindItem("PUERTA"), 1);
    // Names match whole, though without regard to case: the beginning of MURO1 is not enough.
    EXPECT_EQ(b.FindItem("MURO"), -1);
    const GEItemBloquesPuntoVista& p0 = b.items[0].puntosVista[0];
    ASSERT_EQ(p0.listas[2].GetNumElementos(), 2);
    EXPECT_EQ(p0.listas[2][0], 0x10001);
    EXPECT_EQ(p0.listas[1].GetNumElementos(), 0) << "a count of 0 gives an empty list";
    EXPECT_EQ(b.items[0].puntosVista[1].listas[3][0], 7);
    ASSERT_EQ(b.comun.GetNumElementos(), 2);
    EXPECT_EQ(b.comun[0], 1);
    ASSERT_EQ(b.listasPuntoVista[0].GetNumElementos(), 3);
    EXPECT_EQ(b.listasPuntoVista[0][2], 6);
    EXPECT_EQ(b.estadoPuntoVista[1], 0);

    DescripcionEscrita vacia;
    GEGestorBloques b0;
    EXPECT_EQ(LeeBloques(EscribeDescripcion(vacia), b0, &e), 0) << "no items and no viewpoints";
    EXPECT_EQ(b0.GetNumItems(), 0);
}

TEST(DescripcionEscena, OtraVersionFallaAntesDeReservarNada) {
    DescripcionEscrita d = Fixtura();
    std::memcpy(d.version, "0101", 4);
    GEGestorBloques b;
    EXPECT_EQ(LeeBloques(EscribeDescripcion(d), b, nullptr), 6);
    EXPECT_EQ(b.GetNumItems(), 0);
    EXPECT_FALSE(b.items.IsIniciado());
    EXPECT_FALSE(b.listasPuntoVista.IsIniciado());
    // A missing stream gives the same code as a wrong version.
    LectorDescripcion sinStream{nullptr, &b};
    EXPECT_EQ(GEEscena::LeeDescripcion(sinStream, nullptr), 6);
}

TEST(DescripcionEscena, FicherosCortadosDanElCodigoDeLoQueFalta) {
    const std::vector<uint8_t> entero = EscribeDescripcion(Fixtura());
    FicheroMemoria f(entero);
    LectorStream r(&f);
    uint32_t w[8] = {};
    // Skips the first 8 bytes to reach the eight head words, which end at byte 40. Words 1, 3 and
    // 4 are used below as positions from the start of the file.
    r.VeA(8);
    for (uint32_t& v : w) r.LeeUint32(v);
    const uint32_t items = w[1], comun = w[3], listas = w[4];
    // Item 0: name, then for viewpoint 0 lists 1 and 2 (count 1 + value, count 0), lists 3 and 4.
    struct Caso {
        size_t largo;
        int codigo;
    };
    // Each length ends inside the part whose code is expected: 6 is short of the first 8 bytes,
    // and 28 holds only 20 of the 32 bytes of head words. An item's name takes 32 bytes, so items
    // + 38 has list 1's count and half its value, and items + 42 cuts list 2's count; both give 9.
    // At items + 48 list 3 has its count but no values, which gives 10. comun + 8 lacks the second
    // of two values, and listas + 12 the third of three.
    const Caso casos[] = {
        {6, 6},
        {8 + 20, 4},
        {items + 10, 8},
        {items + 32 + 6, 9},
        {items + 32 + 8 + 2, 9},
        {items + 32 + 16, 10},
        {comun + 2, 11},
        {comun + 8, 11},
        {listas + 4 + 8, 12},
        {entero.size() - 1, 12},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.largo);
        GEGestorBloques b;
        GEEscena e;
        EXPECT_EQ(LeeBloques(std::vector<uint8_t>(entero.begin(), entero.begin() + long(c.largo)), b, &e), c.codigo);
        EXPECT_EQ(b.escena, nullptr) << "the scene is bound only when the whole section was read";
    }
}

TEST(DescripcionEscena, CuentasMayoresQueElFicheroNoReservan) {
    std::vector<uint8_t> bytes = EscribeDescripcion(Fixtura());
    // Overwrites one head word, low byte first: word 7 is bytes 36 to 39. It holds bytes by
    // reference, so it still works after the vector is restored from original, which keeps each
    // case to a single wrong word.
    auto Pon = [&bytes](size_t palabra, uint32_t v) {
        for (int k = 0; k < 4; k++) bytes[8 + 4 * palabra + size_t(k)] = uint8_t(v >> (8 * k));
    };
    std::vector<uint8_t> original = bytes;
    Pon(7, 0x7FFFFFFF);
    GEGestorBloques b;
    EXPECT_EQ(LeeBloques(bytes, b, nullptr), 8);
    EXPECT_EQ(b.GetNumItems(), 0);
    bytes = original;
    // Times 4 bytes this count is 2^32, which wraps to 0 in 32 bits, so a size check done that way
    // would let it through.
    Pon(5, 0x40000000);
    GEGestorBloques b2;
    EXPECT_EQ(LeeBloques(bytes, b2, nullptr), 12);
    EXPECT_EQ(b2.GetNumPuntosVista(), 0);
    bytes = original;
    Pon(1, 0xFFFFFF00);
    GEGestorBloques b3;
    EXPECT_EQ(LeeBloques(bytes, b3, nullptr), 7) << "an item table past the end";
}

TEST(CapaSuperposicion, LeeImagenesItemsYListasDelMismoFichero) {
    FicheroMemoria f(EscribeDescripcion(Fixtura()));
    GECapaSuperposicion c;
    EXPECT_EQ(c.Init(nullptr), 2);
    ASSERT_EQ(c.Init(&f), 0);
    ASSERT_EQ(c.Lee(), 0);
    EXPECT_TRUE(c.valida);
    EXPECT_EQ(c.libreria.GetNumImagenes(), 2);
    ASSERT_EQ(c.GetNumItems(), 3);
    GEMascaraPlana* i0 = c.GetItem(0);
    EXPECT_TRUE(i0->creado);
    EXPECT_EQ(i0->x, 1.5f);
    EXPECT_EQ(i0->valor, 9);
    EXPECT_EQ(i0->f1, 4.0f);
    // The item points at the library's own bitmap, not at a copy.
    EXPECT_EQ(i0->GetBitmap(), c.libreria.GetBitmapIndice(0));
    EXPECT_FALSE(c.GetItem(2)->creado) << "an image index outside the library gives no image";
    EXPECT_EQ(c.GetItem(3), nullptr);
    ASSERT_EQ(c.listas.GetNumElementos(), 2);
    ASSERT_EQ(c.listas[0].GetNumElementos(), 2) << "an item listed twice is kept once";
    // The list was written as 1, 0, 1, so the first mention sets the place and the repeat is
    // dropped.
    EXPECT_EQ(c.listas[0][0].item, c.GetItem(1));
    EXPECT_EQ(c.listas[0][0].marcado, 0);
    EXPECT_EQ(c.listas[1].GetNumElementos(), 1) << "a number naming no item is left out";
}

TEST(CapaSuperposicion, CabeceraYFicherosCortados) {
    DescripcionEscrita d = Fixtura();
    std::memcpy(d.version, "0200", 4);
    FicheroMemoria otra(EscribeDescripcion(d));
    GECapaSuperposicion c;
    c.Init(&otra);
    EXPECT_EQ(c.Lee(), 6);
    EXPECT_FALSE(c.valida);

    const std::vector<uint8_t> entero = EscribeDescripcion(Fixtura());
    struct Caso {
        size_t largo;
        int codigo;
    };
    // The codes for a short start and a short head are those of the block reader. At 60 bytes the
    // head, which ends at 40, is complete and what follows it is not.
    const Caso casos[] = {{4, 6}, {30, 4}, {60, 7}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.largo);
        FicheroMemoria f(std::vector<uint8_t>(entero.begin(), entero.begin() + long(k.largo)));
        GECapaSuperposicion capa;
        capa.Init(&f);
        EXPECT_EQ(capa.Lee(), k.codigo);
        EXPECT_FALSE(capa.valida);
    }
}
