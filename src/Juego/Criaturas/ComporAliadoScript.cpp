// The crowd person's stand-in: its step list, the order hand-over and the action tick.
#include "Juego/Criaturas/ComporAliadoScript.h"

#include "Juego/AccionesScript/AccionScript.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cstdio>

namespace {

constexpr int32_t kModoAccionChusma = 4;
constexpr int32_t kModoMuertoChusma = 5;
// A class name of ACCIONES, terminated within its 40 bytes.
constexpr int32_t kLargoClaseAS = 41;
// The smallest saved step: its kind and its active byte.
constexpr int64_t kMinBytesPasoAS = 5;
constexpr int32_t kMaxTipoPasoAS = 9;

} // namespace

ComporAliadoScript::~ComporAliadoScript() {
    LiberaPasos();
    DestroyBase();
}

void ComporAliadoScript::LiberaPasos() {
    pasoActivo = nullptr;
    AccionScript* p = nullptr;
    while (pasos.PopPrimero(&p)) RegistroAS::Destruye(p);
}

void ComporAliadoScript::Libera() {
    LiberaPasos();
    ordenPendiente = Orden{};
    Compor::Libera();
}

int ComporAliadoScript::Init(NodoMsb* parametros) {
    Compor::Init(parametros);
    estado = 0x1000;
    quiereCombatir = 0;
    tareaAccion = faseAccion = 0;
    modo = modoAnterior = 1;
    ordenPendiente = Orden{};
    if (parametros && LeeAcciones(parametros->FindTag("ACCIONES"))) {
        Libera();
        return 1;
    }
    return 0;
}

int ComporAliadoScript::LeeAcciones(NodoMsb* lista) {
    if (!lista) return 0;
    for (int32_t i = 0; i < lista->GetNumElementos(); i++) {
        NodoMsb* e = lista->GetElemento(i);
        char clase[kLargoClaseAS] = {};
        if (NodoMsb* n = e ? e->GetElemento(0) : nullptr) n->CopyCadena(clase, sizeof(clase));
        AccionScript* paso = clase[0] ? RegistroAS::Create(clase) : nullptr;
        if (!paso) {
            std::fprintf(stderr, "kstv2: crowd person: unknown scripted step \"%s\"\n", clase);
            return 1;
        }
        if (paso->Init(e->GetElemento(1)) || !AddPaso(paso)) {
            std::fprintf(stderr, "kstv2: crowd person: scripted step \"%s\" failed to load\n", clase);
            RegistroAS::Destruye(paso);
            return 1;
        }
    }
    return 0;
}

bool ComporAliadoScript::AddPaso(AccionScript* paso) {
    if (!paso || pasos.GetBloqueos() > 0) return false;
    return pasos.Add(paso);
}

int ComporAliadoScript::SetBicho(Bicho* dueno) {
    if (Compor::SetBicho(dueno)) return 1;
    for (IteradorLista<AccionScript*> it(pasos); !it.IsFin(); it.Next())
        if (it.Get()->SetBicho(dueno)) break;
    return 0;
}

void ComporAliadoScript::QuitaBicho() {
    for (IteradorLista<AccionScript*> it(pasos); !it.IsFin(); it.Next()) it.Get()->QuitaBicho();
    Compor::QuitaBicho();
}

void ComporAliadoScript::PostInit() {
    for (IteradorLista<AccionScript*> it(pasos); !it.IsFin(); it.Next()) it.Get()->Update();
}

AccionScript* ComporAliadoScript::FindPaso(int32_t tipo) {
    if (!tipo) return nullptr;
    for (IteradorLista<AccionScript*> it(pasos); !it.IsFin(); it.Next())
        if (it.Get()->GetTipo() == tipo) return it.Get();
    return nullptr;
}

void ComporAliadoScript::StopConPatrulla() {
    // The manager keeps no paused patrol apart from its plain stop.
    if (gestorMovimiento) gestorMovimiento->Stop();
}

