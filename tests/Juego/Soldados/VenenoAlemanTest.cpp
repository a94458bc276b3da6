// The poisoned soldier: each dose does more (staggering, then a knock-out, then death), the stagger
// follows his posture, and a dose taken while out of action lengthens it or kills him.
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "comun/NodosMsb.h"
#include "comun/ParametrosPrueba.h"
#include "utils/VariablesTipadas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using CAS = ComporAlemanScript;

constexpr int32_t kMsjDosisVeneno = 215;
// The two lengths differ so that a tick count shows which dose was applied: 30 is the first alone,
// 70 the second, 100 both added together.
constexpr int32_t kTicksPrimeraPrueba = 30;
constexpr int32_t kTicksSegundaPrueba = 70;

class VenenoSoldado : public PruebaNodosMsb {
protected:
    // The soldier is not read or attached here: Prepara does that later, so a test can first call
    // Variables again with other durations.
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        ASSERT_TRUE(parametros.Escribe("( TIEMPO_PARA_LA_CALMA INT 500 ) ( TIEMPO_ATONTADO_FACIL INT 300 ) "
                                       "( TIEMPO_ATONTADO INT 600 )"));
        Variables(kTicksPrimeraPrueba, kTicksSegundaPrueba);
        logico.Init(nullptr);
        b.estadoLogico = &logico;
    }
    void TearDown() override {
        s.Detach();
        b.estadoLogico = nullptr;
        FreeVariables();
        PruebaNodosMsb::TearDown();
    }
    static void Variables(int32_t primera, int32_t segunda) {
        // Loading from a path that does not exist still returns 0, and the two durations are then
        // supplied as text. A test can repeat this to replace them, as the zero-length case does.
        ASSERT_EQ(LoadVariables("/nonexistent/VAR.DAT"), 0);
        std::vector<VariableTipada> v(2);
        v[0].nombre = "TICKS_DURACION_PRIMERA_DOSIS_VENENO";
        v[0].valorInt = primera;
        v[1].nombre = "TICKS_DURACION_SEGUNDA_DOSIS_VENENO";
        v[1].valorInt = segunda;
        for (VariableTipada& x : v) x.tipo = VAR_INT, x.maxInt = 10000;
        const std::string texto = VariablesTipadas::Texto(v);
        GetVariablesTipadas()->LoadTexto(texto.data(), texto.size());
    }
    // A soldier read, attached and past his first tick, in his own routine.
    void Prepara() {
        ASSERT_EQ(s.LoadDescripcion(Nodo("[ ]")), 0);
        ASSERT_EQ(s.Attach(&b), 0);
        b.vidaMaxima = b.vida = 100;
        s.Update();
        ASSERT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
    }
    // The update comes before the check, so a condition that already holds still gives 1, never 0.
    // A result of -1 means the limit ran out first.
    template <class F> int32_t TicksHasta(F condicion, int32_t limite = 3000) {
        for (int32_t i = 1; i <= limite; i++) {
            s.Update();
            if (condicion()) return i;
        }
        return -1;
    }
    // Poison is action 34, and its phases are 112 staggering, 113 the knock-out, 114 death and 115
    // the alert recovery. The mode is checked too, because the other two fields alone do not show
    // that an action is running.
    bool EnFase(int32_t f) const { return s.modo == CAS::MSA_ACCION && s.accion == 34 && s.fase == f; }

    ParametrosPrueba parametros;
    EstadoLogico logico;
    Bicho b{"SOLDADO3"};
    // Declared last, so it is destroyed before the entity and the logical state it was attached
    // to.
    CAS s;
};

} // namespace

TEST_F(VenenoSoldado, LaPrimeraDosisLoTambaleaYSeRecuperaAlerta) {
    Prepara();
    // The message starts the phase by itself: the checks below run before any update.
    s.Mensaje(kMsjDosisVeneno, 0);
    ASSERT_TRUE(EnFase(112));
    EXPECT_EQ(s.dosisVeneno, 1);
    EXPECT_EQ(b.estadoAtontado, 4);
    EXPECT_EQ(s.ticksVeneno, kTicksPrimeraPrueba);
    EXPECT_EQ(s.GetSentidos()->percibe, 0);
    EXPECT_EQ(s.GetReproductorAnim()->animacion, FindIdAnimacion("TAMBALEO_BORRACHO"));

    // The staggering lasts the first dose's ticks, then 150 alert ticks with indicator 22.
    ASSERT_EQ(TicksHasta([&] { return EnFase(115); }), kTicksPrimeraPrueba);
    EXPECT_EQ(b.estadoAtontado, 2);
    EXPECT_EQ(s.GetSentidos()->percibe, 1);
    EXPECT_EQ(s.indicadorVisible, 1);
    // The range accepts the indicator's timer both at its full 50 and one tick down, so the check
    // does not depend on whether the tick that enters the phase already counts.
    EXPECT_GE(s.ticksIndicador, 49);
    EXPECT_LE(s.ticksIndicador, 50);
    EXPECT_EQ(TicksHasta([&] { return s.modo == CAS::MSA_POR_DEFECTO; }), 150);
    EXPECT_EQ(s.dosisVeneno, 1) << "doses are kept for good";
}

