// The scripted steps' base with its defaults, the hit hand-over and the shared saved fields, the
// order-type map and the kind names; each step class has its own file.
#include "Juego/AccionesScript/AccionScript.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Criaturas/ComporAliadoScript.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "utils/StreamGrabacion.h"
#include "utils/TextoSinCaso.h"

#include <iterator>

namespace {

// Step kind for each order type. It is all zeros, meaning no step, until InitTipoAccionScript
// fills it.
int32_t g_TipoAccionScript[kNumTiposOrden] = {};

// The position of each name is its kind number, the same one GetTipo returns: ASGuia is at 5.
// Reordering the list would break FindPasoAccion and GetNombreAccionScript.
constexpr const char* kNombresAccionScript[] = {
    "",       "ASGoTo",      "ASUsarEscala",          "ASUsarTransfer",     "ASCambiarPostura",
    "ASGuia", "ASUsarRadio", "ASAbrirPuertaInterior", "ASEntrarEnVehiculo", "ASActuarSobre"};

} // namespace

PosMundo PosOrdenAS(const Orden& o) {
    // The arguments are byte offsets: three floats of four bytes each at 0, 4 and 8, then the
    // floor polygon reference at 12.
    return PosMundo{o.GetFloat(0), o.GetFloat(4), o.GetFloat(8), o.GetRef<PoligonoSuelo>(12)};
}

// Reads the entity directly, so the caller must make sure it is not null.
PosMundo PosBichoAS(const Bicho* b) { return PosMundo{b->pos[0], b->pos[1], b->pos[2], b->poligono}; }

void InitTipoAccionScript() {
    struct Grupo {
        int32_t tipo;
        int32_t ordenes[8];
    };
    // Order lists end at the first 0.
    constexpr Grupo kGrupos[] = {{1, {20, 21}},   {2, {63, 64, 65, 66, 67}},
                                 {3, {43}},       {4, {23, 24, 25, 144, 145, 146, 147, 148}},
                                 {5, {160, 161}}, {6, {221}},
                                 {7, {190, 218}}, {8, {27}},
                                 {9, {341}}};
    // Cleared first so that calling this again gives the same table. Order 65 ends up as kind 2.
    // Group 4 fills all eight slots and has no closing 0; the loop is bounded by the array itself.
    for (int32_t& t : g_TipoAccionScript) t = 0;
    for (const Grupo& g : kGrupos)
        for (int32_t o : g.ordenes)
            if (o) g_TipoAccionScript[o] = g.tipo;
}

int32_t GetTipoAccionScript(int32_t tipoOrden) {
    // An order type out of range and one that belongs to no step both give 0.
    return tipoOrden >= 0 && tipoOrden < kNumTiposOrden ? g_TipoAccionScript[tipoOrden] : 0;
}

const char* GetNombreAccionScript(int32_t tipo) {
    return tipo >= 0 && tipo < int32_t(std::size(kNombresAccionScript)) ? kNombresAccionScript[tipo] : nullptr;
}

// Returns 0 for an unknown name as well as for the empty first entry, so 0 means no step.
int32_t FindPasoAccion(const char* nombre) {
    for (int32_t i = 0; i < int32_t(std::size(kNombresAccionScript)); i++)
        if (IgualTextoSinCaso(nombre, kNombresAccionScript[i])) return i;
    return 0;
}

int AccionScript::Init(NodoMsb*) {
    Libera();
    activa = 1;
    bicho = nullptr;
    compor = nullptr;
    ocupado = 0;
    return 0;
}

void AccionScript::Libera() {
    if (IsActiva()) activa = 0;
}

int AccionScript::SetBicho(Bicho* b) {
    bicho = b;
    // Null when the entity has no component or one of another class, which is why the steps test
    // compor before using it.
    compor = b ? dynamic_cast<ComporAliadoScript*>(b->GetComportamiento()) : nullptr;
    return 0;
}

void AccionScript::QuitaBicho() {
    bicho = nullptr;
    compor = nullptr;
}

bool AccionScript::Mensaje(int32_t codigo, intptr_t parametro) {
    if (codigo != 5) return false;
    // Only the first hit is passed on: ocupado swallows later ones until a step's UpdateActiva
    // clears it. The result is true even then, because the message counts as handled.
    if (ocupado || (bicho && (bicho->flagsEstado & Bicho::kFueraDeAccion))) return true;
    if (compor) {
        compor->StopConPatrulla();
        compor->Mensaje(5, parametro);
    }
    ocupado = 1;
    return true;
}

void AccionScript::SelectBicho(Bicho* b, int32_t tipoSeleccion) {
    if (!ocupado && b) SelectBichoInterfaz(b, tipoSeleccion);
}

int AccionScript::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        LimpiaPropios();
        bicho = nullptr;
        compor = nullptr;
        ocupado = 0;
    }
    s->SerializaUint8(grabar, activa);
    if (s->HayError()) {
        activa = 0;
        return 1;
    }
    if (!grabar) activa = activa ? 1 : 0;
    // An inactive step takes a single byte in the save; nothing else is written or read for it.
    if (!activa) return 0;
    if (SerializaRefBichoExistente(grabar, bicho, s)) {
        activa = 0;
        bicho = nullptr;
        return 1;
    }
    s->SerializaUint8(grabar, ocupado);
    if (s->HayError() || SerializaPropios(grabar, s)) {
        if (!grabar) {
            LimpiaPropios();
            Libera();
        }
        return 1;
    }
    return 0;
}

int AccionScript::Serializa(int grabar, StreamGrabacion* s, ComporAliadoScript* c) {
    const int r = SerializaDatos(grabar, s);
    // The component is not saved. It is set after SerializaDatos because that call nulls it when
    // loading.
    if (!grabar) compor = c;
    return r;
}

int32_t AccionScript::EstadoMovimiento() const {
    return compor ? compor->GetEstadoMovimiento() : int32_t(GestorMovimiento::PARADO);
}

bool AccionScript::IsDePie() const {
    // A missing owner or logical state counts as standing.
    return !bicho || !bicho->estadoLogico || bicho->estadoLogico->actual == EL_NORMAL;
}

void AccionScript::DetieneAndar(int32_t& estado, int32_t parando) {
    if (!IsDePie()) {
        if (compor) compor->Stop();
        Terminar(TERMINA_AS_PROPIA);
        // Terminar has already reset the step; going on would overwrite estado with the stopping
        // state.
        return;
    }
    estado = parando;
    if (compor) compor->AbortaOrden();
}

int AccionScriptEstado::SerializaEstadoYBicho(int grabar, StreamGrabacion* s, Bicho*& b, int32_t maximo,
                                              const char* motivo) {
    s->SerializaInt32(grabar, estado);
    if (s->HayError() || SerializaRefBichoExistente(grabar, b, s)) return 1;
    // Checked only on load. With maximo 4, a stored 5 marks the stream as failed, and
    // SerializaDatos then clears and deactivates the step.
    if (!grabar && (estado < 0 || estado > maximo)) {
        s->MarcaError(motivo);
        return 1;
    }
    return 0;
}

int AccionScript::SerializaEtiquetaAS(int grabar, StreamGrabacion* s) {
    // Read back without a check.
    char etiqueta[4] = {'A', 'C', 'S', 'C'};
    s->Serializa(grabar, etiqueta, 4);
    return s->HayError() ? 1 : 0;
}
