// The CHUSMA panel: its default action by state and modes, its element requests by situation and
// its saved block.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "Pantalla/AccionesInterfaz/AccionInterfaz.h"
#include "Pantalla/Interfaz/PanelChusma.h"
#include "Pantalla/Interfaz/TablasItems.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"
#include "utils/StreamGrabacionEscritura.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr const char* kDefinicionChusma =
    "[ .TOKEN CHUSMA .ITEMS_BASICOS ( IT_AGACHARSE_S IT_LEVANTARSE_NORMAL_S ) .ITEMS ( IT_ATACAR_S ) ]";

class PanelChusmaPrueba : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        ASSERT_EQ(InitAccionesInterfaz(), 0);
        ASSERT_EQ(InitTablaItemsS(), 0);
        ASSERT_EQ(panel.Init(4, Nodo(kDefinicionChusma)), 0);
        chusma.tipo = 28;
        chusma.interfaz = &estado;
        chusma.vida = 50, chusma.vidaMaxima = 200;
    }
    void TearDown() override {
        chusma.interfaz = nullptr;
        FreeAccionesInterfaz();
        PruebaNodosMsb::TearDown();
    }
    std::vector<ElementoPanel> Elementos() {
        std::vector<ElementoPanel> v(SubInterfaz::kMaxElementos);
        int32_t n = 0;
        panel.GetElementos(n, v.data());
        v.resize(size_t(n));
        return v;
    }

    PanelChusma panel;
    Bicho chusma{"CHUSMA"};
    EstadoInterfazUnidad estado;
};

} // namespace

TEST_F(PanelChusmaPrueba, AccionPorDefecto) {
    EXPECT_STREQ(panel.nombre, "CHUSMA");
    EXPECT_EQ(panel.items.size(), 3u);
    // No character: the walk, or the act-on with mode C.
    EXPECT_EQ(panel.EligeAccion(), PanelChusma::kAccionAndar);
    panel.modoC = 1;
    EXPECT_EQ(panel.EligeAccion(), PanelChusma::kAccionActuarSobre);
    panel.modoC = 0;
    panel.SetBicho(&chusma);
    struct Caso {
        uint32_t estadoFisico;
        uint8_t modoA, modoC;
        int32_t esperado;
    } casos[] = {
        {1, 0, 0, PanelChusma::kAccionAndar},        {1, 1, 0, PanelChusma::kAccionApostarse},
        {11, 0, 1, PanelChusma::kAccionActuarSobre}, {2, 1, 1, PanelChusma::kAccionEscalar},
        {14, 0, 0, PanelChusma::kAccionEscalar},     {13, 1, 0, PanelChusma::kAccionAndar},
        {13, 0, 1, PanelChusma::kAccionAndar},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.estadoFisico << " " << int(c.modoA) << int(c.modoC));
        chusma.tipoMotor = c.estadoFisico;
        panel.modoA = c.modoA, panel.modoC = c.modoC;
        EXPECT_EQ(panel.EligeAccion(), c.esperado);
        EXPECT_EQ(panel.GetAccion(), GetAccionInterfaz(c.esperado));
    }
    // Hidden, the panel forgets its character and its modes.
    panel.Hide();
    EXPECT_EQ(panel.GetBicho(), nullptr);
    EXPECT_EQ(panel.modoA, 0);
}

