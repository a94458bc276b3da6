// Dog food: its flight, its smell, its bites, rotting, drugging and its way back home.
#include "Juego/Comportamientos/ComporComidaPerro.h"

#include "Juego/Animacion/RepresentacionObjeto.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporLanzable.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"
#include "utils/TablaCadenas.h"

#include <cmath>
#include <cstring>

namespace {

// Drives dog food through three counts in its item record: bites left, ticks until it rots and
// ticks of flight left. Messages start the flight, take bites, drug the food and switch its smell
// as it goes in or out of a container, while Update runs the two timers. When bites or freshness
// reach 0 the smell ends, and food marked to return is refilled and sent to the home noted by
// PostInit. A count of -1 is not running, so such food never runs out or never rots.
constexpr int32_t kClaveOlor = IdCuatroLetras("PCHU");
constexpr uint32_t kListasComida = LISTA_SELE | LISTA_VISI;
// flagsEstado: placed directly.
constexpr uint32_t kColocadaDirecta = 0x4000;

} // namespace

void ComporComidaPerro::LiberaPropia() {
    olor = nullptr;
    casa = nullptr;
    posCasa = PosMundo{};
    vuelve = narcotizada = 0;
    bocadosIniciales = pudrirseIniciales = -1;
    datosComida.palabras[0] = datosComida.palabras[1] = datosComida.palabras[2] = -1;
}

int ComporComidaPerro::Init(NodoMsb* parametros) {
    LiberaPropia();
    if (int r = ComporMarco::Init(parametros)) return r;
    if (parametros) {
        bocadosIniciales = parametros->GetIntTag("NUMBOCADOS", -1);
        pudrirseIniciales = parametros->GetIntTag("TIEMPOPUDRIRSE", -1);
        vuelve = parametros->GetBoolTag("VUELVE_AL_AGOTARSE", false) ? 1 : 0;
    }
    // The starting values are kept apart from the running counts because Vuelve refills from them.
    datosComida.palabras[0] = bocadosIniciales;
    datosComida.palabras[1] = pudrirseIniciales;
    datosComida.palabras[2] = -1;
    return 0;
}

int ComporComidaPerro::SetBicho(Bicho* dueno) {
    ayuda = EmpaquetaIdTexto("CDPR");
    ayudaNarcotizada = EmpaquetaIdTexto("CPNA");
    if (int r = ComporMarco::SetBicho(dueno)) return r;
    if (!dueno) return 0;
    dueno->tipo = GetTipoDueno();
    dueno->datosTipo = &datosComida;
    dueno->flagsControl2 |= kBitComida;
    dueno->flagsC |= kCategoria;
    dueno->flagsA |= kBitCebo;
    return 0;
}

void ComporComidaPerro::QuitaBicho() {
    CallaOlor();
    // Cleared only while the owner still points at this record, so that another record is left in
    // place.
    if (bicho && bicho->datosTipo == &datosComida) bicho->datosTipo = nullptr;
    ComporMarco::QuitaBicho();
}

void ComporComidaPerro::Huele() {
    if (!bicho) return;
    // Ends the earlier noise first, so that its handle is not lost when the new one is stored.
    CallaOlor();
    olor = AddRuidoContinuo(kClaveOlor, bicho->pos, bicho->poligono, bicho);
}

void ComporComidaPerro::CallaOlor() {
    if (olor) QuitaRuidoContinuo(olor);
    olor = nullptr;
}

void ComporComidaPerro::SacaDelMundo() {
    if (!bicho) return;
    if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, kListasComida);
    bicho->SetVisible(false);
}

void ComporComidaPerro::PostInit() {
    if (!bicho) return;
    // Food that starts inside a container takes that container as its home and gives off no smell
    // until it is taken out.
    if (bicho->contenedor) {
        if (vuelve) casa = bicho->contenedor;
        return;
    }
    if (vuelve) posCasa = PosMundo{bicho->pos[0], bicho->pos[1], bicho->pos[2], bicho->poligono};
    Huele();
}

// Refills the counts, clears the drugging and puts the food back home. A container home goes
// before a position; with neither, only the state is renewed.
void ComporComidaPerro::Vuelve() {
    datosComida.palabras[0] = bocadosIniciales;
    datosComida.palabras[1] = pudrirseIniciales;
    narcotizada = 0;
    if (!bicho) return;
    // Asked for again because narcotizada has just changed.
    bicho->tipo = GetTipoDueno();
    if (casa) {
        if (bicho->contenedor != casa) {
            // Food now held in some other container is refilled but stays where it is.
            if (bicho->contenedor) return;
            casa->AddContenido(bicho);
        }
        return;
    }
    if (!posCasa.poligono) return;
    const float p[3] = {posCasa.x, posCasa.y, posCasa.z};
    // The scenario comes from the home polygon's sector; without a sector the present one is kept.
    const Sector* s = posCasa.poligono->GetSector();
    bicho->SetPosicion(s ? s->GetIndice() : bicho->escenario, p, posCasa.poligono);
    bicho->flagsEstado |= kColocadaDirecta;
    bicho->marcaMovimientoA = 0;
    // Back in its place it is seen and smelt again.
    if (g_Mundo) g_Mundo->AddBichoAListas(bicho, kListasComida);
    bicho->SetVisible(true);
    // Must follow SetPosicion, since the smell is placed at the owner's current position and
    // polygon.
    Huele();
}

