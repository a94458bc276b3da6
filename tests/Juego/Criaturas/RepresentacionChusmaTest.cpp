// A crowd person over the demo's crowd representation (CHUSMA.ANI): its falls, its stunned pose,
// its waking, its tied pose, its freeing, its dying and its healing play their states for their
// frames; the stun lays the motor down and gives it its state back; a name no state has plays
// nothing.
#include "Juego/Criaturas/ComporAliadoScript.h"

#include "Juego/AccionesScript/AccionScript.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/GraficosAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/ObjetosMundo/GestorNombres.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"

#include "Juego/Animacion/DemoModelos.h"
#include "comun/MundoPrueba.h"
#include "utils/DocumentoMsb.h"

#include <string>
#include <vector>

namespace {

int32_t IdChusma(const char* n) { return FindIdAnimacion(n); }

// A motor that notes the animation entries it is asked for: the entry, or -1 for its state's.
struct MotorAtontable : Motor {
    intptr_t PlayAnimacion(const ArgsMotor& a) override {
        pedidas.push_back(int(a.v[0]));
        return 0;
    }
    intptr_t PlayAnimacionEstado(const ArgsMotor&) override {
        pedidas.push_back(-1);
        return 0;
    }
    std::vector<int> pedidas;
};

// A movement manager that stands still.
struct GestorChusmaQuieto : GestorMovimiento {
    int32_t GetEstado() const override { return GestorMovimiento::PARADO; }
};

class RepresentacionChusma : public DemoModelos {
protected:
    void SetUp() override {
        DemoModelos::SetUp();
        InitTipoAccionScript();
        SetGestorRepresentaciones(&gestor);
        anterior = g_Mundo;
        g_Mundo = &mundo;
        mundo.gestorEscenarios = &escenarios;
        mundo.gestoresMapa = new GestoresMapa;
        mundo.gestorNombres = &nombres;
        mundo.mision = &mision;
        ASSERT_EQ(mision.Load(nullptr), 0);
        RegistraBichos(mundo, {&b});
        b.poligono = &pol;
        logico.Init(nullptr);
        b.estadoLogico = &logico;
        ASSERT_EQ(animador.Init("CIVIL1", nullptr, 1, 1), 0);
        ASSERT_EQ(animador.LoadRepresentacion("CHUSMA.ANI"), 0);
        b.animador = &animador;
        b.motor = &motor;
        ASSERT_NO_FATAL_FAILURE(Carga("[ .CIVIL 1 ]"));
    }
    void TearDown() override {
        persona.gestorMovimiento = persona.gestorPropio.get();
        persona.QuitaBicho();
        b.compor = nullptr;
        b.estadoLogico = nullptr;
        b.animador = nullptr;
        b.motor = nullptr;
        animador.Libera();
        VaciaBichos(mundo);
        delete mundo.gestoresMapa;
        mundo.gestoresMapa = nullptr;
        mundo.gestorNombres = nullptr;
        mundo.gestorEscenarios = nullptr;
        mundo.mision = nullptr;
        g_Mundo = anterior;
        SetGestorRepresentaciones(nullptr);
        for (DocumentoMsb* d : documentos) parser.FreeDocumento(d);
        DemoModelos::TearDown();
    }
    // The person read from that description, on the entity, after its first tick.
    void Carga(const char* descripcion) {
        persona.QuitaBicho();
        DocumentoMsb* d = parser.ParseTexto(descripcion, nullptr);
        ASSERT_NE(d, nullptr);
        documentos.push_back(d);
        ASSERT_EQ(persona.Init(d->GetRaiz()), 0);
        b.compor = &persona;
        ASSERT_EQ(persona.SetBicho(&b), 0);
        gm.SetBicho(&b);
        persona.gestorMovimiento = &gm;
        persona.Update();
    }
    int32_t Frames(const char* estado) const { return b.GetFramesAnimacion(IdChusma(estado)); }
    bool Juega(const char* estado) const {
        return persona.reproductor->animacion == IdChusma(estado) &&
               persona.reproductor->GetEstado() == ReproductorAnim::REPRODUCIENDO;
    }
    // Ticks until the condition no longer holds; 500 at most.
    template <class F> int TicksMientras(F&& sigue) {
        int ticks = 0;
        while (sigue() && ticks < 500) {
            persona.Update();
            ticks++;
        }
        return ticks;
    }

    GestorEscenarios escenarios;
    Mundo mundo;
    Mundo* anterior = nullptr;
    GestorNombres nombres;
    Mision mision;
    PoligonoSuelo pol;
    EstadoLogico logico;
    Animador animador;
    MotorAtontable motor;
    Bicho b{"CIVIL1"};
    ComporAliadoScript persona;
    GestorChusmaQuieto gm;
    std::vector<DocumentoMsb*> documentos;
};

} // namespace

