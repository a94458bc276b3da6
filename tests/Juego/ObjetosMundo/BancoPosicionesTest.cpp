// The position bank: the naming pass of unnamed entries, look-ups by name and the saved count.
#include "Juego/Geometria/Transfer.h"
#include "Juego/ObjetosMundo/BancoPosiciones.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using BancoPosicionesPrueba = PruebaNodosMsb;

// The bank's entries as written: a named one is "[ .NOMBRE x ]", an unnamed one "[ ]".
std::string TextoBanco(const std::vector<const char*>& nombres) {
    // For example, {nullptr, "P"} becomes "( [ ] [ .NOMBRE P ] )".
    std::string t = "(";
    for (const char* n : nombres) t += n ? std::string(" [ .NOMBRE ") + n + " ]" : std::string(" [ ]");
    return t + " )";
}

std::vector<std::string> NombresBanco(const BancoPosiciones& b) {
    std::vector<std::string> r;
    for (int32_t i = 0; i < b.GetNumTransfers(); i++) r.emplace_back(b.GetTransfer(i)->GetNombre());
    return r;
}

} // namespace

TEST_F(BancoPosicionesPrueba, LosSinNombreTomanElDelUltimoNombrado) {
    std::vector<const char*> entradas = {nullptr, "P"};
    for (int i = 0; i < 10; i++) entradas.push_back(nullptr);
    entradas.push_back("Q");
    entradas.push_back(nullptr);
    BancoPosiciones b;
    ASSERT_EQ(b.Load(Nodo(TextoBanco(entradas).c_str())), 0);
    EXPECT_TRUE(b.IsCargado());
    // An unnamed entry takes the last given name, an underscore and a counter padded with a space
    // to two places. The counter starts again at 1 after a named entry, and SINNOMBRE stands in
    // until the first name appears.
    const std::vector<std::string> esperados = {"SINNOMBRE_ 1", "P",    "P_ 1", "P_ 2", "P_ 3", "P_ 4", "P_ 5",
                                                "P_ 6",         "P_ 7", "P_ 8", "P_ 9", "P_10", "Q",    "Q_ 1"};
    EXPECT_EQ(NombresBanco(b), esperados);
    // Entry 11 is the tenth one after P, which sits at 1; the lower-case look-up shows that case
    // is ignored.
    EXPECT_EQ(b.FindTransfer("p_10"), b.GetTransfer(11));
    EXPECT_EQ(b.GetNum(), 14);
}

TEST_F(BancoPosicionesPrueba, UnaBaseLargaSeCortaYCabenLosCentenares) {
    const char* larga = "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"; // 31 characters
    std::vector<const char*> entradas = {larga};
    for (int i = 0; i < 100; i++) entradas.push_back(nullptr);
    entradas.push_back("CORTA");
    for (int i = 0; i < 100; i++) entradas.push_back(nullptr);
    BancoPosiciones b;
    ASSERT_EQ(b.Load(Nodo(TextoBanco(entradas).c_str())), 0);
    const std::vector<std::string> n = NombresBanco(b);
    ASSERT_EQ(n.size(), 202u);
    // Names hold at most 31 characters, so the base gives way to the suffix: "_ 1" takes three and
    // leaves 28 of the base, while "_100" takes four and leaves 27.
    EXPECT_EQ(n[1], "ABCDEFGHIJKLMNOPQRSTUVWXYZ01_ 1");
    EXPECT_EQ(n[99], "ABCDEFGHIJKLMNOPQRSTUVWXYZ01_99");
    EXPECT_EQ(n[100], "ABCDEFGHIJKLMNOPQRSTUVWXYZ0_100");
    // CORTA is entry 101, after the long name and its hundred followers, so entry 201 is its
    // hundredth.
    EXPECT_EQ(n[201], "CORTA_100");
    for (const std::string& s : n) EXPECT_LE(s.size(), 31u) << s;
    // Every cut name is still its own.
    EXPECT_EQ(b.FindTransfer("ABCDEFGHIJKLMNOPQRSTUVWXYZ0_100"), b.GetTransfer(100));
}

TEST_F(BancoPosicionesPrueba, NombresQueSoloDifierenEnCajaHallanElPrimero) {
    BancoPosiciones b;
    ASSERT_EQ(b.Load(Nodo("( [ .NOMBRE Torre ] [ .NOMBRE TORRE ] )")), 0);
    EXPECT_EQ(b.FindTransfer("tOrRe"), b.GetTransfer(0));
    EXPECT_EQ(b.FindTransfer("NADA"), nullptr);

    // The cast gives both list items the same type, which the braced list needs. An empty list and
    // a null node both load as an empty bank that counts as loaded.
    for (const char* vacio : {"( )", static_cast<const char*>(nullptr)}) {
        BancoPosiciones e;
        ASSERT_EQ(e.Load(vacio ? Nodo(vacio) : nullptr), 0);
        EXPECT_TRUE(e.IsCargado());
        EXPECT_EQ(e.GetNumTransfers(), 0);
    }
}

TEST_F(BancoPosicionesPrueba, LaCuentaGrabadaSeCompruebaConElFlujo) {
    BancoPosiciones b;
    ASSERT_EQ(b.Load(Nodo("( [ .NOMBRE UNO ] [ ] )")), 0);
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(b.Serializa(1, &w), 0);
    std::vector<uint8_t> d = BytesEscritos(w);

    BancoPosiciones v;
    auto r = Lector(d);
    ASSERT_EQ(v.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_TRUE(v.IsCargado());
    EXPECT_EQ(NombresBanco(v), NombresBanco(b));

    // The count said three entries while the stream holds two.
    int32_t tres = 3;
    // The entry count sits right after the first byte of the record, so four bytes from offset 1
    // are overwritten.
    std::memcpy(&d[1], &tres, 4);
    auto r2 = Lector(d);
    EXPECT_NE(v.Serializa(0, r2.get()), 0);
    EXPECT_TRUE(r2->HayError());
    // The bank held two entries from the good read above; a failed read leaves it empty instead of
    // keeping them.
    EXPECT_EQ(v.GetNumTransfers(), 0);
    EXPECT_EQ(v.GetNum(), 0);
}
