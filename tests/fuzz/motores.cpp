// Fuzz target: motor blocks of every class (the class name through the motor registry, then the
// motor's own saved form), the contact manager's block, and the run-over warning zones read from
// structured text. The first byte chooses: even, a saved block; odd, the zones' text.
#include "comun/MundoPrueba.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Motores/ZonaAvisoAtropello.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestorAtropellos.h"
#include "Juego/Registros/RegistrosClases.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/StreamGrabacionLectura.h"

#include "FicheroMemoriaFuzz.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

struct MundoFuzz {
    Mundo mundo;
    Bicho bicho{"B1"};
    ParserMsb parser;
    MundoFuzz() {
        RegistraBichos(mundo, {&bicho});
        g_Mundo = &mundo;
        parser.Init();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzz m;
    if (tamano < 1) return 0;
    if (datos[0] & 1) {
        std::string texto(reinterpret_cast<const char*>(datos + 1), tamano - 1);
        DocumentoMsb* d = m.parser.ParseTexto(texto.c_str(), nullptr);
        if (d) {
            ZonaAvisoAtropello z;
            if (z.Load(d->GetRaiz()) == 0) {
                float punto[3];
                z.TestDelante(m.bicho.pos, 0x12345678u);
                z.TestDetras(m.bicho.pos, 0x87654321u);
                z.EscapeDelante(&m.bicho, punto);
                z.EscapeDetras(&m.bicho, punto);
            }
            m.parser.FreeDocumento(d);
        }
        return 0;
    }
    FicheroMemoriaFuzz f(datos + 1, tamano - 1);
    StreamGrabacionLectura r;
    if (r.LoadBloque(&f)) return 0;
    for (int vuelta = 0; vuelta < 4 && !r.HayError() && r.GetRestante() > 0; vuelta++) {
        Motor* motor = nullptr;
        if (RegistroMotores::SerializaClase(0, motor, &r) == 0 && motor) motor->Serializa(0, &r);
        RegistroMotores::Destruye(motor);
        GestorAtropellos gestor;
        gestor.SerializaEnMundo(0, &r);
    }
    return 0;
}