// Every state the crowd person plays has frames in its representation; a name that no state has
// is -1 and plays nothing.
TEST_F(RepresentacionChusma, CadaEstadoTieneSusFrames) {
    for (const char* estado : {"CAER_ATONTADO", "CAER_ATONTADO_ARROD", "CAER_ATONTADO_TUMB", "SER_EMPUJADO",
                               "SER_EMPUJADO_ARROD", "SER_EMPUJADO_TUMB", "ESTAR_ATONTADO", "DESPERTAR_DE_ATONTADO",
                               "ESTAR_ATADO", "MORIBUNDO", "SIENDO_CURADO", "SER_LIBERADO", "LIBERAR"}) {
        SCOPED_TRACE(estado);
        ASSERT_GE(IdChusma(estado), 0);
        EXPECT_TRUE(b.HasAnimacion(IdChusma(estado)));
        EXPECT_GT(Frames(estado), 1);
    }
    EXPECT_EQ(IdChusma("NO_HAY_TAL_ESTADO"), -1);
    EXPECT_EQ(persona.reproductor->Start(IdChusma("NO_HAY_TAL_ESTADO")), ReproductorAnim::TERMINADA);
}

// A stun (146) or a push (153) falls by the posture, lies stunned for its pose and the extra time,
// wakes and goes back to its own life: each part lasts its animation. The motor lies down when the
// person does and takes its state's animation back on waking.
TEST_F(RepresentacionChusma, AtontadoYEmpujadoJueganSuCaida) {
    struct Caso {
        int32_t mensaje;
        int32_t postura;
        const char* caida;
    };
    const Caso casos[] = {
        {146, EL_NORMAL, "CAER_ATONTADO"},           {146, EL_ARRODILLADO, "CAER_ATONTADO_ARROD"},
        {146, EL_TUMBADO, "CAER_ATONTADO_TUMB"},     {153, EL_NORMAL, "SER_EMPUJADO"},
        {153, EL_ARRODILLADO, "SER_EMPUJADO_ARROD"}, {153, EL_TUMBADO, "SER_EMPUJADO_TUMB"},
    };
    constexpr int32_t kExtra = 5;
    // No physical state: the stop that starts the stun keeps the posture the case gives.
    b.tipoMotor = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caida);
        persona.tiempoAtontado = persona.tiempoEmpujado = kExtra;
        logico.actual = c.postura;
        motor.pedidas.clear();
        persona.Mensaje(c.mensaje, 0);
        ASSERT_EQ(persona.modo, 6);
        persona.Update();
        EXPECT_TRUE(Juega(c.caida));
        EXPECT_TRUE(motor.pedidas.empty());
        // Down: the fall's frames, then the stunned pose with the extra time; each phase moves on
        // on the tick after its count runs out.
        EXPECT_EQ(TicksMientras([&] { return persona.faseAtontado == 4; }), Frames(c.caida) + 1);
        EXPECT_TRUE(Juega("ESTAR_ATONTADO"));
        EXPECT_EQ(motor.pedidas, std::vector<int>{4});
        EXPECT_EQ(TicksMientras([&] { return persona.faseAtontado == 5; }), Frames("ESTAR_ATONTADO") + kExtra + 1);
        EXPECT_TRUE(Juega("DESPERTAR_DE_ATONTADO"));
        EXPECT_EQ(motor.pedidas, (std::vector<int>{4, -1}));
        EXPECT_EQ(TicksMientras([&] { return persona.modo == 6; }), Frames("DESPERTAR_DE_ATONTADO") + 1);
        EXPECT_EQ(persona.modo, 3);
    }
}

// A tied prisoner shows its tied pose; freed (205), it plays its freeing to the end before it is a
// free person.
TEST_F(RepresentacionChusma, AtadoJuegaSuPoseYSuLiberacion) {
    ASSERT_NO_FATAL_FAILURE(Carga("[ .EMPIEZA_ATADO 1 .DISPARADOR [ ] ]"));
    ASSERT_EQ(persona.tareaAuto, 10);
    EXPECT_TRUE(Juega("ESTAR_ATADO"));
    persona.Mensaje(205, 0);
    persona.Update();
    ASSERT_EQ(persona.faseAuto, 33);
    EXPECT_TRUE(Juega("SER_LIBERADO"));
    EXPECT_EQ(persona.tipoPersona, 4);
    EXPECT_GE(TicksMientras([&] { return persona.faseAuto == 33; }), Frames("SER_LIBERADO") - 1);
    EXPECT_EQ(persona.tipoPersona, 5);
}

// A wounded person (SMITH) plays its dying; healed (111), it lets the dying play end, plays its
// healing and only then goes back to its own life.
TEST_F(RepresentacionChusma, HeridoJuegaSuAgoniaYSuCuracion) {
    ASSERT_NO_FATAL_FAILURE(Carga("[ .SMITH 1 .DISPARADOR [ ] ]"));
    ASSERT_EQ(persona.tareaAuto, 5);
    persona.Update();
    EXPECT_TRUE(Juega("MORIBUNDO"));
    persona.Mensaje(111, 0);
    ASSERT_EQ(persona.tareaAuto, 6);
    const int espera = TicksMientras([&] { return !Juega("SIENDO_CURADO") && persona.tareaAuto == 6; });
    EXPECT_GT(espera, 0);
    EXPECT_LE(espera, Frames("MORIBUNDO") + 1);
    ASSERT_TRUE(Juega("SIENDO_CURADO"));
    EXPECT_EQ(persona.esperaCurado, Frames("SIENDO_CURADO"));
    EXPECT_EQ(TicksMientras([&] { return persona.tareaAuto == 6; }), Frames("SIENDO_CURADO"));
    EXPECT_EQ(persona.tareaAuto, 1);
}
