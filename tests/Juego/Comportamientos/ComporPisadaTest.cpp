// Footprints: read from a description or handed by a walker, registered on their first tick,
// removed when their ticks run out, and saved; the walking action leaves them.
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/SectoresPrueba.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Acciones/AccionesPisadas.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporPisada.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A footprint and a walker share a private world. Both are registered so that the owner can be
// found by its name, both in a description and in a saved block.
class ComporPisadaPrueba : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        RegistraBichos(mundo, {&pisada, &andarin});
    }
    void TearDown() override {
        pisada.compor = nullptr;
        c.QuitaBicho();
        VaciaBichos(mundo);
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // The end of a footprint is seen as a mark for deletion; the entity is a member of the fixture
    // and must not really be deleted.
    bool PorBorrar() const { return (pisada.marcasMundo & FL_BICHO_A_BORRAR) != 0; }

    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho pisada{"PISADA00001"}, andarin{"COMANDO"};
    ComporPisada c;
};

} // namespace

TEST_F(ComporPisadaPrueba, DeLaDescripcionYSeAnunciaComoPisada) {
    ASSERT_EQ(c.Init(Nodo("[ .DUENOPISADA COMANDO .TIEMPOVIDA 4 .ANGULO 90.5 ]")), 0);
    ASSERT_EQ(c.SetBicho(&pisada), 0);
    // The description gives only the name COMANDO; by the time the footprint is attached it has
    // become the entity registered under it.
    EXPECT_EQ(c.GetRegistro().dueno, &andarin);
    EXPECT_EQ(c.GetRegistro().ticks, 4);
    EXPECT_EQ(c.GetRegistro().angulo, 90.5f);
    EXPECT_EQ(pisada.tipo, 9u);
    EXPECT_EQ(pisada.datosTipo, &c.datosPisada);
    EXPECT_EQ(c.datosPisada.propietario, &andarin);
    EXPECT_NE(pisada.flagsControl2 & ComporPisada::kBitPisada, 0u);
    EXPECT_EQ(pisada.tipoMotor, ComporPisada::kTipoMotorPisada);
    c.QuitaBicho();
    EXPECT_EQ(pisada.tipo, 0u);
    EXPECT_EQ(pisada.datosTipo, nullptr);
    EXPECT_EQ(pisada.flagsControl2 & ComporPisada::kBitPisada, 0u);
    // A second owner is refused by the frame but the footprint still marks it.
    Bicho otra{"PISADA00002"};
    ASSERT_EQ(c.SetBicho(&pisada), 0);
    EXPECT_EQ(c.SetBicho(&otra), 0);
    EXPECT_EQ(otra.tipo, 9u);
    EXPECT_EQ(c.GetBicho(), &pisada);
    // Nothing detaches this second entity, since the behaviour still belongs to the first, so its
    // pointer into the behaviour's data is cleared by hand before it is destroyed.
    otra.datosTipo = nullptr;
}

TEST_F(ComporPisadaPrueba, SeRegistraAlPrimerTickYSeVaAlAcabarseSusTicks) {
    RegistroPisada r;
    r.dueno = &andarin;
    r.angulo = 45;
    r.ticks = Ac_DejarPisadasLogicas::kTicksPisada;
    r.numero = 7;
    ASSERT_EQ(c.InitRegistro(r), 0);
    ASSERT_EQ(c.SetBicho(&pisada), 0);
    EXPECT_FALSE(c.IsRegistrada());
    // Runs one tick less than the footprint's life and checks after each that it is still there;
    // the Update after the loop spends the last one and marks it for deletion.
    for (int32_t t = 1; t < Ac_DejarPisadasLogicas::kTicksPisada; t++) {
        c.Update();
        ASSERT_FALSE(PorBorrar()) << t;
    }
    EXPECT_TRUE(c.IsRegistrada());
    EXPECT_NE(pisada.listasMundo & LISTA_VISI, 0u);
    c.Update();
    EXPECT_TRUE(PorBorrar());
    EXPECT_EQ(c.GetRegistro().numero, 7);
}

TEST_F(ComporPisadaPrueba, BloqueGuardado) {
    RegistroPisada r{&andarin, 30.0f, 12, 3};
    ASSERT_EQ(c.InitRegistro(r), 0);
    ASSERT_EQ(c.SetBicho(&pisada), 0);
    // One tick before saving registers the footprint and takes its count from 12 to 11, the number
    // the copy must show.
    c.Update();
    std::vector<uint8_t> bytes = GrabaBloque(c);
    ComporPisada d;
    auto rd = Lector(bytes);
    ASSERT_EQ(d.Serializa(0, rd.get()), 0);
    EXPECT_EQ(d.GetRegistro().dueno, &andarin);
    EXPECT_EQ(d.GetRegistro().ticks, 11);
    EXPECT_EQ(d.GetRegistro().numero, 3);
    EXPECT_TRUE(d.IsRegistrada());
    EXPECT_EQ(pisada.datosTipo, &d.datosPisada);
    EXPECT_EQ(GrabaBloque(d), bytes);
    // The copy lets go of the entity here, while c is still attached to it and will be detached in
    // TearDown.
    d.ClearBicho();
    // The registered byte is the last; only 0 or 1 loads.
    bytes.back() = 2;
    ComporPisada e;
    auto re = Lector(bytes);
    EXPECT_EQ(e.Serializa(0, re.get()), 1);
    EXPECT_FALSE(e.IsActivo());
    // The loads above pointed the entity at data of local objects that are about to go, so it is
    // returned to the data of c, which outlives them.
    pisada.datosTipo = &c.datosPisada;
}
