// The joystick devices: key events of the PC joystick and the console pad's controller state.
#include "Main/GestorAplicacion.h"
#include "Sonido/DispositivosJoystick.h"
#include "Sonido/GestorDirectInput.h"
#include "Sonido/GestorEventosInput.h"
#include "Sonido/ListaEventosInput.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Checks how raw joystick readings become key events on the PC and controller state for the
// console pad. For the PC, Cambios converts two readings, posts their differences and runs
// UpdateTeclas, after which the dispatched list holds the resulting presses and releases. The pad
// tests need none of this fixture, as they call static conversions that depend on a device type.
class JoystickPC : public ::testing::Test {
protected:
    void SetUp() override {
        g_GestorAplicacion = &aplicacion_;
        SetServiciosInput(&aplicacion_);
        g_ListaEventosInput = &lista_;
        g_GestorEventosInput = &gestor_;
        ASSERT_EQ(gestor_.Init(), 0);
        ASSERT_EQ(pc_.Init(), 0);
    }
    // The globals point at members of this fixture, so they are cleared before those members are
    // destroyed.
    void TearDown() override {
        g_GestorAplicacion = nullptr;
        SetServiciosInput(nullptr);
        g_ListaEventosInput = nullptr;
        g_GestorEventosInput = nullptr;
    }
    // The events between two raw readings: {code, 1 pressed / 0 released}.
    std::vector<std::pair<int, int>> Cambios(const EstadoJoystickCrudo& a, const EstadoJoystickCrudo& b) {
        DispositivoJoystickPC::PostCambios(pc_.Convierte(&a), pc_.Convierte(&b));
        gestor_.UpdateTeclas();
        std::vector<std::pair<int, int>> v;
        for (int i = 0; i < lista_.GetNumDespachados(); ++i) {
            const EventoInput& e = lista_.GetDespachado(i);
            // Type 1025 counts as a press and any other type as a release.
            v.push_back({e.a, e.tipo == 1025 ? 1 : 0});
        }
        return v;
    }

    GestorAplicacion aplicacion_;
    ListaEventosInput lista_;
    GestorEventosInput gestor_;
    DispositivoJoystickPC pc_;
};

TEST_F(JoystickPC, HatYEjes) {
    EstadoJoystickCrudo centro, a, b;
    // Hat angles are in hundredths of a degree, so 4500 is up and right together and presses two
    // codes. Going on to 9000 keeps right (65570) held and releases only up (65568).
    a.hats[0] = 4500;
    using V = std::vector<std::pair<int, int>>;
    EXPECT_EQ(Cambios(centro, a), (V{{65568, 1}, {65570, 1}}));
    b.hats[0] = 9000;
    EXPECT_EQ(Cambios(a, b), (V{{65568, 0}}));
    b.hats[0] = 6750; // between positions: centred
    EXPECT_EQ(Cambios(centro, b), V{});
    EstadoJoystickCrudo eje;
    eje.ejes[1] = 0; // Y to its minimum: axis 1 up
    EXPECT_EQ(Cambios(centro, eje), (V{{65586, 1}}));
    EXPECT_EQ(Cambios(eje, centro), (V{{65586, 0}}));
    EstadoJoystickCrudo boton;
    // Button codes count from 65536, so the last of the 32 buttons gives 65567, just below the
    // first hat code.
    boton.botones[31] = 0x80;
    EXPECT_EQ(Cambios(centro, boton), (V{{65567, 1}}));
}

TEST(JoystickGamepad, ConversionPorTipo) {
    EstadoJoystickCrudo c;
    c.ejes[1] = 0;
    // The axis stays at its minimum throughout: with button 5 held it becomes direction button 4
    // and y rests at 0, without it y is -64, and button 7 doubles that to -128.
    c.botones[5] = 0x80; // shift: the pad gives direction buttons
    EstadoMando m = DispositivoJoystickGamepad::Convierte(0, c);
    EXPECT_EQ(m.botones[4], 1);
    EXPECT_EQ(m.y, 0);
    c.botones[5] = 0;
    m = DispositivoJoystickGamepad::Convierte(0, c);
    EXPECT_EQ(m.botones[4], 0);
    EXPECT_EQ(m.y, -64);
    c.botones[7] = 0x80;
    EXPECT_EQ(DispositivoJoystickGamepad::Convierte(0, c).y, -128);

    struct Caso {
        int32_t x;
        int32_t esperado;
    };
    // Raw 32511 is the rest position for type 2. The ends are uneven, -127 and 128, so the result
    // needs more than a signed byte.
    const Caso casos[] = {{3200, -126}, {0, -127}, {60000, 128}, {32511, 0}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.x);
        EstadoJoystickCrudo d;
        d.ejes[0] = k.x;
        d.ejes[1] = 32511;
        EXPECT_EQ(DispositivoJoystickGamepad::Convierte(2, d).x, k.esperado);
    }
    EstadoJoystickCrudo h;
    // 225 degrees is down and left, which sets two direction buttons for type 3. Type 4 ignores
    // the same hat.
    h.hats[0] = 22500;
    m = DispositivoJoystickGamepad::Convierte(3, h);
    EXPECT_EQ(m.botones[5], 1);
    EXPECT_EQ(m.botones[6], 1);
    EXPECT_EQ(m.botones[4], 0);
    EXPECT_EQ(DispositivoJoystickGamepad::Convierte(4, h).botones[5], 0);
}

TEST(GestorDirectInputTipos, PorIdsDeVendedorYProducto) {
    EXPECT_EQ(GestorDirectInput::TipoDeIds(0x0433, 0x1102), 0);
    EXPECT_EQ(GestorDirectInput::TipoDeIds(0x22BA, 0x0002), 3);
    // An id pair that is not recognised falls back to type 4.
    EXPECT_EQ(GestorDirectInput::TipoDeIds(0x1234, 0x5678), 4);
    EXPECT_STREQ(GestorDirectInput::GetNombreTipo(-1), "NINGUNO");
}

} // namespace
