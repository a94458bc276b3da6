// The telephone, the radio and the fish food: the call and its hang-up (event 237 once, the
// hang-up animation before the end), message 240, a busy telephone, a radio straight ahead or to
// turn to, the last portion of fish food, and the saved blocks.
#include "UnidadPrueba.h"

#include "Juego/AccionesUsuario/AUUsarTelefono.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Comportamientos/ComporTelefono.h"

namespace {

class AUUsarTelefonoPrueba : public UnidadPrueba {
protected:
    void SetUp() override {
        UnidadPrueba::SetUp();
        accion = CreaAccion<AUUsarTelefono>("AUUsarTelefono");
        ASSERT_NE(accion, nullptr);
        telefono = Otro("TELEFONO1", ComporTelefono::kTipoTelefono, 50, 0);
        telefono->flagsB |= ComporTelefono::kFlagUsable;
        telefono->datosTipo = &info;
    }
    void TearDown() override {
        telefono->datosTipo = nullptr;
        UnidadPrueba::TearDown();
    }
    // Walked to, turned to, picked up and talking.
    void Llama() {
        Ordena(AUUsarTelefono::V_USA_TELEFONO, telefono, 1);
        ASSERT_EQ(accion->estado, AUUsarTelefono::ANDANDO);
        gestor->estado = GestorMovimiento::HECHO;
        Tick();
        ASSERT_EQ(accion->estado, AUUsarTelefono::GIRANDO);
        Tick();
        ASSERT_EQ(accion->estado, AUUsarTelefono::DESCOLGANDO);
        FinAnim();
        Tick();
        ASSERT_EQ(accion->estado, AUUsarTelefono::HABLANDO);
        info.enLlamada = 1;
    }
    InfoTelefono info;
    BichoEscucha* telefono = nullptr;
    AUUsarTelefono* accion = nullptr;
};

} // namespace

// A hang-up order or message 240 during the call: event 237 once (only while the telephone holds a
// call), "COLGAR_TELEFONO" played, and the action ends when that animation does.
TEST_F(AUUsarTelefonoPrueba, ColgarDuranteLaLlamada) {
    static const int32_t colgar = FindIdAnimacion("COLGAR_TELEFONO");
    for (bool porMensaje : {false, true}) {
        SCOPED_TRACE(porMensaje);
        telefono->eventos.clear();
        gestor->estado = GestorMovimiento::EN_CURSO;
        Llama();
        EXPECT_EQ(telefono->Cuenta(AUUsarTelefono::kEventoLlamar), 1);
        if (porMensaje)
            accion->OnMensaje(AUUsarTelefono::kMensajeFinLlamada, 0);
        else
            Ordena(AUUsarTelefono::V_CUELGA_TELEFONO);
        EXPECT_EQ(accion->estado, AUUsarTelefono::COLGANDO);
        EXPECT_EQ(reproductor->empezadas.back(), colgar);
        EXPECT_EQ(telefono->Cuenta(AUUsarTelefono::kEventoColgar), 1);
        Tick();
        EXPECT_EQ(accion->estado, AUUsarTelefono::COLGANDO);
        FinAnim();
        Tick();
        EXPECT_EQ(accion->estado, AUUsarTelefono::REPOSO);
        EXPECT_EQ(telefono->Cuenta(AUUsarTelefono::kEventoColgar), 1);
        EXPECT_EQ(bicho->accionEnCurso, 0);
        info.enLlamada = 0;
    }
}

// A busy telephone is not approached; one that stops being free on the way stops the walk. Both
// end with the hang-up animation.
TEST_F(AUUsarTelefonoPrueba, TelefonoOcupado) {
    info.enLlamada = 1;
    Ordena(AUUsarTelefono::V_USA_TELEFONO, telefono);
    EXPECT_EQ(accion->estado, AUUsarTelefono::COLGANDO);
    EXPECT_TRUE(gestor->ordenes.empty());
    FinAnim();
    Tick();
    EXPECT_EQ(accion->estado, AUUsarTelefono::REPOSO);
    info.enLlamada = 0;
    Ordena(AUUsarTelefono::V_USA_TELEFONO, telefono);
    EXPECT_EQ(accion->estado, AUUsarTelefono::ANDANDO);
    telefono->flagsB = 0;
    Tick();
    EXPECT_EQ(accion->estado, AUUsarTelefono::PARANDO);
    EXPECT_EQ(gestor->abortos, 1);
    gestor->estado = GestorMovimiento::PARADO;
    Tick();
    EXPECT_EQ(accion->estado, AUUsarTelefono::COLGANDO);
    FinAnim();
    Tick();
    EXPECT_EQ(accion->estado, AUUsarTelefono::REPOSO);
    EXPECT_EQ(telefono->Cuenta(AUUsarTelefono::kEventoLlamar), 0);
}

