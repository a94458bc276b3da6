// The joystick device base: what a variant inherits.
#include "utils/DispositivoJoystick.h"

#include <gtest/gtest.h>

namespace {
// Only Init and Update are overridden, so the other answers checked come from the base; Init sets
// the inherited flag that IsIniciado reports.
class Mando : public DispositivoJoystick {
public:
    int Init() override {
        iniciado_ = true;
        return 0;
    }
    void Update() override {}
};
} // namespace

TEST(DispositivoJoystick, LaBaseNoTieneEstadoNiBotones) {
    Mando m;
    DispositivoJoystick& d = m;
    EXPECT_FALSE(d.IsIniciado());
    EXPECT_EQ(d.Init(), 0);
    EXPECT_TRUE(d.IsIniciado());
    // The base version must accept a null argument.
    d.DrawTrazas(nullptr);
    EXPECT_EQ(d.GetEstado(), nullptr);
    EXPECT_EQ(d.GetNumDispositivos(), 0);
    EXPECT_FALSE(d.IsBoton(0));
}
