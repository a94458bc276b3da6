// Fuzz target: a searchlight's description of any text (the input up to its first zero byte) reads,
// binds, walks its route, chases and drops a target and saves cleanly; the rest of the input, as a
// saved searchlight block, loads or fails cleanly, and a loaded one saves again and ticks.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Objetivo.h"
#include "Juego/Comportamientos/ComporBombillaMovil.h"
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
    Bicho blanco{"BLANCO"};
    Entorno() {
        g_Mundo = &mundo;
        mundo.nombresEscenarios = {"PUERTO1"};
        parser.Init();
    }
};

void Ejercita(ComporBombillaMovil& c, Bicho& blanco) {
    for (int i = 0; i < 40; i++) c.Update();
    Objetivo o;
    o.SetBicho(&blanco);
    c.Mensaje(ComporBombillaMovil::MSG_OBJETIVO_FOCO, reinterpret_cast<intptr_t>(&o));
    for (int i = 0; i < 80; i++) c.Update();
    c.Mensaje(MSG_APAGAR, 0);
    c.Mensaje(ComporBombillaMovil::MSG_QUITA_OBJETIVO_FOCO, 0);
    c.Update();
    c.Mensaje(MSG_IMPACTO, 0);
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
        ComporBombillaMovil c;
        Bicho b("FOCO");
        if (d->raiz && c.Init(d->raiz) == 0 && c.SetBicho(&b) == 0) {
            c.PostInit();
            Ejercita(c, e.blanco);
        }
        c.Libera();
        e.parser.FreeDocumento(d);
    }
    e.mundo.BorraLuces();
    if (!fin) return 0;
    FicheroMemoriaFuzz f(fin + 1, tamano - largo - 1);
    StreamGrabacionLectura r;
    if (r.LoadBloque(&f)) return 0;
    ComporBombillaMovil c;
    if (c.Serializa(0, &r) == 0 && c.IsActivo()) Ejercita(c, e.blanco);
    c.luz = nullptr;
    c.ClearBicho();
    return 0;
}
