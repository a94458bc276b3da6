// Orders: saved layouts by type, sameness with the queued order, the activity-ending set.
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Ordenes/Orden.h"
#include "utils/StreamGrabacionEscritura.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Feeds saved bytes back to the serializer from its own copy of them. Writes are ignored.
class LectorMemoria : public StreamGrabacion {
public:
    explicit LectorMemoria(std::vector<uint8_t> d) : datos(std::move(d)) {}
    int32_t Read(void* buffer, int32_t n) override {
        // A read past the end copies what is left, marks the stream as failed and returns the
        // shorter count. With 2 bytes left, a read of 4 gives 2 and an error.
        const int32_t quedan = int32_t(datos.size()) - pos;
        const int32_t k = n < quedan ? n : quedan;
        std::memcpy(buffer, datos.data() + pos, size_t(k));
        pos += k;
        if (k < n) MarcaError("short");
        return k;
    }
    void Write(const void*, int32_t) override {}
    int64_t GetRestante() const override { return int64_t(datos.size()) - pos; }
    std::vector<uint8_t> datos;
    int32_t pos = 0;
};

// Views what was saved as 32-bit words; bytes after the last whole word would be dropped.
std::vector<int32_t> Palabras(const StreamGrabacionEscritura& w) {
    std::vector<int32_t> v(size_t(w.GetTamano() / 4));
    std::memcpy(v.data(), w.GetDatos(), v.size() * 4);
    return v;
}

// An order of type 20 to the point x, 2, 3, with the polygon at parameter byte 12. Tests that need
// another type change it afterwards and keep these parameters.
Orden IrA(PoligonoSuelo* pol, float x) {
    Orden o;
    o.tipo = 20;
    o.valor = 77;
    o.SetFloat(0, x);
    o.SetFloat(4, 2.0f);
    o.SetFloat(8, 3.0f);
    o.SetRef(12, pol);
    return o;
}

} // namespace

