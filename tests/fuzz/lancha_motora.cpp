// Fuzz target: the motor boat's saved block and its description read from any structured text,
// then a few ticks with keys, points, stops, route codes, a buoy bump and a hit taken from the
// input; and the motor boat motor's saved block. The first byte chooses the case (its value modulo
// 3): 0 the behaviour's block, 1 the text, 2 the motor's block.
#include "comun/MundoPrueba.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Comportamientos/ComporLanchaMotora.h"
#include "Juego/Motores/MotorLanchaMotora.h"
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

// The entry function keeps one static instance, so what a run changes here is still changed for
// the next input. The members point at each other and g_Mundo points inside, so the object must
// stay where it was built and not be copied or moved.
struct MundoFuzz {
    Mundo mundo;
    Bicho bicho{"LANCHA1"};
    Bicho conductor{"COMANDO"};
    Animador animador;
    Habitaculo hab;
    MotorLanchaMotora motor;
    Bicho boya{"BOYA"};
    ParserMsb parser;
    MundoFuzz() {
        RegistraBichos(mundo, {&bicho, &conductor, &boya});
        boya.tipo = TPB_BOYA;
        bicho.animador = &animador;
        bicho.habitaculo = &hab;
        bicho.motor = &motor;
        bicho.vida = 50;
        hab.cargado = 1;
        hab.dueno = &bicho;
        hab.numPlazas = 1;
        hab.plazas.resize(1);
        // Seat and occupant refer to each other. The raw pointer is taken from o before the move
        // empties it; moving the unique_ptr hands over ownership without moving the object, so the
        // seat's pointer stays good.
        auto o = std::make_unique<OcupanteHabitaculo>();
        o->bicho = &conductor, o->plaza = &hab.plazas[0];
        hab.plazas[0].ocupada = hab.plazas[0].conduciendo = hab.plazas[0].pintada = 1;
        hab.plazas[0].ocupante = o.get();
        hab.ocupantes.push_back(std::move(o));
        g_Mundo = &mundo;
        parser.Init();
    }
};

void Navega(MundoFuzz& m, ComporLanchaMotora& c, const uint8_t* datos, size_t tamano) {
    uint8_t teclas[7] = {};
    // At most seven bytes are copied, and a shorter input leaves the remaining keys at zero.
    std::memcpy(teclas, datos, tamano < 7 ? tamano : 7);
    // The last field runs from -1 to 254: a second byte of 0 gives -1, and 5 gives 4.
    int32_t registro[5] = {100, 200, 0, 0, tamano > 1 ? int32_t(datos[1]) - 1 : 0};
    // The remainder keeps the code within 0 to 6, so a byte of 9 gives 2.
    int32_t ruta = tamano > 2 ? datos[2] % 7 : 0;
    // The messages carry addresses as integers. What they point to is local to this function or
    // held in m, so it outlives each Update that follows.
    c.Mensaje(ComporLanchaMotora::EV_CONDUCTOR, intptr_t(&m.conductor));
    c.Update();
    c.Mensaje(ComporLanchaMotora::EV_CONTROL_DIRECTO, 0);
    c.Mensaje(ComporLanchaMotora::EV_TECLAS, intptr_t(teclas));
    c.Update();
    c.Mensaje(ComporLanchaMotora::EV_IR_A, intptr_t(registro));
    c.Update();
    c.Mensaje(ComporLanchaMotora::EV_RUTA, intptr_t(&ruta));
    c.Mensaje(ComporLanchaMotora::EV_PARA, 0);
    PlantillaOrden p;
    p.SetConArg(1, 0);
    AvisoImpacto a;
    a.plantilla = &p;
    // Only an odd fourth byte sends the hit, so inputs cover the same run with and without it.
    if (tamano > 3 && (datos[3] & 1)) c.Mensaje(ComporLanchaMotora::EV_IMPACTO, intptr_t(&a));
    c.Update();
    c.Mensaje(ComporLanchaMotora::EV_FIN_CONTROL, 0);
    c.Mensaje(ComporLanchaMotora::EV_CHOQUE_BICHO, intptr_t(&m.boya));
    // This message carries the occupant record, whereas EV_CONDUCTOR above carries the driver's
    // Bicho itself.
    c.Mensaje(ComporLanchaMotora::EV_SALE_CONDUCTOR, intptr_t(m.hab.ocupantes[0].get()));
    c.Update();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzz m;
    if (tamano < 2) return 0;
    // The boat is shared between runs, so its life and behaviour pointer are put back before each
    // input.
    m.bicho.vida = 50;
    m.bicho.compor = nullptr;
    if (datos[0] % 3 == 2) {
        FicheroMemoriaFuzz f(datos + 1, tamano - 1);
        StreamGrabacionLectura r;
        if (r.LoadBloque(&f)) return 0;
        MotorLanchaMotora motor;
        motor.Serializa(0, &r);
        return 0;
    }
    if (datos[0] % 3 == 1) {
        // The copy supplies the terminating zero the raw input lacks; a zero byte inside the input
        // ends the text early.
        std::string texto(reinterpret_cast<const char*>(datos + 1), tamano - 1);
        DocumentoMsb* d = m.parser.ParseTexto(texto.c_str(), nullptr);
        if (!d) return 0;
        auto c = std::make_unique<ComporLanchaMotora>();
        // Navega gets the whole input, so the bytes that set keys and codes are also the selector
        // and the start of the text.
        if (c->Init(d->GetRaiz()) == 0 && c->SetBicho(&m.bicho) == 0) Navega(m, *c, datos, tamano);
        c->QuitaBicho();
        m.parser.FreeDocumento(d);
        return 0;
    }
    FicheroMemoriaFuzz f(datos + 1, tamano - 1);
    StreamGrabacionLectura r;
    if (r.LoadBloque(&f)) return 0;
    auto c = std::make_unique<ComporLanchaMotora>();
    // A block can load and still leave the behaviour inactive; only an active one is driven.
    if (c->Serializa(0, &r) == 0 && c->IsActivo()) Navega(m, *c, datos, tamano);
    c->QuitaBicho();
    return 0;
}