void ComporComidaPerro::Update() {
    if (!activo || !bicho) return;
    int32_t& vuelo = datosComida.palabras[2];
    // A flight of 2 goes 2, 1, 0 and shows the food on the third Update, which leaves -1 so that
    // it is not shown again.
    if (vuelo >= 0) {
        if (vuelo == 0) {
            if (g_Mundo) g_Mundo->AddBichoAListas(bicho, kListasComida);
            bicho->SetVisible(true);
        }
        vuelo--;
    }
    int32_t& pudrirse = datosComida.palabras[1];
    // Rotten food stays rotten: the count stops at 0.
    if (pudrirse > 0) pudrirse--;
    // Goes on only when one count is exactly 0. Spent food that does not return comes here on each
    // tick, where silencing it again has no effect.
    if (pudrirse != 0 && datosComida.palabras[0] != 0) return;
    CallaOlor();
    if (vuelve) Vuelve();
}

void ComporComidaPerro::Mensaje(int32_t evento, intptr_t parametro) {
    // Messages outside this range stop here and are not passed on to ComporMarco.
    if (evento < kSacada || evento > kNarcotizada) return;
    switch (evento) {
        case kSacada:
            if (bicho) Huele();
            return;
        case kMetida: CallaOlor(); return;
        case kLanzada: {
            const auto* r = reinterpret_cast<const RegistroLanzamiento*>(parametro);
            if (!r || !bicho) return;
            float d = 0;
            if (r->lanzador) {
                const float dx = r->pos[0] - r->lanzador->pos[0], dy = r->pos[1] - r->lanzador->pos[1],
                            dz = r->pos[2] - r->lanzador->pos[2];
                d = std::sqrt(dx * dx + dy * dy + dz * dz);
            }
            // The flight lasts in proportion to the straight distance from the thrower to the
            // record's point: offsets of 3, 4 and 0 make 5 units. With no thrower it is 0, and the
            // next Update shows the food.
            datosComida.palabras[2] = int32_t(std::floor(d * kTicksPorUnidad));
            SacaDelMundo();
            return;
        }
        case kBocado: {
            int32_t& bocados = datosComida.palabras[0];
            if (bocados == 0) return;
            // With 2 bites left the first leaves 1 and ends here, the second reaches 0 and goes
            // on; -1 is never lowered.
            if (bocados > 0) bocados--;
            if (bocados != 0) return;
            if (vuelve) {
                // Needed before Vuelve, which does not touch the smell when home is a container.
                CallaOlor();
                Vuelve();
            } else {
                // Only hides the food; the next active Update finds 0 bites and ends the smell.
                SacaDelMundo();
            }
            return;
        }
        case kNarcotizada:
            // Set even without an owner, as the icon and help text depend on this flag alone.
            narcotizada = 1;
            if (!bicho) return;
            if (bicho->animador2d) bicho->animador2d->SetSecuencia("NARCOTIZADA", 0);
            bicho->tipo = GetTipoDueno();
            return;
        default: ComporMarco::Mensaje(evento, parametro); return;
    }
}

char* ComporComidaPerro::GetNombreIcono(char* nombre) {
    // The buffer needs room for 24 characters, the longer name and its ending zero.
    if (nombre) std::strcpy(nombre, narcotizada ? "CComidaPerroNarcotizada" : "CComidaPerro");
    return nombre;
}

const char* ComporComidaPerro::GetTextoAyuda() {
    return g_TablaCadenas ? g_TablaCadenas->GetCadena(uint32_t(narcotizada ? ayudaNarcotizada : ayuda)) : nullptr;
}

bool ComporComidaPerro::SerializaItems(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, datosComida.palabras[0]);
    s->SerializaInt32(grabar, datosComida.palabras[1]);
    // The smell and the home container are pointers, so they are saved as an index and a
    // reference.
    if (s->HayError() || SerializaIndiceMundo(grabar, olor, s) || SerializaRefBicho(grabar, casa, s) ||
        SerializaPosMundo(grabar, posCasa, s))
        return false;
    s->SerializaInt32(grabar, datosComida.palabras[2]);
    s->SerializaUint8(grabar, vuelve);
    s->SerializaUint8(grabar, narcotizada);
    // Fills the two one-byte flags up to four bytes; what a load reads here is dropped.
    uint8_t relleno[2] = {};
    s->Serializa(grabar, relleno, 2);
    s->SerializaInt32(grabar, bocadosIniciales);
    s->SerializaInt32(grabar, pudrirseIniciales);
    s->SerializaInt32(grabar, ayuda);
    s->SerializaInt32(grabar, ayudaNarcotizada);
    if (s->HayError() || vuelve > 1 || narcotizada > 1) return false;
    // Counts below -1 mean nothing.
    for (int i = 0; i < 3; i++)
        if (datosComida.palabras[i] < -1) return false;
    return bocadosIniciales >= -1 && pudrirseIniciales >= -1;
}