TEST_F(PanelChusmaPrueba, PeticionesPorSituacion) {
    panel.SetBicho(&chusma);
    // On foot (state 13 too): a life bar before every item, then the bars: 2n + 1 requests.
    chusma.tipoMotor = 13;
    estado.p.flagsSituacion = 0x400000 | 0x100000;
    auto v = Elementos();
    ASSERT_EQ(v.size(), 7u);
    for (size_t i = 0; i < 6; i += 2) {
        EXPECT_EQ(v[i].idElemento, ElementoPanel::kBarraVida) << i;
        EXPECT_EQ(v[i].relleno, 25) << i;
    }
    EXPECT_EQ(v[6].idElemento, ElementoPanel::kTriBarras);
    EXPECT_EQ(v[6].mostradas[0] + v[6].mostradas[1] + v[6].mostradas[2], 0);
    const int32_t agacharse = panel.items[0]->elemento, levantarse = panel.items[1]->elemento;
    EXPECT_TRUE(v[1].idElemento == agacharse && v[1].disponible);
    EXPECT_TRUE(v[3].idElemento == levantarse && !v[3].disponible);
    EXPECT_TRUE(v[5].disponible); // attack: posted and not attacking
    // Crouching swaps the posture buttons; attacking takes the attack button away.
    chusma.flagsEstado |= 0x80;
    estado.p.flagsSituacion |= 0x200000;
    v = Elementos();
    EXPECT_FALSE(v[1].disponible);
    EXPECT_TRUE(v[3].disponible);
    EXPECT_FALSE(v[5].disponible);
    // At a window only the attack buttons may be offered.
    Bicho ventana("VENTANA");
    chusma.ventana = &ventana;
    estado.p.flagsSituacion &= ~0x200000u;
    v = Elementos();
    ASSERT_EQ(v.size(), 7u);
    EXPECT_FALSE(v[1].disponible);
    EXPECT_TRUE(v[5].disponible);
    chusma.ventana = nullptr;
    // Not commanded: inactive, one request per item and none available.
    estado.p.flagsSituacion = 0;
    v = Elementos();
    ASSERT_EQ(v.size(), 4u);
    for (size_t i = 0; i < 3; i++) EXPECT_FALSE(v[i].disponible) << i;
}

TEST_F(PanelChusmaPrueba, InitYBloqueGrabado) {
    // No TOKEN, or an item no table has: the initialisation fails.
    PanelChusma sinToken, malItem;
    EXPECT_NE(sinToken.Init(4, Nodo("[ .ITEMS ( IT_AGACHARSE_S ) ]")), 0);
    EXPECT_NE(malItem.Init(4, Nodo("[ .TOKEN CHUSMA .ITEMS ( NO_EXISTE ) ]")), 0);
    EXPECT_TRUE(malItem.items.empty());

    Mundo mundo;
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;
    RegistraBichos(mundo, {&chusma});
    panel.SetBicho(&chusma);
    panel.cursorAccion = 12;
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(panel.Serializa(1, &w), 0);
    const std::vector<uint8_t> buenos(w.GetDatos(), w.GetDatos() + w.GetTamano());
    {
        PanelChusma otro;
        auto r = Lector(buenos);
        ASSERT_EQ(otro.Serializa(0, r.get()), 0);
        EXPECT_EQ(otro.GetBicho(), &chusma);
        EXPECT_EQ(otro.cursorAccion, 12);
        EXPECT_EQ(otro.items.size(), 3u);
        EXPECT_EQ(otro.GetAccion(), panel.GetAccion());
    }
    // An action index beyond the table, or an item count beyond the stream, fails the load.
    StreamGrabacionEscritura ref(64, 64);
    Bicho* b = &chusma;
    ASSERT_EQ(SerializaRefBicho(1, b, &ref), 0);
    const size_t accion = size_t(SubInterfaz::kBytesBloqueComun) + size_t(ref.GetTamano()) + 8;
    for (size_t offset : {accion, accion + 4}) {
        std::vector<uint8_t> malos = buenos;
        const uint32_t v = 5000;
        std::memcpy(&malos[offset], &v, 4);
        PanelChusma otro;
        auto r = Lector(malos);
        EXPECT_EQ(otro.Serializa(0, r.get()), 1) << offset;
        EXPECT_TRUE(r->HayError()) << offset;
    }
    VaciaBichos(mundo);
    g_Mundo = anterior;
}

// The captivity word's flag 0x2 bars the posted and attack buttons, not the posture ones.
TEST_F(PanelChusmaPrueba, LaTerceraPalabraQuitaElAtaque) {
    panel.SetBicho(&chusma);
    chusma.tipoMotor = 1;
    estado.p.flagsSituacion = 0x400000 | 0x100000;
    for (uint32_t tercera : {0x0u, 0x4u, 0x2u}) {
        SCOPED_TRACE(tercera);
        chusma.flagsCautivo = tercera;
        const auto v = Elementos();
        ASSERT_EQ(v.size(), 7u);
        EXPECT_TRUE(v[1].disponible);
        EXPECT_EQ(v[5].disponible, tercera != 0x2u);
    }
}
