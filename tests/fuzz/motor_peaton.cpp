// Fuzz target: the pedestrian motor. The first byte chooses: even, the rest is a MOTOR entry's text
// read by Init for a character; odd, the rest is a save block that the motor loads, then saves.
#include "comun/MundoPrueba.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/StreamGrabacionEscritura.h"
#include "utils/StreamGrabacionLectura.h"

#include "FicheroMemoriaFuzz.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

struct MundoFuzz {
    Mundo mundo;
    GestorSndFis sonidos;
    Bicho bicho{"PEATON"};
    Bicho otro{"OTRO"};
    ParserMsb parser;
    MundoFuzz() {
        RegistraBichos(mundo, {&bicho, &otro});
        mundo.gestorSndFis = &sonidos;
        g_Mundo = &mundo;
        parser.Init();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzz m;
    if (tamano < 1) return 0;
    MotorPeaton motor;
    if (!(datos[0] & 1)) {
        std::string texto(reinterpret_cast<const char*>(datos + 1), tamano - 1);
        DocumentoMsb* d = m.parser.ParseTexto(texto.c_str(), nullptr);
        if (d) {
            if (motor.Init(d->GetRaiz(), &m.bicho) == 0) {
                motor.giroActual = 0x12345678u;
                motor.PasoTorsion();
                motor.Tick();
            }
            m.parser.FreeDocumento(d);
        }
        return 0;
    }
    FicheroMemoriaFuzz f(datos + 1, tamano - 1);
    StreamGrabacionLectura r;
    if (r.LoadBloque(&f)) return 0;
    if (motor.Serializa(0, &r) == 0 && motor.cargado) {
        motor.Tick();
        StreamGrabacionEscritura w(256, 256);
        motor.Serializa(1, &w);
    }
    return 0;
}
