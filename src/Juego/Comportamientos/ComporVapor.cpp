// The steam vent.
#include "Juego/Comportamientos/ComporVapor.h"

#include "Juego/Animacion/RepresentacionObjeto.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mision/GestorActivaciones.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "utils/ParametrosGlobales.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kTipoVapor = 69;
constexpr int32_t kPlantillaVapor = 17;

// Gives null while there is no world or it has no map managers, so both users test the result and
// leave the floor flags alone in that case.
GestorActivaciones* ActivacionesVapor() {
    return g_Mundo && g_Mundo->gestoresMapa ? g_Mundo->gestoresMapa->activaciones.get() : nullptr;
}

} // namespace

ComporVapor::~ComporVapor() { DestroyBase(); }

// Leaves ticksSoplando alone: it is configuration, not run state, and Libera and Init set it
// themselves.
void ComporVapor::Limpia() {
    estado = kReposo;
    contador = ticksRestantes = flags = 0;
    tocados.clear();
}

void ComporVapor::Libera() {
    Limpia();
    ticksSoplando = 0;
    Compor::Libera();
}

int ComporVapor::Init(NodoMsb* parametros) {
    Limpia();
    // The state is already wiped when the base fails, so a rejected Init still leaves an idle
    // vent. Without global parameters the blowing time is 0, and the vent then goes to kAcabando
    // on its first Update in kSoplando.
    if (int r = Compor::Init(parametros)) return r;
    ticksSoplando = g_ParametrosGlobales ? g_ParametrosGlobales->GetParametroInt("TICKS_SALIENDO_VAPOR", 0) : 0;
    return 0;
}

int ComporVapor::SetBicho(Bicho* dueno) {
    if (int r = Compor::SetBicho(dueno)) return r;
    if (!dueno) return 0;
    dueno->tipo = kTipoVapor;
    dueno->datosTipo = nullptr;
    dueno->SetVisible(false);
    return 0;
}

void ComporVapor::PostCargaPartida() {
    // Serializa does not carry these two entity fields, so they are set again once the game is
    // loaded.
    if (bicho) bicho->tipo = kTipoVapor, bicho->datosTipo = nullptr;
}

void ComporVapor::Mensaje(int32_t evento, intptr_t parametro) {
    if (evento == MSG_APAGAR || evento == MSG_ENCENDER) {
        // Both messages raise the same bit, and the state decides what it means when Update reads
        // it: in kReposo it starts the vent, in kSoplando it ends the blow. One that arrives
        // during kEmpezando waits and cuts the blow on its first tick; one during kAcabando is
        // dropped on entering kReposo.
        flags |= kPeticion;
    } else if (evento == MSG_TOCADO && (flags & kQuemando) && parametro) {
        Bicho* b = reinterpret_cast<Bicho*>(parametro);
        // An entity that reports several touches between two updates is kept once, so it gets a
        // single impact.
        if (std::find(tocados.begin(), tocados.end(), b) == tocados.end()) tocados.push_back(b);
    }
}

int32_t ComporVapor::PlaySecuencia(const char* nombre) {
    RepresentacionObjeto* r = bicho ? bicho->animador2d : nullptr;
    if (!r || r->SetSecuencia(nombre, 0) != 0) return kTicksSinSecuencia;
    // A 12-frame sequence gives 11, so the phase ends on the 11th Update after it was entered. The
    // floor of 0 covers a graphic that reports no frames.
    return std::max(r->GetNumFrames() - 1, 0);
}

// Does the entry work of a state. contador changes meaning here: ticks left in kEmpezando and
// kAcabando, ticks elapsed in kSoplando.
void ComporVapor::Entra(int32_t nuevo) {
    estado = nuevo;
    PoligonoSuelo* suelo = bicho ? bicho->poligono : nullptr;
    switch (nuevo) {
        case kReposo:
            // kMarcaSuelo goes up when the blow starts, not when the floor is marked, so a blow
            // shorter than kTicksMarca also passes through this clearing.
            if ((flags & kMarcaSuelo) && suelo)
                if (GestorActivaciones* a = ActivacionesVapor()) a->ClearFlags(suelo, kSueloVapor);
            if (bicho) {
                if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, LISTA_CHOC);
                bicho->SetVisible(false);
            }
            flags &= ~(kPeticion | kQuemando | kMarcaSuelo);
            tocados.clear();
            break;
        case kEmpezando:
            if (bicho && g_Mundo) g_Mundo->AddBichoAListas(bicho, LISTA_CHOC);
            // Stays set until kReposo, so the vent scalds while starting and ending too, not just
            // while blowing.
            flags |= kQuemando;
            if (bicho) bicho->SetVisible(true);
            contador = PlaySecuencia("INI");
            break;
        case kSoplando:
            contador = 0;
            ticksRestantes = ticksSoplando;
            if (suelo && suelo->IsTransitable()) flags |= kMarcaSuelo;
            PlaySecuencia("RUN");
            break;
        case kAcabando: contador = PlaySecuencia("END"); break;
        default: break;
    }
}

