// User actions: the base's defaults, its hit mark and order gestures, the shared saved fields, the
// posture change and the use of a dummy.
#include "Juego/AccionesUsuario/AccionUsuario.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "utils/StreamGrabacion.h"

void AccionUsuario::ReleaseB() {
    bicho = nullptr;
    compor = nullptr;
    cargada = 0;
}

void AccionUsuario::ClearDatos() {
    bicho = nullptr;
    compor = nullptr;
    gestoRetrato = 0;
    gestoPendiente = 0;
    marcaPuesta = 0;
}

void AccionUsuario::ClearBichoB() {
    bicho = nullptr;
    compor = nullptr;
}

int AccionUsuario::Init(NodoMsb*) {
    cargada = 1;
    ClearDatos();
    return 0;
}

int AccionUsuario::SetBicho(Bicho* b, ComporUsuario* c) {
    ClearDatos();
    if (!b || !c) return 1;
    bicho = b;
    compor = c;
    return 0;
}

bool AccionUsuario::OnMensaje(int32_t codigo, intptr_t parametro) {
    if (codigo != 5 || !parametro || !compor) return false;
    // The record lives for this call only.
    const RegistroImpacto impacto = *reinterpret_cast<const RegistroImpacto*>(parametro);
    if (Muerte* m = compor->GetMuerte())
        if (m->CalculaDanio(impacto, nullptr) == 0) Terminar(TERMINA_MUERTE);
    compor->RecibeImpacto(impacto);
    marcaPuesta = 1;
    if (bicho && bicho->interfaz) bicho->interfaz->p.flagsMarca |= 0x40;
    return true;
}

void AccionUsuario::MarcaObjetivo(Bicho* b, int32_t tipoSeleccion) {
    if (b && !marcaPuesta) SelectBichoInterfaz(b, tipoSeleccion);
}

void AccionUsuario::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    if (!gestoPendiente) return;
    gestoPendiente = 0;
    e.gestoRetrato = gestoRetrato;
}

int AccionUsuario::Serializa(int grabar, StreamGrabacion* s, ComporUsuario* c) {
    int r = SerializaDatos(grabar, s);
    if (!grabar) compor = c;
    return r;
}

void AccionUsuario::LimpiaMarca() {
    if (!marcaPuesta || !compor || compor->estadoImpacto != 2) return;
    marcaPuesta = 0;
    if (bicho && bicho->interfaz) bicho->interfaz->p.flagsMarca &= ~0x40u;
}

void AccionUsuario::MarcaOrden(Bicho* b, int32_t tipoSeleccion, int32_t gesto) {
    if (b && compor) {
        Muerte* m = compor->GetMuerte();
        if (m && m->ConsumeEstado() == 1) SelectBichoInterfaz(b, tipoSeleccion);
    }
    gestoRetrato = gesto;
    gestoPendiente = 1;
}

void AccionUsuario::MarcaOrdenAceptada(Bicho* b, int32_t tipoSeleccion) { MarcaOrden(b, tipoSeleccion, 2); }

void AccionUsuario::MarcaOrdenRechazada(Bicho* b, int32_t tipoSeleccion) { MarcaOrden(b, tipoSeleccion, 5); }

bool AccionUsuario::SerializaBase(int grabar, StreamGrabacion* s) {
    if (!s) return false;
    if (!grabar) {
        ClearDatos();
        cargada = 0;
    }
    s->SerializaUint8(grabar, cargada);
    if (s->HayError()) {
        cargada = 0;
        return false;
    }
    if (!grabar) cargada = cargada ? 1 : 0;
    if (!cargada) return true;
    if (SerializaRefBicho(grabar, bicho, s)) {
        ReleaseB();
        return false;
    }
    s->SerializaUint8(grabar, marcaPuesta);
    s->SerializaInt32(grabar, gestoRetrato);
    s->SerializaUint8(grabar, gestoPendiente);
    if (s->HayError()) {
        if (!grabar) {
            ClearDatos();
            cargada = 0;
        }
        return false;
    }
    return true;
}

int AccionUsuario::SerializaDatos(int grabar, StreamGrabacion* s) { return SerializaBase(grabar, s) ? 0 : 1; }

int AUCambiarPostura::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) postura = destino = 0;
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    s->SerializaInt32(grabar, postura);
    s->SerializaInt32(grabar, destino);
    return s->HayError() ? 1 : 0;
}

void AUUsarMuneco::LimpiaPropios() {
    valorMuneco = 0;
    flagMuneco = 0;
    muneco = nullptr;
    posiciones[0] = posiciones[1] = PosMundo{};
}

int AUUsarMuneco::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) LimpiaPropios();
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    s->SerializaInt32(grabar, valorMuneco);
    s->SerializaUint8(grabar, flagMuneco);
    if (s->HayError() || SerializaRefBicho(grabar, muneco, s) || SerializaPosMundo(grabar, posiciones[0], s) ||
        SerializaPosMundo(grabar, posiciones[1], s)) {
        if (!grabar) LimpiaPropios();
        return 1;
    }
    return 0;
}