// The saved block comes back whole; a telephone that is gone fails the load.
TEST_F(AUUsarTelefonoPrueba, BloqueGrabado) {
    Llama();
    const std::vector<uint8_t> bloque = GrabaDatos(*accion);
    AUUsarTelefono copia;
    ASSERT_EQ(copia.SerializaDatos(0, Lector(bloque).get()), 0);
    EXPECT_EQ(copia.estado, AUUsarTelefono::HABLANDO);
    EXPECT_EQ(GrabaDatos(copia), bloque);
    QuitaBicho(mundo, telefono);
    AUUsarTelefono sinTelefono;
    EXPECT_EQ(sinTelefono.SerializaDatos(0, Lector(bloque).get()), 1);
    EXPECT_FALSE(sinTelefono.IsActiva());
}

namespace {

class AUUsarRadioPrueba : public UnidadPrueba {
protected:
    void SetUp() override {
        UnidadPrueba::SetUp();
        accion = CreaAccion<AUUsarRadio>("AUUsarRadio");
        ASSERT_NE(accion, nullptr);
    }
    AUUsarRadio* accion = nullptr;
};

} // namespace

// A radio within 5 degrees of the facing is used on arrival without turning; one further off is
// turned to first.
TEST_F(AUUsarRadioPrueba, DeFrenteOGirando) {
    for (float y : {4.0f, 20.0f}) {
        SCOPED_TRACE(y);
        BichoEscucha* radio = Otro("RADIO", 57, 100, y);
        gestor->ordenes.clear();
        gestor->estado = GestorMovimiento::EN_CURSO;
        Ordena(AUUsarRadio::V_USA_RADIO, radio);
        ASSERT_EQ(accion->estado, AUUsarRadio::ANDANDO);
        gestor->estado = GestorMovimiento::HECHO;
        Tick();
        const bool deFrente = y < 5;
        EXPECT_EQ(accion->estado, deFrente ? AUUsarRadio::REPOSO : AUUsarRadio::GIRANDO);
        EXPECT_EQ(gestor->Cuenta(GestorMovimiento::GIRA_POS), deFrente ? 0 : 1);
        if (!deFrente) Tick();
        EXPECT_EQ(accion->estado, AUUsarRadio::REPOSO);
        EXPECT_EQ(radio->eventos, (std::vector<std::pair<int32_t, intptr_t>>{{46, intptr_t(bicho.get())}}));
        QuitaBicho(mundo, radio);
    }
}

namespace {

// Fish food whose event 166 uses one portion, as its behaviour does.
class ComidaPrueba : public BichoEscucha {
public:
    using BichoEscucha::BichoEscucha;
    void NotifyEvento(int32_t evento, intptr_t parametro) override {
        BichoEscucha::NotifyEvento(evento, parametro);
        if (evento == AUUsarComidaPeces::kEventoRacion && datosTipo && datosTipo->palabras[0] > 0)
            datosTipo->palabras[0]--;
    }
};

class AUUsarComidaPecesPrueba : public UnidadPrueba {
protected:
    void SetUp() override {
        UnidadPrueba::SetUp();
        accion = CreaAccion<AUUsarComidaPeces>("AUUsarComidaPeces");
        ASSERT_NE(accion, nullptr);
        banco = Otro("PECES", 0, 100, 0);
        comida = std::make_unique<ComidaPrueba>("COMIDA");
        comida->tipo = AUUsarComidaPeces::kTipoComida;
        comida->datosTipo = &datos;
        bicho->AddContenido(comida.get(), -1, 0);
    }
    void TearDown() override {
        QuitaDeContenido(comida.get());
        comida->datosTipo = nullptr;
        UnidadPrueba::TearDown();
    }
    DatosEspecificos datos;
    std::unique_ptr<ComidaPrueba> comida;
    BichoEscucha* banco = nullptr;
    AUUsarComidaPeces* accion = nullptr;
};

} // namespace

// Each throw uses one portion and tells the shoal who feeds it, within one tick; the last portion
// takes the food out of the contents; without portions nothing is thrown.
TEST_F(AUUsarComidaPecesPrueba, RacionesHastaLaUltima) {
    datos.palabras[0] = 2;
    for (int i = 0; i < 2; i++) {
        Ordena(AUUsarComidaPeces::V_USARCOMIDAPECES, banco);
        ASSERT_EQ(accion->estado, AUUsarComidaPeces::ECHANDO);
        EXPECT_FALSE(accion->IsInterrumpible());
        Tick();
        EXPECT_EQ(accion->estado, AUUsarComidaPeces::REPOSO);
    }
    EXPECT_EQ(banco->Cuenta(AUUsarComidaPeces::kEventoAlimentado), 2);
    EXPECT_EQ(datos.palabras[0], 0);
    EXPECT_EQ(bicho->FindContenidoTipo(AUUsarComidaPeces::kTipoComida), nullptr);
    Ordena(AUUsarComidaPeces::V_USARCOMIDAPECES, banco);
    EXPECT_EQ(accion->estado, AUUsarComidaPeces::REPOSO);
    EXPECT_EQ(banco->Cuenta(AUUsarComidaPeces::kEventoAlimentado), 2);
}
