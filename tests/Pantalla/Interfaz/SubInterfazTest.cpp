// The panel base: the default answers of its operations, the modifier modes, the element requests
// and the common saved block with its short and damaged forms.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/PanelMochila.h"
#include "Pantalla/Interfaz/SubInterfaz.h"
#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Exercises the panel base through an empty subclass, so the answers come from the base itself.
// Init puts a panel in place, the tests set its flags and modes directly, and Serializa moves the
// common block out through GrabaPanel and back in through Lector. The element tests only check the
// values that the static builders of ElementoPanel fill in. The last test also needs a world and
// an interface manager, because flashes are switched off on entities reached through either of
// them.
class PanelBase : public SubInterfaz {};

// Serializa takes 1 to write and 0 to read, and returns 0 on success. The check is an EXPECT
// because a fatal gtest assertion cannot be used in a function that returns a value.
std::vector<uint8_t> GrabaPanel(SubInterfaz& p) {
    StreamGrabacionEscritura w(128, 128);
    EXPECT_EQ(p.Serializa(1, &w), 0);
    return BytesEscritos(w);
}

TEST(SubInterfaz, LasRespuestasDeLaBase) {
    PanelBase p;
    EXPECT_EQ(p.puesto, 0);
    EXPECT_EQ(p.GetCursor(), 1);
    // The outputs start at nonzero values, 5 here and 7 below, so a 0 afterwards proves that the
    // call wrote it.
    int32_t cuenta = 5;
    ElementoPanel e[2];
    p.GetElementos(cuenta, e);
    EXPECT_EQ(cuenta, 0);
    int32_t d = 7;
    // The address is compared, not just the number: the call must return a reference to the
    // caller's own variable.
    EXPECT_EQ(&p.GetDesvioGiro(d), &d);
    EXPECT_EQ(d, 0);
    d = 7;
    p.GetDesvioInclinacion(d);
    EXPECT_EQ(d, 0);
    EXPECT_EQ(p.GetAngulosCamara(), nullptr);
    EXPECT_EQ(p.GetListaBichos(), nullptr);
    EXPECT_EQ(p.GetListaItems(), nullptr);
    EXPECT_FALSE(p.IsAplicable(nullptr));
    EXPECT_FALSE(p.TestObjetivo(nullptr));
    EXPECT_FALSE(p.AceptaClicEnAliado());
    EXPECT_FALSE(p.PreguntaAccionB());
    EXPECT_FALSE(p.GetSeguimientoForzado());
    EXPECT_FALSE(p.GetTextoInfo(1, 2, 3, 4, 5));
    p.Show();
    EXPECT_EQ(p.visible, 1);
    p.MarcaVisto();
    EXPECT_EQ(p.visto, 1);
    p.Hide();
    EXPECT_EQ(p.visible, 0);
    // puesto follows the panel's life: 0 when built, 1 after Init, 0 again after Libera. Serializa
    // depends on it to choose between the full block and a single byte.
    EXPECT_EQ(p.Init(3, "ESPIA"), 0);
    EXPECT_EQ(p.puesto, 1);
    p.Libera();
    EXPECT_EQ(p.puesto, 0);
}

// The four rows are the whole truth table: either byte is enough for control, and only both at 0
// mean none.
TEST(SubInterfaz, ControlaConTecladoOConElSegundoByte) {
    struct Caso {
        uint8_t teclado, controlB;
        bool controlando;
    } casos[] = {{0, 0, false}, {1, 0, true}, {0, 1, true}, {1, 1, true}};
    for (const Caso& c : casos) {
        PanelBase p;
        p.teclado = c.teclado;
        p.controlB = c.controlB;
        EXPECT_EQ(p.IsControlando(), c.controlando) << int(c.teclado) << " " << int(c.controlB);
    }
}