void ComporAliadoScript::Stop() {
    if (gestorMovimiento) gestorMovimiento->Stop();
}

void ComporAliadoScript::AbortaOrden() {
    if (gestorMovimiento) gestorMovimiento->AbortaOrden();
}

int32_t ComporAliadoScript::GetEstadoMovimiento() const {
    return gestorMovimiento ? gestorMovimiento->GetEstado() : int32_t(GestorMovimiento::PARADO);
}

void ComporAliadoScript::CambiarPosturaHacia(int32_t postura, Bicho* objeto) {
    if (gestorMovimiento) gestorMovimiento->CambiarPostura(postura, objeto);
}

void ComporAliadoScript::CambiarPosturaYa(int32_t postura) {
    if (gestorMovimiento) gestorMovimiento->CambiarPosturaB(postura, nullptr);
}

int32_t ComporAliadoScript::GetPosturaSegunEstado() const {
    const int32_t p = bicho && bicho->estadoLogico ? bicho->estadoLogico->actual : 0;
    if (p == 2 || p == 5) return 5;
    return p > 8 ? p : 0;
}

void ComporAliadoScript::Mensaje(int32_t evento, intptr_t parametro) {
    if (modo == kModoMuertoChusma) return;
    if (evento == 4 && parametro) RecibeOrden(*reinterpret_cast<const Orden*>(parametro));
}

void ComporAliadoScript::RecibeOrden(const Orden& o) {
    if ((bicho && (bicho->flagsEstado & Bicho::kFueraDeAccion)) || (estado & kRechazaOrdenes)) return;
    switch (o.tipo) {
        case 151:
            estado |= 0x1000 | 0x2000;
            quiereCombatir = 1;
            return;
        case 152:
            estado = (estado & ~0x1000u) | 0x2000;
            quiereCombatir = 0;
            return;
        case 138:
        case 139:
        case 140:
        case 141:
        case 142:
        case 143:
        case 149:
        case 150:
        case 153:
        case 154:
            // Defence, posts and windows come with the crowd's autonomous life.
            break;
        default: EntregaOrdenAPaso(o);
    }
    estado |= 0x2000;
}

void ComporAliadoScript::EntregaOrdenAPaso(const Orden& o) {
    if (estado & kImpactoPendiente) return;
    AccionScript* paso = FindPaso(GetTipoAccionScript(o.tipo));
    if (pasoActivo && pasoActivo->IsEjecutando()) {
        if (pasoActivo->ProcesaOrden(o)) {
            if (!pasoActivo->IsEjecutando()) pasoActivo = nullptr;
            return;
        }
        if (!paso || paso == pasoActivo) return;
        if (!pasoActivo->IsInterrumpible() && !(o.tipo == 20 && pasoActivo->IsInterrumpiblePorGoTo())) return;
        pasoActivo->Terminar(TERMINA_AS_ORDEN);
        if (pasoActivo->IsEjecutando()) {
            ordenPendiente = o;
            return;
        }
        pasoActivo = nullptr;
        ordenPendiente = Orden{};
        IniciaPaso(paso, o);
        return;
    }
    pasoActivo = nullptr;
    if (paso) IniciaPaso(paso, o);
}

void ComporAliadoScript::IniciaPaso(AccionScript* paso, const Orden& o) {
    TerminaTarea();
    SetModo(kModoAccionChusma);
    SetTareaAccion(1);
    faseAccion = 0;
    paso->Ejecuta(o);
    if (paso->IsEjecutando()) pasoActivo = paso;
}

int32_t ComporAliadoScript::TareaDeModo() const { return modo == kModoAccionChusma ? tareaAccion : 0; }

void ComporAliadoScript::AvisaCambio(int32_t modoAntes, int32_t tareaAntes) {
    if (s_CambioModo && (modo != modoAntes || TareaDeModo() != tareaAntes)) s_CambioModo(bicho, modo, TareaDeModo());
}

void ComporAliadoScript::SetModo(int32_t m) {
    const int32_t antes = modo, tarea = TareaDeModo();
    if (m != modo) modoAnterior = modo;
    modo = m;
    AvisaCambio(antes, tarea);
}

