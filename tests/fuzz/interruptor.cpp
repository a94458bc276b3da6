// Fuzz target: a switch's description of any text (the input up to its first zero byte) reads,
// binds, toggles and saves cleanly; the rest of the input, as a saved switch block, loads or fails
// cleanly, and a loaded switch saves again and ticks.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporInterruptor.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/StreamGrabacionEscritura.h"
#include "utils/StreamGrabacionLectura.h"

#include "FicheroMemoriaFuzz.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

struct Entorno {
    Mundo mundo;
    ParserMsb parser;
    Entorno() {
        g_Mundo = &mundo;
        parser.Init();
    }
};

void Ejercita(ComporInterruptor& c) {
    for (int32_t m : {MSG_USADO, MSG_ENCENDER_HERMANO, MSG_APAGAR_HERMANO}) {
        c.Mensaje(m, 0);
        c.Update();
    }
    c.Mensaje(MSG_EVENTO_MISION, IdCuatroLetras("EXPL"));
    c.Update();
    StreamGrabacionEscritura w(256, 256);
    c.Serializa(1, &w);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static Entorno e;
    const auto* fin = static_cast<const uint8_t*>(std::memchr(datos, 0, tamano));
    const size_t largo = fin ? size_t(fin - datos) : tamano;
    std::string texto(reinterpret_cast<const char*>(datos), largo);
    if (DocumentoMsb* d = e.parser.ParseTexto(texto.c_str(), nullptr)) {
        ComporInterruptor c;
        Bicho b("SW");
        if (d->raiz && c.Init(d->raiz) == 0 && c.SetBicho(&b) == 0) {
            b.compor = &c;
            c.PostInit();
            Ejercita(c);
            b.compor = nullptr;
        }
        e.parser.FreeDocumento(d);
    }
    if (!fin) return 0;
    FicheroMemoriaFuzz f(fin + 1, tamano - largo - 1);
    StreamGrabacionLectura r;
    if (r.LoadBloque(&f)) return 0;
    ComporInterruptor c;
    if (c.Serializa(0, &r) == 0 && c.IsActivo()) Ejercita(c);
    c.ClearBicho();
    return 0;
}
