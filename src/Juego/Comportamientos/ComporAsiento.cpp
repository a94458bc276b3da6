// The seat behaviour: reading, seating and unseating, the collision-list rule, once-only seats,
// hits and the saved form; and the parts hiding seats share with it.
#include "Juego/Comportamientos/ComporAsiento.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cstdio>
#include <cstring>

// Gives a piece of furniture its sitting behaviour and holds the helpers that hiding seats share
// with it. Init builds the parts from the description, SetBicho ties them to the entity and
// publishes the kind data, and cargado gates Update and Mensaje until that description has loaded.
// Messages then seat or unseat occupants through the animator and the passenger manager, or hand
// hits to the optional receiver. The entity's datosTipo points into this object, so each path that
// lets go of the entity must clear it through SueltaTipo.
int Asientos::LeeReceptor(const NodoMsb* p, std::unique_ptr<ReceptorImpactos>& receptor, int32_t& tipo) {
    receptor.reset();
    tipo = 0;
    char texto[101] = {};
    p->GetCadenaTag("TIPO_RECEPCION_IMPACTO", texto, sizeof texto, "");
    if (std::strcmp(texto, "ENERGIA") != 0 && std::strcmp(texto, "EXACTO") != 0) return 0;
    receptor = CreaReceptorImpactos(texto);
    if (!receptor || receptor->Init(p->FindTag("RECEPTOR_IMPACTOS")) != 0) {
        receptor.reset();
        return 1;
    }
    // The kind is kept beside the receiver because a load has to make a receiver of the same kind
    // before it can read that receiver's block.
    tipo = receptor->modelo;
    return 0;
}

bool Asientos::Protegido(const Bicho* b) {
    const EstadoPartida& partida = GetEstadoPartida();
    // An allied seat with a compartment but no allies inside still takes hits: GetNumAliados() is
    // 0, so the last term fails whichever flag is set.
    return (partida.invulnerable || partida.invulnerableProtas) && b->bando == BANDO_ALIADO &&
           (!b->habitaculo || b->habitaculo->GetNumAliados() > 0);
}

void Asientos::Impacto(Bicho* asiento, ReceptorImpactos* receptor, const AvisoImpacto* aviso) {
    if (!Protegido(asiento) && receptor && aviso) receptor->RecibeImpacto(aviso);
}

bool Asientos::TipoReceptorValido(int32_t tipo) {
    return tipo == 0 || tipo == ReceptorImpactos::MODELO_ENERGIA || tipo == ReceptorImpactos::MODELO_EXACTO;
}

// Both managers are made even when the first fails, but the passengers are then left uninitialised
// and the first failing name is the one returned. A caller that gets a name must not use the
// parts.
const char* Asientos::CreaPartes(NodoMsb* p, std::unique_ptr<AnimadorMontura>& animador,
                                 std::unique_ptr<PasajerosVehiculo>& pasajeros) {
    const char* error = nullptr;
    animador = std::make_unique<AnimadorMontura>();
    if (animador->Init(p->FindTag("GESTOR_ANIMACIONES")) != 0) error = "GESTOR_ANIMACIONES";
    pasajeros = std::make_unique<PasajerosVehiculo>();
    if (!error && pasajeros->Init(p->FindTag("GESTOR_PASAJEROS")) != 0) error = "GESTOR_PASAJEROS";
    return error;
}

// Null parts are accepted, so this can run on a half-built seat or twice in a row.
void Asientos::LiberaPartes(std::unique_ptr<ReceptorImpactos>& receptor, std::unique_ptr<AnimadorMontura>& animador,
                            std::unique_ptr<PasajerosVehiculo>& pasajeros) {
    receptor.reset();
    if (animador) animador->Release();
    animador.reset();
    if (pasajeros) pasajeros->Release();
    pasajeros.reset();
}

int Asientos::SerializaAnimador(int grabar, std::unique_ptr<AnimadorMontura>& a, StreamGrabacion* s) {
    uint32_t hay = a ? 1 : 0;
    s->SerializaUint32(grabar, hay);
    // The word read must be 0 or 1; anything else means the stream is out of step, and stopping
    // here keeps the current animator untouched.
    if (s->HayError() || hay > 1) return 1;
    // On load a fresh manager replaces the old one, or none is left when the word was 0; on save
    // the existing one is written as it is.
    if (!grabar) a = hay ? std::make_unique<AnimadorMontura>() : nullptr;
    return hay ? a->Serializa(grabar, s) : 0;
}

int Asientos::SerializaPasajeros(int grabar, std::unique_ptr<PasajerosVehiculo>& p, StreamGrabacion* s) {
    uint32_t hay = p ? 1 : 0;
    s->SerializaUint32(grabar, hay);
    if (s->HayError() || hay > 1) return 1;
    if (!grabar) p = hay ? std::make_unique<PasajerosVehiculo>() : nullptr;
    return hay ? p->Serializa(grabar, s) : 0;
}