void ComporAliadoScript::SetTareaAccion(int32_t t) {
    const int32_t tarea = TareaDeModo();
    tareaAccion = t;
    AvisaCambio(modo, tarea);
}

void ComporAliadoScript::TerminaTarea() {
    if (modo == kModoAccionChusma && pasoActivo && pasoActivo->IsEjecutando()) pasoActivo->Terminar(TERMINA_AS_PROPIA);
    pasoActivo = nullptr;
}

void ComporAliadoScript::Update() {
    if (modo == kModoAccionChusma && tareaAccion == 1 && pasoActivo) {
        if (pasoActivo->IsEjecutando()) pasoActivo->UpdateActiva();
        if (!pasoActivo->IsEjecutando()) {
            AccionScript* siguiente =
                ordenPendiente.tipo ? FindPaso(GetTipoAccionScript(ordenPendiente.tipo)) : nullptr;
            const Orden orden = ordenPendiente;
            pasoActivo = nullptr;
            ordenPendiente = Orden{};
            if (siguiente) IniciaPaso(siguiente, orden);
        }
    }
    if (bicho && bicho->interfaz)
        for (IteradorLista<AccionScript*> it(pasos); !it.IsFin(); it.Next())
            it.Get()->AplicaRepresentacion(*bicho->interfaz);
}

int ComporAliadoScript::Serializa(int grabar, StreamGrabacion* s) {
    if (Compor::Serializa(grabar, s)) return 1;
    if (!activo) return 0;
    return SerializaPasos(grabar, s);
}

int ComporAliadoScript::SerializaPasos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        LiberaPasos();
        ordenPendiente = Orden{};
    }
    s->SerializaInt32(grabar, ordenPendiente.tipo);
    if (s->HayError()) return 1;
    if (!TipoOrdenValido(ordenPendiente.tipo)) {
        s->MarcaError("pending order type out of range");
        ordenPendiente = Orden{};
        return 1;
    }
    if (SerializaOrden(grabar, s, ordenPendiente)) {
        if (!grabar) ordenPendiente = Orden{};
        return 1;
    }
    int32_t numero = pasos.GetNumElementos();
    s->SerializaInt32(grabar, numero);
    if (s->HayError()) return 1;
    if (!grabar && (numero < 0 || numero > s->GetRestante() / kMinBytesPasoAS)) {
        s->MarcaError("step count beyond the block");
        return 1;
    }
    if (grabar) {
        for (IteradorLista<AccionScript*> it(pasos); !it.IsFin(); it.Next()) {
            int32_t tipo = it.Get()->GetTipo();
            s->SerializaInt32(1, tipo);
            if (it.Get()->Serializa(1, s, this)) return 1;
        }
    } else {
        for (int32_t i = 0; i < numero; i++) {
            int32_t tipo = 0;
            s->SerializaInt32(0, tipo);
            if (s->HayError()) return 1;
            AccionScript* paso =
                tipo >= 1 && tipo <= kMaxTipoPasoAS ? RegistroAS::Create(GetNombreAccionScript(tipo)) : nullptr;
            if (!paso) {
                s->MarcaError("saved step kind out of range");
                return 1;
            }
            if (paso->Serializa(0, s, this) || !AddPaso(paso)) {
                RegistroAS::Destruye(paso);
                return 1;
            }
        }
    }
    int32_t hayActivo = pasoActivo ? 1 : 0;
    int32_t tipoActivo = pasoActivo ? pasoActivo->GetTipo() : 0;
    s->SerializaInt32(grabar, hayActivo);
    if (hayActivo) s->SerializaInt32(grabar, tipoActivo);
    if (s->HayError()) return 1;
    if (!grabar && hayActivo) {
        pasoActivo = FindPaso(tipoActivo);
        if (!pasoActivo) {
            s->MarcaError("saved active step not in the list");
            return 1;
        }
    }
    return 0;
}
