// Entes, the world's deferred events and position snapshots.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/Ente.h"
#include "Juego/Bichos/InstantaneaPosicion.h"
#include "Juego/Mundo/ListaDoble.h"

#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using EnteTest = PruebaNodosMsb;

// A description without .TOKEN fails the load and leaves the default name, while .TIPO is
// optional. Names are cut to 31 characters, as the last row shows.
TEST_F(EnteTest, LoadLeeTokenYTipo) {
    struct Caso {
        const char* texto;
        int resultado;
        const char* nombre;
        int32_t tipo;
        uint8_t cargado;
    };
    const Caso casos[] = {
        {"[ .TOKEN PUERTA_NORTE .TIPO 7 ]", 0, "PUERTA_NORTE", 7, 1},
        {"[ .TOKEN SOLO ]", 0, "SOLO", 0, 1},
        {"[ .TIPO 7 ]", 1, "DESCONOCIDO", 99, 0},
        {"[ .TOKEN UN_NOMBRE_MUCHO_MAS_LARGO_DE_TREINTA_Y_UN_CARACTERES ]", 0, "UN_NOMBRE_MUCHO_MAS_LARGO_DE_TR", 0, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        Ente e;
        // The odd starting type separates two outcomes: a successful load without .TIPO writes 0,
        // a failed load leaves 99.
        e.tipo = 99;
        EXPECT_EQ(e.Load(Nodo(c.texto)), c.resultado);
        EXPECT_STREQ(e.GetNombre(), c.nombre);
        EXPECT_EQ(e.tipo, c.tipo);
        EXPECT_EQ(e.cargado, c.cargado);
        EXPECT_EQ(e.flags & FL_ENTE_ACTIVO, FL_ENTE_ACTIVO) << "every attempt sets the active bit";
    }
}

TEST_F(EnteTest, ReleaseDevuelveElCargadoAnterior) {
    Ente e;
    ASSERT_EQ(e.Load(Nodo("[ .TOKEN A ]")), 0);
    // Release reports whether the ente was loaded until then, so a second call is allowed and
    // answers 0.
    EXPECT_EQ(e.Release(), 1);
    EXPECT_EQ(e.Release(), 0);
}

TEST_F(EnteTest, SinCargarGrabaUnSoloByte) {
    Ente e("X");
    StreamGrabacionEscritura w(16, 16);
    EXPECT_EQ(e.Serializa(1, &w), 0);
    // The single byte is the loaded mark, which also opens the full record of a loaded ente.
    EXPECT_EQ(BytesEscritos(w), std::vector<uint8_t>{0});
}

TEST_F(EnteTest, GrabaYRestaura) {
    Ente e;
    ASSERT_EQ(e.Load(Nodo("[ .TOKEN GUARDIA .TIPO -3 ]")), 0);
    // Load has already set the active bit, 1, so the flags saved are 0x41, the value expected back
    // below.
    e.flags |= 0x40;
    e.marcasMundo = FL_ENTE_REGISTRADO;
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(e.Serializa(1, &w), 0);
    // For GUARDIA that makes 31 bytes: the name takes a 4-byte length and 8 bytes of text, its 7
    // letters and the terminator. The same tag opens and closes the record.
    const std::vector<uint8_t> b = BytesEscritos(w);
    // loaded, tag, type, flags, name (4 + 8), world flags, tag
    ASSERT_EQ(b.size(), 1u + 4 + 4 + 4 + 4 + 8 + 2 + 4);
    EXPECT_EQ(std::string(b.begin() + 1, b.begin() + 5), "ENTE");
    EXPECT_EQ(std::string(b.end() - 4, b.end()), "ENTE");

    Ente r;
    auto lector = Lector(b);
    ASSERT_EQ(r.Serializa(0, lector.get()), 0);
    EXPECT_STREQ(r.GetNombre(), "GUARDIA");
    EXPECT_EQ(r.tipo, -3);
    EXPECT_EQ(r.flags, 0x41u);
    EXPECT_EQ(r.marcasMundo, FL_ENTE_REGISTRADO);
    EXPECT_EQ(r.cargado, 1);
}

TEST_F(EnteTest, NombreDanadoDejaElEnteSinCargar) {
    // loaded, tag, type, flags, then a name length of 200.
    std::vector<uint8_t> b = {1, 'E', 'N', 'T', 'E', 0, 0, 0, 0, 1, 0, 0, 0, 200, 0, 0, 0};
    Ente r;
    auto lector = Lector(b);
    // The stream opens with a loaded mark of 1 and fails later, at a name far longer than an ente
    // can hold, so the failure has to leave the mark at 0.
    EXPECT_EQ(r.Serializa(0, lector.get()), 1);
    EXPECT_EQ(r.cargado, 0);
}

// A target that records what reaches it and may post more during delivery.
class Receptor : public Ente {
public:
    // Only event 1 posts another, and what it posts is event 2, so the chain ends after one extra
    // delivery.
    void NotifyEvento(int32_t evento, intptr_t parametro) override {
        recibidos.push_back(int(evento));
        if (lista && evento == 1) lista->Add(this, 2, parametro);
    }
    std::vector<int> recibidos;
    ListaDoble* lista = nullptr;
};

TEST(ListaDoble, EventoPuestoDuranteLaEntregaLlegaEnElSiguienteCambio) {
    ListaDoble l;
    Receptor r;
    r.lista = &l;
    l.Add(&r, 1, 0);
    l.Add(&r, 5, 0);
    EXPECT_TRUE(r.recibidos.empty()) << "nothing is delivered before a swap";
    // The first swap delivers 1 and 5 in the order they were added, while the 2 posted during 1
    // waits in the other list. The second swap delivers that 2 and the third finds nothing.
    l.Swap();
    EXPECT_EQ(r.recibidos, (std::vector<int>{1, 5}));
    l.Swap();
    EXPECT_EQ(r.recibidos, (std::vector<int>{1, 5, 2}));
    l.Swap();
    EXPECT_EQ(r.recibidos.size(), 3u) << "each event is delivered once";
}

TEST(ListaDoble, DestinoMuertoAntesDelCambioNoRecibeNada) {
    ListaDoble l;
    {
        Receptor muerto;
        // The target dies with its event still queued. The event must be dropped by then, or the
        // swap would call a destroyed object; vivo could even occupy the same storage and receive
        // a 1.
        l.Add(&muerto, 1, 0);
    }
    Receptor vivo;
    l.Add(&vivo, 3, 0);
    l.Swap();
    EXPECT_EQ(vivo.recibidos, std::vector<int>{3});
}

// An entity with a state record in its type data.
struct BichoConEstado {
    BichoConEstado() { b.datosTipo = &datos; }
    // The entity only borrows datos, which is destroyed before b, so the pointer is cleared while
    // both still exist.
    ~BichoConEstado() { b.datosTipo = nullptr; }
    // Word 0 carries the identity and word 3 the counter that decides whether a state is newer.
    // Word 1 is a fixed 11, which the tests look for in the copied data.
    void Estado(uint32_t id, uint32_t contador) {
        datos.palabras[0] = int32_t(id);
        datos.palabras[1] = 11;
        datos.palabras[3] = int32_t(contador);
    }
    Bicho b;
    DatosEspecificos datos;
};

TEST(InstantaneaPosicion, TomaSoloEstadosMasNuevos) {
    BichoConEstado x;
    InstantaneaPosicion s;
    s.Init();
    EXPECT_TRUE(s.IsActiva());
    x.b.pos[0] = 5, x.b.pos[1] = 6, x.b.pos[2] = 7;
    x.Estado(9, 3);
    EXPECT_EQ(s.Update(&x.b), 3u);
    ASSERT_TRUE(s.IsNueva());
    uint32_t d[4];
    PosicionInstantanea p;
    // Reading the snapshot also clears its new mark, so each one is reported once.
    s.Get(d, p);
    EXPECT_FALSE(s.IsNueva());
    EXPECT_EQ(d[0], 9u);
    EXPECT_EQ(d[1], 11u);
    EXPECT_EQ(p.pos[2], 7.0f);
    // Same counter: nothing new; a greater one is taken.
    x.b.pos[2] = 8;
    // The position did change, but the counter is still 3, and it is the counter alone that makes
    // a state new.
    EXPECT_EQ(s.Update(&x.b), 3u);
    EXPECT_FALSE(s.IsNueva());
    x.Estado(9, 4);
    EXPECT_EQ(s.Update(&x.b), 4u);
    EXPECT_TRUE(s.IsNueva());
}

TEST(InstantaneaPosicion, ContadorCeroYClave) {
    BichoConEstado x;
    InstantaneaPosicion s;
    s.Init();
    x.Estado(9, 0);
    // Not valid yet: a zero counter snapshots every time.
    for (int i = 0; i < 2; i++) {
        // Both marks are cleared by hand because a snapshot makes the record valid; the check
        // after the loop clears only nueva and relies on that.
        s.nueva = 0;
        s.valida = 0;
        s.Update(&x.b);
        EXPECT_TRUE(s.IsNueva());
    }
    // Valid: a zero counter never does.
    s.nueva = 0;
    s.Update(&x.b);
    EXPECT_FALSE(s.IsNueva());

    InstantaneaPosicion k;
    k.Init();
    // With key 5 the record of identity 9 is passed over despite its counter of 100; the same
    // counter under identity 5 is taken.
    k.SetClave(5);
    x.Estado(9, 100);
    EXPECT_EQ(k.Update(&x.b), 5u);
    EXPECT_FALSE(k.IsValida()) << "another identity is never snapshot";
    x.Estado(5, 100);
    k.Update(&x.b);
    EXPECT_TRUE(k.IsValida());
}

} // namespace
