// A polygon read from a structured-text list of points.
#include "utils/Poligono2D.h"

#include "utils/MsbPrueba.h"

namespace {

class Poligono2DMsb : public PruebaMsb {
protected:
    void SetUp() override {
        PruebaMsb::SetUp();
        DocumentoMsb* d = Parse("[ .REG [ .A 1 ] .VERTICES ( ( 1 2 ) ( 3 4 ) x ( 5 ) ) ]");
        ASSERT_NE(d, nullptr);
        r = d->raiz;
    }
    NodoMsb* r = nullptr;
};

} // namespace

TEST_F(Poligono2DMsb, VerticesDeLaListaVertices) {
    Poligono2D p;
    GetVertices(*r, p);
    ASSERT_EQ(p.GetNumVertices(), 4);
    const float esperados[4][2] = {{1, 2}, {3, 4}, {0, 0}, {0, 0}};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(p.GetVertices()[i].x, esperados[i][0]) << i;
        EXPECT_EQ(p.GetVertices()[i].y, esperados[i][1]) << i;
    }
    // Without "VERTICES" the polygon is emptied.
    GetVertices(*r->FindTag("REG"), p);
    EXPECT_EQ(p.GetNumVertices(), 0);
    // The same count keeps the old vertices.
    EXPECT_EQ(p.SetNumVertices(2), 0);
    p.GetVertices()[0].x = 5;
    EXPECT_EQ(p.SetNumVertices(2), 0);
    EXPECT_EQ(p.GetVertices()[0].x, 5.0f);
    EXPECT_NE(p.SetNumVertices(0), 0);
}
