// Radios: reading, the phases and messages of the story radio, the event fired on use and the
// saved blocks.
#include "Juego/Comportamientos/ComporRadio.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Grabacion/PasadaCampos.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "utils/Aleatorio.h"
#include "utils/NodoMsb.h"
#include "utils/RutasInstalacion.h"
#include "utils/StreamGrabacion.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kLargoEvento = 32;
// The "CONFIG_SONIDOS" group of each phase: phase 3 plays the messages of phase 2.
constexpr const char* kGruposFase[ComporRadio::kFases] = {"SONIDOS_INICIALES", "SONIDOS_ANTES_SMITH",
                                                          "SONIDOS_ESPERANDO_HUIDA", "SONIDOS_ESPERANDO_HUIDA",
                                                          "SONIDOS_INVASION"};

// Both buffer and read limit are kLargoEvento, and the buffer starts zeroed. The callers treat a
// result of 0 as "no event".
int32_t LeeEvento(const NodoMsb* p, const char* tag) {
    char ev[kLargoEvento] = {};
    p->GetCadenaTag(tag, ev, kLargoEvento, "");
    return IdCuatroLetras(ev);
}

// The file names of an optional list; false when a name does not fit or its path is refused.
bool LeeFicheros(const NodoMsb* grupo, const char* tag, const char* directorio,
                 std::vector<ComporRadio::Fichero>& lista) {
    // A missing list tag skips the loop and returns true with the list untouched, so a phase may
    // lack either list. Init refuses only a missing phase group.
    const NodoMsb* l = grupo->FindTag(tag);
    for (int32_t i = 0; l && i < l->GetNumElementos(); i++) {
        const NodoMsb* e = l->GetElemento(i);
        const char* texto = e ? e->GetCadena() : nullptr;
        // A null element or string becomes an empty name and goes through the same checks as the
        // rest, so strlen never gets a null.
        if (!texto) texto = "";
        char ruta[ComporRadio::kLargoRuta + 1];
        // The comparison is >= because a stored name needs one byte of its kLargoFichero for the
        // terminator: the longest accepted name has kLargoFichero - 1 characters.
        if (std::strlen(texto) >= size_t(ComporRadio::kLargoFichero) ||
            !ComporRadio::RutaMensaje(directorio, texto, ruta)) {
            std::fprintf(stderr, "radio: sound file \"%s\" refused\n", texto);
            return false;
        }
        // The entry is zeroed first because the copy below leaves out the terminator. The zeros
        // supply it and also fill the tail, which Serializa writes out in full.
        ComporRadio::Fichero f{};
        std::memcpy(f.data(), texto, std::strlen(texto));
        lista.push_back(f);
    }
    return true;
}

} // namespace

ComporRadio::ComporRadio() = default;
ComporRadio::~ComporRadio() = default;

// Shared by Init, Libera and the load callback, so each starts from phase 0 with empty lists and
// no generator.
void ComporRadio::Limpia() {
    eventoSmith = eventoAliado = eventoCodigos = eventoHuida = 0;
    mensajeSonando = 0;
    std::memset(directorio, 0, sizeof directorio);
    fase = 0;
    registrado = 0;
    for (auto& l : listas) l.clear();
    aleatorio.reset();
}

void ComporRadio::Libera() {
    Limpia();
    Compor::Libera();
}

// Returns 0 on success. Once the base has accepted the node, each failure goes through Libera, so
// no half-read radio stays behind.
int ComporRadio::Init(NodoMsb* p) {
    Limpia();
    if (int r = Compor::Init(p)) return r;
    const NodoMsb* config = p ? p->FindTag("CONFIG_SONIDOS") : nullptr;
    if (!config) return Libera(), 1;
    eventoSmith = LeeEvento(p, "EVENTO_SMITH");
    eventoAliado = LeeEvento(p, "EVENTO_ALIADO");
    eventoCodigos = LeeEvento(p, "EVENTO_CODIGOS");
    eventoHuida = LeeEvento(p, "EVENTO_HUIDA");
    // The directory must be read before the lists, because LeeFicheros checks each name joined to
    // it.
    config->GetCadenaTag("DIRECTORIO", directorio, kLargoDirectorio, "");
    // Phase f fills list 2f from ALIADOS and list 2f + 1 from SMITH, the layout GetLista indexes:
    // phase 3 fills lists 6 and 7.
    for (int f = 0; f < kFases; f++) {
        const NodoMsb* grupo = config->FindTag(kGruposFase[f]);
        if (!grupo || !LeeFicheros(grupo, "ALIADOS", directorio, listas[2 * f]) ||
            !LeeFicheros(grupo, "SMITH", directorio, listas[2 * f + 1]))
            return Libera(), 1;
    }
    // The nothrow form turns a failed allocation into a null pointer, which takes the same failure
    // path as bad data.
    aleatorio.reset(new (std::nothrow) Aleatorio);
    if (!aleatorio) return Libera(), 1;
    aleatorio->SetSemillaNombre("RADIO");
    return 0;
}

