// Fuzz target: the inflatable boat's saved block and its description read from any structured
// text, then a few ticks with keys, points, stops, route codes, inflating, deflating and a hit
// taken from the input. The first byte chooses the case (its value modulo 2): 0 the block, 1 the text.
#include "comun/MundoPrueba.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Comportamientos/ComporZodiac.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/StreamGrabacionLectura.h"

#include "FicheroMemoriaFuzz.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct MundoFuzz {
    Mundo mundo;
    Bicho bicho{"BOTE1"};
    Bicho conductor{"COMANDO"};
    Animador animador;
    Habitaculo hab;
    Motor motor;
    ParserMsb parser;
    MundoFuzz() {
        RegistraBichos(mundo, {&bicho, &conductor});
        bicho.animador = &animador;
        bicho.habitaculo = &hab;
        bicho.motor = &motor;
        bicho.vida = 50;
        hab.cargado = 1;
        hab.dueno = &bicho;
        hab.numPlazas = 1;
        hab.plazas.resize(1);
        auto o = std::make_unique<OcupanteHabitaculo>();
        // The occupant and its seat point at each other. The seat keeps a raw pointer while
        // hab.ocupantes takes ownership; moving the unique_ptr leaves the object's address
        // unchanged. Resizing hab.plazas after this would invalidate o->plaza.
        o->bicho = &conductor, o->plaza = &hab.plazas[0];
        hab.plazas[0].ocupada = hab.plazas[0].conduciendo = hab.plazas[0].pintada = 1;
        hab.plazas[0].ocupante = o.get();
        hab.ocupantes.push_back(std::move(o));
        g_Mundo = &mundo;
        parser.Init();
    }
};

// Runs one fixed sequence for both cases, with datos still starting at the byte that chose the
// case. That byte is therefore also the first key: odd for the text, even for the block.
void Rema(ComporZodiac& c, const uint8_t* datos, size_t tamano) {
    uint8_t teclas[7] = {};
    std::memcpy(teclas, datos, tamano < 7 ? tamano : 7);
    // The last value runs from -1 to 254: a second byte of 0 gives -1, and 5 gives 4.
    int32_t registro[5] = {100, 200, 0, 0, tamano > 1 ? int32_t(datos[1]) - 1 : 0};
    // Keeps the route code within 0 to 6, so a third byte of 9 gives 2; shorter input uses 0.
    int32_t ruta = tamano > 2 ? datos[2] % 7 : 0;
    c.Mensaje(ComporZodiac::EV_INFLA, 0);
    c.Update();
    c.Mensaje(ComporZodiac::EV_CONTROL_DIRECTO, 0);
    c.Mensaje(ComporZodiac::EV_TECLAS, intptr_t(teclas));
    c.Update();
    c.Mensaje(ComporZodiac::EV_IR_A, intptr_t(registro));
    c.Update();
    c.Mensaje(ComporZodiac::EV_RUTA, intptr_t(&ruta));
    c.Mensaje(ComporZodiac::EV_PARA, 0);
    PlantillaOrden p;
    p.SetConArg(1, 0);
    AvisoImpacto a;
    a.plantilla = &p;
    // The hit is sent only for inputs of four bytes or more whose fourth byte is odd, and comes
    // before the tick so that Update runs with its effects.
    if (tamano > 3 && (datos[3] & 1)) c.Mensaje(ComporZodiac::EV_IMPACTO, intptr_t(&a));
    c.Update();
    c.Mensaje(ComporZodiac::EV_FIN_CONTROL, 0);
    c.Mensaje(ComporZodiac::EV_DESINFLA, 0);
    c.Update();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzz m;
    if (tamano < 2) return 0;
    // The world is static and outlives each run, so life and behaviour are reset here; otherwise
    // one input's result could depend on the inputs before it.
    m.bicho.vida = 50;
    m.bicho.compor = nullptr;
    if (datos[0] % 2 == 1) {
        std::string texto(reinterpret_cast<const char*>(datos + 1), tamano - 1);
        DocumentoMsb* d = m.parser.ParseTexto(texto.c_str(), nullptr);
        if (!d) return 0;
        auto c = std::make_unique<ComporZodiac>();
        // Zero means success, so the entity is attached only after a good Init, and the sequence
        // runs only once attached.
        if (c->Init(d->GetRaiz()) == 0 && c->SetBicho(&m.bicho) == 0) Rema(*c, datos, tamano);
        c->QuitaBicho();
        m.parser.FreeDocumento(d);
        return 0;
    }
    FicheroMemoriaFuzz f(datos + 1, tamano - 1);
    StreamGrabacionLectura r;
    if (r.LoadBloque(&f)) return 0;
    auto c = std::make_unique<ComporZodiac>();
    // A block can load without error and still leave the behaviour inactive; such a boat gets no
    // messages or ticks.
    if (c->Serializa(0, &r) == 0 && c->IsActivo()) Rema(*c, datos, tamano);
    c->QuitaBicho();
    return 0;
}
