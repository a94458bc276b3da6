// Fuzz target: an enemy soldier's description of any text loads or fails cleanly; a loaded soldier
// attaches, runs his first ticks, saves and detaches.
#include "comun/MundoPrueba.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/StreamGrabacionEscritura.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

struct MundoFuzz {
    Mundo mundo;
    ParserMsb parser;
    Bicho soldado{"SOLDADO3"};
    MundoFuzz() {
        mundo.nombresEscenarios = {"PUERTO1"};
        g_Mundo = &mundo;
        parser.Init();
        RegistraBichos(mundo, {&soldado});
    }
};

void Prueba(MundoFuzz& m, NodoMsb* n) {
    ComporAlemanScript s;
    if (s.LoadDescripcion(n) != 0) return;
    if (s.Attach(&m.soldado) == 0) {
        for (int i = 0; i < 3; i++) s.Update();
        StreamGrabacionEscritura w(256, 256);
        s.Serializa(1, &w);
        s.Detach();
    }
    m.soldado.flagsEstado = 0;
    m.soldado.flagsA = 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzz m;
    std::string texto(reinterpret_cast<const char*>(datos), tamano);
    DocumentoMsb* d = m.parser.ParseTexto(texto.c_str(), nullptr);
    if (d && d->raiz) Prueba(m, d->raiz);
    m.parser.FreeDocumento(d);
    return 0;
}
