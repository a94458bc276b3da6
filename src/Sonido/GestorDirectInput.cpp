// The mouse and joystick devices over the platform layer.
#include "Sonido/GestorDirectInput.h"

#include "Plataforma/Entrada.h"

// Finds out which kind of joystick is connected and passes mouse and joystick reads on to the
// platform layer. Init stores the kind as an index into a table of known ids, and LeeJoystick
// reads the device only while that index is not negative.
GestorDirectInput* g_GestorDirectInput = nullptr;

namespace {

struct TipoJoystick {
    const char* nombre;
    uint16_t vendedor;
    uint16_t producto;
};

// The row number is the kind, so order matters: kTipoDosPalancas points at row 2, and the last row
// stands for any other device.
constexpr TipoJoystick kTipos[GestorDirectInput::kNumTipos] = {
    {"Gamepad cutre de marca A", 0x0433, 0x1102},
    {"Cosa rara de marca B", 0x045E, 0x0028},
    {"Mando de choque de marca C", 0x047D, 0x4006},
    {"Pad Azulito transparente de marca D", 0x22BA, 0x0002},
    {"Joystick anonimo", 0, 0},
};

} // namespace

int GestorDirectInput::TipoDeIds(uint16_t vendedor, uint16_t producto) {
    // Leaves out the last row, whose zero ids are not meant to match: 0x045E with 0x0028 gives 1,
    // an unlisted pair gives 4.
    for (int i = 0; i < kNumTipos - 1; ++i)
        if (kTipos[i].vendedor == vendedor && kTipos[i].producto == producto) return i;
    return kNumTipos - 1;
}

const char* GestorDirectInput::GetNombreTipo(int tipo) {
    return tipo >= 0 && tipo < kNumTipos ? kTipos[tipo].nombre : "NINGUNO";
}

int GestorDirectInput::Init() {
    tipoJoystick_ = -1;
    InfoJoystick info;
    if (PlataformaJoystickAbre(info) == 0) {
        // A game controller of no known kind reads as the two-stick pad.
        tipoJoystick_ = TipoDeIds(info.vendedor, info.producto);
        if (info.mando && tipoJoystick_ == kNumTipos - 1) tipoJoystick_ = kTipoDosPalancas;
    }
    inicializado_ = true;
    return 0;
}

void GestorDirectInput::Libera() {
    PlataformaRatonSuelta();
    PlataformaJoystickCierra();
    tipoJoystick_ = -1;
    inicializado_ = false;
}

void GestorDirectInput::AdquiereRaton() { PlataformaRatonAdquiere(); }

void GestorDirectInput::LiberaRaton() { PlataformaRatonSuelta(); }

MovimientoRaton GestorDirectInput::LeeRaton() {
    MovimientoRaton m;
    // Reading takes the mouse again if needed, so LiberaRaton lasts only until the next LeeRaton.
    if (!PlataformaRatonAdquirido()) PlataformaRatonAdquiere();
    PlataformaRatonLee(m.dx, m.dy, m.rueda);
    return m;
}

int GestorDirectInput::LeeJoystick(EstadoJoystickCrudo& estado) {
    if (tipoJoystick_ < 0) {
        estado = EstadoJoystickCrudo();
        return 1;
    }
    return PlataformaJoystickLee(estado);
}