TEST_F(VenenoSoldado, ElTambaleoSigueLaPosturaYSinTicksPasaAlPrimerTick) {
    const int32_t ninguna = -1;
    const struct {
        int32_t postura;
        const char* anim;
    } casos[] = {{EL_NORMAL, "TAMBALEO_BORRACHO"},
                 {EL_ARRODILLADO, "TAMBALEO_BORRACHO_ARROD"},
                 {EL_TUMBADO, "TAMBALEO_BORRACHO_TUMB"},
                 {EL_AGACHADO, "TAMBALEO_BORRACHO_TUMB"},
                 {3, nullptr}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.postura);
        s.Detach();
        // The previous pass left its own posture in the logical state, so both fields go back to
        // normal before the soldier is attached again.
        logico.actual = logico.pendiente = EL_NORMAL;
        Prepara();
        s.Mensaje(kMsjDosisVeneno, 0);
        ASSERT_TRUE(EnFase(112));
        // The stagger is chosen by the posture he has when the phase starts.
        logico.actual = c.postura;
        // With the animation cleared first, whatever is read afterwards was set by this phase
        // start. For posture 3, which has no stagger, it must remain -1.
        s.GetReproductorAnim()->animacion = ninguna;
        s.SetFaseVeneno(112, false);
        EXPECT_EQ(CAS::AnimTambaleo(c.postura), c.anim ? FindIdAnimacion(c.anim) : ninguna);
        EXPECT_EQ(s.GetReproductorAnim()->animacion, c.anim ? FindIdAnimacion(c.anim) : ninguna);
        // Without an animation the phase still lasts its ticks.
        EXPECT_EQ(TicksHasta([&] { return EnFase(115); }), kTicksPrimeraPrueba);
    }
    s.Detach();
    logico.actual = logico.pendiente = EL_NORMAL;
    // A length of 0 does not skip the phase: 112 is still entered by the message and is left on
    // the first update, hence the 1 below.
    Variables(0, kTicksSegundaPrueba);
    Prepara();
    s.Mensaje(kMsjDosisVeneno, 0);
    EXPECT_EQ(TicksHasta([&] { return EnFase(115); }), 1);
}

TEST_F(VenenoSoldado, LaSegundaLoTumbaLaTerceraLoMataYLaCuartaEsComoLaTercera) {
    Prepara();
    // Setting the count by hand stands in for the earlier dose, so the message raises it to 2 and
    // picks phase 113 without playing the stagger first.
    s.dosisVeneno = 1;
    s.Mensaje(kMsjDosisVeneno, 0);
    ASSERT_TRUE(EnFase(113));
    EXPECT_EQ(s.ticksVeneno, kTicksSegundaPrueba);
    s.Update();
    EXPECT_EQ(s.modo, CAS::MSA_ATONTADO);
    // The knock-out's length is neither the dose's 70 ticks nor the 300 or 600 of the two
    // TIEMPO_ATONTADO parameters; it equals the 500 set for TIEMPO_PARA_LA_CALMA.
    EXPECT_EQ(s.duracionAtontado, 500);
    EXPECT_EQ(s.dosisVeneno, 2);

    for (int32_t antes : {2, 3, 7}) {
        SCOPED_TRACE(antes);
        // Detaching and preparing again brings back a living soldier in his default routine, which
        // the knock-out above or the death in the previous pass had ended.
        s.Detach();
        Prepara();
        s.dosisVeneno = antes;
        s.Mensaje(kMsjDosisVeneno, 0);
        ASSERT_TRUE(EnFase(114));
        EXPECT_EQ(b.estadoAtontado, 3);
        // The count stops rising at 3 but is not pulled down to it: 2 becomes 3, 3 stays 3 and 7
        // stays 7.
        EXPECT_EQ(s.dosisVeneno, antes < 3 ? 3 : antes);
        s.Update();
        EXPECT_EQ(s.modo, CAS::MSA_MUERTO);
        // A dead soldier takes no more doses.
        s.Mensaje(kMsjDosisVeneno, 0);
        EXPECT_EQ(s.modo, CAS::MSA_MUERTO);
    }
}

TEST_F(VenenoSoldado, FueraDeAccionLasDosisAlarganElSueloYLaTerceraMata) {
    Prepara();
    b.compor = &s; // his own entity's events reach him
    s.Mensaje(146, 0);
    ASSERT_EQ(TicksHasta([&] { return s.faseAtontado == 4; }), 2);
    // The base is read only once phase 4 is reached, and no update runs between the doses, so the
    // differences are exact: 30 after the first, 30 + 70 = 100 after the second.
    const int32_t tumbado = s.ticksAtontado;
    s.Mensaje(kMsjDosisVeneno, 0);
    EXPECT_EQ(s.ticksAtontado, tumbado + kTicksPrimeraPrueba);
    s.Mensaje(kMsjDosisVeneno, 0);
    EXPECT_EQ(s.ticksAtontado, tumbado + kTicksPrimeraPrueba + kTicksSegundaPrueba);
    EXPECT_EQ(s.dosisVeneno, 2);
    EXPECT_EQ(s.modo, CAS::MSA_ATONTADO) << "still down, not a new action";
    // The third dose is a deadly impact on himself.
    s.Mensaje(kMsjDosisVeneno, 0);
    EXPECT_EQ(s.dosisVeneno, 3);
    EXPECT_NE(s.flags & CAS::FL_IMPACTO, 0u);
    // The impact is only flagged by the message and the death follows in later updates. Since a
    // timeout gives -1, asking for more than 0 requires him to die within 200 ticks.
    EXPECT_GT(TicksHasta([&] { return s.modo == CAS::MSA_MUERTO; }, 200), 0);

    // Tripped, the dose lengthens the time on the ground instead.
    b.compor = nullptr;
    s.Detach();
    Prepara();
    s.Mensaje(186, 0);
    ASSERT_EQ(s.modo, CAS::MSA_TROPEZADO);
    // A known remainder makes the sum plain: 10 + 30 = 40. The first dose's length applies because
    // the newly prepared soldier counts his doses from zero again.
    s.ticksTropiezo = 10;
    s.Mensaje(kMsjDosisVeneno, 0);
    EXPECT_EQ(s.ticksTropiezo, 10 + kTicksPrimeraPrueba);
}