TEST(Orden, GrabaSegunElTipo) {
    int32_t uno = 0, dos = 0, tres = 0;
    const float fx = 1.5f, fy = 2.0f, fz = 3.0f;
    // The floats are saved by their bits, so the expected words are the same bits copied into
    // integers.
    std::memcpy(&uno, &fx, 4);
    std::memcpy(&dos, &fy, 4);
    std::memcpy(&tres, &fz, 4);
    struct Caso {
        int32_t tipo;
        std::vector<int32_t> palabras;
    };
    // A type, its fields, its value word: a point then its polygon (-1 -1 for none), the value alone
    // twice, nothing for layout K, two words for layout M.
    const Caso casos[] = {
        {20, {20, uno, dos, tres, -1, -1, 77}},
        {0, {0, 77, 77}},
        {350, {350, 77, 77}},
        {58, {58, 77}},
        {123, {123, 11, 22, 77}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        Orden o = IrA(nullptr, 1.5f);
        o.tipo = c.tipo;
        // The two words replace the x and y that IrA stored there. The other types keep the point,
        // which shows that types 0, 350 and 58 do not save it.
        if (c.tipo == 123) {
            o.SetPalabra(0, 11);
            o.SetPalabra(4, 22);
        }
        StreamGrabacionEscritura w(64, 64);
        ASSERT_EQ(SerializaOrden(1, &w, o), 0);
        EXPECT_EQ(Palabras(w), c.palabras);

        LectorMemoria r(std::vector<uint8_t>(w.GetDatos(), w.GetDatos() + w.GetTamano()));
        Orden leida;
        leida.tipo = c.tipo;
        ASSERT_EQ(SerializaOrden(0, &r, leida), 0);
        EXPECT_EQ(leida.valor, 77);
        // The load must use up all that the save wrote, or whatever follows in the stream would be
        // read from the wrong place.
        EXPECT_EQ(r.GetRestante(), 0);
    }
}

TEST(Orden, TiposFueraDeLaTablaNoSeGraban) {
    Orden o;
    o.tipo = kNumTiposOrden;
    StreamGrabacionEscritura w(64, 64);
    // The type is checked before anything is written, so a refused order leaves the stream empty.
    EXPECT_EQ(SerializaOrden(1, &w, o), 1);
    EXPECT_EQ(w.GetTamano(), 0);
    SerializadorOrden f = nullptr;
    EXPECT_FALSE(GetSerializadorOrden(351, f));
    EXPECT_FALSE(GetSerializadorOrden(-1, f));
    EXPECT_TRUE(GetSerializadorOrden(0, f));
    // A type outside the table is not the same order even as itself.
    EXPECT_FALSE(IsMismaOrden(o, o));

    // A load whose saved type is outside the table, or cut short, fails.
    Orden leida;
    // The first four bytes, low one first, are 0x15f, that is 351, one past the last type.
    LectorMemoria fuera(std::vector<uint8_t>{0x5f, 0x01, 0, 0, 1, 0, 0, 0});
    EXPECT_EQ(SerializaOrden(0, &fuera, leida), 1);
    Orden corta;
    corta.tipo = 20;
    // The type is complete, but the first float has only 2 of its 4 bytes.
    LectorMemoria cortado(std::vector<uint8_t>{20, 0, 0, 0, 1, 2});
    EXPECT_EQ(SerializaOrden(0, &cortado, corta), 1);
}

TEST(Orden, MismaOrdenSegunElTipo) {
    Sector sector, otro;
    PoligonoSuelo a, b, c;
    a.Init(&sector, 0, 0);
    b.Init(&sector, 1, 0);
    c.Init(&otro, 2, 0);

    // Two orders to walk can be the same without equal targets: the polygons differ but share a
    // sector, and the points are 4 apart. At 6 apart they are different orders, and so are points
    // only 1 apart in different sectors.
    EXPECT_TRUE(IsMismaOrden(IrA(&a, 0.0f), IrA(&b, 4.0f)));
    EXPECT_FALSE(IsMismaOrden(IrA(&a, 0.0f), IrA(&b, 6.0f)));
    EXPECT_FALSE(IsMismaOrden(IrA(&a, 0.0f), IrA(&c, 1.0f)));

    struct Caso {
        int32_t tipo;
        bool misma;
    };
    // Identical parameters: the sameness kind alone decides; 256 and 257 hold no position.
    const Caso casos[] = {{21, true}, {22, false}, {0, false}, {19, true}, {50, true}, {256, false}, {257, false}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.tipo);
        Orden o = IrA(&a, 0.0f);
        o.tipo = k.tipo;
        // The order is compared with itself, so a false result comes from its type and not from
        // any difference in the data.
        EXPECT_EQ(IsMismaOrden(o, o), k.misma);
    }
    Orden p = IrA(&a, 0.0f), q = IrA(&a, 0.0f);
    p.tipo = q.tipo = 19;
    // The first word of p is 0, the bits of 0.0, so 5 makes the two differ in the word that type
    // 19 compares.
    q.SetPalabra(0, 5);
    EXPECT_FALSE(IsMismaOrden(p, q));
    q.tipo = 21;
    EXPECT_FALSE(IsMismaOrden(p, q)); // different types
}

TEST(Orden, TerminaActividad7) {
    struct Caso {
        int32_t tipo;
        int32_t termina;
    };
    const Caso casos[] = {{0, 0}, {1, 1}, {20, 1}, {21, 0}, {46, 0}, {99, 0}, {341, 1}, {342, 0}, {351, 0}, {-1, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        // The start value is neither 0 nor 1, so an answer of 0 has to be given and cannot be left
        // over. Types outside the table, 351 and -1, answer 0.
        int32_t r = -5;
        EXPECT_EQ(*OrdenTerminaActividad(r, c.tipo), c.termina);
    }
}
