// The positions checksum's table of the running world: the patrols by their leading soldier, then
// the characters that take part.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Patrullas/EntePatrulla.h"
#include "Red/EntornoTurnosAplicacion.h"
#include "comun/JuegoInstalado.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <vector>

namespace {

// The demo's data and a world of one scenario holding a patrol of a sergeant and two soldiers,
// and a patrol that never loaded (no leading soldier).
class PosicionesCrcRed : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(juego.Ok());
        anterior = g_Mundo;
        g_Mundo = &mundo;
        Documento("[ .ESCENARIOS ( [ .NOMBRE A .TIPO \"3D\" .SECTORES \"PUERTO00.SEC\" ] ) ]");
        ASSERT_EQ(mundo.LoadMision(docs.back()->GetRaiz(), nullptr, "DATA\\MISIONES\\PUERTO\\"), 0);
        Documento("[ .TOKEN P1 .NSOLDADOSCOLUMNA 1 .NCOLUMNAS 2 .XYZ ( 100 200 0 ) .ANGULO 0 ]");
        ASSERT_EQ(patrulla.Load(docs.back()->GetRaiz()), 0);
        mundo.AplicaColas();
        ASSERT_NE(patrulla.GetLider(), nullptr);
    }
    void TearDown() override {
        mundo.entes.RemoveElemento(&vacia);
        mundo.entes.RemoveElemento(&patrulla);
        patrulla.Release();
        mundo.LiberaSiCargado();
        for (DocumentoMsb* d : docs) g_ParserMsb->FreeDocumento(d);
        g_Mundo = anterior;
    }
    void Documento(const char* texto) {
        DocumentoMsb* d = g_ParserMsb->ParseTexto(texto, nullptr);
        ASSERT_NE(d, nullptr);
        docs.push_back(d);
    }
    std::vector<PosicionCrc> Tabla() {
        std::vector<PosicionCrc> r;
        entorno.GetPosicionesCrc(r);
        return r;
    }
    int32_t NumBichos() {
        int32_t n = 0;
        const ListaEnlazada<Bicho*>& l = mundo.bichos.miembros;
        for (NodoLista* nodo = l.GetPrimerNodo(); nodo; nodo = l.GetSiguiente(nodo)) n++;
        return n;
    }

    JuegoInstalado juego;
    Mundo mundo;
    Mundo* anterior = nullptr;
    EntePatrulla patrulla, vacia;
    EntornoTurnosAplicacion entorno;
    std::vector<DocumentoMsb*> docs;
};

} // namespace

TEST_F(PosicionesCrcRed, LasPatrullasVanPrimeroPorSuSargento) {
    int32_t bichos = NumBichos();
    ASSERT_GE(bichos, 3);
    EXPECT_EQ(Tabla().size(), static_cast<size_t>(bichos)); // not in the world's entes yet

    mundo.entes.Add(&patrulla);
    mundo.entes.Add(&vacia);
    std::vector<PosicionCrc> t = Tabla();
    ASSERT_EQ(t.size(), static_cast<size_t>(bichos + 2));
    const Bicho* lider = patrulla.GetLider();
    PosicionCrc esperado;
    std::memcpy(&esperado.X, &lider->pos[0], 4);
    std::memcpy(&esperado.Y, &lider->pos[1], 4);
    std::memcpy(&esperado.Z, &lider->pos[2], 4);
    std::memcpy(&esperado.Angulo, &lider->angulo, 4);
    for (int32_t* w : {&esperado.X, &esperado.Y, &esperado.Z, &esperado.Angulo})
        *w = int32_t(std::rotl(uint32_t(*w), 1));
    EXPECT_EQ(std::memcmp(&t[0], &esperado, sizeof esperado), 0);
    PosicionCrc cero;
    EXPECT_EQ(std::memcmp(&t[1], &cero, sizeof cero), 0);
}

TEST_F(PosicionesCrcRed, SinPatrullasYConTodosFueraDaCero) {
    const ListaEnlazada<Bicho*>& l = mundo.bichos.miembros;
    for (NodoLista* n = l.GetPrimerNodo(); n; n = l.GetSiguiente(n))
        ListaEnlazada<Bicho*>::GetElemento(n)->flagsEstado |= 0x20;
    std::vector<PosicionCrc> t = Tabla();
    EXPECT_TRUE(t.empty());
    int32_t c1 = 1, c2 = 1;
    CrcPosiciones(t, c1, c2);
    EXPECT_EQ(c1, 0);
    EXPECT_EQ(c2, 0);
    // A patrol still counts when all its soldiers are left out.
    mundo.entes.Add(&patrulla);
    EXPECT_EQ(Tabla().size(), 1u);
}

TEST_F(PosicionesCrcRed, UnSargentoFueraDePasoCambiaLaSuma) {
    mundo.entes.Add(&patrulla);
    Bicho* lider = patrulla.GetLider();
    int32_t a1 = 0, a2 = 0, b1 = 0, b2 = 0;
    CrcPosiciones(Tabla(), a1, a2);
    // One bit of each coordinate in turn: his own record and his patrol's must not cancel.
    for (int eje = 0; eje < 3; eje++) {
        const float antes = lider->pos[eje];
        uint32_t bits;
        std::memcpy(&bits, &lider->pos[eje], 4);
        bits ^= 1u;
        std::memcpy(&lider->pos[eje], &bits, 4);
        CrcPosiciones(Tabla(), b1, b2);
        EXPECT_TRUE(a1 != b1 || a2 != b2) << "axis " << eje;
        lider->pos[eje] = antes;
    }
}
