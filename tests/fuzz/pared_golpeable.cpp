// Fuzz target: a hittable wall's record of any text (the input up to its first zero byte) reads
// and saves cleanly and, when valid, gives its selection area; the rest of the input, as a saved
// wall record followed by a saved area, loads or fails cleanly, and what loads saves again.
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/ParedGolpeableDesc.h"
#include "Juego/Volumenes/ParedGolpeable.h"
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
        mundo.nombresEscenarios = {"PUERTO1", "PUERTO2"};
        parser.Init();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static Entorno e;
    const auto* fin = static_cast<const uint8_t*>(std::memchr(datos, 0, tamano));
    const size_t largo = fin ? size_t(fin - datos) : tamano;
    std::string texto(reinterpret_cast<const char*>(datos), largo);
    ParedGolpeableDesc pared;
    if (DocumentoMsb* d = e.parser.ParseTexto(texto.c_str(), nullptr)) {
        if (pared.Load(d->raiz) == 0) {
            // Loaded walls are found by name when an area loads.
            e.mundo.paredesGolpeables = {&pared};
            ParedGolpeable area;
            area.InitDesdePared(&pared);
            StreamGrabacionEscritura w(256, 256);
            pared.Serializa(1, &w);
            area.Serializa(1, &w);
        }
        e.parser.FreeDocumento(d);
    }
    if (fin) {
        FicheroMemoriaFuzz f(fin + 1, tamano - largo - 1);
        StreamGrabacionLectura r;
        if (r.LoadBloque(&f) == 0) {
            ParedGolpeableDesc leida;
            if (leida.Serializa(0, &r) == 0) {
                if (leida.IsValida()) e.mundo.paredesGolpeables.push_back(&leida);
                ParedGolpeable area;
                if (area.Serializa(0, &r) == 0) {
                    StreamGrabacionEscritura w(256, 256);
                    area.Serializa(1, &w);
                }
            }
            StreamGrabacionEscritura w(256, 256);
            leida.Serializa(1, &w);
        }
    }
    e.mundo.paredesGolpeables.clear();
    return 0;
}