void ComporVapor::Update() {
    // An inactive vent freezes: no counter moves and the noted touches wait.
    if (!activo || !bicho) return;
    switch (estado) {
        case kReposo:
            if (flags & kPeticion) {
                flags &= ~kPeticion;
                Entra(kEmpezando);
            }
            break;
        case kEmpezando:
            if (--contador <= 0) Entra(kSoplando);
            break;
        case kSoplando: {
            if (ticksRestantes > 0) ticksRestantes--;
            PoligonoSuelo* suelo = bicho->poligono;
            // Once contador reaches kTicksMarca this block is skipped, so the floor is no longer
            // tested and the mark lasts until kReposo clears it. If the floor stops being walkable
            // before that, kMarcaSuelo drops and this blow never marks it.
            if ((flags & kMarcaSuelo) && contador < kTicksMarca) {
                contador++;
                if (!suelo || !suelo->IsTransitable())
                    flags &= ~kMarcaSuelo;
                else if (contador == kTicksMarca)
                    if (GestorActivaciones* a = ActivacionesVapor()) a->SetFlags(suelo, kSueloVapor);
            }
            // With ticksSoplando at 120 the floor is marked on the 50th blowing tick and the blow
            // ends on the 120th; with 30 it ends before any mark.
            if ((flags & kPeticion) || ticksRestantes <= 0) {
                flags &= ~kPeticion;
                Entra(kAcabando);
            }
            break;
        }
        case kAcabando:
            if (--contador <= 0) Entra(kReposo);
            break;
        default: break;
    }
    if (!(flags & kQuemando)) return;
    // The list is taken first: a scalded entity may touch the vent again from its message.
    std::vector<Bicho*> quemados;
    quemados.swap(tocados);
    PlantillaOrden orden;
    orden.Set(kPlantillaVapor);
    for (Bicho* b : quemados) {
        // The message and the order live on this stack, so a receiver may use them only during
        // NotifyEvento and must not keep their addresses.
        MensajeImpacto m;
        m.tirador = bicho;
        m.plantilla = &orden;
        std::memcpy(m.pos, bicho->pos, sizeof m.pos);
        m.poligono = bicho->poligono;
        b->NotifyEvento(MSG_IMPACTO, reinterpret_cast<intptr_t>(&m));
    }
}

int ComporVapor::Serializa(int grabar, StreamGrabacion* s) {
    int r = 1;
    if (!AbreBloque(grabar, s, r, [this] { Limpia(); })) return r;
    s->SerializaInt32(grabar, estado);
    s->SerializaInt32(grabar, contador);
    s->SerializaInt32(grabar, ticksRestantes);
    s->SerializaInt32(grabar, ticksSoplando);
    s->SerializaInt32(grabar, flags);
    int32_t n = int32_t(tocados.size());
    // State and count are checked before the list is sized, so a damaged save cannot ask for a
    // huge list or leave an unknown state.
    bool ok =
        !s->HayError() && estado >= kReposo && estado <= kAcabando && SerializaCuenta(grabar, s, n, 4, kMaxTocados);
    if (ok && !grabar) tocados.assign(size_t(n), nullptr);
    for (int32_t i = 0; ok && i < n; i++) ok = SerializaRefBicho(grabar, tocados[size_t(i)], s) == 0;
    if (!ok || s->HayError()) {
        Libera();
        return 1;
    }
    // References that came back null are removed because Update calls each noted entity without a
    // null test.
    if (!grabar) tocados.erase(std::remove(tocados.begin(), tocados.end(), nullptr), tocados.end());
    return 0;
}