ComporAsiento::~ComporAsiento() {
    // The entity may still point at datos, which dies with this object, so the link is cut before
    // anything is torn down.
    SueltaTipo();
    ComporAsiento::Libera();
    DestroyBase();
}

void ComporAsiento::LiberaPartes() { Asientos::LiberaPartes(receptor, animador, pasajeros); }

// Parts are released here only while the component is active, but cargado drops in either case, so
// later updates and messages do nothing.
void ComporAsiento::Libera() {
    if (activo) LiberaPartes();
    cargado = 0;
    Compor::Libera();
}

// Unlike Libera it drops the parts whatever activo says, and puts the options back to their
// defaults. Init and the opening of a saved block both start from this state.
void ComporAsiento::Limpia() {
    LiberaPartes();
    cargado = soloUnaVez = noChocableDentro = sacado = porLaEspalda = 0;
    tipoReceptor = 0;
    datos.palabras[0] = 0;
}

// Returns 0 on success and 1 on failure. The first error is the one reported: the receiver is not
// read once an earlier part has failed. cargado is set last, so a seat that failed halfway ignores
// messages.
int ComporAsiento::Init(NodoMsb* p) {
    Libera();
    Limpia();
    if (Compor::Init(p) != 0) {
        Libera();
        return 1;
    }
    const char* error = nullptr;
    if (!p) {
        error = "its description";
    } else {
        error = Asientos::CreaPartes(p, animador, pasajeros);
        soloUnaVez = p->GetBoolTag("SOLO_USABLE_UNA_VEZ", false) ? 1 : 0;
        noChocableDentro = p->GetBoolTag("NO_CHOCABLE_DENTRO", false) ? 1 : 0;
        porLaEspalda = p->GetBoolTag("ACERCAMIENTO_POR_LA_ESPALDA", false) ? 1 : 0;
        if (!error && Asientos::LeeReceptor(p, receptor, tipoReceptor) != 0) error = "RECEPTOR_IMPACTOS";
    }
    if (error) {
        std::fprintf(stderr, "ComporAsiento: missing or bad %s\n", error);
        Libera();
        return 1;
    }
    datos.palabras[0] = porLaEspalda;
    cargado = 1;
    return 0;
}

// The kind data is published before the parts are tied to the entity. Parts that do not exist are
// skipped, while one that refuses the entity makes the whole call return 1.
int ComporAsiento::SetBicho(Bicho* dueno) {
    if (!dueno || Compor::SetBicho(dueno) != 0) return 1;
    dueno->tipo = kTipo;
    dueno->datosTipo = &datos;
    datos.palabras[0] = porLaEspalda;
    if (receptor && receptor->SetValor(dueno) != 0) return 1;
    if (pasajeros && pasajeros->SetVehiculo(dueno) != 0) return 1;
    if (animador && animador->SetBicho(dueno) != 0) return 1;
    dueno->SetPartesVisibles(true);
    return 0;
}

void ComporAsiento::SueltaTipo() {
    // Comparing the pointer keeps this from wiping the kind of an entity that has since been given
    // other data.
    if (bicho && bicho->datosTipo == &datos) {
        bicho->tipo = TPB_NULO;
        bicho->datosTipo = nullptr;
    }
}

void ComporAsiento::QuitaBicho() {
    // This needs bicho, so it comes before the base detaches the entity.
    SueltaTipo();
    Compor::QuitaBicho();
    if (pasajeros) pasajeros->ClearVehiculo();
    if (animador) animador->ClearBicho();
    if (receptor) receptor->ClearValor();
}

// A seat whose compartment does not admit allies is taken out of LISTA_SELE. It is done here
// because it needs the entity, its compartment and the world all in place.
void ComporAsiento::PostInit() {
    if (bicho && bicho->habitaculo && !bicho->habitaculo->permiteAliados && g_Mundo)
        g_Mundo->QuitaBichoDeListas(bicho, LISTA_SELE, 1);
}

void ComporAsiento::Update() {
    if (!cargado) return;
    if (pasajeros) pasajeros->Update();
    if (animador) animador->Update();
}