TEST(SubInterfaz, ElModoCSobreviveAInitYAlReinicio) {
    PanelBase p;
    EXPECT_EQ(p.modoA + p.modoB + p.modoC, 0);
    p.SetModoA(1, true, nullptr);
    p.SetModoB(2, false, nullptr);
    p.SetModoC(3, true, nullptr);
    // Everything is made nonzero before Init, so the zero sum further down shows that Init cleared
    // each of these flags rather than finding them clear.
    p.teclado = p.controlB = p.visto = p.visible = 1;
    p.armado = 1;
    EXPECT_EQ(p.Init(4, nullptr), 0);
    EXPECT_EQ(p.nombre[0], 0);
    EXPECT_EQ(p.modoA, 0);
    EXPECT_EQ(p.modoB, 0);
    // Mode C keeps its 3 while A and B drop to 0, so a caller that reuses a panel must clear mode
    // C itself.
    EXPECT_EQ(p.modoC, 3);
    EXPECT_EQ(p.teclado + p.controlB + p.visto + p.visible + p.armado, 0);
    EXPECT_EQ(p.indice, 4u);

    // Init has just cleared A and B, so they are set again to give ResetEstado something to clear.
    // Unlike Libera, it leaves the panel in place and keeps its index.
    p.SetModoA(1, false, nullptr);
    p.SetModoB(1, false, nullptr);
    p.ResetEstado();
    EXPECT_EQ(p.modoA + p.modoB, 0);
    EXPECT_EQ(p.modoC, 3);
    EXPECT_EQ(p.indice, 4u);
    EXPECT_EQ(p.puesto, 1);
}

TEST(SubInterfaz, UnPanelSinPonerGrabaUnByte) {
    PanelBase p;
    // The index is set to show that it is not saved: with puesto at 0 the whole record is one zero
    // byte.
    p.indice = 9;
    EXPECT_EQ(GrabaPanel(p), std::vector<uint8_t>{0});
    PanelBase q;
    // The load stops after the leading 0, so 3 of the 4 bytes remain for whatever follows the
    // panel in the stream.
    auto r = Lector({0, 1, 2, 3});
    EXPECT_EQ(q.Serializa(0, r.get()), 0);
    EXPECT_EQ(q.puesto, 0);
    EXPECT_EQ(r->GetRestante(), 3);
}

TEST(SubInterfaz, ElBloqueComunGuardaSusCamposEnOrden) {
    PanelBase p;
    // The index has four different bytes, so the saved order shows: they come out as 4, 3, 2, 1,
    // lowest first, at offsets 49 to 52.
    p.Init(0x01020304, "COMANDO");
    p.armado = 1;
    p.visible = 1;
    p.teclado = 1;
    p.controlB = 1;
    p.visto = 1;
    p.SetModoA(1, false, nullptr);
    p.SetModoC(1, false, nullptr);
    std::vector<uint8_t> b = GrabaPanel(p);
    // The size adds up as 1 byte for puesto, 40 for the name and 15 for the remaining fields, 56
    // in all.
    ASSERT_EQ(b.size(), size_t(SubInterfaz::kBytesBloqueComun));
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(std::memcmp(&b[1], "COMANDO\0\0", 9), 0);
    EXPECT_EQ(b[40], 0);
    EXPECT_EQ((std::vector<uint8_t>(b.begin() + 41, b.end())),
              (std::vector<uint8_t>{1, 0, 0, 0, 1, 0, 0, 0, 4, 3, 2, 1, 1, 1, 1}));

    // The reserved bytes may hold anything; the panel loads the same.
    b[46] = 0xAB, b[47] = 0xCD, b[48] = 0xEF;
    PanelBase q;
    // The modes are not part of the block. The loading panel keeps its own mode B of 5, and the
    // mode A of 1 set on the saved panel does not arrive.
    q.SetModoB(5, false, nullptr);
    auto r = Lector(b);
    ASSERT_EQ(q.Serializa(0, r.get()), 0);
    EXPECT_EQ(r->GetRestante(), 0);
    EXPECT_STREQ(q.nombre, "COMANDO");
    EXPECT_EQ(q.armado, 1);
    EXPECT_EQ(q.visible, 1);
    EXPECT_EQ(q.indice, 0x01020304u);
    EXPECT_EQ(q.teclado, 1);
    EXPECT_EQ(q.controlB, 1);
    EXPECT_EQ(q.visto, 1);
    EXPECT_EQ(q.modoA, 0);
    EXPECT_EQ(q.modoB, 5);
}

TEST(SubInterfaz, UnBloqueCortadoOConNombreSinFinFallaOLoCierra) {
    PanelBase p;
    p.Init(2, "ESPIA");
    std::vector<uint8_t> b = GrabaPanel(p);
    // The cuts fall after the first byte, inside the name, right after the name, inside the index
    // and one byte before the end. Each must return 1, not load a partial panel as good.
    for (size_t largo : {size_t(1), size_t(20), size_t(41), size_t(50), b.size() - 1}) {
        PanelBase q;
        auto r = Lector(std::vector<uint8_t>(b.begin(), b.begin() + std::ptrdiff_t(largo)));
        EXPECT_EQ(q.Serializa(0, r.get()), 1) << largo;
    }
    // A name filling its 40 bytes is ended inside the field.
    std::memset(&b[1], 'X', 40);
    // The block is still the full length, so the load succeeds. The last of the 40 name bytes
    // gives way to the terminator, which leaves 39 characters.
    PanelBase q;
    auto r = Lector(b);
    ASSERT_EQ(q.Serializa(0, r.get()), 0);
    EXPECT_EQ(std::strlen(q.nombre), 39u);
}