// The type is set through PostCargaPartida, which a load also runs; the flagsB bit is set only
// here.
int ComporRadio::SetBicho(Bicho* dueno) {
    if (!activo || !dueno) return 1;
    if (int r = Compor::SetBicho(dueno)) return r;
    PostCargaPartida();
    dueno->flagsB |= kFlagRadio;
    return 0;
}

void ComporRadio::PostCargaPartida() {
    if (!bicho) return;
    bicho->tipo = kTipoRadio;
    bicho->datosTipo = nullptr;
}

// Registers as a receiver once, on the first active update. The registrado flag is saved, so a
// loaded radio that had already done this does not repeat it.
void ComporRadio::Update() {
    if (!activo || registrado) return;
    if (Mision* m = g_Mundo ? g_Mundo->mision : nullptr; m && bicho) {
        if (eventoCodigos) m->AddReceptorEvento(eventoCodigos, bicho);
        if (eventoHuida) m->AddReceptorEvento(eventoHuida, bicho);
    }
    registrado = 1;
}

// An out-of-range phase is clamped to the first or last one. A TPB_CHUSMA user gets the odd list,
// anyone else or null the even one: phase 2 with TPB_CHUSMA gives 2 * 2 + 1 = 5.
const std::vector<ComporRadio::Fichero>& ComporRadio::GetLista(int32_t f, const Bicho* usuario) const {
    const int32_t fs = f < 0 ? 0 : f >= kFases ? kFases - 1 : f;
    return listas[2 * fs + (usuario && usuario->tipo == TPB_CHUSMA ? 1 : 0)];
}

// Returns a pointer into the list itself, good only while that list is unchanged, or null when it
// is empty. A single entry uses up no random number; with three entries, a draw of 7 picks index
// 1.
const char* ComporRadio::EligeMensaje(const Bicho* usuario) {
    const auto& l = GetLista(fase, usuario);
    if (l.empty()) return nullptr;
    if (l.size() == 1 || !aleatorio) return l[0].data();
    return l[size_t(aleatorio->Next()) % l.size()].data();
}

// The parts are joined with no separator, so the directory must bring its own. Reading, loading
// and playing share this check, and a refused path leaves ruta empty.
bool ComporRadio::RutaMensaje(const char* dir, const char* fichero, char (&ruta)[kLargoRuta + 1]) {
    ruta[0] = 0;
    if (!dir || !fichero) return false;
    const int n = std::snprintf(ruta, sizeof ruta, "%s%s", dir, fichero);
    // snprintf returns the length the whole path would need, so n > kLargoRuta means it was cut;
    // exactly kLargoRuta characters still fit beside the terminator.
    if (n < 0 || n > kLargoRuta || !NombreRelativoSeguro(ruta, kLargoRuta)) {
        ruta[0] = 0;
        return false;
    }
    return true;
}

// The previous message stops before a new one is chosen, so two never overlap. If nothing can be
// chosen, the handle stays 0.
void ComporRadio::Usa(Bicho* usuario) {
    if (mensajeSonando && IsSonandoStream(mensajeSonando)) StopStream(mensajeSonando);
    mensajeSonando = 0;
    const char* fichero = EligeMensaje(usuario);
    char ruta[kLargoRuta + 1];
    if (fichero && RutaMensaje(directorio, fichero, ruta)) mensajeSonando = PlayStream(ruta, 1.0f);
}

void ComporRadio::Mensaje(int32_t evento, intptr_t parametro) {
    if (!activo) return;
    if (evento == MSG_EVENTO_MISION) {
        const auto id = int32_t(parametro);
        // The codes event sets phase 1 from whatever phase the radio is in, and it wins if both
        // events share an id.
        if (eventoCodigos && id == eventoCodigos)
            fase = 1;
        else if (eventoHuida && id == eventoHuida)
            fase = 3;
    } else if (evento == MSG_USADO && parametro) {
        auto* usuario = reinterpret_cast<Bicho*>(parametro);
        // Playing comes before the phase change, so the use that launches eventoSmith still gets a
        // phase 1 message. Moving to phase 2 keeps later uses from launching it again until the
        // codes event returns.
        Usa(usuario);
        if (fase == 1 && (usuario->flagsControl & kFlagControl)) {
            if (eventoSmith && g_Mundo && g_Mundo->mision) g_Mundo->mision->LanzaEvento(eventoSmith);
            fase = 2;
        }
    }
}