// With segunda set, the animator is not told again and the once-only rule is not applied; the
// passenger manager gets the flag and handles both cases.
void ComporAsiento::Sienta(const AvisoSubida* aviso, bool segunda) {
    if (!segunda && animador) animador->Sienta(aviso);
    if (pasajeros) pasajeros->SubePasajero(aviso, segunda);
    Bicho* b = aviso && aviso->ocupante ? aviso->ocupante->bicho : nullptr;
    if (noChocableDentro && b) {
        // Records whether the occupant was in LISTA_CHOC at this call, so that getting up puts
        // back only someone who was taken out. One who was already outside the list stays outside.
        sacado = (b->listasMundo & LISTA_CHOC) ? 1 : 0;
        if (sacado && g_Mundo) g_Mundo->QuitaBichoDeListas(b, LISTA_CHOC, 1);
    }
    // The first seating withdraws the offer for good: nothing in this component sets ofreciendo
    // again. UpdateEstado follows so that the compartment's state reflects it.
    if (soloUnaVez && !segunda && bicho && bicho->habitaculo) {
        bicho->habitaculo->ofreciendo = 0;
        bicho->habitaculo->UpdateEstado();
    }
}

// The parameter is a pointer whose type depends on the event: AvisoImpacto, AvisoSubida or
// AvisoBajada. Sending the wrong one is not detected.
void ComporAsiento::Mensaje(int32_t evento, intptr_t parametro) {
    if (!bicho || !cargado) return;
    switch (evento) {
        case EV_IMPACTO:
            Asientos::Impacto(bicho, receptor.get(), reinterpret_cast<const AvisoImpacto*>(parametro));
            break;
        case EV_SIENTA:
        case EV_SIENTA3: Sienta(reinterpret_cast<const AvisoSubida*>(parametro), false); break;
        case EV_SIENTA2: Sienta(reinterpret_cast<const AvisoSubida*>(parametro), true); break;
        case EV_LEVANTA: {
            const auto* aviso = reinterpret_cast<const AvisoBajada*>(parametro);
            if (!aviso || !aviso->bicho) break;
            // One who gets up stands in the world again: he keeps his senses.
            if (animador) animador->Levanta(aviso->bicho, aviso->numPlaza, 1);
            // The occupant goes back only if the seat removed him and he is not in the list
            // already, which avoids adding him twice.
            if (noChocableDentro && sacado && !(aviso->bicho->listasMundo & LISTA_CHOC) && g_Mundo)
                g_Mundo->AddBichoAListas(aviso->bicho, LISTA_CHOC, 1);
            if (pasajeros) pasajeros->BajaPasajero(aviso);
            break;
        }
        default: break;
    }
}

// The order in the stream is tag, five option bytes, receiver kind, animator, passengers,
// receiver, tag. Saving and loading share these calls, so changing the order or a width breaks
// existing saves.
int ComporAsiento::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 1;
    if (!AbreBloque(grabar, s, resultado, [this] { Limpia(), ClearBicho(); })) return resultado;
    const char tag[4] = {'A', 'S', 'I', 'E'};
    char leido[4];
    std::memcpy(leido, tag, 4);
    s->Serializa(grabar, leido, 4);
    bool ok = !s->HayError() && std::memcmp(leido, tag, 4) == 0;
    if (ok) {
        for (uint8_t* b : {&cargado, &soloUnaVez, &noChocableDentro, &sacado, &porLaEspalda})
            s->SerializaUint8(grabar, *b);
        s->SerializaInt32(grabar, tipoReceptor);
        // The flags are whole bytes, so a read value of 2 is possible and is rejected. The kind is
        // checked before it is used to make a receiver.
        ok = !s->HayError() && cargado <= 1 && soloUnaVez <= 1 && noChocableDentro <= 1 && sacado <= 1 &&
             porLaEspalda <= 1 && Asientos::TipoReceptorValido(tipoReceptor);
        if (!ok && !s->HayError()) s->MarcaError("seat block out of range");
    }
    ok = ok && Asientos::SerializaAnimador(grabar, animador, s) == 0 &&
         Asientos::SerializaPasajeros(grabar, pasajeros, s) == 0;
    if (ok && !grabar) {
        // The receiver has to exist before its own block can be read into it, so it is made from
        // the saved kind.
        receptor = tipoReceptor ? CreaReceptorImpactos(tipoReceptor) : nullptr;
        ok = !tipoReceptor || receptor;
        datos.palabras[0] = porLaEspalda;
        if (bicho) {
            bicho->tipo = kTipo;
            bicho->datosTipo = &datos;
        }
    }
    if (ok && receptor) ok = receptor->Serializa(grabar, s) == 0;
    // The buffer is refilled so that a save writes the tag again; on load it is overwritten, and a
    // mismatch shows that some part read too much or too little.
    std::memcpy(leido, tag, 4);
    s->Serializa(grabar, leido, 4);
    ok = ok && !s->HayError() && std::memcmp(leido, tag, 4) == 0;
    // A failure leaves no half-read seat: the parts go, cargado is 0, and after a load the entity
    // no longer points at datos.
    if (!ok) {
        if (!grabar) SueltaTipo();
        LiberaPartes();
        cargado = 0;
        Compor::Libera();
        return 1;
    }
    return 0;
}
