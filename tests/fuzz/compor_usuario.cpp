// Fuzz target: the player unit's description of any text initialises or fails cleanly; an
// initialised unit attaches to a character, activates, refreshes its interface record and leaves.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

struct Entorno {
    Mundo mundo;
    ParserMsb parser;
    Entorno() {
        g_Mundo = &mundo;
        parser.Init();
        RegistroAU::InitIdentidades();
    }
};

void Prueba(NodoMsb* n) {
    ComporUsuario u;
    if (u.Init(n) != 0) return;
    Bicho b("COMANDO");
    if (u.SetBicho(&b) == 0) {
        u.PostInit();
        u.ActualizaEstadoInterfaz();
        u.AddPeso(1000);
        u.OnTeleporta();
    }
    u.QuitaBicho();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static Entorno e;
    std::string texto(reinterpret_cast<const char*>(datos), tamano);
    DocumentoMsb* d = e.parser.ParseTexto(texto.c_str(), nullptr);
    if (d && d->raiz) Prueba(d->raiz);
    e.parser.FreeDocumento(d);
    return 0;
}
