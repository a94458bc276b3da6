// A special volume's saved form: its 52-byte head, the two polygon references, the shape's class
// name and the outline's block.
#include "comun/StreamsGrabacion.h"

#include "Juego/Volumenes/VolumenEspecial.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace {

std::vector<uint8_t> GrabaVolumen(VolumenEspecial& v) {
    StreamGrabacionEscritura w(64, 64);
    EXPECT_EQ(v.Serializa(1, &w), 0) << w.GetError();
    return BytesEscritos(w);
}

template <class T> void Pon(std::vector<uint8_t>& bytes, const T& valor) {
    const auto* p = reinterpret_cast<const uint8_t*>(&valor);
    bytes.insert(bytes.end(), p, p + sizeof valor);
}

} // namespace

TEST(VolumenEspecial, GrabaSuCabeceraSusPoligonosYSuFormaPorNombre) {
    VolumenEspecial v;
    v.flags = 3;
    const float pos[3] = {1, 2, 3}, dueno[3] = {4, 5, 6};
    std::memcpy(v.pos, pos, sizeof pos);
    std::memcpy(v.posDueno, dueno, sizeof dueno);
    v.angulo = 0x40000000u;
    const Vertice2D rect[4] = {{0, 2}, {50, 2}, {50, -2}, {0, -2}};
    ASSERT_EQ(v.forma.SetContorno(60, 4, rect), 0);
    const std::vector<uint8_t> a = GrabaVolumen(v);

    std::vector<uint8_t> cabeza;
    Pon(cabeza, uint32_t(3));
    for (float f : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f}) Pon(cabeza, f);
    Pon(cabeza, uint32_t(0x40000000u));
    for (int i = 0; i < 3; i++) Pon(cabeza, 1e8f);
    Pon(cabeza, uint64_t(0));
    for (int i = 0; i < 4; i++) Pon(cabeza, int32_t(-1)); // no polygons
    ASSERT_EQ(cabeza.size(), size_t(VolumenEspecial::kBytesBloque + 16));
    // The class name as the registries write one: its length with the terminator, then the text.
    Pon(cabeza, int32_t(9));
    for (const char* c = "Poligono"; *c; c++) cabeza.push_back(uint8_t(*c));
    cabeza.push_back(0);
    ASSERT_GT(a.size(), cabeza.size());
    EXPECT_TRUE(std::equal(cabeza.begin(), cabeza.end(), a.begin()));

    VolumenEspecial w;
    auto r = Lector(a);
    ASSERT_EQ(w.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(w.poligono, nullptr);
    EXPECT_EQ(w.poligonoDueno, nullptr);
    EXPECT_EQ(r->GetRestante(), 0);
    EXPECT_EQ(w.forma.contorno.GetNumVertices(), 4);
    EXPECT_FLOAT_EQ(w.posDueno[2], 6.0f);
    EXPECT_EQ(GrabaVolumen(w), a);

    // A shape saved under another class's name, a position that is not a number and every cut fail.
    std::vector<uint8_t> otra = a;
    std::memcpy(otra.data() + cabeza.size() - 9, "Cilindro", 8);
    std::vector<uint8_t> nan = a;
    const float n = std::numeric_limits<float>::quiet_NaN();
    std::memcpy(nan.data() + 8, &n, 4);
    std::vector<std::vector<uint8_t>> malos = {otra, nan};
    for (size_t k = 1; k < a.size(); k += 13) malos.emplace_back(a.begin(), a.begin() + std::ptrdiff_t(k));
    for (const std::vector<uint8_t>& m : malos) {
        VolumenEspecial e;
        auto lr = Lector(m);
        EXPECT_NE(e.Serializa(0, lr.get()), 0) << m.size();
    }
}
