// Fuzz target: an electrified fence's description of any text (the input up to its first zero
// byte) reads, binds, takes its messages, ticks and saves cleanly; the rest of the input, as a
// saved fence block, loads or fails cleanly, and a loaded fence rebuilds, ticks and saves again.
#include "Juego/Animacion/EmisorParticulas.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporVallaElectrificable.h"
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
        mundo.nombresEscenarios = {"PUERTO1", "PUERTO2"};
        parser.Init();
    }
};

void Ejercita(ComporVallaElectrificable& c) {
    for (int32_t m : {MSG_CORRIENTE_ON, MSG_APAGAR, MSG_CORRIENTE_OFF, MSG_APAGAR, MSG_ENCENDER}) {
        c.Mensaje(m, 0);
        c.Update();
    }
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
        ComporVallaElectrificable c;
        Bicho b("VALLA");
        if (d->raiz && c.Init(d->raiz) == 0 && c.SetBicho(&b) == 0) {
            b.compor = &c;
            c.PostInit();
            Ejercita(c);
            b.compor = nullptr;
        }
        c.ClearBicho();
        e.parser.FreeDocumento(d);
    }
    if (!fin) return 0;
    FicheroMemoriaFuzz f(fin + 1, tamano - largo - 1);
    StreamGrabacionLectura r;
    if (r.LoadBloque(&f)) return 0;
    ComporVallaElectrificable c;
    if (c.Serializa(0, &r) == 0 && c.IsActivo()) {
        c.PostCargaPartida();
        Ejercita(c);
    }
    c.ClearBicho();
    return 0;
}