// posiciones[i] is the rank of bar i, with 0 for the largest value. Equal values keep their index
// order: 40, 90, 40 gives 1, 0, 2.
TEST(ElementoPanel, LasBarrasSeOrdenanDeMayorAMenor) {
    struct Caso {
        int32_t valores[3];
        int32_t posiciones[3];
    } casos[] = {
        {{100, 50, 75}, {0, 2, 1}}, {{10, 20, 30}, {2, 1, 0}},  {{60, 60, 60}, {0, 1, 2}},
        {{40, 90, 40}, {1, 0, 2}},  {{0, 100, 100}, {2, 0, 1}},
    };
    // The middle bar is hidden yet still ranked: with 100, 50, 75 it gets position 2, so hiding a
    // bar does not move the others.
    const uint8_t mostradas[3] = {1, 0, 1};
    for (const Caso& c : casos) {
        ElementoPanel e = ElementoPanel::Barras(1, c.valores, mostradas);
        EXPECT_EQ(e.idElemento, ElementoPanel::kTriBarras);
        EXPECT_EQ(e.disponible, 1);
        EXPECT_EQ(e.cristal, 1);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(e.posiciones[i], c.posiciones[i]) << c.valores[0] << "," << c.valores[1] << "," << c.valores[2];
            EXPECT_EQ(e.valores[i], c.valores[i]);
            EXPECT_EQ(e.mostradas[i], mostradas[i]);
        }
    }
}

TEST(ElementoPanel, BarraDeVidaYBoton) {
    struct Caso {
        int32_t vida, maxima, relleno;
    } casos[] = {{50, 100, 50}, {1, 3, 33}, {200, 200, 100}, {5, 0, 0}, {5, -4, 0}, {2000000000, 2000000000, 100}};
    // The fill is a whole percentage, rounded down: 1 of 3 gives 33. A maximum of 0 or less gives
    // 0 instead of a division, and two thousand million must still give 100 although a hundred
    // times that does not fit in 32 bits.
    for (const Caso& c : casos) {
        ElementoPanel e = ElementoPanel::BarraVida(c.vida, c.maxima);
        EXPECT_EQ(e.idElemento, ElementoPanel::kBarraVida);
        EXPECT_EQ(e.disponible, 1);
        EXPECT_EQ(e.relleno, c.relleno) << c.vida << "/" << c.maxima;
    }
    ElementoPanel b = ElementoPanel::Boton(40, true, 3, true, false, true);
    EXPECT_EQ(b.idElemento, 40);
    EXPECT_EQ(b.juegoFrames, -1);
    EXPECT_EQ(b.numero, 3);
    // Four flags are checked as one number: 13 is 1 + 4 + 8, so numeroRojo, gris and disponible
    // are set and marcado is not.
    EXPECT_EQ(b.numeroRojo + b.marcado * 2 + b.gris * 4 + b.disponible * 8, 13);
}

TEST(SubInterfaz, ApagaLosDestellosDelMundoYDeLosPaneles) {
    Mundo mundo;
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;
    Bicho a{"COMANDO"}, b{"ESPIA"}, fuera{"LADRON"};
    // Only two of the three entities join the world. The third can be reached solely through the
    // panel's bicho pointer, so both paths are needed to clear all three.
    RegistraBichos(mundo, {&a, &b});
    GestorInterfaz gi;
    auto panel = std::make_unique<PanelMochila>();
    panel->bicho = &fuera;
    gi.elementos.push_back(std::move(panel));
    for (Bicho* x : {&a, &b, &fuera}) x->modoFlashGrafico = 2u;
    ApagaDestellosBichos(&gi);
    for (Bicho* x : {&a, &b, &fuera}) EXPECT_EQ(x->modoFlashGrafico, 0u);
    gi.elementos.clear();
    VaciaBichos(mundo);
    g_Mundo = anterior;
}

} // namespace