// Saving and loading run the same sequence, so the order of fields is the save format. A failure
// in either direction releases the radio and returns 1.
int ComporRadio::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 1;
    if (!AbreBloque(grabar, s, resultado, [this] { Limpia(); })) return resultado;
    PasadaCampos p(grabar, s, {'R', 'A', 'D', 'I'});
    for (int32_t* e : {&eventoSmith, &eventoAliado, &eventoCodigos, &eventoHuida, &mensajeSonando}) p.I32(*e);
    if (p.Sigue()) s->Serializa(grabar, directorio, kLargoDirectorio);
    p.I32(fase);
    p.U8(registrado);
    // All list sizes go first and each is repeated before its names. A load needs both to agree: 3
    // here and 4 there is refused.
    int32_t cuentas[kListas];
    for (int i = 0; i < kListas; i++) {
        cuentas[i] = int32_t(listas[i].size());
        p.I32(cuentas[i]);
    }
    for (int i = 0; i < kListas && p.Sigue(); i++) {
        int32_t n = int32_t(listas[i].size());
        if (!SerializaCuenta(grabar, s, n, kLargoFichero, kMaxSonidos) || n != cuentas[i]) {
            p.Falla("radio sound list count out of range");
            break;
        }
        // The list gets its full size before the loop, which then reads each name into an existing
        // entry.
        if (!grabar) listas[i].assign(size_t(n), Fichero{});
        for (Fichero& f : listas[i]) {
            if (!p.Sigue()) break;
            s->Serializa(grabar, f.data(), kLargoFichero);
            char ruta[kLargoRuta + 1];
            // The last byte is tested first because RutaMensaje reads the name as a terminated
            // string.
            if (!grabar && (f[kLargoFichero - 1] || !RutaMensaje(directorio, f.data(), ruta)))
                p.Falla("radio sound file refused");
        }
    }
    p.Propio(aleatorio, [&](Aleatorio& a) { return a.Serializa(grabar, s); });
    if (p.Sigue() && !grabar && (fase < 0 || fase >= kFases || registrado > 1 || directorio[kLargoDirectorio - 1]))
        p.Falla("saved radio state out of range");
    if (!p.Sigue()) {
        Libera();
        return 1;
    }
    if (!grabar) {
        // A saved stream handle names nothing after the load.
        mensajeSonando = 0;
        // Sets the owner's type again when one is attached; without an owner it does nothing.
        PostCargaPartida();
    }
    return 0;
}

// A null node is accepted if the base accepts it, leaving no event and no help text.
int ComporRadioSimple::Init(NodoMsb* p) {
    evento = 0;
    std::memset(textoAyuda, 0, sizeof textoAyuda);
    if (int r = Compor::Init(p)) return r;
    if (!p) return 0;
    char ev[kLargoTexto] = {};
    p->GetCadenaTag("EVENTO_QUE_LANZA", ev, kLargoTexto, "");
    evento = IdCuatroLetras(ev);
    p->GetCadenaTag("TOOLTIP", textoAyuda, kLargoTexto, "");
    return 0;
}

int ComporRadioSimple::SetBicho(Bicho* dueno) {
    if (!activo || !dueno) return 1;
    if (int r = Compor::SetBicho(dueno)) return r;
    PostCargaPartida();
    dueno->flagsB |= kFlagRadio;
    return 0;
}

void ComporRadioSimple::PostCargaPartida() {
    if (bicho) bicho->tipo = kTipoRadioSimple;
}

// An empty help text leaves the owner's codigoAyuda as it was.
void ComporRadioSimple::PostInit() {
    if (activo && bicho && textoAyuda[0]) bicho->codigoAyuda = uint32_t(IdCuatroLetras(textoAyuda));
}

// There is no phase or used-up mark here, so each use launches the event again.
void ComporRadioSimple::Mensaje(int32_t codigo, intptr_t) {
    if (activo && codigo == MSG_USADO && evento && g_Mundo && g_Mundo->mision) g_Mundo->mision->LanzaEvento(evento);
}

int ComporRadioSimple::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 1;
    if (!AbreBloque(grabar, s, resultado, [this] {
            evento = 0;
            std::memset(textoAyuda, 0, sizeof textoAyuda);
        }))
        return resultado;
    s->SerializaInt32(grabar, evento);
    s->Serializa(grabar, textoAyuda, kLargoTexto);
    // A loaded text that fills the whole buffer loses its last character to the terminator instead
    // of failing the load.
    if (!grabar) textoAyuda[kLargoTexto - 1] = 0;
    // One test after both fields covers them together; a failed save releases the radio too.
    if (s->HayError()) {
        Libera();
        return 1;
    }
    if (!grabar) PostCargaPartida();
    return 0;
}
